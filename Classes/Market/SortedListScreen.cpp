/*
 * Shared list screen: the header bar is built once from the SortHeader, and its taps go through
 * SortHeaderState, whose image changes are applied to the bar. A tap that asks for a new sort
 * calls the subclass's loadDataSource(). Rows arrive through setRows, which either reloads the
 * whole table or redraws only the visible changed rows. Cells are made and filled through the
 * makeCell/configureRow hooks, and a row tap opens the stock pager on all rows.
 */
#include "Classes/Market/SortedListScreen.h"

#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Market/GainersCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"

#include <algorithm>

namespace market {

// Item 0 has no image and column code -1, so the name column never sorts. The SortHeader defaults
// (item 3, column 3, sortType 1) match the sort_down.png shown on item 3.
SortedListScreen::SortHeader SortedListScreen::rankingHeader()
{
    SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("涨跌"), QStringLiteral("涨幅%")};
    bar.images = {QString(), SortHeaderState::kSortImage, SortHeaderState::kSortImage,
                   SortHeaderState::kSortDownImage};
    bar.background = QColor(40, 40, 40);
    bar.columns = {-1, 2, 0, 3};
    return bar;
}

SortedListScreen::SortedListScreen(const SortHeader &header, const QString &reuseIdentifier,
                                             QObject *parent)
    : core::baseui::BaseListScreen(parent)
    , _bar(header)
    , _header(header.variant, header.selectedIndex, header.mainSortType, header.sortType, header.columns)
    , _reuseIdentifier(reuseIdentifier)
{
}

void SortedListScreen::createSegmentView()
{
    // Repeated calls keep the first bar and its single subscription.
    if (_segmentView)
        return;
    _segmentView = SortHeaderState::createSegmentView(view(), view()->bounds().width(), _bar.titles, _bar.images,
                                                         _bar.selectedIndex, _bar.background);
    _headerDisposables.add(_segmentView->selectedSignal().subscribe(
        reactive::guard(this, [this](component::SegmentButton *item) {
            if (item)
                headerTapped(item->tag());
        })));
}

void SortedListScreen::headerTapped(int item)
{
    // Images are applied in the order tap() returns them, so the old item is cleared before the
    // new one is marked. The bar is then reselected from the state, so a tap that changed nothing
    // puts the selection back.
    const SortHeaderState::Tap tap = _header.tap(item);
    for (const auto &[index, image] : tap.images)
        _segmentView->setImage(ui::Image::named(image), index);
    _segmentView->setSelectedIndex(_header.selectedIndex());
    if (tap.load)
        sortChanged();
}

void SortedListScreen::sortChanged()
{
    loadDataSource();
    showLoadingView();
}

void SortedListScreen::setRows(const QList<core::realtime::StockQuoteRecord> &rows, const core::realtime::StockRowChanges *changes)
{
    // The previous list is held by `changes`, so a shared buffer proves it is the one shown.
    const bool incremental = changes && !_rows.isEmpty() && rows.size() == _rows.size()
        && changes->previous.constData() == _rows.constData();
    // _rows is replaced before any reload so that the data-source calls read the new list.
    _rows = rows;
    // A full reload covers the first list, a change in size, a missing `changes`, and changes
    // found against another list.
    if (!incremental) {
        tableView()->reloadData();
        return;
    }
    QList<ui::IndexPath> redraw;
    for (const ui::IndexPath &path : tableView()->indexPathsForVisibleRows()) {
        // binary_search expects changes->changed sorted ascending, and only section 0 holds rows.
        if (path.section == 0 && std::binary_search(changes->changed.cbegin(), changes->changed.cend(), path.row))
            redraw.append(path);
    }
    if (!redraw.isEmpty())
        tableView()->reloadRowsAtIndexPaths(redraw);
}

int SortedListScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *SortedListScreen::makeCell(const QString &reuseIdentifier)
{
    return new GainersCell(reuseIdentifier);
}

void SortedListScreen::configureRow(ui::TableViewCell *cell, int row)
{
    if (auto *more = qobject_cast<GainersCell *>(cell))
        more->configureCell(_rows.at(row));
}

ui::TableViewCell *SortedListScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCell(_reuseIdentifier);
    if (!cell)
        cell = makeCell(_reuseIdentifier);
    cell->setBackgroundColor(Qt::black);
    // A row outside _rows leaves the dequeued or new cell as it was.
    if (indexPath.row >= 0 && indexPath.row < _rows.size())
        configureRow(cell, indexPath.row);
    return cell;
}

void SortedListScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return;
    QVariantList models;
    models.reserve(_rows.size());
    // The pager gets every row and starts at the tapped one: row 4 of 20 opens 20 pages on the
    // fifth.
    for (const core::realtime::StockQuoteRecord &record : std::as_const(_rows))
        models.append(QVariant::fromValue(record));
    push(core::baseui::ScreenFactory::shared().makeStockPager(models, indexPath.row, core::baseui::StockModelType::StockQuotes,
                                                       pagerMarketType()));
}

void SortedListScreen::push(ui::ViewController *screen)
{
    core::baseui::pushHidingBottomBar(this, screen);
}

void SortedListScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    // The table fills the space under the header: a 600-high view gives a table at y 30, 570 high.
    tableView()->setFrame(0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight);
}

} // namespace market
