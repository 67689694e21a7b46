#include "Classes/Market/SectorListScreen.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketQuoteCell.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSectors, "quillmere.market.sectors")

namespace {

qint64 gRankingCount = 0;

QVNMarketSortedListVC::SortHeader header()
{
    QVNMarketSortedListVC::SortHeader bar;
    bar.titles = {QStringLiteral("名称"), QString(), QStringLiteral("最新"), QStringLiteral("涨幅%")};
    bar.images = {QString(), QString(), QVNSortHeaderState::kSortImage, QVNSortHeaderState::kSortDownImage};
    bar.background = QColor(68, 68, 68);
    bar.variant = QVNSortHeaderState::Variant::Sector;
    bar.columns = {-1, -1, 2, 3};
    return bar;
}

constexpr qreal kRowHeight = 48;

} // namespace

QVNBanKuaiViewController::QVNBanKuaiViewController(QObject *parent)
    : QVNMarketSortedListVC(header(), QStringLiteral("marketCell"), parent)
{
}

QVNBanKuaiViewController::~QVNBanKuaiViewController()
{
    QVNWebSocketManager &client = QVNWebSocketManager::shareManager();
    client.setCallBackAllBanKuaiZhangFuBlock({});
    client.setCallBackAllBanKuaiBlock({});
    dispose();
}

qint64 QVNBanKuaiViewController::rankingCount()
{
    return gRankingCount;
}

void QVNBanKuaiViewController::viewDidLoad()
{
    QVNMarketSortedListVC::viewDidLoad();
    setBackNavigationItem();
    setTitle(_banKuaiType != 0 ? QStringLiteral("所有概念") : QStringLiteral("所有行业"));
    _viewModel = std::make_unique<QVNBanKuaiViewModel>(this);
    createSegmentView();
    addHeaderRefreshView();
    bindSubscribers();
}

void QVNBanKuaiViewController::bindSubscribers()
{
    dispose();
    if (!_viewModel)
        return;
    QPointer<QVNBanKuaiViewController> weak(this);
    _allBanKuaiDisposable.set(_viewModel->getAllBanKuaiSignal().subscribe([weak](const QJsonObject &data) {
        if (!weak)
            return;
        const QStringList codes = QVNBanKuaiViewModel::getBanKuaiByType(
            weak->_banKuaiType, data.value(QStringLiteral("RepDataPaiXu")).toArray());
        qCDebug(lcSectors, "count : %lld", ++gRankingCount);
        weak->_viewModel->getHangYeZhangFu(codes, weak->curMainSortType(), weak->curSortType());
        // Nothing will answer: the loading view must not stay up.
        if (codes.isEmpty())
            weak->hideLoadingView();
    }));
    _hangyeZhangfuDisposable.set(_viewModel->getHangYeZhangFuSignal().subscribe([weak](const QVNWebSocketMessage &m) {
        if (!weak)
            return;
        weak->setRows(m.data().RepDataStkData);
        weak->endRefresh();
        weak->hideLoadingView();
    }));
}

void QVNBanKuaiViewController::dispose()
{
    _allBanKuaiDisposable.dispose();
    _hangyeZhangfuDisposable.dispose();
}

void QVNBanKuaiViewController::loadDataSource()
{
    if (!_viewModel)
        return;
    showLoadingView();
    _viewModel->cancelAllSubscribe();
    _viewModel->getAllBanKuaiByType(_banKuaiType);
}

void QVNBanKuaiViewController::viewWillAppear(bool animated)
{
    QVNMarketSortedListVC::viewWillAppear(animated);
    loadDataSource();
}

void QVNBanKuaiViewController::viewWillDisappear(bool animated)
{
    QVNMarketSortedListVC::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void QVNBanKuaiViewController::didReceiveMemoryWarning()
{
    QVNMarketSortedListVC::didReceiveMemoryWarning();
    dispose();
    setRows({});
    QPointer<QVNBanKuaiViewController> weak(this);
    bindSubscribersAfterMemoryWarning([weak] {
        if (weak)
            weak->bindSubscribers();
    });
}

qreal QVNBanKuaiViewController::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

ui::TableViewCell *QVNBanKuaiViewController::makeCell(const QString &reuseIdentifier)
{
    return new QVNMarketCell(reuseIdentifier);
}

void QVNBanKuaiViewController::configureRow(ui::TableViewCell *cell, int row)
{
    if (auto *market = qobject_cast<QVNMarketCell *>(cell))
        market->configureCell(rows().at(row));
}

void QVNBanKuaiViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= rows().size())
        return;
    const QVNGatewayStockModel &record = rows().at(indexPath.row);
    push(ScreenFactory::shared().makeThemeDetail(record.ZhongWenJianCheng(), record.Obj()));
}
