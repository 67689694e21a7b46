// Touches land where the finger is, whatever the views draw past their frames: the view
// whose bounds hold the point takes the press, reads it in its bounds as its outsets are
// at that moment, and widgets that are not views sit at their owner's bounds.
#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/TouchTracker.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

// A view whose drawing reaches past its frame by a given amount, and which records the
// presses it takes, in its own coordinates.
class SpillingView : public ui::View {
public:
    using ui::View::View;

    void spill(const QMarginsF &overhang)
    {
        _overhang = overhang;
        setNeedsInkUpdate();
    }

    QList<QPointF> presses;

protected:
    [[nodiscard]] QMarginsF inkOverhang() const override { return _overhang; }
    void mousePressEvent(QMouseEvent *event) override { presses.append(event->position()); }

private:
    QMarginsF _overhang;
};

class TouchRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _window.setRootViewController(new ui::ViewController());
        _window.makeKeyAndVisible();
        _root = _window.rootViewController()->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    // Waits until the view's widget is widened as its drawing asks.
    static void settle(const ui::View *view, const QMargins &outsets)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->inkOutsets() == outsets; }, 2000))
            << "outsets " << view->inkOutsets().left() << "," << view->inkOutsets().top() << ","
            << view->inkOutsets().right() << "," << view->inkOutsets().bottom();
    }

    QWindow *handle() { return _window.windowHandle(); }

    ui::Window _window;
    ui::View *_root = nullptr;
};

TEST_F(TouchRoutingTest, APressOnAViewsOutsetsGoesToTheViewWhoseBoundsHoldIt)
{
    auto *below = new SpillingView(_root);
    below->setFrame(0, 100, 200, 100);
    auto *above = new SpillingView(_root); // stacked over `below`, reaching 20 pt up into it
    above->setFrame(0, 200, 200, 100);
    above->spill(QMarginsF(10, 20, 0, 0));
    settle(above, QMargins(10, 20, 0, 0));

    struct Case {
        const char *name;
        QPoint window;
        SpillingView *taker;
        QPointF inBounds;
    };
    const Case cases[] = {
        {"on the outsets above the frame", QPoint(50, 190), below, QPointF(50, 90)},
        {"one pixel above the frame", QPoint(50, 199), below, QPointF(50, 99)},
        {"the frame's first row", QPoint(50, 200), above, QPointF(50, 0)},
        {"inside the frame", QPoint(150, 250), above, QPointF(150, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        below->presses.clear();
        above->presses.clear();
        QTest::mouseClick(handle(), Qt::LeftButton, {}, c.window);
        SpillingView *other = c.taker == below ? above : below;
        ASSERT_EQ(c.taker->presses.size(), 1);
        EXPECT_EQ(c.taker->presses.first(), c.inBounds);
        EXPECT_TRUE(other->presses.isEmpty());
        EXPECT_EQ(ui::hitTest(&_window, c.window), c.taker);
    }
}

TEST_F(TouchRoutingTest, AChildReachesNoTouchOutsideItsParentsBounds)
{
    auto *parent = new SpillingView(_root);
    parent->setFrame(0, 100, 100, 100);
    auto *child = new SpillingView(parent); // hangs 50 pt out of its parent's right side
    child->setFrame(50, 0, 100, 100);
    settle(parent, QMargins(0, 0, 50, 0));

    QTest::mouseClick(handle(), Qt::LeftButton, {}, QPoint(120, 150));
    EXPECT_TRUE(child->presses.isEmpty()) << "the phone looks inside a view only within its bounds";
    EXPECT_TRUE(parent->presses.isEmpty());
    EXPECT_EQ(ui::hitTest(&_window, QPointF(120, 150)), _root);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, QPoint(80, 150));
    ASSERT_EQ(child->presses.size(), 1);
    EXPECT_EQ(child->presses.first(), QPointF(30, 50));
}

TEST_F(TouchRoutingTest, ATrackerReadsItsTouchInBoundsWhileTheOutsetsChangeUnderTheFinger)
{
    auto *keyboard = new SpillingView(_root);
    keyboard->setFrame(0, 400, 375, 200);
    auto *tracker = new ui::TouchTracker(keyboard);
    QList<ui::Touch> touches;
    auto subscription = tracker->touches().subscribe([&](const ui::Touch &touch) { touches.append(touch); });

    QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(30, 420));
    // A key's pop-up reaches above the keyboard while the finger is down.
    keyboard->spill(QMarginsF(0, 60, 0, 0));
    settle(keyboard, QMargins(0, 60, 0, 0));
    QTest::mouseMove(handle(), QPoint(40, 425));
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(40, 425));
    subscription.dispose();

    ASSERT_EQ(touches.size(), 3);
    EXPECT_EQ(touches[0].phase, ui::Touch::Phase::Began);
    EXPECT_EQ(touches[0].point, QPointF(30, 20));
    EXPECT_EQ(touches[1].phase, ui::Touch::Phase::Moved);
    EXPECT_EQ(touches[1].point, QPointF(40, 25));
    EXPECT_EQ(touches[2].phase, ui::Touch::Phase::Ended);
    EXPECT_EQ(touches[2].point, QPointF(40, 25));
}

