#pragma once

#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Market/MarketIndexButton.h"
#include "Classes/Market/MarketPageViewModel.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace market {

// The base of the Hong Kong, US and global pages: a black list with an optional header
// of index tiles (priced each time the page comes on screen), titled section headers
// with an optional "more" button, and "marketCell" rows. It owns the page's view model:
// list subscriptions are bound once when the view loads; the index subscription lives
// while the page is on screen.
//
// A page of one market's quote lists (Hong Kong, US) is made from its QuotePage: the
// tiles when its view loads, the market's lists on each load, sections of ten rows each
// (the records of the key's latest reply in the gateway's order, named from the list
// reply, a tap opening the stock screen) and "more" opening a section's full list.
class MarketPageScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    static constexpr int kIndexTagBase = 100000;
    static constexpr int kMoreTagBase = 200000;
    static constexpr int kQuoteRowsPerSection = 10;
    static constexpr qreal kSectionHeaderHeight = 30;

    struct QuoteSection {
        QString title;
        QString key;
    };
    struct QuotePage {
        QString market; // the maker's market key
        QStringList indexCodes;
        QStringList indexNames;
        QList<QuoteSection> sections;
        int decimals = 2; // of the prices
    };

    explicit MarketPageScreen(QObject *parent = nullptr);
    explicit MarketPageScreen(const QuotePage &page, QObject *parent = nullptr);
    ~MarketPageScreen() override;

    [[nodiscard]] MarketPageViewModel *viewModel() const { return _viewModel.get(); }
    [[nodiscard]] const QStringList &sectionTitles() const { return _sectionTitles; }
    void setSectionTitles(const QStringList &titles) { _sectionTitles = titles; }
    // Each tile code followed by a comma; null on a page without tiles.
    [[nodiscard]] const QString &indexCodes() const { return _indexCodes; }
    [[nodiscard]] core::baseui::BaseView *indexView() const { return _indexView; }
    // The tiles in code order (empty without a header).
    [[nodiscard]] QList<MarketIndexButton *> indexButtons() const;

    void initIndexViewWithCodes(const QStringList &codes, const QStringList &names);
    void bindIndexSubscribers();
    void disposeIndexInfo();
    void updateIndexItemWithData(const core::realtime::StockQuoteRecord &record);
    void indexButtonClick(const QString &code, const QString &name);
    // A new section header (title, and "more" when asked); its tap reaches
    // sectionViewMoreButtonClickAtIndex() for as long as the header lives. The table keeps
    // a section's header across reloads (viewForHeaderInSection takes it back).
    [[nodiscard]] ui::View *getSectionViewWithSection(int section, const QString &title, bool hasMoreButton);
    // "more" of a quote section: the full list of the section's key, under its title.
    void sectionViewMoreButtonClickAtIndex(int section);

    // The index request (when the page has tiles), then the market's lists (when it has a
    // market) and the table drawn again.
    void loadDataSource() override;

    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;

    // The latest records of a quote section's key (empty before its first reply).
    [[nodiscard]] QList<core::realtime::StockQuoteRecord> recordsForKey(const QString &key) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The page's list subscriptions; the base binds the quote sections' keys.
    virtual void bindSubscribers();
    // Whether section headers carry "more".
    [[nodiscard]] virtual bool hasMoreButton() const { return true; }

    [[nodiscard]] const QList<QuoteSection> &quoteSections() const { return _page.sections; }
    // The page's lists of `market` from the maker, then `onLists` with the dictionary.
    void requestMarketLists(const QString &market, std::function<void(const QVariantMap &)> onLists);
    void push(ui::ViewController *screen);

    reactive::CompositeDisposable &listDisposables() { return _listDisposables; }

private:
    [[nodiscard]] MarketIndexButton *tileAt(int index) const;
    void requestIndexInfo();

    std::unique_ptr<MarketPageViewModel> _viewModel;
    QStringList _sectionTitles;
    QStringList _codes;
    QStringList _names;
    QHash<QString, int> _codeIndexMap;
    QString _indexCodes;
    QPointer<core::baseui::BaseView> _indexView;
    QuotePage _page;
    QHash<QString, QList<core::realtime::StockQuoteRecord>> _records;
    // The tiles' and the section headers' taps.
    reactive::CompositeDisposable _viewDisposables;
    reactive::CompositeDisposable _listDisposables;
    reactive::SerialDisposable _marketRequest;
    reactive::CompositeDisposable _indexSubscription; // keep last
};

} // namespace market
