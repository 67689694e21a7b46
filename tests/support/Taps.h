#pragma once

#include "Platform/UI/View.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace ui {
class AlertController;
class Button;
struct IndexPath;
class TableView;
}

namespace qmtest {

// Every input here goes to the handle of the widget's window at window coordinates, as
// the platform delivers a user's finger or wheel: the window's router hit-tests it, so
// a fault in that routing fails the test. A widget must be shown in a window first.

// Where `point` of `widget` lies in its window, in the whole pixels a window's events
// carry: a point of a view's bounds (its widget starts inkOutsets() up and left of
// them), of any other widget's rectangle. Read at each event: what the view draws past
// its frame may have moved its widget since the last one.
inline QPoint windowPointOf(const QWidget *widget, const QPointF &point)
{
    const auto *view = qobject_cast<const ui::View *>(widget);
    const QPointF inWindow = view ? view->convertPoint(point, view->window()) : widget->mapTo(widget->window(), point);
    return {int(std::floor(inWindow.x())), int(std::floor(inWindow.y()))};
}

// The handle of `widget`'s window, which its input goes through; null, and a failure,
// when that window is not shown.
inline QWindow *inputWindowOf(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible()) {
        ADD_FAILURE() << "input for a widget whose window is not shown: show it in a window first";
        return nullptr;
    }
    return handle;
}

// Where in the window `widget` can be touched: its bounds (a view) or rectangle, inside
// those of its ancestors and the window, as a touch outside a view never reaches what
// lies inside it. Empty when none of it can.
QRectF touchableAreaInWindow(const QWidget *widget);

// One finger on `widget`'s window, at points of `widget` (a view's bounds, any other
// widget's rectangle): every press, move and release goes to the window's handle, and
// the platform routes it from there as it routes a user's.
class Finger {
public:
    explicit Finger(const QWidget *widget) : _widget(widget) {}

    void press(const QPointF &point) { send(Press, point); }
    // With the button still down: a drag.
    void move(const QPointF &point) { send(Move, point); }
    void release(const QPointF &point) { send(Release, point); }
    void tap(const QPointF &point)
    {
        press(point);
        release(point);
    }
    // Press at `from`, move there in `steps` even steps and lift at `to`.
    void drag(const QPointF &from, const QPointF &to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }

private:
    enum Action { Press, Move, Release };
    void send(Action action, const QPointF &point)
    {
        QWindow *handle = inputWindowOf(_widget);
        if (!handle)
            return;
        const QPoint at = windowPointOf(_widget, point);
        // QTest reads a null point as the window's centre.
        if (at.isNull()) {
            ADD_FAILURE() << "QTest cannot put a finger on the window's corner pixel (0,0)";
            return;
        }
        switch (action) {
        case Press:
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            break;
        case Move:
            QTest::mouseMove(handle, at);
            break;
        case Release:
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
            break;
        }
    }

    const QWidget *_widget;
};

// A tap at `pos` of `root` (its bounds for a view, else its rectangle), through the
// window: whatever the window's hit test finds there takes it, a view lying over the
// point or a label the touch passes through included.
inline void tapAt(const QWidget *root, const QPointF &pos)
{
    Finger(root).tap(pos);
}

// Press at one point, slide to another and lift there (both of `root`, as for tapAt).
inline void pressAndReleaseAt(const QWidget *root, const QPointF &press, const QPointF &release)
{
    Finger finger(root);
    finger.press(press);
    finger.move(release);
    finger.release(release);
}

// A tap in the middle of where `widget` can be touched (touchableAreaInWindow); a
// failure when none of it can.
void tap(const QWidget *widget);

// A tap at the middle of `widget` (as for tap) or at `point` of it (as for tapAt) whose
// press and release the window delivers at once, with no turn of the event loop after
// either (QTest runs one after each event): for tests of what must outlive the delivery
// of its own tap.
void tapWithoutTurningTheLoop(const QWidget *widget);
void tapWithoutTurningTheLoop(const QWidget *widget, const QPointF &point);

// The alert's button showing `title` tapped through the window; false when the alert is
// not presented or has no enabled button showing it.
bool tapAlertButton(ui::AlertController *alert, const QString &title);

// A user's tap on the row at `indexPath` of `table`: the row is first scrolled just into
// view when it is not wholly in it, and out from under its section's pinned header, then
// its cell is tapped in the middle of where it can be touched (as for tap), through the
// window; what the window's hit test finds there takes it. False when the table has no
// such row or no cell shows it.
bool tapRow(ui::TableView *table, const ui::IndexPath &indexPath);

// `notches` notches of a mouse wheel at `point` of `root` (as for tapAt), through the
// window system as a user's wheel comes: a positive count turns the wheel away from the
// user, which moves a list towards its start; a negative one towards its end. With the
// control key held the platform's views take it as a pinch.
void wheelAt(const QWidget *root, const QPointF &point, int notches, Qt::KeyboardModifiers modifiers = {});
// As wheelAt, the wheel turned sideways (a tilting wheel, a touchpad's sideways swipe
// without phases): a positive count moves a view towards its left edge (the page before).
void sidewaysWheelAt(const QWidget *root, const QPointF &point, int notches);
// A touchpad's stroke as X11 sends it, at `point` of `root` (as for tapAt): wheel events
// without phases, one for each of `angleDeltas` (eighths of a degree, as wheelAt's), their
// timestamps `msApart` apart, the first a second after the last mouse or wheel event.
void wheelStrokeAt(const QWidget *root, const QPointF &point, const QList<QPoint> &angleDeltas, int msApart);

// A user's double click at `point` of `root` (as for tapAt), through the window: a press
// and its release, then a second press within the platform's double-click interval (which
// Qt follows with a double-click event) and its release, all at the same point. The loop
// turns after each event, as between a user's clicks, so what the first click starts (a
// push sliding in) runs when the second comes.
void doubleClickAt(const QWidget *root, const QPointF &point);
// A double click in the middle of where `widget` can be touched (as for tap); a failure
// when none of it can.
void doubleClick(const QWidget *widget);

// A tap on `button` as for tap, and whether the button took it: true when it ended in the
// button's action once (what a test that expects the action to change nothing must know
// first); false when the tap went to another view or the button is disabled.
bool tapTakenBy(ui::Button *button);

} // namespace qmtest
