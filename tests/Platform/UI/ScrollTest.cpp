#include "Drag.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/LongPressGesture.h"
#include "Platform/UI/PanGesture.h"
#include "Platform/UI/PinchGesture.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TapGesture.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

constexpr qreal kPage = 375;
constexpr int kScrollWaitMs = 2000;

// Three full-screen pages side by side, as the welcome pages are built.
class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.setFrame(0, 0, kPage, 667);
        pages.setPagingEnabled(true);
        pages.setContentSize(QSizeF(3 * kPage, 667));
        for (int i = 0; i < 3; ++i) {
            auto *page = new ui::ImageView(&pages);
            page->setUserInteractionEnabled(true);
            page->setFrame(i * kPage, 0, kPage, 667);
        }
        pages.show();
        subscriptions << pages.didEndDragging().subscribe([this](bool) { endOffsets << pages.contentOffset().x(); });
        subscriptions << pages.didEndDecelerating().subscribe([this](const reactive::Unit &) { ++settled; });
    }
    void TearDown() override
    {
        for (auto &s : subscriptions)
            s.dispose();
    }

    ui::ScrollView pages;
    QList<qreal> endOffsets;
    int settled = 0;
    QList<reactive::Disposable> subscriptions;
};

TEST_F(Pages, ADragOfMoreThanHalfAPageTurnsIt)
{
    drag(&pages, QPoint(300, 300), QPoint(100, 300));
    EXPECT_EQ(endOffsets, QList<qreal>{200});
    EXPECT_EQ(pages.contentOffset(), QPointF(kPage, 0));
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(pages.subviews().at(1)->geometry().x(), 0) << "page 2 is what shows";

    drag(&pages, QPoint(300, 300), QPoint(200, 300));
    EXPECT_EQ(pages.contentOffset(), QPointF(kPage, 0)) << "a short drag falls back";
    drag(&pages, QPoint(100, 300), QPoint(300, 310));
    EXPECT_EQ(pages.contentOffset(), QPointF(0, 0)) << "vertical movement is ignored";
}

TEST_F(Pages, OverDragPastTheLastPageIsReportedBeforeSettlingBack)
{
    pages.setContentOffset(QPointF(2 * kPage, 0));
    const struct {
        const char *name;
        int overDrag;
        bool beyondThirty;
    } kCases[] = {{"over-drag of 40 points", 40, true}, {"over-drag of 30 points", 30, false}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        endOffsets.clear();
        drag(&pages, QPoint(300, 300), QPoint(300 - c.overDrag, 300));
        ASSERT_EQ(endOffsets.size(), 1);
        EXPECT_EQ(endOffsets.first() > 2 * kPage + 30, c.beyondThirty);
        EXPECT_EQ(pages.contentOffset(), QPointF(2 * kPage, 0)) << "back on the last page";
    }
}

TEST_F(Pages, WithoutBouncingTheContentStopsAtItsEdge)
{
    pages.setBounces(false);
    drag(&pages, QPoint(100, 300), QPoint(300, 300));
    EXPECT_EQ(endOffsets, QList<qreal>{0});
}

TEST_F(Pages, AButtonOnAPageClicksUnlessTheTouchDrags)
{
    auto *button = new ui::Button(pages.subviews().at(0));
    button->setFrame(100, 500, 200, 50);
    int clicks = 0;
    const qmtest::ScopedSubscription counting = button->clicks().subscribe([&](const reactive::Unit &) { ++clicks; });
    qmtest::tap(button);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button; the moves go to the page view, which stays put while the
    // button moves with the content (the test's positions are widget-relative).
    qmtest::Finger(button).press(QPoint(150, 25));
    EXPECT_TRUE(button->isHighlighted());
    for (int x = 240; x >= 120; x -= 30)
        qmtest::Finger(&pages).move(QPoint(x, 525));
    qmtest::Finger(&pages).release(QPoint(120, 525));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted()) << "the drag cancelled the press";
    EXPECT_EQ(pages.contentOffset(), QPointF(0, 0)) << "130 points is less than half a page";
}

