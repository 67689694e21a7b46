#pragma once

#include "Classes/WatchList/BaseSearchScreen.h"
#include "Classes/WatchList/CodeKeyboardView.h"
#include "Classes/WatchList/LetterKeyboardDelegate.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Classes/WatchList/WatchListStore.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace core::models { class CodeMatchRecord; }

namespace watchlist {

class LetterKeyboardView;
class NumberPadView;
class SharedKeyboards;

// "自选股": the stock search. Codes, short names or pinyin initials are typed with the
// two code keyboards; every reported text is looked up at once on the market-data
// gateway (request id 5), and the last reply to arrive fills the list. A row's button
// follows or unfollows the stock; a row opens the stock screen or the index screen.
class StockSearchScreen : public BaseSearchScreen,
                              public NumberPadDelegate,
                              public LetterKeyboardDelegate {
    Q_OBJECT
public:
    static constexpr qreal kNumberPadHeight = 200;

    explicit StockSearchScreen(QObject *parent = nullptr);
    ~StockSearchScreen() override;

    [[nodiscard]] NumberPadView *numberPadView() const { return _numberPadView; }
    [[nodiscard]] LetterKeyboardView *abcKeyBoard() const { return _abcKeyBoard; }
    // The watch list's followed-code map, once bound; null before.
    [[nodiscard]] std::shared_ptr<WatchListStore::FollowedCodeMap> followedCodeMap() const { return _followedCodeMap; }
    // The current matches.
    [[nodiscard]] QList<core::models::CodeMatchRecord> rows() const;
    // Whether a code opens the stock screen (else the index screen).
    [[nodiscard]] static bool isStockCode(const QString &daiMa);

    void leftButtonClick(ui::View *sender) override;
    void searchBarTextDidChange(SearchBar *searchBar, const QString &text) override;
    void keyboardPressedWithStyle(qint32 style, const QString &keyValueString) override;
    void altPressed() override;

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showReply(const core::realtime::MarketReplyRecord &message);
    void switchToLetters();
    void addOrRemove(const QString &daiMa);
    void setHasAdd(const QString &daiMa, bool hasAdd);
    void bindCodeMap();

    StockSearchRequests _viewModel{this}; // owns its lookups
    // The shared keyboards live at least as long as this screen.
    std::shared_ptr<SharedKeyboards> _keyboards;
    QPointer<NumberPadView> _numberPadView;
    QPointer<LetterKeyboardView> _abcKeyBoard;
    std::shared_ptr<WatchListStore::FollowedCodeMap> _followedCodeMap;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
