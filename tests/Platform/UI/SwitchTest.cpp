// The switch: a tap flips it and reports the new state; code changes report nothing.
#include "Platform/UI/Switch.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(Switch, ATapFlipsItAndReportsTheNewStateCodeDoesNot)
{
    ui::Switch control;
    control.setFrame(0, 0, 36, 20);
    control.show();
    QList<bool> reported;
    qmtest::ScopedSubscription d = control.valueChanges().subscribe([&](const bool &on) { reported.append(on); });
    EXPECT_FALSE(control.isOn()) << "off at first";

    qmtest::tapAt(&control, QPoint(10, 10));
    EXPECT_TRUE(control.isOn());
    qmtest::tapAt(&control, QPoint(30, 10));
    EXPECT_FALSE(control.isOn());
    EXPECT_EQ(reported, (QList<bool>{true, false}));

    control.setOn(true);
    EXPECT_TRUE(control.isOn());
    EXPECT_EQ(reported.size(), 2) << "setOn from code sends nothing";

    // A press that leaves the switch before the release changes nothing.
    qmtest::Finger(&control).press(QPoint(10, 10));
    qmtest::Finger(&control).release(QPoint(80, 10));
    EXPECT_TRUE(control.isOn());
    EXPECT_EQ(reported.size(), 2);
    d.dispose();
}
