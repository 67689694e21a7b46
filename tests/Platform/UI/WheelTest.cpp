// The wheel through the window over a sideways pager whose pages hold a list, inside a
// page that scrolls down: a vertical wheel moves the list and then the page around the
// pager, never the pager, also where it drifts a little sideways; a sideways notch or
// touchpad swipe (phased, or as X11 sends it) turns one page; quick notches each turn one
// more, and the turn ends as a flick's does. A wheel's move counts as the user's.
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr qreal kPage = 375;
constexpr qreal kPagerHeight = 400;
constexpr int kPages = 4;

class PagerWheel : public ::testing::Test {
protected:
    void SetUp() override
    {
        _window = std::make_unique<ui::Window>();
        _window->setRootViewController(new ui::ViewController());
        _window->makeKeyAndVisible();
        ui::View *root = _window->rootViewController()->view();
        outer = new ui::ScrollView(root);
        outer->setFrame(0, 0, kPage, 667);
        outer->setContentSize(QSizeF(kPage, 1200));
        pager = new ui::ScrollView(outer);
        pager->setFrame(0, 100, kPage, kPagerHeight);
        pager->setPagingEnabled(true);
        pager->setContentSize(QSizeF(kPages * kPage, kPagerHeight));
        for (int i = 0; i < kPages; ++i) {
            auto *list = new ui::ScrollView(pager);
            list->setFrame(i * kPage, 0, kPage, kPagerHeight);
            list->setContentSize(QSizeF(kPage, 1000));
            lists.append(list);
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        rested = pager->didEndDecelerating().subscribe([this](const reactive::Unit &) {
            restedAt.append(pager->contentOffset().x() / kPage);
        });
    }
    void TearDown() override
    {
        rested = {};
        _window.reset();
    }

    // A touchpad's event of one phase, through the window, at a point of the pager.
    void swipe(qreal dx, Qt::ScrollPhase phase)
    {
        QWindow *handle = _window->windowHandle();
        const QPointF at = qmtest::windowPointOf(pager, QPointF(kPage / 2, kPagerHeight / 2));
        QWheelEvent event(at, handle->mapToGlobal(at), QPoint(int(dx), 0), QPoint(int(dx * 3), 0), Qt::NoButton,
                          Qt::NoModifier, phase, false);
        event.setTimestamp(++QTest::lastMouseTimestamp);
        QCoreApplication::sendEvent(handle, &event);
    }
    qreal page() const { return pager->contentOffset().x() / kPage; }
    // The page once a turn has ended (on a real display a turn takes its time).
    qreal pageAtRest() const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pager->isDecelerating(); }, 5000)) << "the pager never rests";
        return page();
    }
    QPointF middle() const { return {kPage / 2, kPagerHeight / 2}; }

    std::unique_ptr<ui::Window> _window;
    QPointer<ui::ScrollView> outer;
    QPointer<ui::ScrollView> pager;
    QList<ui::ScrollView *> lists;
    QList<qreal> restedAt;
    qmtest::ScopedSubscription rested;
};

