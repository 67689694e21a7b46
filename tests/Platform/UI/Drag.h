#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

// A real mouse drag on `widget`: press, a few moves, release (points in the widget).
inline void drag(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// The same, stopping before the release.
inline void dragWithoutRelease(QWidget *widget, QPoint from, QPoint to, int steps = 6)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
}
