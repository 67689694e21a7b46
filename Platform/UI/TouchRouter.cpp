#include "Platform/UI/TouchRouter.h"

#include "Platform/UI/View.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace ui {

namespace {

// Whether `widget` takes a touch at `point`, in its own coordinates.
bool holds(const QWidget *widget, const QPoint &point)
{
    if (const auto *view = qobject_cast<const View *>(widget)) {
        const QMargins outsets = view->inkOutsets();
        return QRect(QPoint(outsets.left(), outsets.top()), view->size()).contains(point);
    }
    if (!widget->rect().contains(point))
        return false;
    const QRegion mask = widget->mask();
    return mask.isEmpty() || mask.contains(point);
}

// The deepest widget inside `widget` that takes a touch at `point` (in `widget`'s
// coordinates), the top-most child first; null if none does.
QWidget *deepestAt(const QWidget *widget, const QPoint &point)
{
    const QObjectList &children = widget->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        auto *child = static_cast<QWidget *>(*it);
        if (child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QPoint inChild = point - child->pos();
        if (!holds(child, inChild))
            continue;
        if (QWidget *deeper = deepestAt(child, inChild))
            return deeper;
        return child;
    }
    return nullptr;
}

// A press gives the focus to the first widget from `target` up that takes it by a click,
// as Qt does for the events it routes itself.
void giveClickFocus(QWidget *target)
{
    for (QWidget *w = target; w; w = w->parentWidget()) {
        const QWidget *proxy = w->focusProxy() ? w->focusProxy() : w;
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
            && (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || proxy->hasFocus())
            return;
    }
}

bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
}

} // namespace

QWidget *hitTestInside(QWidget *widget, const QPointF &widgetPoint)
{
    return widget ? deepestAt(widget, widgetPoint.toPoint()) : nullptr;
}

QWidget *hitTest(QWidget *window, const QPointF &windowPoint)
{
    if (!window)
        return nullptr;
    const QPoint point = windowPoint.toPoint();
    if (!window->rect().contains(point))
        return nullptr;
    if (QWidget *hit = deepestAt(window, point))
        return hit;
    return window;
}

TouchRouter::TouchRouter()
    : QObject(QCoreApplication::instance())
{
}

void TouchRouter::install()
{
    static QPointer<TouchRouter> router;
    if (!router && QCoreApplication::instance()) {
        router = new TouchRouter();
        QCoreApplication::instance()->installEventFilter(router);
    }
}

bool TouchRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!isMouse(type) && type != QEvent::Wheel)
        return false;
    if (!watched->isWindowType())
        return false;
    // Popups (a line edit's menu) follow Qt's own routing.
    if (QApplication::activePopupWidget())
        return false;
    QWidget *top = topLevelOf(static_cast<QWindow *>(watched));
    if (!top || !top->isEnabled())
        return false;
    if (type == QEvent::Wheel)
        return routeWheel(top, static_cast<QWheelEvent *>(event));
    return routeMouse(top, static_cast<QMouseEvent *>(event));
}

QWidget *TouchRouter::topLevelOf(QWindow *window)
{
    if (window == _lastWindow && _lastTop && _lastTop->windowHandle() == window)
        return _lastTop;
    _lastWindow = nullptr;
    _lastTop = nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->windowHandle() == window) {
            _lastWindow = window;
            _lastTop = top;
            return top;
        }
    }
    return nullptr;
}

bool TouchRouter::routeMouse(QWidget *top, QMouseEvent *event)
{
    const QEvent::Type type = event->type();
    const QPointF point = event->position();
    QWidget *target = nullptr;
    if (type == QEvent::MouseButtonPress && event->buttons() == event->button()) {
        // The first button down: the touch belongs to what is under it until it lifts.
        _grab = hitTest(top, point);
        target = _grab;
    } else if (_grab && _grab->window() == top) {
        target = _grab;
    } else if (event->buttons() == Qt::NoButton && type == QEvent::MouseMove) {
        target = hitTest(top, point);
    }
    if (type == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        _grab = nullptr;
    if (!target)
        return true; // its press went to a widget that is gone: nothing takes the rest
    if (type == QEvent::MouseButtonPress)
        giveClickFocus(target);
    // Sent in the widget's own coordinates: what it ignores goes up to its parents in
    // theirs, and a view reads it in its bounds (View::event).
    QMouseEvent routed(type, target->mapFrom(top, point), event->scenePosition(), event->globalPosition(),
                       event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    routed.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(target, &routed);
    event->setAccepted(routed.isAccepted());
    return true;
}

bool TouchRouter::routeWheel(QWidget *top, QWheelEvent *event)
{
    QWidget *target = hitTest(top, event->position());
    if (!target)
        return true;
    QWheelEvent routed(target->mapFrom(top, event->position()), event->globalPosition(), event->pixelDelta(),
                       event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                       event->source(), event->pointingDevice());
    routed.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(target, &routed);
    event->setAccepted(routed.isAccepted());
    return true;
}

} // namespace ui
