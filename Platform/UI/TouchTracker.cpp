#include "Platform/UI/TouchTracker.h"

#include "Platform/UI/View.h"

#include <QMouseEvent>
#include <QTouchEvent>

namespace ui {

TouchTracker::TouchTracker(View *view)
    : QObject(view)
{
    view->setAttribute(Qt::WA_AcceptTouchEvents);
    view->installEventFilter(this);
}

void TouchTracker::send(Touch::Phase phase, const QPointF &point, int touchCount)
{
    switch (phase) {
    case Touch::Phase::Began:
        _tracking = true;
        break;
    case Touch::Phase::Moved:
        if (!_tracking)
            return;
        break;
    case Touch::Phase::Ended:
    case Touch::Phase::Cancelled:
        if (!_tracking)
            return;
        _tracking = false;
        break;
    }
    _touches.sendNext(Touch{phase, point, touchCount});
}

bool TouchTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return false;
    // Filters see the widget's coordinates, which start where the view's ink outsets
    // start; the touches are in the view's bounds, as the outsets are at this moment (they
    // may change while the finger is down, as a key's pop-up shows). Read for input events
    // only: the view's last events come while it is being destroyed, no longer a view.
    const auto inBounds = [this](const QPointF &point) {
        const QMargins outsets = static_cast<View *>(parent())->inkOutsets();
        return point - QPointF(outsets.left(), outsets.top());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        send(Touch::Phase::Began, inBounds(mouse->position()));
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        send(Touch::Phase::Moved, inBounds(mouse->position()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A release far outside the view is a scroll view taking the touch over.
        const QPointF point = inBounds(mouse->position());
        const bool cancelled = !static_cast<View *>(parent())->rect().adjusted(-1000, -1000, 1000, 1000)
                                    .contains(point.toPoint());
        send(cancelled ? Touch::Phase::Cancelled : Touch::Phase::Ended, point);
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        const auto &points = touch->points();
        // Read from the global position: the window's router hands the points on as the
        // window got them.
        const auto *view = static_cast<View *>(parent());
        const QPointF point
            = points.isEmpty() ? QPointF() : inBounds(view->mapFromGlobal(points.first().globalPosition()));
        const int count = int(points.size());
        if (event->type() == QEvent::TouchBegin)
            send(Touch::Phase::Began, point, count);
        else if (event->type() == QEvent::TouchUpdate)
            send(Touch::Phase::Moved, point, count);
        else if (event->type() == QEvent::TouchEnd)
            send(Touch::Phase::Ended, point, count);
        else
            send(Touch::Phase::Cancelled, point, count);
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

} // namespace ui
