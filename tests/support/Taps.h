#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

namespace qmtest {

// Taps the way a finger would: the press and the release go to whatever widget is on
// top at `pos` (a point in `root`), so transparent labels and covering views count.
inline void tapAt(QWidget *root, const QPoint &pos)
{
    QWidget *target = root->childAt(pos);
    if (!target)
        target = root;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(root, pos));
}

// Press at one point, release at another, on the widget under the press.
inline void pressAndReleaseAt(QWidget *root, const QPoint &press, const QPoint &release)
{
    QWidget *target = root->childAt(press);
    if (!target)
        target = root;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(root, press));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(root, release));
}

} // namespace qmtest
