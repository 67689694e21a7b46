// The animation clock: a manual clock moves fades and waits only when a test steps it, each ending at its own moment within a step; finishing the animations of one
// context leaves the others running; back on the system's clock, what runs goes on.
#include "Platform/UI/Animation.h"
#include "Platform/UI/View.h"
#include "tests/support/AnimationClock.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

// A view whose alpha as drawn (mid-animation) the test reads.
class Probe : public ui::View {
public:
    using ui::View::effectiveAlpha;
};

TEST(AnimationClock, AFadeMovesOnlyAsTheClockIsStepped)
{
    qmtest::ManualAnimationClock clock;
    Probe view;
    view.setFrame(0, 0, 10, 10);
    bool done = false;
    ui::Animation::animate(&view, 0.4, [&] {
        view.setAlpha(0);
        view.setFrame(100, 0, 10, 10);
    }, [&] { done = true; });
    EXPECT_EQ(ui::Animation::runningCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.geometry().x(), 0) << "a stopped clock moves nothing";
    EXPECT_DOUBLE_EQ(view.effectiveAlpha(), 1);

    clock.step(0.2);
    EXPECT_DOUBLE_EQ(view.effectiveAlpha(), 0.5) << "half the time, half the way (eased symmetrically)";
    EXPECT_EQ(view.geometry().x(), 50);
    EXPECT_FALSE(done);

    clock.step(0.199);
    EXPECT_FALSE(done);
    clock.step(0.001);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(view.effectiveAlpha(), 0);
    EXPECT_EQ(view.geometry().x(), 100);
    EXPECT_EQ(ui::Animation::runningCount(), 0);
}

TEST(AnimationClock, AWaitAndTheFadeItStartsBothEndWithinOneStep)
{
    qmtest::ManualAnimationClock clock;
    Probe view;
    QStringList log;
    ui::Animation::after(&view, 1.0, [&] {
        log << "waited";
        ui::Animation::animate(&view, 0.3, [&] { view.setAlpha(0); }, [&] { log << "faded"; });
    });
    EXPECT_EQ(ui::Animation::runningCount(), 0) << "a wait is no animation";
    clock.step(0.999);
    EXPECT_TRUE(log.isEmpty());
    clock.step(0.151);
    EXPECT_EQ(log, QStringList{"waited"});
    EXPECT_DOUBLE_EQ(view.effectiveAlpha(), 0.5) << "the fade started at 1.0 s, not at the step's start";
    clock.step(0.15);
    EXPECT_EQ(log, (QStringList{"waited", "faded"}));

    // One step over both: the fade runs from the wait's end.
    log.clear();
    view.setAlpha(1);
    ui::Animation::after(&view, 1.0, [&] {
        log << "waited";
        ui::Animation::animate(&view, 0.3, [&] { view.setAlpha(0); }, [&] { log << "faded"; });
    });
    clock.step(1.299);
    EXPECT_EQ(log, QStringList{"waited"});
    clock.step(0.001);
    EXPECT_EQ(log, (QStringList{"waited", "faded"}));
}

TEST(AnimationClock, AWaitIsLeftByFinishAllAndDroppedWithItsContext)
{
    qmtest::ManualAnimationClock clock;
    auto context = std::make_unique<QObject>();
    int ran = 0;
    ui::Animation::after(context.get(), 0.5, [&] { ++ran; });
    ui::Animation::finishAll();
    EXPECT_EQ(ran, 0) << "finishing animations does not shorten a wait";
    clock.step(0.5);
    EXPECT_EQ(ran, 1);

    ui::Animation::after(context.get(), 0.5, [&] { ++ran; });
    context.reset();
    clock.step(1);
    EXPECT_EQ(ran, 1) << "the context went first";
}

TEST(AnimationClock, FinishingOneContextLeavesTheOthersRunning)
{
    qmtest::ManualAnimationClock clock;
    Probe mine;
    ui::View other;
    other.setFrame(0, 0, 10, 10);
    bool mineDone = false;
    bool otherDone = false;
    ui::Animation::animate(&mine, 1, [&] { mine.setAlpha(0); }, [&] { mineDone = true; });
    ui::Animation::animate(&other, 1, [&] { other.setFrame(100, 0, 10, 10); }, [&] { otherDone = true; });
    clock.step(0.5);
    ASSERT_EQ(other.geometry().x(), 50);

    ui::Animation::finishAnimationsOf(&mine);
    EXPECT_TRUE(mineDone);
    EXPECT_DOUBLE_EQ(mine.effectiveAlpha(), 0);
    EXPECT_FALSE(otherDone);
    EXPECT_EQ(other.geometry().x(), 50) << "the other animation stands where the clock has it";
    EXPECT_EQ(ui::Animation::runningCount(), 1);

    clock.step(0.5);
    EXPECT_TRUE(otherDone);
    EXPECT_EQ(other.geometry().x(), 100);
}

TEST(AnimationClock, BackOnTheSystemsClockWhatRunsGoesOn)
{
    bool done = false;
    Probe view;
    {
        qmtest::ManualAnimationClock clock;
        ui::Animation::animate(&view, 0.05, [&] { view.setAlpha(0); }, [&] { done = true; });
        ui::Animation::setManualClock(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }
    EXPECT_FALSE(ui::Animation::manualClock());
}

} // namespace
