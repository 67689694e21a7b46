/*
 * Keeps the hot-stock state and serves it as table data. takePage appends each mapped record to
 * `stocks` and extends `codes`, a comma-terminated run of market codes; takeQuotes files quote
 * records by their code. cellForRowAtIndexPath joins the two by looking up the row's market code
 * in `quotes`. Row buttons and taps reach the owning screen through a QPointer, so they do nothing
 * once that screen is gone.
 */
#include "Classes/Research/HotStockList.h"

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/ResearchRequests.h"
#include "Classes/Research/ResearchTexts.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

namespace research {

HotStockList::HotStockList(ui::ViewController *screen)
    : _screen(screen)
{
}

void HotStockList::takePage(int page, const QJsonObject &reply)
{
    // A missing or unmappable payload becomes an empty list: the page adds no rows, but a page-1
    // reset below still happens.
    const QList<HotStockRecord> list =
        foundation::mapArray<HotStockRecord>(reply.value(QStringLiteral("payload"))).value_or(QList<HotStockRecord>());
    // Only page 1 clears the list, the codes and the quotes; later pages append. Two stocks give
    // "<code1>,<code2>," with a trailing comma.
    if (page == 1) {
        stocks.clear();
        codes.clear();
        quotes.clear();
    }
    for (const HotStockRecord &hot : list) {
        stocks.append(hot);
        codes += ResearchRequests::marketCode(hot.sCode) + QLatin1Char(',');
    }
}

void HotStockList::takeQuotes(const core::realtime::MarketReplyRecord &message)
{
    // insert replaces any earlier quote under the same key, so each code keeps only its latest
    // record. The key is record.Obj(), and the cell lookup finds it only if it equals
    // marketCode(sCode).
    for (const core::realtime::StockQuoteRecord &record : message.data().RepDataStkData)
        quotes.insert(record.Obj(), record);
}

void HotStockList::showTargetRange(const HotStockRecord &hot)
{
    if (_screen)
        TargetRangePopup::show(_screen->view()->bounds(), research::hotTargetRange(hot), QString());
}

void HotStockList::openStock(const HotStockRecord &hot)
{
    // With no live screen or no navigation stack there is nothing to push onto.
    if (!_screen || !_screen->navigationController())
        return;
    if (ui::ViewController *screen =
            core::baseui::ScreenFactory::shared().makeStockDetail(hot.sName, ResearchRequests::marketCode(hot.sCode)))
        _screen->navigationController()->pushViewController(screen, true);
}

int HotStockList::numberOfRowsInSection(ui::TableView *, int)
{
    return int(stocks.size());
}

qreal HotStockList::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return HotStockCell::kRowHeight;
}

ui::TableViewCell *HotStockList::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HotStockCell>(HotStockCell::kIdentifier);
    // A row past the end of `stocks` gets the dequeued cell back without configuration.
    if (indexPath.row >= stocks.size())
        return cell;
    // Copied by value so the button lambdas below hold their own record, not a reference into
    // `stocks`, which a later page-1 reply clears.
    const HotStockRecord hot = stocks.at(indexPath.row);
    const auto quote = quotes.constFind(ResearchRequests::marketCode(hot.sCode));
    if (quote != quotes.cend())
        cell->configureCellWithGatewayModel(*quote, hot);
    else
        cell->configureCell(hot);
    // The buttons act while the screen lives; the list is one of its members.
    cell->reuseDisposables() += cell->hotStockPredict()->clicks().subscribe(
        reactive::guard(_screen, [this, hot](const reactive::Unit &) { showTargetRange(hot); }));
    // Captures `hot` by value like the subscription above, so this button opens the stock the row
    // showed when it was configured.
    cell->reuseDisposables() += cell->appliesBtn()->clicks().subscribe(
        reactive::guard(_screen, [this, hot](const reactive::Unit &) { openStock(hot); }));
    return cell;
}

void HotStockList::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    // The row is deselected at once, with animation. After that, an out-of-range row or an unset
    // onSelect ends the tap without a callback.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= stocks.size() || !onSelect)
        return;
    onSelect(stocks.at(indexPath.row));
}

} // namespace research
