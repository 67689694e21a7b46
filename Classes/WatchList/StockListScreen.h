#pragma once

#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseListScreen.h"
#include "Classes/WatchList/IndexTileView.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/WatchList/StockSortState.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>

#include <array>
#include <optional>

namespace watchlist {


// The stock half of the watch-list tab: three index tiles, the sort bar ("编辑",
// "报价", "涨跌幅") and one row per followed stock with its live quote, sorted on
// the device at most once a second while quotes stream in (a tap or a new list
// sorts at once). All data comes from the shared watch-list store.
class StockListScreen : public core::baseui::BaseListScreen {
    Q_OBJECT
public:
    // `clock` drives the sort throttle (null: the system's monotonic clock).
    explicit StockListScreen(StockSortState::Clock clock = {}, QObject *parent = nullptr);
    ~StockListScreen() override;

    void loadDataSource() override;
    void didReceiveMemoryWarning() override;

    // The rows in display order and in the loaded order.
    [[nodiscard]] const QList<core::models::WatchedStockRecord> &rows() const { return _rows; }
    [[nodiscard]] const QList<core::models::WatchedStockRecord> &arrOriginDataSource() const { return _origin; }
    [[nodiscard]] const StockSortState &sortState() const { return _sort; }
    // The sort bar on show (the table makes it anew on each reload).
    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] component::DashedBorderButton *addButton() const { return _addButton; }
    [[nodiscard]] IndexTileView *indexView(int i) const { return _tiles.at(size_t(i)); }
    // How many sorts have run (each reloads the table).
    [[nodiscard]] int sortCount() const { return _sortCount; }

    // A tap on sort-bar item 0 ("编辑"), 1 ("报价") or 2 ("涨跌幅").
    void sortBarTapped(int item);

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
    void makeHeader();
    // Subscribes to the index quotes and the live quotes anew; the list's own subscription,
    // which may still wait for its answer, is loadDataSource()'s.
    void bindSubscribers();
    void disposeQuoteSubscriptions();
    void sortList();
    void push(ui::ViewController *screen);

    StockSortState _sort;
    QList<core::models::WatchedStockRecord> _origin;
    QList<core::models::WatchedStockRecord> _rows;
    int _sortCount = 0;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<component::DashedBorderButton> _addButton;
    std::array<QPointer<IndexTileView>, 3> _tiles;
    std::optional<reactive::Disposable> _indexInfoDisposable;
    std::optional<reactive::Disposable> _dataSourceDisposable;
    std::optional<reactive::Disposable> _realStockInfoDisposable;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace watchlist
