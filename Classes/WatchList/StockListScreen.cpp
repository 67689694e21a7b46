/*
 * Drives the watch-list page: three index tiles in the table header, a sort bar as the section
 * header, and rows from WatchListStore. Each time the page appears it reloads the list and asks
 * for index and quote data, and the replies arrive through signals subscribed in
 * bindSubscribers(). The loaded order is kept in _origin and the shown order in _rows. sortList()
 * rebuilds _rows whenever _sort grants a turn, after a new list and after each quote reply, and
 * cells read quotes from the store's map by code. An empty list shows the centred add button
 * instead.
 */
#include "Classes/WatchList/StockListScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Component/DashedBorderButton.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/WatchList/StockEditScreen.h"
#include "Classes/WatchList/StockListCell.h"
#include "Classes/WatchList/IndexTileView.h"
#include "Classes/WatchList/StockSort.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

namespace watchlist {

namespace {

// Used both for the bar's frame and for the section header's height, so the two match.
constexpr qreal kSortBarHeight = 30;

// Codes of stocks, which open the stock pager; every other code is an index.
const QStringList kStockPrefixes = {QStringLiteral("SZ200"), QStringLiteral("SZ000"), QStringLiteral("SZ002"),
                                    QStringLiteral("SH60"),  QStringLiteral("SH9"),   QStringLiteral("SZ30"),
                                    QStringLiteral("SZ004"), QStringLiteral("SZ003")};

struct WatchIndexSlot {
    const char *code;
    const char *name;
};
// Tile i shows kTiles[i], and the replies in bindSubscribers find a tile by this same index.
constexpr WatchIndexSlot kTiles[] = {{"SH000001", "上证指数"}, {"SZ399006", "创业板"}, {"SH000300", "沪深300"}};

WatchListStore &store()
{
    return WatchListStore::shared();
}

} // namespace

StockListScreen::StockListScreen(StockSortState::Clock clock, QObject *parent)
    : core::baseui::BaseListScreen(parent)
    , _sort(std::move(clock))
{
}

StockListScreen::~StockListScreen()
{
    // Every subscription is ended here: the quote pair, the list load and those gathered in
    // _disposables.
    disposeQuoteSubscriptions();
    if (_dataSourceDisposable)
        _dataSourceDisposable->dispose();
    _disposables.dispose();
}

void StockListScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    ui::TableView *table = tableView();
    table->setBackgroundColor(Qt::black);
    // Every row is one height: the table need not ask each row.
    table->setRowHeight(StockListCell::kRowHeight);
    table->setUniformRowHeights(true);
    // The loading view stays until the first list reply or error hides it.
    showLoadingView();

    // Example: a 375-wide screen makes the add button 125 by 125.
    const qreal side = ui::Screen::width() / 3;
    _addButton = new component::DashedBorderButton(ui::Image::named(QStringLiteral("addPortifolio.png")),
                                           QStringLiteral("添加自选股"), view());
    _addButton->setFrame(0, 0, side, side); // centred in the view by viewWillLayoutSubviews
    _addButton->setHidden(true);
    _disposables.add(_addButton->buttonActionSignal().subscribe(reactive::guard(this, [this](ui::GestureRecognizer *) {
        push(core::baseui::ScreenFactory::shared().makeStockSearch());
    })));
    makeHeader();
    addHeaderRefreshView();
    // Subscribed once here; loadDataSource only starts requests whose replies reach these
    // subscriptions.
    bindSubscribers();
}

void StockListScreen::makeHeader()
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, ui::Screen::height() * 0.1304347813129425);
    header->setBackgroundColor(QColor(32, 39, 65));
    // Tiles start at x = i * tileWidth: 0, 125 and 250 on a 375-wide screen.
    const qreal tileWidth = float(w / 3);
    for (int i = 0; i < 3; ++i) {
        auto *tile = new IndexTileView(QRectF(i * tileWidth, 0, tileWidth, header->bounds().height()), header);
        tile->setBackgroundColor(Qt::black);
        if (i == 2)
            tile->hideDividerView();
        const QString code = QString::fromUtf8(kTiles[i].code);
        const QString name = QString::fromUtf8(kTiles[i].name);
        // Code and name are captured by value per tile, so each tile opens its own index.
        _disposables.add(tile->clickSignal().subscribe([this, code, name](const reactive::Unit &) {
            push(core::baseui::ScreenFactory::shared().makeIndexDetail(name, code));
        }));
        _tiles.at(size_t(i)) = tile;
    }
    tableView()->setTableHeaderView(header);
}

void StockListScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The page fills the container's area; the container's bar sits above it.
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(bounds);
    // The view's size is known only now, and changes with the container's bars.
    if (_addButton) {
        QRectF button = _addButton->frame();
        // moveCenter keeps the size set in viewDidLoad and only moves the button.
        button.moveCenter(bounds.center());
        _addButton->setFrame(button);
    }
}

void StockListScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    loadDataSource();
}

void StockListScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Store requests owned by this page stop while it is hidden; viewWillAppear starts them again
    // through loadDataSource.
    WatchListStore::cancelOwnedSubscribes(this);
}

void StockListScreen::loadDataSource()
{
    const reactive::Signal<QList<core::models::WatchedStockRecord>> list = store().loadDataSource();
    store().getIndexInfo(this);
    // The previous load is disposed before the new subscription, so only the latest list reaches
    // the page.
    if (_dataSourceDisposable)
        _dataSourceDisposable->dispose();
    _dataSourceDisposable = list.subscribe(
        reactive::guard(this, [this](const QList<core::models::WatchedStockRecord> &rows) {
            endRefresh();
            hideLoadingView();
            _origin = rows;
            _rows = rows;
            // The add button shows only while the list is empty.
            if (_addButton)
                _addButton->setHidden(!rows.isEmpty());
            if (rows.isEmpty()) {
                // An empty list skips sorting and quote requests; the reload just shows zero rows.
                tableView()->reloadData();
                return;
            }
            // A new list is drawn at once, even inside the window of the last sort:
            // otherwise the table would keep the old row count under the new rows.
            _sort.open();
            sortList();
            // The list's own sort closed the window: the first quote reply is drawn.
            _sort.open();
            store().getRealStockInfo(2, this);
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
            endRefresh();
        }));
}

void StockListScreen::bindSubscribers()
{
    // Disposing first means a second call, as after a memory warning, never leaves two live
    // subscriptions.
    disposeQuoteSubscriptions();
    _indexInfoDisposable = WatchListStore::getIndexInfoSignal(this).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            // A reply with a non-zero Err is dropped; a reply without Err counts as good.
            if ((m.Err && *m.Err != 0))
                return;
            for (const core::realtime::CodeQuoteRecord &element : m.data().RepDataQuoteDynaSingle) {
                for (int i = 0; i < 3; ++i) {
                    // Each quote is matched to its tile by code, and a null tile is skipped.
                    if (element.Obj == QLatin1String(kTiles[i].code) && _tiles.at(size_t(i)))
                        _tiles.at(size_t(i))->configureView(element);
                }
            }
        }));
    _realStockInfoDisposable = store().getRealStockInfoSignal().subscribe(
        reactive::guard(this, [this](const QList<core::realtime::StockQuoteRecord> &) {
            // Each quote reply goes through sortList, which redraws only when _sort grants a turn;
            // loading and refresh end either way.
            sortList();
            hideLoadingView();
            endRefresh();
        }));
}

void StockListScreen::disposeQuoteSubscriptions()
{
    for (std::optional<reactive::Disposable> *d : {&_indexInfoDisposable, &_realStockInfoDisposable}) {
        if (*d)
            (*d)->dispose();
        // reset() empties the optional, so a later call skips what is already disposed.
        d->reset();
    }
}

void StockListScreen::didReceiveMemoryWarning()
{
    core::baseui::BaseListScreen::didReceiveMemoryWarning();
    // A list still on its way keeps its subscription: it arrives whenever it comes.
    disposeQuoteSubscriptions();
    // The quote subscriptions are rebuilt through bindSubscribersAfterMemoryWarning, with
    // bindSubscribers as its callback.
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] { bindSubscribers(); }));
}

