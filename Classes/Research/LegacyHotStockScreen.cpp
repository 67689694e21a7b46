#include "Classes/Research/LegacyHotStockScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"

QVNHotStockViewController::QVNHotStockViewController(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNHotStockViewController::~QVNHotStockViewController() = default;

void QVNHotStockViewController::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(QVNHotStocksCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setTitle(QStringLiteral("最热个股"));
    setBackNavigationItem();
    _disposables += _client.getRealStockInfoSignal().subscribe([this](const QVNWebSocketMessage &message) {
        for (const QVNGatewayStockModel &record : message.data().RepDataStkData)
            _hot.quotes.insert(record.Obj(), record);
        tableView()->reloadData();
    });
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    addFootRefreshView();
}

void QVNHotStockViewController::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, kTableTop, bounds.width(), bounds.height() - kTableTop);
}

void QVNHotStockViewController::loadDataSource()
{
    const int requested = page();
    _request.set(_client.getHotStocks(requested).subscribe(
        [this, requested](const QJsonObject &reply) {
            _hot.takePage(requested, reply);
            _client.getRealStockInfoWithObjects(_hot.codes);
            tableView()->reloadData();
            hideLoadingView();
            endRefresh();
            setPage(requested + 1);
        },
        [this](const rx::Error &) {
            hideLoadingView();
            endRefresh();
        }));
}

void QVNHotStockViewController::showTargetRange(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        showTargetRange(_hot.stocks.at(row));
}

void QVNHotStockViewController::showTargetRange(const QVNHotStockModel &hot)
{
    QVNAnaliystAltView::show(view()->bounds(), research::hotTargetRange(hot), QString());
}

void QVNHotStockViewController::openStock(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        openStock(_hot.stocks.at(row));
}

void QVNHotStockViewController::openStock(const QVNHotStockModel &hot)
{
    if (!navigationController())
        return;
    if (ui::ViewController *screen =
            ScreenFactory::shared().makeStockDetail(hot.sName, QVNAnalystViewModel::marketCode(hot.sCode)))
        navigationController()->pushViewController(screen, true);
}

int QVNHotStockViewController::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_hot.stocks.size());
}

qreal QVNHotStockViewController::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return QVNHotStocksCell::kRowHeight;
}

qreal QVNHotStockViewController::heightForHeaderInSection(ui::TableView *, int)
{
    return 0;
}

qreal QVNHotStockViewController::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

ui::TableViewCell *QVNHotStockViewController::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<QVNHotStocksCell>(QVNHotStocksCell::kIdentifier);
    if (indexPath.row >= _hot.stocks.size())
        return cell;
    _hot.configureCell(cell, indexPath.row);
    const QVNHotStockModel hot = _hot.stocks.at(indexPath.row);
    QPointer<QVNHotStockViewController> weak(this);
    cell->reuseDisposables() += cell->hotStockPredict()->clicks().subscribe([weak, hot](const rx::Unit &) {
        if (weak)
            weak->showTargetRange(hot);
    });
    cell->reuseDisposables() += cell->appliesBtn()->clicks().subscribe([weak, hot](const rx::Unit &) {
        if (weak)
            weak->openStock(hot);
    });
    return cell;
}

void QVNHotStockViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= _hot.stocks.size())
        return;
    auto *read = new QVNReadViewController();
    read->setHotModel(_hot.stocks.at(indexPath.row));
    pushHidingBottomBar(this, read);
}
