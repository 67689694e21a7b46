// Switching a container between two child screens, and the app-wide selected look of
// buttons.
#include "RecordingController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "tests/support/AnimationClock.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

constexpr int kTransitionWaitMs = 3000;

// A container holding pages A (shown) and B (in place under A at first, as the
// watch-list tab starts).
class ChildTransition : public ::testing::Test {
protected:
    void SetUp() override
    {
        container = new RecordingController("C", &log);
        a = new RecordingController("A", &log);
        b = new RecordingController("B", &log);
        container->addChildViewController(a);
        container->addChildViewController(b);
        container->view()->addSubview(b->view());
        container->view()->addSubview(a->view());
        a->view()->setFrame(0, 0, 375, 600);
        b->view()->setFrame(0, 0, 375, 600);
        window.setRootViewController(container);
        window.show();
        log.clear();
    }
    void TearDown() override { ui::Animation::setHoldsTransitions(false); }

    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    ui::Window window;
    RecordingController *container = nullptr;
    RecordingController *a = nullptr;
    RecordingController *b = nullptr;
};

TEST_F(ChildTransition, HeldMidWayBothViewsAreInPlaceAndReleaseEndsItWithBothDidCalls)
{
    ui::Animation::transitionFromViewController(a, b, 0.5, [&] { log.append("done"); });
    // The first switch: B already appeared with the container, so only A leaves.
    EXPECT_EQ(takeLog(), (QStringList{"A:willDisappear", "A:didDisappear", "done"}));
    EXPECT_TRUE(a->view()->isHidden());
    EXPECT_FALSE(b->view()->isHidden());

    ui::Animation::setHoldsTransitions(true);
    ui::Animation::transitionFromViewController(b, a, 0.5, [&] { log.append("done"); });
    EXPECT_EQ(takeLog(), (QStringList{"B:willDisappear", "A:willAppear"}));
    EXPECT_EQ(ui::Animation::heldTransitionCount(), 1);
    EXPECT_FALSE(a->view()->isHidden());
    EXPECT_FALSE(b->view()->isHidden());
    EXPECT_EQ(a->view()->frame(), QRectF(0, 0, 375, 600)) << "the new view takes the old one's frame";

    ui::Animation::setHoldsTransitions(false);
    EXPECT_EQ(takeLog(), (QStringList{"B:didDisappear", "A:didAppear", "done"}));
    EXPECT_TRUE(b->view()->isHidden());
    EXPECT_EQ(ui::Animation::heldTransitionCount(), 0);
}

TEST_F(ChildTransition, OnlyTheShownPageFollowsTheContainerAfterASwitch)
{
    ui::Animation::transitionFromViewController(a, b, 0.5);
    takeLog();
    window.hide();
    EXPECT_EQ(takeLog(), (QStringList{"C:willDisappear", "B:willDisappear", "C:didDisappear", "B:didDisappear"}));
}

TEST_F(ChildTransition, ARealTransitionLastsItsDurationAndAGoneContainerRunsNoCompletion)
{
    qmtest::ManualAnimationClock clock;
    bool done = false;
    ui::Animation::transitionFromViewController(a, b, 0.05, [&] { done = true; });
    clock.step(0.049);
    EXPECT_FALSE(done);
    clock.step(0.001);
    EXPECT_TRUE(done);

    bool late = false;
    ui::Animation::transitionFromViewController(b, a, 0.05, [&] { late = true; });
    const QPointer<ui::ViewController> gone(container);
    window.setRootViewController(new RecordingController("D", &log));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, kTransitionWaitMs)) << "a replaced root is deleted";
    EXPECT_EQ(ui::Animation::runningCount(), 1) << "the transition runs on";
    clock.step(0.05);
    EXPECT_EQ(ui::Animation::runningCount(), 0);
    EXPECT_FALSE(late);
}

TEST_F(ChildTransition, OffScreenContainersSwitchViewsWithoutAppearanceCalls)
{
    QStringList offLog;
    RecordingController parent("P", &offLog);
    auto *x = new RecordingController("X", &offLog);
    auto *y = new RecordingController("Y", &offLog);
    parent.addChildViewController(x);
    parent.addChildViewController(y);
    parent.view()->addSubview(x->view());
    offLog.clear();
    ui::Animation::transitionFromViewController(x, y, 0.5);
    EXPECT_EQ(offLog, QStringList{"Y:load"});
    EXPECT_EQ(y->view()->superview(), parent.view());
    EXPECT_TRUE(x->view()->isHidden());
}

TEST(ButtonSelectedLook, TheHookRunsAfterTheStateIsStoredAndNotWithoutOne)
{
    ui::Button button;
    QList<std::pair<bool, bool>> calls; // (argument, isSelected() inside the hook)
    ui::Button::setSelectedLookHook([&](ui::Button &b, bool selected) { calls.append({selected, b.isSelected()}); });
    button.setSelected(true);
    button.setSelected(false);
    EXPECT_EQ(calls, (QList<std::pair<bool, bool>>{{true, true}, {false, false}}));

    ui::Button::setSelectedLookHook({});
    EXPECT_FALSE(ui::Button::hasSelectedLookHook());
    button.setSelected(true);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_TRUE(button.isSelected());
}

} // namespace