// Over a page's list at its top and at its bottom, either way: the list moves while it
// can, then the page around the pager does; the pager keeps its page.
TEST_F(PagerWheel, AVerticalWheelOverAPageNeverTurnsIt)
{
    struct Case {
        const char *name;
        qreal listAt; // the list's offset before
        int notches;  // > 0 towards the top
    };
    const Case cases[] = {
        {"up at the list's top", 0, 1},
        {"down at the list's bottom", 600, -1},
        {"down at the list's top", 0, -1},
        {"up at the list's bottom", 600, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset(QPointF(kPage, 0));
        outer->setContentOffset(QPointF(0, 100));
        ui::ScrollView *list = lists.at(1);
        list->setContentOffset(QPointF(0, c.listAt));
        const bool listCanMove = c.notches > 0 ? c.listAt > 0 : c.listAt < 600;
        for (int i = 0; i < 3; ++i)
            qmtest::wheelAt(pager, middle(), c.notches);
        EXPECT_EQ(pageAtRest(), 1);
        if (listCanMove) {
            EXPECT_NE(list->contentOffset().y(), c.listAt) << "the list under the pointer moves first";
            EXPECT_EQ(outer->contentOffset().y(), 100);
        } else {
            EXPECT_EQ(list->contentOffset().y(), c.listAt);
            EXPECT_EQ(outer->contentOffset().y(), c.notches > 0 ? 0 : 100 + 3 * ui::style::kWheelStep)
                << "the wheel the list cannot use goes on up past the pager";
        }
    }
}

// One page per notch, whatever the wheel sends for it; none past either end.
TEST_F(PagerWheel, ASidewaysNotchTurnsOnePage)
{
    struct Case {
        const char *name;
        QList<QPoint> deltas; // angle deltas of the events, in eighths of a degree
        Qt::KeyboardModifiers modifiers;
        qreal pageAfter; // from page 1
    };
    const Case cases[] = {
        {"a notch to the right", {{-120, 0}}, {}, 2},
        {"a notch to the left", {{120, 0}}, {}, 0},
        {"two notches in one event", {{-240, 0}}, {}, 2},
        {"shift with a vertical notch", {{0, -120}}, Qt::ShiftModifier, 2},
        {"a fine wheel's eighth of a notch", {{-15, 0}}, {}, 1},
        {"a fine wheel's notch in eighths", QList<QPoint>(8, QPoint(-15, 0)), {}, 2},
        {"a fine wheel's notch in eighths, one going back", {{-60, 0}, {15, 0}, {-60, 0}}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset(QPointF(kPage, 0));
        QWindow *handle = _window->windowHandle();
        const QPointF at = qmtest::windowPointOf(pager, middle());
        for (const QPoint &delta : c.deltas) {
            QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), delta, Qt::NoButton, c.modifiers,
                              Qt::NoScrollPhase, false);
            event.setTimestamp(++QTest::lastMouseTimestamp);
            QCoreApplication::sendEvent(handle, &event);
        }
        EXPECT_EQ(pageAtRest(), c.pageAfter);
        EXPECT_EQ(outer->contentOffset(), QPointF()) << "the wheel stays with the pager";
        QTest::lastMouseTimestamp += 1000; // the next case's notch starts afresh
    }

    pager->setContentOffset(QPointF((kPages - 1) * kPage, 0));
    qmtest::sidewaysWheelAt(pager, middle(), -1);
    EXPECT_EQ(pageAtRest(), kPages - 1) << "past the last page";
    pager->setContentOffset(QPointF());
    qmtest::sidewaysWheelAt(pager, middle(), 1);
    EXPECT_EQ(pageAtRest(), 0) << "before the first";
}

// A touchpad's sideways swipe turns one page however far it goes, its momentum included;
// the next swipe turns the next.
TEST_F(PagerWheel, ATouchpadSwipeTurnsOnePage)
{
    for (const int expected : {1, 2}) {
        swipe(0, Qt::ScrollBegin);
        for (int i = 0; i < 30; ++i)
            swipe(-20, Qt::ScrollUpdate);
        for (int i = 0; i < 10; ++i)
            swipe(-20, Qt::ScrollMomentum);
        swipe(0, Qt::ScrollEnd);
        EXPECT_EQ(pageAtRest(), expected);
    }
    swipe(0, Qt::ScrollBegin);
    swipe(-10, Qt::ScrollUpdate);
    swipe(0, Qt::ScrollEnd);
    EXPECT_EQ(pageAtRest(), 2) << "a touch of the pad is no swipe";
}

