#pragma once

#include "tests/support/Taps.h"

#include <QPoint>
#include <QWidget>

// A real drag on `widget` through its window, stopping before the release: a press, then
// `steps` moves in whole points (points of the widget: a view's bounds).
inline void dragWithoutRelease(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    qmtest::Finger finger(widget);
    finger.press(from);
    for (int i = 1; i <= steps; ++i)
        finger.move(from + (to - from) * i / steps);
}

// The same, then the release at `to`.
inline void drag(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    dragWithoutRelease(widget, from, to, steps);
    qmtest::Finger(widget).release(to);
}
