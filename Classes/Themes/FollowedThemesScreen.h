#pragma once

#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Themes/ThemeSortState.h"
#include "Platform/Reactive/Disposable.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>

namespace themes {

// The followed-themes half of the watch-list tab ("题材"): a header that sorts by
// influence or change and opens the edit screen, and one row per followed theme with
// its influence, live change and live leading stock. Every appearance loads the
// followed-theme store again and asks the live quotes (request 25) and the influence
// values of that list; leaving ends them. The order changes only on a header tap or a
// load (which returns to load order), never on a push.
class FollowedThemesScreen : public core::baseui::BaseListScreen {
    Q_OBJECT

public:
    using QuoteMap = QHash<QString, core::realtime::StockQuoteRecord>;
    static constexpr qreal kHeaderHeight = 30;

    explicit FollowedThemesScreen(QObject *parent = nullptr);
    ~FollowedThemesScreen() override;

    void loadDataSource() override;
    // Applies the header's sort to the rows and redraws.
    void sortList();
    // The active column back to no sort (the header's selected item stays).
    void resetSegmentView();
    void goEditViewController();
    // A tap on header item `tag` (its index).
    void segmentTapped(int tag);
    // The message centre (asking for a login first when logged out).
    void leftButtonClick(ui::View *sender) override;
    // The theme search.
    void rightButtonClick(ui::View *sender) override;

    // The rows in display order and in load order.
    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &rows() const { return _rows; }
    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &arrOriginDataSource() const { return _origin; }
    [[nodiscard]] const QList<core::models::FollowedThemeRecord> &allTopics() const { return _allTopics; }
    // The latest quote push by eCode (empty before the first).
    [[nodiscard]] const QuoteMap &indexInfoMap() const;
    [[nodiscard]] const ThemeSortState &sortState() const { return _sort; }
    // The header on show (the table makes it anew at each reload).
    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] component::DashedBorderButton *addButton() const { return _addButton; }
    // How often the rows were drawn again (loads, sorts, quote and influence deliveries).
    [[nodiscard]] int redrawCount() const { return _redrawCount; }

    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void takeList(const QList<core::models::FollowedThemeRecord> &list);
    void subscribeLive();
    void disposeLive();
    void redraw();
    void push(ui::ViewController *screen);

    ThemeSortState _sort;
    QList<core::models::FollowedThemeRecord> _origin;
    QList<core::models::FollowedThemeRecord> _rows;
    QList<core::models::FollowedThemeRecord> _allTopics;
    std::shared_ptr<const QuoteMap> _indexInfoMap;
    int _redrawCount = 0;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<component::DashedBorderButton> _addButton;
    // One of each at a time: a new load, quote or influence request first ends the
    // one before, and leaving the screen ends them all.
    reactive::SerialDisposable _loadRequest;
    reactive::SerialDisposable _allThemes;
    reactive::SerialDisposable _quotes;
    reactive::SerialDisposable _power;
    reactive::SerialDisposable _headerTaps;
    reactive::SerialDisposable _loginRequest;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace themes