// A touchpad on X11 sends its swipe as wheel events without phases, each a part of a
// notch: the whole run is one gesture, one page, until the wheel pauses. A mouse's whole
// notches still turn a page each, however quickly they come.
TEST_F(PagerWheel, AStrokeWithoutPhasesTurnsOnePageAMouseNotchEach)
{
    const QList<QPoint> swipe(25, QPoint(-24, 0));
    struct Case {
        const char *name;
        QList<QList<QPoint>> strokes; // each a second after the last, its events 8 ms apart
        qreal pageAfter;              // from page 0
    };
    const Case cases[] = {
        {"a sideways swipe", {swipe}, 1},
        {"two swipes, a pause between", {swipe, swipe}, 2},
        {"a swipe back", {QList<QPoint>(25, QPoint(24, 0))}, 0},
        {"a swipe whose first event is a whole notch", {QList<QPoint>{{-120, 0}} + swipe}, 1},
        {"a swipe with whole notches among its parts", {QList<QPoint>{{-24, 0}, {-120, 0}, {-240, 0}} + swipe}, 1},
        {"a brush of the pad, a tenth of a notch", {QList<QPoint>(4, QPoint(-3, 0))}, 0},
        {"three quick notches of a mouse", {QList<QPoint>(3, QPoint(-120, 0))}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset(QPointF());
        for (const QList<QPoint> &stroke : c.strokes)
            qmtest::wheelStrokeAt(pager, middle(), stroke, 8);
        EXPECT_EQ(pageAtRest(), c.pageAfter);
    }
}

// The larger component of a wheel decides its way: a mostly vertical stroke that drifts
// sideways over a page's list moves the list, or the page around the pager where the list
// cannot move, and never turns the pager; a mostly sideways one turns it, the list it
// passes over unmoved.
TEST_F(PagerWheel, TheLargerComponentDecidesTheWheelsWay)
{
    struct Case {
        const char *name;
        qreal listAt;     // the list's offset before
        QPoint delta;     // of each of 20 events 8 ms apart
        qreal pageAfter;  // from page 1
        bool listMoves;
        qreal outerAfter; // from 100
    };
    const Case cases[] = {
        {"up at the list's top, drifting left", 0, {4, 30}, 1, false, 0},
        {"up at the list's top, drifting right", 0, {-4, 30}, 1, false, 0},
        {"down at the list's bottom, drifting left", 600, {4, -30}, 1, false, 300},
        {"down at the list's top, drifting left", 0, {4, -30}, 1, true, 100},
        {"sideways over the list, drifting up", 300, {-30, 4}, 2, false, 100},
        {"sideways over the list, drifting down", 300, {30, -4}, 0, false, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset(QPointF(kPage, 0));
        outer->setContentOffset(QPointF(0, 100));
        ui::ScrollView *list = lists.at(1);
        list->setContentOffset(QPointF(0, c.listAt));
        qmtest::wheelStrokeAt(pager, middle(), QList<QPoint>(20, c.delta), 8);
        EXPECT_EQ(pageAtRest(), c.pageAfter);
        EXPECT_EQ(list->contentOffset().y() != c.listAt, c.listMoves);
        EXPECT_EQ(list->contentOffset().x(), 0);
        EXPECT_EQ(outer->contentOffset().y(), c.outerAfter) << "the wheel the list cannot use goes on up past the pager";
    }
}

// Notches a quarter of a second apart, each while the last turn runs: each turns one
// page further, the pager moves on from where it is drawn, and comes to rest once, at
// the last page the wheel asked for, as a flick does. All the while the user moves it.
TEST_F(PagerWheel, QuickNotchesEachTurnOnePageAndRestOnTheLast)
{
    qmtest::ManualAnimationClock clock;
    QList<bool> byUser;
    const qmtest::ScopedSubscription seen =
        pager->didScroll().subscribe([&](const QPointF &) { byUser.append(pager->isMovedByUser()); });
    for (int i = 0; i < 3; ++i) {
        qmtest::sidewaysWheelAt(pager, middle(), -1);
        clock.step(0.25 * ui::style::kScrollAnimationDuration);
        EXPECT_GT(pager->presentationContentOffset().x(), i * kPage) << "on its way";
        EXPECT_TRUE(pager->isDecelerating());
    }
    clock.step(1);
    EXPECT_EQ(pageAtRest(), 3);
    EXPECT_EQ(restedAt, QList<qreal>{3});
    EXPECT_FALSE(pager->isMovedByUser());
    ASSERT_FALSE(byUser.isEmpty());
    EXPECT_FALSE(byUser.contains(false));

    pager->setContentOffset(QPointF(kPage, 0));
    EXPECT_FALSE(byUser.last()) << "an offset set by code is no move of the user's";
}

// A list moved by the wheel tells it as the user's move; the same move set by code does not.
TEST_F(PagerWheel, AListMovedByTheWheelIsMovedByTheUser)
{
    ui::ScrollView *list = lists.at(0);
    QList<bool> byUser;
    qmtest::ScopedSubscription seen =
        list->didScroll().subscribe([&](const QPointF &) { byUser.append(list->isMovedByUser()); });
    qmtest::wheelAt(pager, middle(), -1);
    list->setContentOffset(QPointF(0, 0));
    EXPECT_EQ(byUser, (QList<bool>{true, false}));
    EXPECT_FALSE(list->isMovedByUser());
}

} // namespace
