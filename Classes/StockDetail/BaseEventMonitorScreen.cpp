#include "Classes/StockDetail/BaseEventMonitorScreen.h"

#include "Platform/UI/View.h"

namespace {

QVNDynamicMonitorBase::Maker &installedMaker()
{
    static QVNDynamicMonitorBase::Maker maker;
    return maker;
}

} // namespace

QVNDynamicMonitorBase::QVNDynamicMonitorBase(QObject *parent)
    : ui::ViewController(parent)
{
}

void QVNDynamicMonitorBase::setMaker(Maker maker)
{
    installedMaker() = std::move(maker);
}

QVNDynamicMonitorBase *QVNDynamicMonitorBase::make()
{
    if (const Maker &maker = installedMaker()) {
        if (QVNDynamicMonitorBase *monitor = maker())
            return monitor;
    }
    return new QVNDynamicMonitorBase();
}

QVNDynamicMonitorBase::~QVNDynamicMonitorBase()
{
    // The header lives in the host's cell once shown; the host's table owns it then.
    if (_headerView && !_headerView->parent())
        delete _headerView;
}

ui::View *QVNDynamicMonitorBase::getHeaderView()
{
    if (!_headerView)
        _headerView = new ui::View();
    return _headerView;
}

qreal QVNDynamicMonitorBase::heightForHeadView() const
{
    return 0;
}

void QVNDynamicMonitorBase::loadDataSource()
{
}

void QVNDynamicMonitorBase::refreshView()
{
    if (_eCode.isEmpty())
        return;
    resetDataSources();
    loadDataSource();
}

void QVNDynamicMonitorBase::resetDataSources()
{
}

int QVNDynamicMonitorBase::numberOfRowsInSection(ui::TableView &, int) const
{
    return 0;
}

qreal QVNDynamicMonitorBase::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) const
{
    return 0;
}

ui::TableViewCell *QVNDynamicMonitorBase::cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return nullptr;
}

void QVNDynamicMonitorBase::willDisplayCell(ui::TableView &, ui::TableViewCell *, const ui::IndexPath &)
{
}

void QVNDynamicMonitorBase::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
}
