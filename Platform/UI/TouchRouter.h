#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QTouchEvent;
class QWheelEvent;
class QWidget;
class QWindow;

namespace ui {

// The widget that a touch at `windowPoint` (in the coordinates of `window`, a top-level
// widget) lands on, as the phone's hit test finds it: the deepest shown widget that takes
// touches and whose bounds hold the point, the top-most first. A view's bounds are its
// frame, whatever it or its children draw past it; a widget that is not a view (a line
// edit, a web page) is hit over its rectangle and mask. Null when the point is outside
// the window.
[[nodiscard]] QWidget *hitTest(QWidget *window, const QPointF &windowPoint);
// The same search below `widget`, at a point in its own coordinates (a view's widget
// starts at its ink outsets' corner): the deepest widget inside it, or null.
[[nodiscard]] QWidget *hitTestInside(QWidget *widget, const QPointF &widgetPoint);

// Hands the window system's mouse, wheel and touch-screen events to the widget that
// hitTest() finds, instead of Qt's hit test, which picks a view's widget also where it is
// widened for what the view draws past its frame, and does for them what Qt's delivery
// did:
// - A press's widget keeps the touch until the last button is up, wherever the finger
//   goes and however the widgets' outsets change meanwhile; what it ignores goes up to
//   its parents as Qt sends it. A press gives the focus as a click does.
// - When the pressed widget goes away mid-touch, the gesture layer's touch ends as
//   cancelled (TouchDispatcher::cancelTouch), so no pan or drag stays held.
// - A wheel ignored by the widget under the pointer goes on to each ancestor in turn, its
//   position mapped; one wheel gesture (begin, updates, end) stays with the widget that
//   took its start. A widget that learns only later that it has no use for a wheel it
//   took (a web page) hands it on up the same way (handWheelUp).
// - A touch screen's first finger finds its widget by the same hit test: a view that
//   takes touch events itself gets them (their points keep their global positions); a
//   widget of Qt's own that takes them (a web page) gets them as Qt delivers them;
//   elsewhere Qt makes the touch mouse events, which come back here.
// - While an InteractionHold lives (a push, pop, presentation or dismissal slides in), a
//   press or touch that begins reaches no widget, nor does anything of it until its last
//   button or finger is up; one under way goes on.
// Internal to this layer; installed by the first view.
class TouchRouter : public QObject {
    Q_OBJECT
public:
    static void install();
    // Sends `event` (at a point of `from`) to `from`'s parent and, while ignored, on to
    // each ancestor in turn, as an ignored wheel goes: for a widget that took a wheel and
    // learns later that it has no use for it (a web page). Whether one took it.
    static bool handWheelUp(QWidget *from, const QWheelEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchRouter();

    [[nodiscard]] QWidget *topLevelOf(QWindow *window);
    bool routeMouse(QWidget *top, QMouseEvent *event);
    bool routeWheel(QWidget *top, QWheelEvent *event);
    // Sends `event` (at a point of `top`) to `start` and, `upwards`, on to each ancestor
    // while ignored; whether one took it, and which (`taker`, null if it went meanwhile).
    static bool sendWheel(QWidget *top, QWidget *start, const QWheelEvent &event, bool upwards,
                          QPointer<QWidget> *taker);
    bool routeTouch(QWidget *top, QTouchEvent *event);
    void pressedWidgetGone();
    // A popup took the press's release: the press ends, its gesture cancelled.
    void endPress();
    void forgetPress();

    QPointer<QWidget> _grab;     // the widget a press landed on, until the last button is up
    bool _pressed = false;       // a press landed on a widget and its last button is not up
    bool _cancelled = false;     // that widget went away and the gesture layer was told
    QMetaObject::Connection _grabGone;
    QPointer<QWidget> _wheelGrab;  // the widget that took the wheel gesture going on
    QPointer<QWidget> _touchGrab;  // the view taking a touch screen's touch events
    bool _touchToQt = false;       // the touch going on is a foreign widget's, delivered by Qt
    bool _dropping = false;        // the mouse press going on began while touches were held
    bool _touchDropped = false;    // the touch going on began while touches were held
    QPointer<QWidget> _lastTop;  // the top-level widget of the last window seen
    QWindow *_lastWindow = nullptr;
};

} // namespace ui
