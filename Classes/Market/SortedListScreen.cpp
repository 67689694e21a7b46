#include "Classes/Market/SortedListScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/BaseListCell.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Market/GainersCell.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"

#include <algorithm>

QVNMarketSortedListVC::SortHeader QVNMarketSortedListVC::rankingHeader()
{
    SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("涨跌"), QStringLiteral("涨幅%")};
    bar.images = {QString(), QVNSortHeaderState::kSortImage, QVNSortHeaderState::kSortImage,
                   QVNSortHeaderState::kSortDownImage};
    bar.background = QColor(40, 40, 40);
    bar.columns = {-1, 2, 0, 3};
    return bar;
}

QVNMarketSortedListVC::QVNMarketSortedListVC(const SortHeader &header, const QString &reuseIdentifier,
                                             QObject *parent)
    : QVNBaseTableViewVC(parent)
    , _bar(header)
    , _header(header.variant, header.selectedIndex, header.mainSortType, header.sortType, header.columns)
    , _reuseIdentifier(reuseIdentifier)
{
}

void QVNMarketSortedListVC::createSegmentView()
{
    if (_segmentView)
        return;
    _segmentView = QVNSortHeaderState::createSegmentView(view(), view()->bounds().width(), _bar.titles, _bar.images,
                                                         _bar.selectedIndex, _bar.background);
    QPointer<QVNMarketSortedListVC> weak(this);
    _headerDisposables.add(_segmentView->selectedSignal().subscribe([weak](QVNSegmentButton *item) {
        if (weak && item)
            weak->headerTapped(item->tag());
    }));
}

void QVNMarketSortedListVC::headerTapped(int item)
{
    const QVNSortHeaderState::Tap tap = _header.tap(item);
    for (const auto &[index, image] : tap.images)
        _segmentView->setImage(ui::Image::named(image), index);
    _segmentView->setSelectedIndex(_header.selectedIndex());
    if (tap.load)
        sortChanged();
}

void QVNMarketSortedListVC::sortChanged()
{
    loadDataSource();
    showLoadingView();
}

void QVNMarketSortedListVC::setRows(const QList<QVNGatewayStockModel> &rows, const QVNStockRowChanges *changes)
{
    // The previous list is held by `changes`, so a shared buffer proves it is the one shown.
    const bool incremental = changes && !_rows.isEmpty() && rows.size() == _rows.size()
        && changes->previous.constData() == _rows.constData();
    _rows = rows;
    if (!incremental) {
        tableView()->reloadData();
        return;
    }
    QList<ui::IndexPath> redraw;
    for (const ui::IndexPath &path : tableView()->indexPathsForVisibleRows()) {
        if (path.section == 0 && std::binary_search(changes->changed.cbegin(), changes->changed.cend(), path.row))
            redraw.append(path);
    }
    if (!redraw.isEmpty())
        tableView()->reloadRowsAtIndexPaths(redraw);
}

int QVNMarketSortedListVC::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_rows.size());
}

ui::TableViewCell *QVNMarketSortedListVC::makeCell(const QString &reuseIdentifier)
{
    return new QVNMoreZhangFuCell(reuseIdentifier);
}

void QVNMarketSortedListVC::configureRow(ui::TableViewCell *cell, int row)
{
    if (auto *more = qobject_cast<QVNMoreZhangFuCell *>(cell))
        more->configureCell(_rows.at(row));
}

ui::TableViewCell *QVNMarketSortedListVC::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                const ui::IndexPath &indexPath)
{
    ui::TableViewCell *cell = tableView->dequeueReusableCell(_reuseIdentifier);
    if (!cell)
        cell = makeCell(_reuseIdentifier);
    cell->setBackgroundColor(Qt::black);
    if (indexPath.row >= 0 && indexPath.row < _rows.size())
        configureRow(cell, indexPath.row);
    return cell;
}

void QVNMarketSortedListVC::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _rows.size())
        return;
    QVariantList models;
    models.reserve(_rows.size());
    for (const QVNGatewayStockModel &record : std::as_const(_rows))
        models.append(QVariant::fromValue(record));
    push(ScreenFactory::shared().makeStockPager(models, indexPath.row, 1, pagerMarketType()));
}

void QVNMarketSortedListVC::push(ui::ViewController *screen)
{
    pushHidingBottomBar(this, screen);
}

void QVNMarketSortedListVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight);
}
