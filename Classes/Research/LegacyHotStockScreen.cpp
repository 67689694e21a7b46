#include "Classes/Research/LegacyHotStockScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/LegacyJudgmentScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"

namespace research {

LegacyHotStockScreen::LegacyHotStockScreen(QObject *parent)
    : core::BaseListScreen(parent)
{
}

LegacyHotStockScreen::~LegacyHotStockScreen() = default;

void LegacyHotStockScreen::viewDidLoad()
{
    core::BaseListScreen::viewDidLoad();
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(HotStockCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setTitle(QStringLiteral("最热个股"));
    setBackNavigationItem();
    _disposables += _client.getRealStockInfoSignal().subscribe([this](const core::MarketReplyRecord &message) {
        for (const core::StockQuoteRecord &record : message.data().RepDataStkData)
            _hot.quotes.insert(record.Obj(), record);
        tableView()->reloadData();
    });
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    addFootRefreshView();
}

void LegacyHotStockScreen::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, kTableTop, bounds.width(), bounds.height() - kTableTop);
}

void LegacyHotStockScreen::loadDataSource()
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
        [this](const reactive::Error &) {
            hideLoadingView();
            endRefresh();
        }));
}

void LegacyHotStockScreen::showTargetRange(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        showTargetRange(_hot.stocks.at(row));
}

void LegacyHotStockScreen::showTargetRange(const HotStockRecord &hot)
{
    TargetRangePopup::show(view()->bounds(), research::hotTargetRange(hot), QString());
}

void LegacyHotStockScreen::openStock(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        openStock(_hot.stocks.at(row));
}

void LegacyHotStockScreen::openStock(const HotStockRecord &hot)
{
    if (!navigationController())
        return;
    if (ui::ViewController *screen =
            core::ScreenFactory::shared().makeStockDetail(hot.sName, ResearchRequests::marketCode(hot.sCode)))
        navigationController()->pushViewController(screen, true);
}

int LegacyHotStockScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_hot.stocks.size());
}

qreal LegacyHotStockScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return HotStockCell::kRowHeight;
}

qreal LegacyHotStockScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return 0;
}

qreal LegacyHotStockScreen::heightForFooterInSection(ui::TableView *, int)
{
    return 0;
}

ui::TableViewCell *LegacyHotStockScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HotStockCell>(HotStockCell::kIdentifier);
    if (indexPath.row >= _hot.stocks.size())
        return cell;
    _hot.configureCell(cell, indexPath.row);
    const HotStockRecord hot = _hot.stocks.at(indexPath.row);
    cell->reuseDisposables() += cell->hotStockPredict()->clicks().subscribe(
        reactive::guard(this, [this, hot](const reactive::Unit &) {
            showTargetRange(hot);
        }));
    cell->reuseDisposables() += cell->appliesBtn()->clicks().subscribe(reactive::guard(this, [this, hot](const reactive::Unit &) {
        openStock(hot);
    }));
    return cell;
}

void LegacyHotStockScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= _hot.stocks.size())
        return;
    auto *read = new LegacyJudgmentScreen();
    read->setHotModel(_hot.stocks.at(indexPath.row));
    core::pushHidingBottomBar(this, read);
}

} // namespace research
