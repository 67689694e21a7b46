/*
 * Shows the paged list of hot stocks with live quotes. Each page reply is merged into _hot, its
 * codes are sent off for quotes, and the page counter moves on. Quote messages only update
 * _hot.quotes and reload the table. Each cell's two buttons are wired once and pass their tag to
 * showTargetRange or openStock. Selecting a row opens the reading screen for that stock.
 */
#include "Classes/Research/QVNHotStockViewController.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/QVNAnaliystAltView.h"
#include "Classes/Research/QVNHotStocksCell.h"
#include "Classes/Research/QVNReadViewController.h"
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
    setTitle(QStringLiteral("最热个股"));
    setBackNavigationItem();
    // Each message overwrites quotes keyed by Obj(), then reloads the whole table; the
    // subscription lives as long as _disposables.
    _disposables += _client.getRealStockInfoSignal().subscribe([this](const QVNWebSocketMessage &message) {
        for (const QVNGatewayStockModel &record : message.data().RepDataStkData)
            _hot.quotes.insert(record.Obj(), record);
        tableView()->reloadData();
    });
    // The factory makes every dequeued cell a QVNHotStocksCell, which the static_cast in
    // cellForRowAtIndexPath relies on.
    tableView()->registerCellFactory(QVNHotStocksCell::kIdentifier, [](const QString &) { return new QVNHotStocksCell(); });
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
    // The page is captured so the reply is stored under the page it asked for. Only success moves
    // it on, e.g. from 2 to 3; a failure leaves page() unchanged.
    const int requested = page();
    _request.set(_client.getHotStocks(requested).subscribe(
        [this, requested](const QJsonObject &reply) {
            _hot.takePage(requested, reply);
            // Asks for quotes on _hot.codes; they come back through the subscription made in
            // viewDidLoad.
            _client.getRealStockInfoWithObjects(_hot.codes);
            tableView()->reloadData();
            hideLoadingView();
            endRefresh();
            setPage(requested + 1);
        },
        [this](const rx::Error &) {
            // On failure the list and page stay as they were; only the loading and refresh
            // indicators stop.
            hideLoadingView();
            endRefresh();
        }));
}

void QVNHotStockViewController::showTargetRange(int row)
{
    // The row comes from a button tag, so it is range-checked before indexing.
    if (row >= 0 && row < _hot.stocks.size())
        QVNAnaliystAltView::show(view()->bounds(), research::hotTargetRange(_hot.stocks.at(row)), QString());
}

void QVNHotStockViewController::openStock(int row)
{
    if (row < 0 || row >= _hot.stocks.size() || !navigationController())
        return;
    const QVNHotStockModel &hot = _hot.stocks.at(row);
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
    auto *cell = static_cast<QVNHotStocksCell *>(tableView->dequeueReusableCell(QVNHotStocksCell::kIdentifier));
    // Cells are reused; the property marks a cell already subscribed, so reuse adds no more
    // handlers and one click fires once.
    if (!cell->property("wired").toBool()) {
        cell->setProperty("wired", true);
        QPointer<QVNHotStocksCell> weakCell(cell);
        _disposables += cell->hotStockPredict()->clicks().subscribe([this, weakCell](const rx::Unit &) {
            // The tag is read at click time, not captured, so it follows the cell's latest
            // configuration.
            if (weakCell)
                showTargetRange(weakCell->hotStockPredict()->tag());
        });
        _disposables += cell->appliesBtn()->clicks().subscribe([this, weakCell](const rx::Unit &) {
            if (weakCell)
                openStock(weakCell->appliesBtn()->tag());
        });
    }
    _hot.configureCell(cell, indexPath.row);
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
