/*
 * A sorted list screen for one market list key, which must be set with setKey before the view
 * loads. viewDidLoad creates the view model and starts the first load, and each sort change shows
 * the loading view and loads again. A load asks the view model for the list's quotes, replaces row
 * names from its name map and hands the rows to setRows. _load keeps only the latest request
 * alive.
 */
#include "Classes/Market/MarketKeyListScreen.h"

#include "Classes/Market/GainersCell.h"
#include "Platform/Reactive/Guard.h"

namespace market {

MarketKeyListScreen::MarketKeyListScreen(QObject *parent)
    : SortedListScreen(rankingHeader(), QStringLiteral("moreCell"), parent)
{
}

void MarketKeyListScreen::viewDidLoad()
{
    SortedListScreen::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    // The view model is created here rather than in the constructor, so loadDataSource returns
    // early if it is called before viewDidLoad.
    _viewModel = std::make_unique<MarketKeyListViewModel>();
    loadDataSource();
}

void MarketKeyListScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    // urlForKey is called here only as a check; getGlobalStkdataByKey builds the same address
    // again and clears the name map again.
    if (!_viewModel->urlForKey(_key, curMainSortType(), curSortType())) {
        // No stored list: nothing is asked, so nothing is awaited.
        hideLoadingView();
        return;
    }
    _load.set(_viewModel->getGlobalStkdataByKey(_key, curMainSortType(), curSortType())
                   .subscribe(
                       reactive::guard(this, [this](QList<core::realtime::StockQuoteRecord> rows) {
                           hideLoadingView();
                           // Every row at once, so the pager shows the list's names for
                           // rows that were never on screen too.
                           const QHash<QString, QString> &names = _viewModel->nameCodeMap();
                           for (core::realtime::StockQuoteRecord &record : rows) {
                               // Rows whose code is not in the list keep the gateway's name.
                               const auto name = names.constFind(record.Obj());
                               if (name != names.cend())
                                   record.setZhongWenJianCheng(*name);
                           }
                           setRows(rows);
                       }),
                       // The rows stay; only the wait ends.
                       reactive::guard(this, [this](const reactive::Error &) {
                           hideLoadingView();
                       })));
}

void MarketKeyListScreen::sortChanged()
{
    showLoadingView();
    loadDataSource();
}

void MarketKeyListScreen::configureRow(ui::TableViewCell *cell, int row)
{
    // The name map is applied again for each row before the base class fills the cell; repeating
    // the lookup sets the same name, so rows already renamed do not change.
    core::realtime::StockQuoteRecord &record = mutableRows()[row];
    const auto name = _viewModel->nameCodeMap().constFind(record.Obj());
    if (name != _viewModel->nameCodeMap().cend())
        record.setZhongWenJianCheng(*name);
    SortedListScreen::configureRow(cell, row);
}

} // namespace market
