// While a push, a pop, a presentation or a dismissal slides in, no new touch reaches the
// views, as on the phone, where the screen being left is covered by then: a double click
// opens one screen and goes back one. A press already under way ends as before, and
// everywhere else a double click is two taps. Real animations on the manual clock, so a
// transition is mid-way while the second click comes.
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTest>

#include <memory>

namespace {

// A view that records the input events it gets.
class RecordingView : public ui::View {
public:
    using ui::View::View;

    QList<QEvent::Type> events;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            events.append(event->type());
            event->accept();
            return true;
        default:
            return ui::View::event(event);
        }
    }
};

// A screen with a button that pushes a screen like itself, and a view that records.
class OpeningScreen : public ui::ViewController {
public:
    QPointer<ui::Button> open;
    QPointer<RecordingView> recorder;

protected:
    void viewDidLoad() override
    {
        open = new ui::Button(view());
        open->setTitle(QStringLiteral("open"));
        open->setFrame(20, 20, 120, 44);
        _opening = open->clicks().subscribe([this](const auto &) {
            if (navigationController())
                navigationController()->pushViewController(new OpeningScreen(), true);
        });
        recorder = new RecordingView(view());
        recorder->setFrame(20, 100, 200, 100);
    }

private:
    qmtest::ScopedSubscription _opening;
};