void StockListScreen::sortBarTapped(int item)
{
    // Only the edit item returns OpenEdit; the other items re-sort the list.
    if (_sort.tap(item) == StockSortState::TapResult::OpenEdit) {
        // The arrows are already reset.
        tableView()->reloadData();
        push(new StockEditScreen());
        return;
    }
    sortList();
}

void StockListScreen::sortList()
{
    // When _sort refuses the turn, neither _rows nor the table changes.
    if (!_sort.takeSortTurn())
        return;
    // Sorting the shown order (not the loaded one) keeps equal rows where they stand.
    if (_sort.curSortType() == sorting::LoadedOrder || _sort.curMainSortType() == sorting::NoColumn)
        _rows = _origin;
    else
        _rows = sorting::sorted(_rows, *store().getStockModelMap(), _sort.curMainSortType(),
                                        _sort.curSortType());
    // _sortCount counts the sorts that were drawn.
    ++_sortCount;
    tableView()->reloadData();
}

int StockListScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *StockListScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<StockListCell>(QStringLiteral("cell"));
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return cell;
    const core::models::WatchedStockRecord &entry = _rows.at(indexPath.row);
    // Rows without a quote in the map show their name and code with "--".
    const auto quotes = store().getStockModelMap();
    const auto it = quotes->constFind(entry.eCode);
    if (it != quotes->constEnd())
        cell->configureCell(*it);
    else
        cell->configureCellPortfolioModel(entry);
    return cell;
}

qreal StockListScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return StockListCell::kRowHeight;
}

qreal StockListScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kSortBarHeight;
}

ui::View *StockListScreen::viewForHeaderInSection(ui::TableView *, int)
{
    // One bar for the screen's life: the list reloads once a second, and a press on the
    // bar must survive that. Each reload shows the sort state on it again.
    const QStringList images{_sort.imageOf(0), _sort.imageOf(1), _sort.imageOf(2)};
    // The bar is made on the first call and kept; later calls only refresh its selected item and
    // images.
    if (!_segmentView) {
        auto *bar = new component::SegmentedBarView(QRectF(0, 0, ui::Screen::width(), kSortBarHeight), _sort.selectedIndex(),
                                       {QStringLiteral("编辑"), QStringLiteral("报价"), QStringLiteral("涨跌幅")},
                                       images);
        bar->setBackgroundColor(QColor(40, 40, 40));
        bar->setTextColor(QColor(90, 150, 255));
        // The first item's text aligns left and the last one's right.
        bar->setTextAlignment(component::SegmentButton::AlignmentLeft, 0);
        bar->setTextAlignment(component::SegmentButton::AlignmentRight, 2);
        _disposables.add(bar->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *button) {
            if (button)
                sortBarTapped(button->tag());
        })));
        _segmentView = bar;
        return bar;
    }
    _segmentView->showSortState(_sort.selectedIndex(), images);
    return _segmentView;
}

void StockListScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // Deselecting first clears the highlight even when the row index is out of range.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return;
    const core::models::WatchedStockRecord &entry = _rows.at(indexPath.row);
    // Example: "SH600000" starts with "SH60" and opens the stock pager, while "SH000001" matches
    // no prefix and opens index detail.
    const bool stock = std::any_of(kStockPrefixes.begin(), kStockPrefixes.end(),
                                   [&](const QString &prefix) { return entry.eCode.startsWith(prefix); });
    if (stock) {
        QVariantList models;
        // The pager gets the whole list in shown order and the tapped row's index, so paging
        // follows what the page shows.
        for (const core::models::WatchedStockRecord &row : _rows)
            models.append(QVariant::fromValue(row));
        push(core::baseui::ScreenFactory::shared().makeStockPager(models, indexPath.row, core::baseui::StockModelType::WatchedStocks));
    } else {
        push(core::baseui::ScreenFactory::shared().makeIndexDetail(entry.name, entry.eCode));
    }
}

void StockListScreen::push(ui::ViewController *screen)
{
    // Every screen this page opens goes through here, so the bottom bar is hidden for each of
    // them.
    core::baseui::pushHidingBottomBar(this, screen);
}

} // namespace watchlist
