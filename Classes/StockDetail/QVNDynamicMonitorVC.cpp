/*
 * Holds the monitor's code, name and host screen, and makes its header view on first use. The
 * table callbacks report no rows and no cells, so the host gets only an empty header of height 0.
 * refreshView does nothing without a code; with one it resets, then loads.
 */
#include "Classes/StockDetail/QVNDynamicMonitorVC.h"

#include "Platform/UI/View.h"

QVNDynamicMonitorVC::QVNDynamicMonitorVC(QObject *parent)
    : ui::ViewController(parent)
{
}

QVNDynamicMonitorVC::~QVNDynamicMonitorVC()
{
    // The header lives in the host's cell once shown; the host's table owns it then.
    if (_headerView && !_headerView->parent())
        delete _headerView;
}

ui::View *QVNDynamicMonitorVC::getHeaderView()
{
    // Created once and parentless; once the host reparents it, ownership passes to the host, and
    // the guarded pointer turns null if the host deletes it, so it is never freed twice.
    if (!_headerView)
        _headerView = new ui::View();
    return _headerView;
}

qreal QVNDynamicMonitorVC::heightForHeadView() const
{
    return 0;
}

void QVNDynamicMonitorVC::loadDataSource()
{
}

void QVNDynamicMonitorVC::refreshView()
{
    if (_eCode.isEmpty())
        return;
    resetDataSources();
    loadDataSource();
}

void QVNDynamicMonitorVC::resetDataSources()
{
}

int QVNDynamicMonitorVC::numberOfRowsInSection(ui::TableView &, int) const
{
    return 0;
}

qreal QVNDynamicMonitorVC::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) const
{
    return 0;
}

ui::TableViewCell *QVNDynamicMonitorVC::cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return nullptr;
}

void QVNDynamicMonitorVC::willDisplayCell(ui::TableView &, ui::TableViewCell *, const ui::IndexPath &)
{
}

void QVNDynamicMonitorVC::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
}
