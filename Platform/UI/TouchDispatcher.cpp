#include "Platform/UI/TouchDispatcher.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/PanGesture.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/SwipeGesture.h"
#include "Platform/UI/TapGesture.h"
#include "Platform/UI/Units.h"
#include "Platform/UI/View.h"

#include <QCoreApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>

namespace ui {

namespace {

constexpr qreal kCancelPosition = -1e5; // where the cancelling release lands: far outside
constexpr qreal kWheelZoomPerNotch = 0.1;

QPointer<TouchDispatcher> &theInstance()
{
    static QPointer<TouchDispatcher> instance;
    return instance;
}

QPointF pointIn(const GestureRecognizer *gesture, const QPointF &global)
{
    const View *view = gesture->view();
    if (!view)
        return {};
    // In the view's bounds, which start where its ink outsets end.
    const QMargins outsets = view->inkOutsets();
    return view->mapFromGlobal(global) - QPointF(outsets.left(), outsets.top());
}

// An enabled button between the touched widget and `top` keeps the tap for itself.
bool onButton(QWidget *target, const QWidget *top)
{
    for (QWidget *w = target; w && w != top; w = w->parentWidget()) {
        if (auto *button = qobject_cast<Button *>(w); button && button->isEnabled())
            return true;
    }
    return false;
}

} // namespace

TouchDispatcher::TouchDispatcher()
    : QObject(QCoreApplication::instance())
{
}

void TouchDispatcher::install()
{
    instance();
}

TouchDispatcher *TouchDispatcher::instance()
{
    auto &instance = theInstance();
    if (!instance) {
        instance = new TouchDispatcher();
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return instance;
}

TouchDispatcher *TouchDispatcher::existingInstance()
{
    return theInstance();
}

void TouchDispatcher::cancelTouch()
{
    if (!_tracking)
        return;
    const QPointer<ScrollView> scroll = _capturedScroll;
    const QList<GestureRecognizer *> gestures = trackedGestures();
    QList<QPointer<GestureRecognizer>> guarded(gestures.begin(), gestures.end());
    if (_capturedGesture && !gestures.contains(_capturedGesture.data()))
        guarded.append(_capturedGesture);
    reset();
    if (scroll)
        scroll->endDrag();
    for (const auto &gesture : guarded) {
        if (gesture)
            gesture->touchCancelled();
    }
}

bool TouchDispatcher::claimTouch(GestureRecognizer *gesture)
{
    if (!_tracking || _captured || _swallowing)
        return false;
    _captured = true;
    _capturedGesture = gesture;
    failGesturesExcept(gesture);
    cancelTarget();
    return true;
}

bool TouchDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
        || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (!mouse && type != QEvent::Wheel && type != QEvent::NativeGesture)
        return false;
    if (_sendingSynthetic || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    auto *input = static_cast<QSinglePointEvent *>(event);
    // An event that a widget ignores goes on to its parent: decide once per event.
    const Seen key{int(type), input->timestamp(), input->globalPosition(), false, widget};
    if (mouse && key.type == _last.type && key.timestamp == _last.timestamp && key.global == _last.global
        && _last.widget && widget->isAncestorOf(_last.widget)) {
        _last.widget = widget;
        return _last.result;
    }

    const QPointer<QObject> guard(watched);
    bool result = false;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        result = press(widget, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        result = move(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        result = release(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Wheel:
        result = wheel(widget, static_cast<QWheelEvent *>(event));
        break;
    case QEvent::NativeGesture:
        result = nativeGesture(widget, static_cast<QNativeGestureEvent *>(event));
        break;
    default:
        break;
    }
    // A handler may have deleted the widget the event was meant for.
    if (!guard)
        result = true;
    _last = key;
    _last.result = result;
    return result;
}

bool TouchDispatcher::press(QWidget *target, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    reset();
    const QPointF global = event->globalPosition();
    for (QWidget *w = target; w; w = w->parentWidget()) {
        Level level;
        level.widget = w;
        if (auto *view = qobject_cast<View *>(w)) {
            const auto gestures = view->findChildren<GestureRecognizer *>(Qt::FindDirectChildrenOnly);
            for (GestureRecognizer *gesture : gestures) {
                if (gesture->receivesTouchAt(pointIn(gesture, global)))
                    level.gestures.append(gesture);
            }
            if (auto *scroll = qobject_cast<ScrollView *>(view); scroll && scroll->isScrollEnabled())
                level.scroll = scroll;
        }
        if (!level.gestures.isEmpty() || level.scroll)
            _levels.append(level);
        if (w->isWindow())
            break;
    }
    if (_levels.isEmpty())
        return false;
    _tracking = true;
    _target = target;
    _startGlobal = global;
    _startTime = qint64(event->timestamp());

    bool stoppedScrolling = false;
    for (const Level &level : std::as_const(_levels)) {
        if (level.scroll && level.scroll->stopMotion())
            stoppedScrolling = true;
    }
    if (stoppedScrolling) {
        _swallowing = true; // a touch that stops moving content does nothing else
        return true;
    }
    for (GestureRecognizer *gesture : trackedGestures())
        gesture->touchBegan(pointIn(gesture, global), _startTime);
    return false;
}

bool TouchDispatcher::move(QMouseEvent *event)
{
    if (!_tracking || !(event->buttons() & Qt::LeftButton))
        return false;
    if (_swallowing)
        return true;
    const QPointF global = event->globalPosition();
    const auto time = qint64(event->timestamp());
    if (_captured) {
        if (_capturedScroll)
            _capturedScroll->dragTo(global, time);
        else if (_capturedGesture)
            _capturedGesture->touchMoved(pointIn(_capturedGesture, global), time);
        return true;
    }
    for (GestureRecognizer *gesture : trackedGestures())
        gesture->touchMoved(pointIn(gesture, global), time);
    if (QLineF(_startGlobal, global).length() <= style::kDragSlop)
        return false;
    return captureDrag(global, time);
}

bool TouchDispatcher::captureDrag(const QPointF &global, qint64 time)
{
    const QPointF delta = global - _startGlobal;
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    for (const Level &level : std::as_const(_levels)) {
        for (const auto &gesture : level.gestures) {
            if (auto *swipe = qobject_cast<SwipeGesture *>(gesture.data())) {
                if (swipe->state() != GestureRecognizer::State::Possible || !swipe->acceptsDrag(delta))
                    continue;
                _captured = true;
                _capturedGesture = swipe;
                failGesturesExcept(swipe);
                cancelTarget();
                swipe->begin(pointIn(swipe, _startGlobal));
                return true;
            }
            auto *pan = qobject_cast<PanGesture *>(gesture.data());
            if (!pan || pan->state() != GestureRecognizer::State::Possible)
                continue;
            _captured = true;
            _capturedGesture = pan;
            failGesturesExcept(pan);
            cancelTarget();
            pan->begin(pointIn(pan, _startGlobal), pointIn(pan, global), time);
            return true;
        }
        ScrollView *scroll = level.scroll;
        if (scroll && (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically())) {
            _captured = true;
            _capturedScroll = scroll;
            failGesturesExcept(nullptr);
            cancelTarget();
            scroll->beginDrag(_startGlobal, _startTime);
            if (_capturedScroll)
                _capturedScroll->dragTo(global, time);
            return true;
        }
    }
    return false;
}

bool TouchDispatcher::release(QMouseEvent *event)
{
    if (!_tracking || event->button() != Qt::LeftButton)
        return false;
    const QPointF global = event->globalPosition();
    const auto time = qint64(event->timestamp());
    if (_swallowing) {
        reset();
        return true;
    }
    if (_captured) {
        QPointer<ScrollView> scroll = _capturedScroll;
        QPointer<GestureRecognizer> gesture = _capturedGesture;
        reset();
        if (scroll)
            scroll->endDrag();
        else if (gesture)
            gesture->touchEnded(pointIn(gesture, global), time);
        return true;
    }

    // Only the innermost tap that the touch qualifies for fires.
    QPointer<GestureRecognizer> winner;
    for (const Level &level : std::as_const(_levels)) {
        for (const auto &gesture : level.gestures) {
            auto *tap = qobject_cast<TapGesture *>(gesture.data());
            if (!tap || tap->state() != GestureRecognizer::State::Possible || !tap->view())
                continue;
            if (!QRectF(tap->view()->rect()).contains(pointIn(tap, global)) || onButton(_target, tap->view()))
                continue;
            winner = tap;
            break;
        }
        if (winner)
            break;
    }
    const QList<GestureRecognizer *> gestures = trackedGestures();
    reset();
    QList<QPointer<GestureRecognizer>> others;
    for (GestureRecognizer *gesture : gestures) {
        if (gesture != winner.data())
            others.append(gesture);
    }
    for (const auto &gesture : others) {
        if (!gesture)
            continue;
        if (qobject_cast<TapGesture *>(gesture.data()))
            gesture->touchCancelled();
        else
            gesture->touchEnded(pointIn(gesture, global), time);
    }
    if (winner)
        winner->touchEnded(pointIn(winner, global), time);
    return false;
}

bool TouchDispatcher::wheel(QWidget *target, QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<View *>(w)) {
            if (auto *pinch = view->findChild<PinchGesture *>(QString(), Qt::FindDirectChildrenOnly);
                pinch && pinch->isEnabled()) {
                const qreal notches = event->angleDelta().y() / kWheelNotch;
                pinch->zoomBy(std::pow(1 + kWheelZoomPerNotch, notches), pointIn(pinch, event->globalPosition()));
                return true;
            }
        }
        if (w->isWindow())
            break;
    }
    return false;
}

bool TouchDispatcher::nativeGesture(QWidget *target, QNativeGestureEvent *event)
{
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (auto *view = qobject_cast<View *>(w)) {
            auto *pinch = view->findChild<PinchGesture *>(QString(), Qt::FindDirectChildrenOnly);
            if (pinch && pinch->isEnabled()) {
                if (event->gestureType() == Qt::ZoomNativeGesture)
                    pinch->zoomBy(1 + event->value(), pointIn(pinch, event->globalPosition()));
                else if (event->gestureType() == Qt::EndNativeGesture)
                    pinch->finish();
                return true;
            }
        }
        if (w->isWindow())
            break;
    }
    return false;
}

void TouchDispatcher::failGesturesExcept(const GestureRecognizer *keep)
{
    const QList<GestureRecognizer *> gestures = trackedGestures();
    QList<QPointer<GestureRecognizer>> guarded(gestures.begin(), gestures.end());
    for (const auto &gesture : guarded) {
        if (gesture && gesture.data() != keep)
            gesture->touchCancelled();
    }
}

void TouchDispatcher::cancelTarget()
{
    QPointer<QWidget> target = _target;
    if (!target)
        return;
    const QPointF far(kCancelPosition, kCancelPosition);
    QMouseEvent cancel(QEvent::MouseButtonRelease, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    _sendingSynthetic = true;
    QCoreApplication::sendEvent(target, &cancel);
    _sendingSynthetic = false;
}

void TouchDispatcher::reset()
{
    _levels.clear();
    _target = nullptr;
    _tracking = false;
    _swallowing = false;
    _captured = false;
    _capturedScroll = nullptr;
    _capturedGesture = nullptr;
}

QList<GestureRecognizer *> TouchDispatcher::trackedGestures() const
{
    QList<GestureRecognizer *> list;
    for (const Level &level : _levels) {
        for (const auto &gesture : level.gestures) {
            if (gesture)
                list.append(gesture);
        }
    }
    return list;
}

} // namespace ui
