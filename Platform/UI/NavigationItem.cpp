#include "Platform/UI/NavigationItem.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/View.h"

namespace ui {

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

NavigationItem::~NavigationItem()
{
    dropTitleView();
}

void NavigationItem::dropTitleView()
{
    // It may be the view whose tap replaces it: hidden now, deleted once the event
    // loop runs (the bar lets go of it when this item reports the change).
    if (View *view = _titleView) {
        view->hide();
        view->deleteLater();
    }
}

View *NavigationItem::titleView() const
{
    return _titleView;
}

BarButtonItem *NavigationItem::leftBarButtonItem() const
{
    return _left;
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    return _right;
}

void NavigationItem::setTitle(const QString &title)
{
    if (_title == title)
        return;
    _title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(View *view)
{
    if (_titleView == view)
        return;
    dropTitleView();
    _titleView = view;
    Q_EMIT changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    if (_left == item)
        return;
    delete _left.data();
    _left = item;
    if (item)
        item->setParent(this);
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    if (_right == item)
        return;
    delete _right.data();
    _right = item;
    if (item)
        item->setParent(this);
    Q_EMIT changed();
}

} // namespace ui
