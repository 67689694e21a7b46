#include "Platform/UI/BarButtonItem.h"

#include "Platform/UI/View.h"

namespace ui {

BarButtonItem::BarButtonItem(View *customView, QObject *parent)
    : QObject(parent)
    , _customView(customView)
{
}

BarButtonItem::~BarButtonItem()
{
    // The item is often replaced from a tap on its own view (Edit turns into Done):
    // that view is still delivering the tap, so it is hidden now and deleted once the
    // event loop has it back. It keeps its parent, which takes it along if it goes
    // first; the bar lets go of it when its item changes.
    if (View *view = _customView) {
        view->hide();
        view->deleteLater();
    }
}

} // namespace ui
