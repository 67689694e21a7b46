#include "Classes/Market/MarketKeyListScreen.h"

#include "Classes/Market/GainersCell.h"

QVNGlobalMarketBlockVC::QVNGlobalMarketBlockVC(QObject *parent)
    : QVNMarketSortedListVC(rankingHeader(), QStringLiteral("moreCell"), parent)
{
}

void QVNGlobalMarketBlockVC::viewDidLoad()
{
    QVNMarketSortedListVC::viewDidLoad();
    setBackNavigationItem();
    createSegmentView();
    _viewModel = std::make_unique<QVNGlobalMarketBlockVM>();
    loadDataSource();
}

void QVNGlobalMarketBlockVC::loadDataSource()
{
    if (!_viewModel)
        return;
    if (!_viewModel->urlForKey(_key, curMainSortType(), curSortType())) {
        // No stored list: nothing is asked, so nothing is awaited.
        hideLoadingView();
        return;
    }
    QPointer<QVNGlobalMarketBlockVC> weak(this);
    _load.set(_viewModel->getGlobalStkdataByKey(_key, curMainSortType(), curSortType())
                   .subscribe(
                       [weak](QList<QVNGatewayStockModel> rows) {
                           if (!weak)
                               return;
                           weak->hideLoadingView();
                           // Every row at once, so the pager shows the list's names for
                           // rows that were never on screen too.
                           const QHash<QString, QString> &names = weak->_viewModel->nameCodeMap();
                           for (QVNGatewayStockModel &record : rows) {
                               const auto name = names.constFind(record.Obj());
                               if (name != names.cend())
                                   record.setZhongWenJianCheng(*name);
                           }
                           weak->setRows(rows);
                       },
                       [weak](const rx::Error &) {
                           // The rows stay; only the wait ends.
                           if (weak)
                               weak->hideLoadingView();
                       }));
}

void QVNGlobalMarketBlockVC::sortChanged()
{
    showLoadingView();
    loadDataSource();
}

void QVNGlobalMarketBlockVC::configureRow(ui::TableViewCell *cell, int row)
{
    QVNGatewayStockModel &record = mutableRows()[row];
    const auto name = _viewModel->nameCodeMap().constFind(record.Obj());
    if (name != _viewModel->nameCodeMap().cend())
        record.setZhongWenJianCheng(*name);
    QVNMarketSortedListVC::configureRow(cell, row);
}