TEST_F(Pages, AnimatedOffsetMovesOverTimeAndATouchStopsIt)
{
    qmtest::ManualAnimationClock clock;
    int animationsEnded = 0;
    const qmtest::ScopedSubscription ends = pages.didEndScrollingAnimation().subscribe([&](const reactive::Unit &) { ++animationsEnded; });
    pages.setContentOffset(QPointF(2 * kPage, 0), true);
    EXPECT_EQ(pages.contentOffset(), QPointF(0, 0)) << "the clock has not moved";
    clock.step(ui::style::kScrollAnimationDuration / 2);
    EXPECT_DOUBLE_EQ(pages.contentOffset().x(), kPage) << "half the time, half the way";
    EXPECT_EQ(animationsEnded, 0);
    clock.step(ui::style::kScrollAnimationDuration / 2);
    EXPECT_EQ(animationsEnded, 1);
    EXPECT_EQ(pages.contentOffset(), QPointF(2 * kPage, 0));

    pages.setContentOffset(QPointF(0, 0), true);
    clock.step(ui::style::kScrollAnimationDuration / 4);
    ASSERT_LT(pages.contentOffset().x(), 2 * kPage);
    qmtest::Finger(&pages).press(QPoint(100, 100));
    const QPointF stopped = pages.contentOffset();
    EXPECT_EQ(ui::Animation::runningCount(), 0) << "the touch stopped the animation";
    clock.step(ui::style::kScrollAnimationDuration);
    qmtest::Finger(&pages).release(QPoint(100, 100));
    EXPECT_EQ(pages.contentOffset(), stopped);
    EXPECT_EQ(animationsEnded, 1);
}

TEST(Gestures, TapFilterDecidesByHitTesting)
{
    ui::View list;
    list.setFrame(0, 0, 300, 300);
    auto *row = new ui::View(&list);
    row->setFrame(0, 0, 300, 50);
    list.show();
    auto *tap = new ui::TapGesture(&list);
    tap->setShouldReceiveTouch([&](const QPointF &point) { return list.childAt(point.toPoint()) != row; });
    QList<QPointF> taps;
    qmtest::ScopedSubscription subscription = tap->actions().subscribe([&](ui::GestureRecognizer *g) {
        EXPECT_EQ(g->state(), ui::GestureRecognizer::State::Ended);
        taps << g->locationInView();
    });

    qmtest::tapAt(row, QPoint(10, 10));
    EXPECT_TRUE(taps.isEmpty());
    qmtest::tapAt(&list, QPoint(150, 200));
    EXPECT_EQ(taps, QList<QPointF>{QPointF(150, 200)});
    drag(&list, QPoint(150, 200), QPoint(150, 260));
    EXPECT_EQ(taps.size(), 1) << "a press that moves is no tap";
    tap->setEnabled(false);
    qmtest::tapAt(&list, QPoint(150, 200));
    EXPECT_EQ(taps.size(), 1);
    subscription.dispose();
}

TEST(Gestures, InnermostTapWinsAndButtonsKeepTheirTaps)
{
    ui::View outer;
    outer.setFrame(0, 0, 300, 300);
    auto *inner = new ui::View(&outer);
    inner->setFrame(0, 0, 300, 100);
    auto *button = new ui::Button(&outer);
    button->setFrame(0, 200, 100, 50);
    outer.show();
    int outerTaps = 0;
    int innerTaps = 0;
    int clicks = 0;
    auto *outerTap = new ui::TapGesture(&outer);
    auto *innerTap = new ui::TapGesture(inner);
    reactive::CompositeDisposable subscriptions;
    subscriptions += outerTap->actions().subscribe([&](ui::GestureRecognizer *) { ++outerTaps; });
    subscriptions += innerTap->actions().subscribe([&](ui::GestureRecognizer *) { ++innerTaps; });
    subscriptions += button->clicks().subscribe([&](const reactive::Unit &) { ++clicks; });

    qmtest::tap(inner);
    qmtest::tap(button);
    EXPECT_EQ(innerTaps, 1);
    EXPECT_EQ(outerTaps, 0);
    EXPECT_EQ(clicks, 1);
    qmtest::tapAt(&outer, QPoint(250, 150));
    EXPECT_EQ(outerTaps, 1);
}

