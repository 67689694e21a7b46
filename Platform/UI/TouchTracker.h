#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QObject>
#include <QPointF>

namespace ui {

class View;

// One step of the touches on a view: where the first finger is, in the view's
// coordinates, and how many fingers are down.
struct Touch {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
    QPointF point;
    int touchCount = 1;
};

// Follows the raw touches of one view (the platform's touchesBegan/Moved/Ended/
// Cancelled), for views that track a finger themselves, such as a chart's crosshair.
// A mouse press, drag and release are one touch; touch-screen events count their
// fingers. A move is reported only while a touch is down. The tracker belongs to
// the view (`new ui::TouchTracker(view)`).
//
// send() drives the tracker exactly as the platform's events do, so tests can
// press, move and lift several fingers.
class TouchTracker : public QObject {
    Q_OBJECT
public:
    explicit TouchTracker(View *view);

    [[nodiscard]] reactive::Signal<Touch> touches() const { return _touches.signal(); }
    [[nodiscard]] bool isTracking() const { return _tracking; }

    void send(Touch::Phase phase, const QPointF &point, int touchCount = 1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _tracking = false;
    reactive::Subject<Touch> _touches;
};

} // namespace ui
