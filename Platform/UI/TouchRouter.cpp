#include "Platform/UI/TouchRouter.h"

#include "Platform/UI/InteractionHold.h"
#include "Platform/UI/TouchDispatcher.h"
#include "Platform/UI/View.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>

namespace ui {

namespace {

// Whether `widget` takes a touch at `point`, in its own coordinates: a view over its
// bounds and touch outsets, another widget over its rectangle and mask.
bool holds(const QWidget *widget, const QPoint &point)
{
    if (const auto *view = qobject_cast<const View *>(widget)) {
        const QMargins outsets = view->inkOutsets();
        return view->touchArea().translated(outsets.left(), outsets.top()).toAlignedRect().contains(point);
    }
    if (!widget->rect().contains(point))
        return false;
    const QRegion mask = widget->mask();
    return mask.isEmpty() || mask.contains(point);
}

// Whether a touch at `point` (in `widget`'s coordinates) may land on a child of `widget`:
// a view's children are looked for only inside its bounds.
bool looksInside(const QWidget *widget, const QPoint &point)
{
    if (const auto *view = qobject_cast<const View *>(widget)) {
        const QMargins outsets = view->inkOutsets();
        return QRect(QPoint(outsets.left(), outsets.top()), view->size()).contains(point);
    }
    return true;
}

// The deepest widget inside `widget` that takes a touch at `point` (in `widget`'s
// coordinates), the top-most child first; null if none does.
QWidget *deepestAt(const QWidget *widget, const QPoint &point)
{
    if (!looksInside(widget, point))
        return nullptr;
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

bool isTouch(QEvent::Type type)
{
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd
        || type == QEvent::TouchCancel;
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
    if (!isMouse(type) && !isTouch(type) && type != QEvent::Wheel)
        return false;
    if (!watched->isWindowType())
        return false;
    // Popups (a line edit's menu) follow Qt's own routing. A popup that a press opened
    // takes that press's release: the press ends there, so its widget gets no later moves.
    if (QApplication::activePopupWidget()) {
        if (isMouse(type) && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            endPress();
        return false;
    }
    QWidget *top = topLevelOf(static_cast<QWindow *>(watched));
    if (!top || !top->isEnabled())
        return false;
    if (type == QEvent::Wheel)
        return routeWheel(top, static_cast<QWheelEvent *>(event));
    if (isTouch(type))
        return routeTouch(top, static_cast<QTouchEvent *>(event));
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

void TouchRouter::pressedWidgetGone()
{
    // The pressed widget went away with the finger still down: whatever followed the
    // touch (a pan of a view around it, a scroll view's drag) ends, cancelled, at once;
    // nothing takes the rest of the touch. Also posted by the widget's end, which may
    // come after the touch has ended or another has begun.
    if (!_pressed || _grab || _cancelled)
        return;
    _cancelled = true;
    if (TouchDispatcher *dispatcher = TouchDispatcher::existingInstance())
        dispatcher->cancelTouch();
}

void TouchRouter::forgetPress()
{
    QObject::disconnect(_grabGone);
    _grab = nullptr;
    _pressed = false;
}

void TouchRouter::endPress()
{
    if (!_pressed)
        return;
    // The pressed widget never sees its release: whatever followed the touch ends,
    // cancelled, as when that widget goes.
    if (!_cancelled) {
        _cancelled = true;
        if (TouchDispatcher *dispatcher = TouchDispatcher::existingInstance())
            dispatcher->cancelTouch();
    }
    forgetPress();
}

bool TouchRouter::routeMouse(QWidget *top, QMouseEvent *event)
{
    const QEvent::Type type = event->type();
    const QPointF point = event->position();
    const bool lastRelease = type == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton;
    const bool firstPress = type == QEvent::MouseButtonPress && event->buttons() == event->button();
    if (firstPress) {
        // A press that begins while a transition slides in reaches no view, nor does the
        // rest of it (a second button, the double click Qt sends after it, its moves, its
        // release): no widget is pressed by it.
        _dropping = InteractionHold::isHeld();
    } else if (_dropping) {
        if (event->buttons() != Qt::NoButton)
            return true;
        _dropping = false; // its last button is up
        if (type != QEvent::MouseMove)
            return true;
    }
    QWidget *target = nullptr;
    if (firstPress) {
        // The first button down: the touch belongs to what is under it until it lifts.
        QObject::disconnect(_grabGone);
        _grab = _dropping ? nullptr : hitTest(top, point);
        _pressed = _grab != nullptr;
        _cancelled = false;
        if (_grab)
            _grabGone = connect(_grab, &QObject::destroyed, this, &TouchRouter::pressedWidgetGone, Qt::QueuedConnection);
        target = _grab;
    } else if (_pressed) {
        if (!_grab)
            pressedWidgetGone();
        else if (_grab->window() == top)
            target = _grab;
    } else if (event->buttons() == Qt::NoButton && type == QEvent::MouseMove) {
        target = hitTest(top, point);
    }
    if (lastRelease)
        forgetPress();
    if (!target)
        return true;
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
    // One wheel gesture (a touchpad's, which tells its phases) stays with the widget that
    // took its start; a wheel without phases, or a new gesture, goes to what is under the
    // pointer and, while ignored, on to each ancestor in turn, as Qt sends the window
    // system's wheel.
    const Qt::ScrollPhase phase = event->phase();
    const bool continues = phase == Qt::ScrollUpdate || phase == Qt::ScrollMomentum || phase == Qt::ScrollEnd;
    const bool latched = continues && _wheelGrab && _wheelGrab->window() == top;
    QWidget *start = latched ? _wheelGrab.data() : hitTest(top, event->position());
    if (!latched)
        _wheelGrab = nullptr;
    QPointer<QWidget> taker;
    const bool accepted = sendWheel(top, start, *event, !latched, &taker);
    if (taker && (phase == Qt::ScrollBegin || phase == Qt::ScrollUpdate))
        _wheelGrab = taker;
    if (phase == Qt::ScrollEnd)
        _wheelGrab = nullptr;
    event->setAccepted(accepted);
    return true;
}

bool TouchRouter::sendWheel(QWidget *top, QWidget *start, const QWheelEvent &event, bool upwards,
                            QPointer<QWidget> *taker)
{
    for (QPointer<QWidget> w = start; w;) {
        QWheelEvent routed(w->mapFrom(top, event.position()), event.globalPosition(), event.pixelDelta(),
                           event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted(),
                           event.source(), event.pointingDevice());
        routed.setTimestamp(event.timestamp());
        // A widget that did not handle it (a disabled one) returns false, its event still
        // marked accepted: it goes on up as well.
        const bool handled = QCoreApplication::sendEvent(w, &routed);
        if (handled && routed.isAccepted()) {
            if (taker)
                *taker = w;
            return true;
        }
        if (!w || !upwards || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
        w = w->parentWidget();
    }
    return false;
}

bool TouchRouter::handWheelUp(QWidget *from, const QWheelEvent &event)
{
    if (!from || from->isWindow() || from->testAttribute(Qt::WA_NoMousePropagation))
        return false;
    QWidget *top = from->window();
    QWheelEvent inWindow(from->mapTo(top, event.position()), event.globalPosition(), event.pixelDelta(),
                         event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted(),
                         event.source(), event.pointingDevice());
    inWindow.setTimestamp(event.timestamp());
    return sendWheel(top, from->parentWidget(), inWindow, true, nullptr);
}

bool TouchRouter::routeTouch(QWidget *top, QTouchEvent *event)
{
    // A touch screen's first finger finds its view as a mouse press does. A view that
    // follows touches itself (a touch tracker's) takes the touch events, the other fingers
    // counted; elsewhere the touch is left to Qt, which makes it mouse events that come
    // back here and go the same way as the mouse's.
    const QEvent::Type type = event->type();
    const QList<QEventPoint> &points = event->points();
    const bool ends = type == QEvent::TouchEnd || type == QEvent::TouchCancel;
    if (type == QEvent::TouchBegin) {
        _touchGrab = nullptr;
        _touchToQt = false;
        // A touch that begins while a transition slides in reaches nothing to its end,
        // and Qt makes no mouse events of it.
        _touchDropped = InteractionHold::isHeld();
        if (!points.isEmpty() && !_touchDropped) {
            QWidget *hit = hitTest(top, points.first().position());
            for (QWidget *w = hit; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
                if (w->testAttribute(Qt::WA_AcceptTouchEvents)) {
                    // A widget of Qt's own that takes touches (a web page) reads them in its
                    // own coordinates, which only Qt's delivery gives the points: its touch
                    // goes as Qt delivers it. Such widgets are placed in their holder's
                    // bounds, never widened.
                    if (!qobject_cast<View *>(w))
                        _touchToQt = true;
                    else
                        _touchGrab = w;
                    break;
                }
                if (qobject_cast<View *>(w) || w->testAttribute(Qt::WA_NoMousePropagation))
                    break; // a view under the finger that takes no touch events: the mouse's way
            }
            if (_touchGrab)
                giveClickFocus(_touchGrab);
        }
    }
    if (_touchDropped) {
        if (ends)
            _touchDropped = false;
        event->setAccepted(true);
        return true;
    }
    if (_touchToQt) {
        if (ends)
            _touchToQt = false;
        return false;
    }
    QPointer<QWidget> target = _touchGrab;
    if (ends)
        _touchGrab = nullptr;
    if (!target) {
        event->ignore(); // made mouse events by Qt
        return true;
    }
    // The points keep their window and global positions: a tracker reads them from the
    // global one, in its bounds as its outsets are at that moment.
    QTouchEvent routed(type, event->pointingDevice(), event->modifiers(), points);
    routed.setTimestamp(event->timestamp());
    routed.setAccepted(true);
    QCoreApplication::sendEvent(target, &routed);
    event->setAccepted(true);
    return true;
}

} // namespace ui