TEST(Gestures, LongPressTakesTheTouchFromTheButtonBelow)
{
    ui::View view;
    view.setFrame(0, 0, 200, 200);
    auto *button = new ui::Button(&view);
    button->setFrame(0, 0, 200, 200);
    view.show();
    auto *press = new ui::LongPressGesture(&view);
    press->setMinimumPressDuration(0.02);
    QList<ui::GestureRecognizer::State> states;
    int clicks = 0;
    reactive::CompositeDisposable subscriptions;
    subscriptions += press->actions().subscribe([&](ui::GestureRecognizer *g) { states << g->state(); });
    subscriptions += button->clicks().subscribe([&](const reactive::Unit &) { ++clicks; });

    qmtest::Finger(button).press(QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty(); }, kScrollWaitMs));
    qmtest::Finger(button).move(QPoint(120, 60));
    qmtest::Finger(button).release(QPoint(120, 60));
    EXPECT_EQ(states, (QList<ui::GestureRecognizer::State>{ui::GestureRecognizer::State::Began,
                                                           ui::GestureRecognizer::State::Changed,
                                                           ui::GestureRecognizer::State::Ended}));
    EXPECT_EQ(press->locationInView(), QPointF(120, 60));
    EXPECT_EQ(clicks, 0);

    states.clear();
    qmtest::tap(button);
    EXPECT_TRUE(states.isEmpty()) << "a quick click is no long press";
    EXPECT_EQ(clicks, 1);
}

TEST(Gestures, PanReportsTranslationAndWinsOverAnOuterScrollView)
{
    ui::ScrollView scroll;
    scroll.setFrame(0, 0, 300, 300);
    scroll.setContentSize(QSizeF(300, 900));
    auto *chart = new ui::View(&scroll);
    chart->setFrame(0, 0, 300, 200);
    scroll.show();
    auto *pan = new ui::PanGesture(chart);
    QList<QPointF> translations;
    QList<ui::GestureRecognizer::State> states;
    qmtest::ScopedSubscription subscription = pan->actions().subscribe([&](ui::GestureRecognizer *) {
        states << pan->state();
        translations << pan->translation();
    });
    drag(chart, QPoint(100, 100), QPoint(100, 40), 3);
    EXPECT_EQ(states.first(), ui::GestureRecognizer::State::Began);
    EXPECT_EQ(states.last(), ui::GestureRecognizer::State::Ended);
    EXPECT_EQ(translations.last(), QPointF(0, -60));
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 0)) << "the pan took the drag";
    subscription.dispose();
}

TEST(Gestures, CtrlWheelPinches)
{
    ui::View view;
    view.setFrame(0, 0, 200, 200);
    view.show();
    auto *pinch = new ui::PinchGesture(&view);
    QList<ui::GestureRecognizer::State> states;
    qmtest::ScopedSubscription subscription = pinch->actions().subscribe([&](ui::GestureRecognizer *g) { states << g->state(); });
    const QPointF at(100, 100);
    for (int i = 0; i < 2; ++i)
        qmtest::wheelAt(&view, at, 1, Qt::ControlModifier);
    EXPECT_GT(pinch->scale(), 1.1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() == 3; }, kScrollWaitMs));
    EXPECT_EQ(states, (QList<ui::GestureRecognizer::State>{ui::GestureRecognizer::State::Began,
                                                           ui::GestureRecognizer::State::Changed,
                                                           ui::GestureRecognizer::State::Ended}));
    subscription.dispose();
}

} // namespace
