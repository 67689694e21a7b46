// What a pager of screens needs from the UI layer: a paging view that reports every
// offset change, children whose appearance the container decides itself, a two-row
// title scrolled by an animation, and panels laid over a navigation stack.
#include "Drag.h"
#include "RecordingController.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <utility>

namespace {

constexpr qreal kPagerPage = 375;
constexpr int kPagerWaitMs = 3000;

class PagingReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.setFrame(0, 0, kPagerPage, 600);
        pages.setPagingEnabled(true);
        pages.setBounces(false);
        pages.setContentSize(QSizeF(3 * kPagerPage, 600));
        pages.show();
        scrolls = pages.didScroll().subscribe([this](const QPointF &offset) { offsets << qRound(offset.x()); });
    }
    void TearDown() override { scrolls.dispose(); }

    ui::ScrollView pages;
    QList<int> offsets;
    reactive::Disposable scrolls;
};

TEST_F(PagingReports, EveryStepOfADragAndTheSettleAreReported)
{
    drag(&pages, QPoint(300, 300), QPoint(60, 300), 4); // 240 points: past half a page
    EXPECT_EQ(offsets, (QList<int>{60, 120, 180, 240, int(kPagerPage)}));
    EXPECT_EQ(pages.contentOffset(), QPointF(kPagerPage, 0));
}

TEST_F(PagingReports, ADragPastHalfThatSnapsBackIsReportedBothWays)
{
    // A pager that reacts to each offset sees the middle crossed, then crossed back.
    dragWithoutRelease(&pages, QPoint(300, 300), QPoint(100, 300), 2);
    ASSERT_EQ(offsets, (QList<int>{100, 200}));
    qmtest::Finger(&pages).move(QPoint(250, 300));
    qmtest::Finger(&pages).release(QPoint(250, 300));
    EXPECT_EQ(offsets, (QList<int>{100, 200, 50, 0}));
    EXPECT_EQ(pages.contentOffset(), QPointF(0, 0));
}

TEST_F(PagingReports, OffsetsSetByCodeAreReportedAndDraggingCanBeTurnedOff)
{
    pages.setContentOffset(QPointF(2 * kPagerPage, 0));
    EXPECT_EQ(offsets, QList<int>{int(2 * kPagerPage)});
    pages.setScrollEnabled(false);
    drag(&pages, QPoint(100, 300), QPoint(350, 300));
    EXPECT_EQ(pages.contentOffset(), QPointF(2 * kPagerPage, 0)) << "no drag while scrolling is off";
    EXPECT_EQ(offsets.size(), 1);
}

// A container that shows its children inside its own view but calls their appearance
// methods itself, as a pager does with its pages.
class ManualContainer : public RecordingController {
public:
    using RecordingController::RecordingController;
};

class ManualAppearance : public ::testing::Test {
protected:
    QStringList takeLog() { return std::exchange(log, {}); }
    QStringList log;
    ui::Window window;
};

TEST_F(ManualAppearance, TheContainersOwnAppearanceStopsAtItAndItsCallsReachTheChild)
{
    auto *container = new ManualContainer("P", &log);
    container->setAutomaticallyForwardsAppearanceMethods(false);
    auto *child = new RecordingController("c", &log);
    container->addChildViewController(child);
    container->view()->addSubview(child->view()); // on view inside the container
    auto *nav = new ui::NavigationController(container);
    window.setRootViewController(nav);
    window.show();
    EXPECT_EQ(takeLog(), (QStringList{"P:load", "c:load", "P:willAppear", "P:didAppear"}));
    EXPECT_EQ(child->navigationController(), nav) << "the child pushes on its container's stack";

    child->beginAppearanceTransition(true, true);
    child->endAppearanceTransition();
    EXPECT_EQ(takeLog(), (QStringList{"c:willAppear", "c:didAppear"}));
    child->beginAppearanceTransition(true, true);
    child->endAppearanceTransition();
    EXPECT_TRUE(takeLog().isEmpty()) << "an appeared child gets no second appearing call";

    nav->pushViewController(new RecordingController("B", &log), false);
    EXPECT_EQ(takeLog(), (QStringList{"B:load", "P:willDisappear", "B:willAppear", "P:didDisappear", "B:didAppear"}));
    EXPECT_EQ(child->appearanceState(), ui::ViewController::AppearanceState::Appeared);

    child->beginAppearanceTransition(false, true);
    child->endAppearanceTransition();
    EXPECT_EQ(takeLog(), (QStringList{"c:willDisappear", "c:didDisappear"}));
}

TEST_F(ManualAppearance, ForwardingStaysOnByDefault)
{
    auto *container = new RecordingController("P", &log);
    auto *child = new RecordingController("c", &log);
    container->addChildViewController(child);
    container->view()->addSubview(child->view());
    window.setRootViewController(container);
    window.show();
    EXPECT_EQ(takeLog(), (QStringList{"P:load", "c:load", "P:willAppear", "c:willAppear", "P:didAppear", "c:didAppear"}));
}

