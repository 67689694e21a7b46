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
    delete _customView.data(); // also takes it out of a bar that shows it
}

} // namespace ui
