#pragma once

#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/View.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace qmtest {

// Taps at `pos` (a point in `root`'s widget coordinates) on the widget inside `root` that a
// finger there would touch, as the window's hit test finds it (`ui::hitTestInside`), so
// transparent labels and covering views count. Tests of touch routing itself use `Finger`,
// through the window.
inline void tapAt(QWidget *root, const QPoint &pos)
{
    QWidget *target = ui::hitTestInside(root, pos);
    if (!target)
        target = root;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root, pos));
}

// Press at one point, release at another (both in `root`'s widget coordinates), on the
// widget under the press.
inline void pressAndReleaseAt(QWidget *root, const QPoint &press, const QPoint &release)
{
    QWidget *target = ui::hitTestInside(root, press);
    if (!target)
        target = root;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(root, press));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(root, release));
}

// Where `point` of `view`'s bounds lies in its window, in the whole pixels a window's
// events carry. Read at each event: what the view draws past its frame may have moved
// its widget since the last one.
inline QPoint windowPointOf(const ui::View *view, const QPointF &point)
{
    const QPointF inWindow = view->convertRect(QRectF(point, QSizeF()), view->window()).topLeft();
    return {int(std::floor(inWindow.x())), int(std::floor(inWindow.y()))};
}

// One finger on `view`'s window, at points of `view`'s bounds: every press, move and
// release goes to the window's handle, and the platform routes it from there as it
// routes a user's.
class Finger {
public:
    explicit Finger(const ui::View *view) : _view(view) {}

    void press(const QPointF &point) { QTest::mousePress(handle(), Qt::LeftButton, {}, at(point)); }
    // With the button still down: a drag.
    void move(const QPointF &point) { QTest::mouseMove(handle(), at(point)); }
    void release(const QPointF &point) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(point)); }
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
    QWindow *handle() const { return _view->window()->windowHandle(); }
    QPoint at(const QPointF &point) const { return windowPointOf(_view, point); }

    const ui::View *_view;
};

} // namespace qmtest