class TransitionTouches : public ::testing::Test {
protected:
    void SetUp() override
    {
        _nav = new ui::NavigationController(new OpeningScreen());
        _window.setRootViewController(_nav);
        _window.makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    OpeningScreen *top() const { return static_cast<OpeningScreen *>(_nav->topViewController()); }
    qsizetype depth() const { return _nav->viewControllers().size(); }

    void press(const QWidget *widget) { qmtest::Finger(widget).press(center(widget)); }
    void release(const QWidget *widget) { qmtest::Finger(widget).release(center(widget)); }
    static QPointF center(const QWidget *widget)
    {
        const auto *view = qobject_cast<const ui::View *>(widget);
        return view ? view->bounds().center() : QRectF(widget->rect()).center();
    }

    qmtest::ManualAnimationClock _clock;
    ui::Window _window;
    QPointer<ui::NavigationController> _nav;
};

TEST_F(TransitionTouches, ADoubleClickOnAButtonThatPushesOpensOneScreenAndOnBackGoesBackOne)
{
    qmtest::doubleClick(top()->open);
    EXPECT_EQ(depth(), 2) << "the second click pushed a screen of its own";
    _clock.step(ui::style::kPushDuration);
    EXPECT_EQ(depth(), 2);

    qmtest::doubleClick(top()->open);
    _clock.step(ui::style::kPushDuration);
    ASSERT_EQ(depth(), 3);

    ui::Button *back = _nav->navigationBar()->backButton();
    ASSERT_NE(back, nullptr);
    qmtest::doubleClick(back);
    EXPECT_EQ(depth(), 2) << "the second click on back popped a second screen";
    _clock.step(ui::style::kPushDuration);
    EXPECT_EQ(depth(), 2);

    // Once the slide is over the next click is a click.
    qmtest::tap(_nav->navigationBar()->backButton());
    EXPECT_EQ(depth(), 1);
}

// A double click where nothing slides in is two taps, its second press and the double
// click Qt sends after it reaching the view as Qt sends them.
TEST_F(TransitionTouches, ADoubleClickOnAPlainButtonOrASwitchIsTwoTaps)
{
    ui::View *content = top()->view();
    auto *plain = new ui::Button(content);
    plain->setTitle(QStringLiteral("+"));
    plain->setFrame(20, 220, 60, 44);
    int clicks = 0;
    const qmtest::ScopedSubscription counting = plain->clicks().subscribe([&](const auto &) { ++clicks; });
    auto *toggle = new ui::Switch(content);
    toggle->setFrame(200, 230, 51, 31);
    QList<bool> flips;
    const qmtest::ScopedSubscription flipping = toggle->valueChanges().subscribe([&](const bool &on) { flips.append(on); });

    qmtest::doubleClick(plain);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(plain->isHighlighted());
    qmtest::doubleClick(toggle);
    EXPECT_EQ(flips, (QList<bool>{true, false}));

    qmtest::doubleClick(top()->recorder);
    EXPECT_EQ(top()->recorder->events,
              (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                   QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
}

TEST_F(TransitionTouches, APressThatBeginsMidSlideReachesNothingOneUnderWayEndsAsBefore)
{
    QPointer<OpeningScreen> first = top();
    RecordingView *recorder = first->recorder;
    // A press under way when the push starts: its moves and release still come.
    press(recorder);
    _nav->pushViewController(new OpeningScreen(), true);
    qmtest::Finger(recorder).move(center(recorder) + QPointF(5, 0));
    qmtest::Finger(recorder).release(center(recorder) + QPointF(5, 0));
    EXPECT_EQ(recorder->events,
              (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}));

    // One that begins mid-way: nothing of it, a second button and a double click included.
    recorder->events.clear();
    _clock.step(ui::style::kPushDuration / 3);
    ASSERT_TRUE(recorder->isVisible()) << "the screen being left is still there, half covered";
    press(first->open);
    QTest::mousePress(_window.windowHandle(), Qt::RightButton, {}, qmtest::windowPointOf(first->open, center(first->open)));
    qmtest::Finger(first->open).move(center(first->open) + QPointF(3, 0));
    QTest::mouseRelease(_window.windowHandle(), Qt::RightButton, {}, qmtest::windowPointOf(first->open, center(first->open)));
    release(first->open);
    EXPECT_FALSE(first->open->isHighlighted());
    qmtest::doubleClick(recorder);
    EXPECT_TRUE(recorder->events.isEmpty()) << recorder->events.size() << " events reached the covered screen";
    EXPECT_EQ(depth(), 2);

    _clock.step(ui::style::kPushDuration);
    qmtest::tap(top()->recorder);
    EXPECT_EQ(top()->recorder->events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
}

TEST_F(TransitionTouches, NoPressBeginsWhileAScreenIsPresentedOrDismissed)
{
    auto *modal = new OpeningScreen();
    top()->presentViewController(modal, true);
    _clock.step(ui::style::kPresentDuration / 2);
    qmtest::doubleClick(modal->recorder);
    EXPECT_TRUE(modal->recorder->events.isEmpty());
    _clock.step(ui::style::kPresentDuration);
    qmtest::tap(modal->recorder);
    EXPECT_EQ(modal->recorder->events.size(), 2) << "presented, it takes taps";

    RecordingView *below = top()->recorder;
    modal->dismissViewControllerAnimated(true);
    _clock.step(ui::style::kPresentDuration / 2);
    qmtest::doubleClick(below);
    EXPECT_TRUE(below->events.isEmpty());
    _clock.step(ui::style::kPresentDuration);
    qmtest::tap(below);
    EXPECT_EQ(below->events.size(), 2) << "uncovered, it takes taps";
}

// The hold ends with the transition's container: a stack replaced mid-push (the clock
// standing still) leaves the new screen its taps.
TEST_F(TransitionTouches, AStackGoneMidSlideHoldsNoTouches)
{
    _nav->pushViewController(new OpeningScreen(), true);
    auto *replacement = new OpeningScreen();
    _window.setRootViewController(replacement);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(_nav.isNull());
    ASSERT_EQ(ui::Animation::runningCount(), 1) << "the slide runs on, its completion gone";

    qmtest::tap(replacement->recorder);
    EXPECT_EQ(replacement->recorder->events, (QList<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
}

// A touch screen's finger that lands mid-slide reaches nothing, as touch events or as the
// mouse events Qt would make of it.
TEST_F(TransitionTouches, ATouchThatBeginsMidSlideReachesNothing)
{
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QWindow *handle = _window.windowHandle();
    RecordingView *recorder = top()->recorder;
    const QPoint at = qmtest::windowPointOf(recorder, center(recorder));
    _nav->pushViewController(new OpeningScreen(), true);
    QTest::touchEvent(handle, device.get()).press(0, at, handle);
    _clock.step(ui::style::kPushDuration); // lifted after the slide: still nothing of it
    QTest::touchEvent(handle, device.get()).move(0, at + QPoint(4, 0), handle);
    QTest::touchEvent(handle, device.get()).release(0, at + QPoint(4, 0), handle);
    EXPECT_TRUE(recorder->events.isEmpty()) << recorder->events.size() << " events";

    RecordingView *shown = top()->recorder;
    const QPoint onShown = qmtest::windowPointOf(shown, center(shown));
    QTest::touchEvent(handle, device.get()).press(0, onShown, handle);
    QTest::touchEvent(handle, device.get()).release(0, onShown, handle);
    EXPECT_TRUE(shown->events.contains(QEvent::MouseButtonPress)) << "a touch after the slide lands";
}

} // namespace
