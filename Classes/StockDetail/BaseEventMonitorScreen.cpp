/*
 * Provides the base event monitor. `make()` asks `AppServices` for a factory, keeps its product
 * only if it is a `BaseEventMonitorScreen`, deletes anything else, and otherwise builds this base
 * form. In this form the header is an empty view made on first use, every table hook returns zero
 * or null, and `refreshView` resets and reloads only once a code is set.
 */
#include "Classes/StockDetail/BaseEventMonitorScreen.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Platform/UI/View.h"

namespace stockdetail {

BaseEventMonitorScreen::BaseEventMonitorScreen(QObject *parent)
    : ui::ViewController(parent)
{
}

BaseEventMonitorScreen *BaseEventMonitorScreen::make()
{
    // An unset factory falls straight through to the base form.
    if (const auto &makeMonitor = core::appservices::AppServices::shared().makeEventMonitor) {
        ui::ViewController *made = makeMonitor();
        if (auto *monitor = qobject_cast<BaseEventMonitorScreen *>(made))
            return monitor;
        // A product of the wrong type is deleted, so the caller only ever receives a monitor.
        delete made;
    }
    return new BaseEventMonitorScreen();
}

BaseEventMonitorScreen::~BaseEventMonitorScreen()
{
    // The header lives in the host's cell once shown; the host's table owns it then.
    if (_headerView && !_headerView->parent())
        delete _headerView;
}

ui::View *BaseEventMonitorScreen::getHeaderView()
{
    if (!_headerView)
        _headerView = new ui::View();
    return _headerView;
}

qreal BaseEventMonitorScreen::heightForHeadView() const
{
    return 0;
}

void BaseEventMonitorScreen::loadDataSource()
{
}

void BaseEventMonitorScreen::refreshView()
{
    if (_eCode.isEmpty())
        return;
    // Sources are reset before loading, so subclasses reload from empty.
    resetDataSources();
    loadDataSource();
}

void BaseEventMonitorScreen::resetDataSources()
{
}

int BaseEventMonitorScreen::numberOfRowsInSection(ui::TableView &, int) const
{
    return 0;
}

qreal BaseEventMonitorScreen::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) const
{
    return 0;
}

ui::TableViewCell *BaseEventMonitorScreen::cellForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return nullptr;
}

void BaseEventMonitorScreen::willDisplayCell(ui::TableView &, ui::TableViewCell *, const ui::IndexPath &)
{
}

void BaseEventMonitorScreen::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
}

} // namespace stockdetail
