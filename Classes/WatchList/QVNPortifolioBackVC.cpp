/*
 * Hosts the stock page as a child controller that fills its view, and passes reloads on to it.
 */
#include "Classes/WatchList/QVNPortifolioBackVC.h"

#include "Classes/WatchList/QVNPortifolioVC.h"

QVNPortifolioBackVC::QVNPortifolioBackVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
    setTitle(QStringLiteral("自选"));
}

void QVNPortifolioBackVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    _portifolioVC = new QVNPortifolioVC();
    addChildViewController(_portifolioVC);
    view()->addSubview(_portifolioVC->view());
    _portifolioVC->view()->setFrame(view()->bounds());
}

void QVNPortifolioBackVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    // Refits the child after size changes; this is skipped until the child exists and its view has
    // loaded.
    if (_portifolioVC && _portifolioVC->isViewLoaded())
        _portifolioVC->view()->setFrame(view()->bounds());
}

void QVNPortifolioBackVC::loadDataSource()
{
    if (_portifolioVC)
        _portifolioVC->loadDataSource();
}
