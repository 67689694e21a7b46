/*
 * Sector list screen on SortedListScreen: viewDidLoad creates SectorListRequests owned by this
 * screen and binds two subscriptions. Each appearance re-sends the ranking request; each ranking
 * answer is filtered by _sectorType into codes and turned into a quote request with the current
 * sort, and each quote answer replaces the rows. Disappearing cancels only requests still owned
 * here.
 */
#include "Classes/Market/SectorListScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Platform/Reactive/Guard.h"

#include <QLoggingCategory>

namespace market {

Q_LOGGING_CATEGORY(lcSectors, "qm.market.sectors")

namespace {

// File-wide count of ranking answers handled by any instance, used here only for the debug log and
// rankingCount.
qint64 gRankingCount = 0;

SortedListScreen::SortHeader sectorHeader()
{
    SortedListScreen::SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QString(), QStringLiteral("最新"), QStringLiteral("涨幅%")};
    bar.images = {QString(), QString(), SortHeaderState::kSortImage, SortHeaderState::kSortDownImage};
    bar.background = QColor(68, 68, 68);
    bar.variant = SortHeaderState::Variant::Sector;
    // Only the last two titles carry sort images; their entries here are 2 and 3, the others -1.
    bar.columns = {-1, -1, 2, 3};
    return bar;
}

constexpr qreal kRowHeight = 48;

} // namespace

SectorListScreen::SectorListScreen(QObject *parent)
    : SortedListScreen(sectorHeader(), QStringLiteral("marketCell"), parent)
{
}

SectorListScreen::~SectorListScreen()
{
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    // Clearing both blocks leaves the shared store with no callbacks into this screen once it is
    // gone.
    client.setCallBackAllBanKuaiZhangFuBlock({});
    client.setCallBackAllBanKuaiBlock({});
    dispose();
}

qint64 SectorListScreen::rankingCount()
{
    return gRankingCount;
}

void SectorListScreen::viewDidLoad()
{
    SortedListScreen::viewDidLoad();
    setBackNavigationItem();
    setTitle(_sectorType != 0 ? QStringLiteral("所有概念") : QStringLiteral("所有行业"));
    _viewModel = std::make_unique<SectorListRequests>(this);
    createSegmentView();
    addHeaderRefreshView();
    bindSubscribers();
}

void SectorListScreen::bindSubscribers()
{
    // Disposing first means a second bind, as after a memory warning, leaves one subscription per
    // signal.
    dispose();
    if (!_viewModel)
        return;
    _allBanKuaiDisposable.set(_viewModel->getAllBanKuaiSignal().subscribe(
        reactive::guard(this, [this](const QJsonObject &data) {
            const QStringList codes = SectorListRequests::getBanKuaiByType(
                _sectorType, data.value(QStringLiteral("RepDataPaiXu")).toArray());
            qCDebug(lcSectors, "count : %lld", ++gRankingCount);
            // Quotes are re-requested even for an empty list, which then only cancels the previous
            // quote request.
            _viewModel->getHangYeZhangFu(codes, curMainSortType(), curSortType());
            // Nothing will answer: the loading view must not stay up.
            if (codes.isEmpty())
                hideLoadingView();
        })));
    _hangyeZhangfuDisposable.set(_viewModel->getHangYeZhangFuSignal().subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            // Rows are replaced wholesale, then both the refresh and loading indicators end.
            setRows(m.data().RepDataStkData);
            endRefresh();
            hideLoadingView();
        })));
}

void SectorListScreen::dispose()
{
    _allBanKuaiDisposable.dispose();
    _hangyeZhangfuDisposable.dispose();
}

void SectorListScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    showLoadingView();
    // Earlier ranking and quote requests are cancelled whoever owns them, before asking afresh.
    _viewModel->cancelAllSubscribe();
    _viewModel->getAllBanKuaiByType(_sectorType);
}

void SectorListScreen::viewWillAppear(bool animated)
{
    SortedListScreen::viewWillAppear(animated);
    // Each appearance reloads, so coming back after viewWillDisappear cancelled the requests
    // subscribes again.
    loadDataSource();
}

void SectorListScreen::viewWillDisappear(bool animated)
{
    SortedListScreen::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void SectorListScreen::didReceiveMemoryWarning()
{
    SortedListScreen::didReceiveMemoryWarning();
    dispose();
    // Rows are emptied and rebinding is left to bindSubscribersAfterMemoryWarning; the guard drops
    // the call if the screen no longer exists.
    setRows({});
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] {
        bindSubscribers();
    }));
}

qreal SectorListScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

ui::TableViewCell *SectorListScreen::makeCell(const QString &reuseIdentifier)
{
    return new MarketQuoteCell(reuseIdentifier);
}

void SectorListScreen::configureRow(ui::TableViewCell *cell, int row)
{
    // A cell of any other class is left unconfigured.
    if (auto *market = qobject_cast<MarketQuoteCell *>(cell))
        market->configureCell(rows().at(row));
}

void SectorListScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The deselect happens first; an out-of-range row, such as row 5 when rows() holds 5 entries,
    // then returns without pushing.
    if (indexPath.row < 0 || indexPath.row >= rows().size())
        return;
    const core::realtime::StockQuoteRecord &record = rows().at(indexPath.row);
    push(core::baseui::ScreenFactory::shared().makeThemeDetail(record.ZhongWenJianCheng(), record.Obj()));
}

} // namespace market
