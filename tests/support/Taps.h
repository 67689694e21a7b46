#pragma once

#include "Platform/UI/TouchRouter.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qmtest {

// Taps the way a finger would: through the window, as the platform routes a touch, when
// the window is on screen; else to what the window's hit test finds there. `pos` is a
// point in `root`'s widget coordinates (the window's own, for a window).
inline void tapAt(QWidget *root, const QPoint &pos)
{
    QWidget *window = root->window();
    const QPoint at = root->mapTo(window, pos);
    if (window->isVisible() && window->windowHandle()) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        return;
    }
    QWidget *target = ui::hitTest(window, at);
    if (!target)
        target = window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
}

// Press at one point, release at another (both in `root`'s widget coordinates), as tapAt.
inline void pressAndReleaseAt(QWidget *root, const QPoint &press, const QPoint &release)
{
    QWidget *window = root->window();
    const QPoint down = root->mapTo(window, press);
    const QPoint up = root->mapTo(window, release);
    if (window->isVisible() && window->windowHandle()) {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, down);
        QTest::mouseMove(window->windowHandle(), up);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, up);
        return;
    }
    QWidget *target = ui::hitTest(window, down);
    if (!target)
        target = window;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(window, down));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(window, up));
}

} // namespace qmtest