// The stock title: a control with a name line over a scroll view two rows tall whose
// rows show one at a time.
class TitleControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        control.setFrame(0, 0, 215, 44);
        name = new ui::Label(&control);
        name->setFrame(0, 0, 215, 22);
        name->setText("Name");
        rows = new ui::ScrollView(&control);
        rows->setFrame(0, 22, 215, 22);
        rows->setContentSize(QSizeF(215, 44));
        rows->setScrollEnabled(false);
        rows->setUserInteractionEnabled(false);
        for (int i = 0; i < 2; ++i) {
            auto *row = new ui::Label(rows);
            row->setFrame(0, 22 * i, 215, 22);
            row->setText(i == 0 ? "code" : "price");
        }
        control.show();
        taps = control.clicks().subscribe([this](const reactive::Unit &) { ++tapCount; });
        scrolls = rows->didScroll().subscribe([this](const QPointF &o) { offsets << o.y(); });
    }
    void TearDown() override
    {
        taps.dispose();
        scrolls.dispose();
    }

    ui::Button control;
    QPointer<ui::Label> name;
    QPointer<ui::ScrollView> rows;
    int tapCount = 0;
    QList<qreal> offsets;
    reactive::Disposable taps;
    reactive::Disposable scrolls;
};

TEST_F(TitleControl, ATapOnEitherLineReachesTheControl)
{
    qmtest::tapAt(&control, QPoint(100, 10));
    qmtest::tapAt(&control, QPoint(100, 33));
    EXPECT_EQ(tapCount, 2);
}

TEST_F(TitleControl, AnOffsetSetInsideAnAnimationIsReadAtOnceAndDrawnOverItsDuration)
{
    qmtest::ManualAnimationClock clock;
    ui::Animation::animate(&control, 0.6, [&] { rows->setContentOffset(QPointF(0, 22)); });
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 22)) << "the new offset is read at once";
    EXPECT_EQ(offsets, QList<qreal>{22}) << "and told once";
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, 0)) << "nothing jumps on the screen";
    clock.step(0.2);
    const qreal drawn = rows->presentationContentOffset().y();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 22) << "the second row comes in step by step";
    EXPECT_EQ(rows->subviews().at(1)->y(), qRound(22 - drawn)) << "the rows drawn where the content stands";
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 22));
    clock.step(0.4);
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, 22));
    EXPECT_EQ(rows->subviews().at(1)->y(), 0);
    EXPECT_EQ(offsets, QList<qreal>{22}) << "the steps tell nothing";
    EXPECT_EQ(ui::Animation::runningCount(), 0);
}

TEST_F(TitleControl, ALaterOffsetTakesOverFromTheRunningAnimation)
{
    qmtest::ManualAnimationClock clock;
    ui::Animation::animate(&control, 0.6, [&] { rows->setContentOffset(QPointF(0, 22)); });
    clock.step(0.1);
    ASSERT_FALSE(offsets.isEmpty());
    bool ended = false;
    const qreal drawn = rows->presentationContentOffset().y();
    ASSERT_GT(drawn, 0);
    ui::Animation::animate(&control, 0.6, [&] { rows->setContentOffset(QPointF(0, 0)); }, [&] { ended = true; });
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, drawn)) << "it goes back from where it is drawn";
    ui::Animation::finishAll();
    EXPECT_TRUE(ended);
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 0)) << "the first animation's end does not win";
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, 0));
}

TEST_F(TitleControl, AnOffsetSetOutsideAnAnimationStopsTheDrawingWhereItIs)
{
    qmtest::ManualAnimationClock clock;
    ui::Animation::animate(&control, 0.6, [&] { rows->setContentOffset(QPointF(0, 22)); });
    clock.step(0.2);
    rows->setContentOffset(QPointF(0, 5));
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 5));
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, 5));
    EXPECT_EQ(offsets.last(), 5);
    clock.step(0.6);
    EXPECT_EQ(rows->presentationContentOffset(), QPointF(0, 5)) << "the animation's end does not win";
}

TEST_F(TitleControl, InInstantModeTheOffsetIsSetAtOnce)
{
    ASSERT_TRUE(ui::Animation::instant());
    ui::Animation::animate(&control, 0.6, [&] { rows->setContentOffset(QPointF(0, 22)); });
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 22));
    EXPECT_EQ(offsets, QList<qreal>{22});
}

TEST(NavigationOverlay, APanelOverTheStackStaysOnTopOfTheBarAndOfLaterPushes)
{
    ui::Window window;
    auto *nav = new ui::NavigationController(new ui::ViewController());
    window.setRootViewController(nav);
    window.show();
    auto *panel = new ui::View();
    panel->setFrame(0, 0, 375, 667);
    panel->setBackgroundColor(Qt::black);
    auto *close = new ui::Button(panel);
    close->setFrame(300, 20, 40, 40);
    int closes = 0;
    qmtest::ScopedSubscription taps = close->clicks().subscribe([&](const reactive::Unit &) { ++closes; });
    nav->addOverlayView(panel);

    ui::View *container = nav->view();
    const auto topAt = [&](QPoint p) {
        QWidget *w = container->childAt(p);
        while (w && w->parentWidget() != container)
            w = w->parentWidget();
        return w;
    };
    EXPECT_EQ(topAt(QPoint(50, 30)), panel) << "over the bar";
    nav->pushViewController(new ui::ViewController(), false);
    EXPECT_EQ(topAt(QPoint(200, 400)), panel) << "over a screen pushed later";
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(topAt(QPoint(200, 400)), panel);
    qmtest::tapAt(container, QPoint(320, 40));
    EXPECT_EQ(closes, 1) << "the panel takes the touches, the bar's included";
    EXPECT_EQ(nav->overlayViews(), QList<ui::View *>{panel});

    QPointer<ui::View> gone(panel);
    panel->removeFromSuperview();
    EXPECT_TRUE(nav->overlayViews().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, kPagerWaitMs));
    EXPECT_NE(topAt(QPoint(50, 30)), nullptr);
    taps.dispose();
}

} // namespace