TEST_F(TouchRoutingTest, AWidgetThatIsNotAViewSitsAtItsOwnersBoundsAsTheOutsetsMove)
{
    auto *holder = new SpillingView(_root);
    holder->setFrame(20, 100, 200, 60);
    holder->spill(QMarginsF(9, 9, 0, 0));
    settle(holder, QMargins(9, 9, 0, 0));
    auto *edit = new QLineEdit(holder);
    edit->setGeometry(0, 0, 200, 30); // by its owner, in the holder's bounds
    edit->show();

    const auto placed = [&] { return QPointF(edit->mapTo(&_window, QPoint())); };
    EXPECT_EQ(placed(), holder->convertPoint(QPointF(0, 0), &_window));
    EXPECT_EQ(placed(), QPointF(20, 100));

    holder->spill(QMarginsF(3, 30, 0, 0));
    settle(holder, QMargins()); // holding it, the holder reaches past its bounds only right and down
    EXPECT_EQ(placed(), QPointF(20, 100));

    edit->move(10, 20); // by its owner again
    EXPECT_EQ(placed(), QPointF(30, 120));
    QTest::mouseClick(handle(), Qt::LeftButton, {}, QPoint(40, 130));
    EXPECT_TRUE(edit->hasFocus()) << "a press on the line edit gives it the focus";
}

TEST_F(TouchRoutingTest, ATransformedViewTurnsAboutItsBoundsNotItsWidenedWidget)
{
    _root->setBackgroundColor(Qt::white);
    auto *square = new SpillingView(_root);
    square->setBackgroundColor(Qt::red);
    square->setFrame(100, 100, 100, 100);
    square->spill(QMarginsF(40, 40, 0, 0));
    settle(square, QMargins(40, 40, 0, 0));
    square->setTransform(QTransform::fromScale(0.5, 0.5));

    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = _window.grab().toImage();
            return shot.pixelColor(150, 150) == QColor(Qt::red);
        },
        2000));
    QRect red;
    for (int y = 60; y < 220; ++y) {
        for (int x = 60; x < 220; ++x) {
            if (shot.pixelColor(x, y) == QColor(Qt::red))
                red |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_EQ(red, QRect(125, 125, 50, 50));
}

TEST_F(TouchRoutingTest, AHitTestOfAViewAnswersInItsBounds)
{
    auto *holder = new SpillingView(_root);
    holder->setFrame(0, 100, 200, 100);
    auto *inside = new SpillingView(holder);
    inside->setFrame(20, 20, 50, 50);
    holder->spill(QMarginsF(30, 30, 0, 0));
    settle(holder, QMargins(30, 30, 0, 0));

    EXPECT_EQ(holder->hitTest(QPointF(25, 25)), inside);
    EXPECT_EQ(holder->hitTest(QPointF(5, 5)), holder);
    EXPECT_EQ(holder->hitTest(QPointF(-5, 5)), nullptr) << "outside the bounds, on the outsets";
    EXPECT_EQ(inside->convertPoint(QPointF(0, 0), holder), QPointF(20, 20));
    EXPECT_EQ(inside->convertPoint(QPointF(0, 0), &_window), QPointF(20, 120));
}

} // namespace
