#include "Drag.h"
#include "RecordingController.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/Window.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

constexpr int kWaitMs = 2000;

// Every test starts from a shown window, the way the app runs.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui::Animation::instant()); }

    RecordingController *screen(const QString &name) { return new RecordingController(name, &log); }
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
    ui::Window window;
};

TEST_F(Lifecycle, PushAndPopCallTheHooksInOrderAndLoadOnce)
{
    auto *first = screen("A");
    auto *nav = new ui::NavigationController(first);
    window.setRootViewController(nav);
    window.show();
    EXPECT_EQ(takeLog(), (QStringList{"A:load", "A:willAppear", "A:didAppear"}));

    QPointer<RecordingController> second = screen("B");
    nav->pushViewController(second, true);
    EXPECT_EQ(takeLog(), (QStringList{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->topViewController(), second.data());
    EXPECT_EQ(second->navigationController(), nav);

    EXPECT_EQ(nav->popViewControllerAnimated(true), second.data());
    EXPECT_EQ(takeLog(), (QStringList{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->viewControllers(), (QList<ui::ViewController *>{first}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, kWaitMs)) << "a popped screen is deleted";

    nav->pushViewController(screen("C"), false);
    nav->popToRootViewControllerAnimated(false);
    EXPECT_EQ(first->loads, 1);
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the root is never popped";
}

TEST_F(Lifecycle, AnimatedPushAndPresentCallDidOnlyWhenTheSlideEnds)
{
    qmtest::ManualAnimationClock clock;
    auto *root = screen("A");
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    takeLog();

    auto *pushed = screen("B");
    nav->pushViewController(pushed, true);
    EXPECT_EQ(takeLog(), (QStringList{"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_GT(pushed->view()->geometry().x(), 0) << "the new screen starts off to the right";
    ui::Animation::finishAll();
    EXPECT_EQ(takeLog(), (QStringList{"A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(pushed->view()->geometry().x(), 0);
    EXPECT_FALSE(root->view()->isVisible());

    auto *modal = screen("P");
    pushed->presentViewController(modal, true);
    EXPECT_EQ(takeLog(), (QStringList{"P:load", "B:willDisappear", "P:willAppear"}));
    clock.step(ui::style::kPresentDuration / 2);
    EXPECT_TRUE(takeLog().isEmpty()) << "mid-way";
    clock.step(ui::style::kPresentDuration / 2);
    EXPECT_EQ(ui::Animation::runningCount(), 0);
    EXPECT_EQ(takeLog(), (QStringList{"B:didDisappear", "P:didAppear"}));
}

TEST_F(Lifecycle, APushDuringASlideEndsThatSlideOnlyNotAFadeElsewhere)
{
    qmtest::ManualAnimationClock clock;
    auto *root = screen("A");
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    takeLog();
    // A view of another screen moving meanwhile.
    ui::View elsewhere;
    elsewhere.setFrame(0, 0, 10, 10);
    bool moved = false;
    ui::Animation::animate(&elsewhere, 1.0, [&] { elsewhere.setFrame(100, 0, 10, 10); }, [&] { moved = true; });

    auto *pushed = screen("B");
    nav->pushViewController(pushed, true);
    clock.step(0.1);
    const int midway = elsewhere.geometry().x();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 100);
    takeLog();

    auto *next = screen("C");
    nav->pushViewController(next, true); // the first slide ends before the second starts
    const QStringList log = takeLog();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(0, 2), (QStringList{"A:didDisappear", "B:didAppear"}));
    EXPECT_FALSE(moved) << "the other view's motion runs on";
    EXPECT_EQ(elsewhere.geometry().x(), midway);

    clock.step(0.9);
    EXPECT_TRUE(moved);
    EXPECT_EQ(elsewhere.geometry().x(), 100);
    EXPECT_EQ(nav->topViewController(), next);
}

TEST_F(Lifecycle, PopToRootLetsOnlyTheTopDisappear)
{
    auto *root = screen("A");
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    nav->pushViewController(screen("B"), false);
    nav->pushViewController(screen("C"), false);
    takeLog();
    const auto popped = nav->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped.size(), 2);
    EXPECT_EQ(takeLog(), (QStringList{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
    EXPECT_TRUE(root->view()->isVisible());
}

TEST_F(Lifecycle, ScreensOutsideAShownWindowGetNoAppearanceCalls)
{
    auto *nav = new ui::NavigationController(screen("A"));
    nav->pushViewController(screen("B"), true);
    EXPECT_TRUE(takeLog().isEmpty()) << "nothing is loaded or shown before the stack's view is";

    window.setRootViewController(nav);
    EXPECT_EQ(takeLog(), QStringList{"B:load"}) << "only the top is loaded, nothing appears in a hidden window";
    window.show();
    EXPECT_EQ(takeLog(), (QStringList{"B:willAppear", "B:didAppear"}));
    window.hide();
    EXPECT_EQ(takeLog(), (QStringList{"B:willDisappear", "B:didDisappear"}));
}

TEST_F(Lifecycle, PresentAndDismissFullScreen)
{
    auto *root = screen("A");
    window.setRootViewController(root);
    window.show();
    takeLog();

    QPointer<RecordingController> modal = screen("P");
    bool presented = false;
    root->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    EXPECT_EQ(takeLog(), (QStringList{"P:load", "A:willDisappear", "P:willAppear", "A:didDisappear", "P:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), modal.data());
    EXPECT_EQ(modal->presentingViewController(), root);

    bool dismissed = false;
    modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(takeLog(), (QStringList{"P:willDisappear", "A:willAppear", "P:didDisappear", "A:didAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isNull(); }, kWaitMs));
}

TEST_F(Lifecycle, ScreenInsidePresentedStackDismissesTheStack)
{
    auto *root = screen("A");
    window.setRootViewController(root);
    window.show();
    auto *inner = screen("L");
    QPointer<ui::NavigationController> wrapper = new ui::NavigationController(inner);
    root->presentViewController(wrapper, true);
    EXPECT_EQ(inner->presentingViewController(), root);
    EXPECT_EQ(wrapper->visibleViewController(), inner);
    takeLog();

    inner->dismissViewControllerAnimated(true);
    EXPECT_EQ(takeLog(), (QStringList{"L:willDisappear", "A:willAppear", "L:didDisappear", "A:didAppear"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wrapper.isNull(); }, kWaitMs));
}

TEST_F(Lifecycle, PresentingFromAPresenterStacksOnTheNewest)
{
    auto *root = screen("A");
    window.setRootViewController(root);
    window.show();
    auto *first = screen("P");
    root->presentViewController(first, false);
    auto *second = screen("Q");
    root->presentViewController(second, false);
    EXPECT_EQ(second->presentingViewController(), first);
    EXPECT_EQ(window.presentedViewControllers(), (QList<ui::ViewController *>{first, second}));
    takeLog();

    root->dismissViewControllerAnimated(false);
    EXPECT_TRUE(window.presentedViewControllers().isEmpty()) << "dismissing from below takes everything above";
    EXPECT_EQ(root->appearanceState(), ui::ViewController::AppearanceState::Appeared);
}

TEST_F(Lifecycle, ReplacingTheRootSwapsAppearanceAndDeletesTheOldRoot)
{
    QPointer<RecordingController> old = screen("W");
    window.setRootViewController(old);
    window.show();
    takeLog();
    auto *next = screen("T");
    window.setRootViewController(next);
    EXPECT_EQ(takeLog(), (QStringList{"T:load", "W:willDisappear", "T:willAppear", "W:didDisappear", "T:didAppear"}));
    EXPECT_EQ(window.rootViewController(), next);
    EXPECT_EQ(next->view()->frame(), window.bounds());
    EXPECT_TRUE(QTest::qWaitFor([&] { return old.isNull(); }, kWaitMs));
}

// A welcome screen that leaves for the main screen from its own handlers.
class Welcome : public RecordingController {
public:
    using RecordingController::RecordingController;
    std::function<void()> leave;
    QPointer<ui::Button> button;
    QPointer<ui::ScrollView> pages;

protected:
    void viewDidLoad() override
    {
        RecordingController::viewDidLoad();
        pages = new ui::ScrollView(view());
        pages->setFrame(view()->bounds());
        pages->setPagingEnabled(true);
        pages->setContentSize(QSizeF(3 * view()->bounds().width(), view()->bounds().height()));
        button = new ui::Button(view());
        button->setFrame(100, 500, 175, 42);
        _disposables += button->clicks().subscribe([this](const reactive::Unit &) { leave(); });
        _disposables += pages->didEndDragging().subscribe([this](bool) { leave(); });
    }

private:
    reactive::CompositeDisposable _disposables;
};

TEST_F(Lifecycle, RootCanReplaceItselfFromItsOwnClickOrDrag)
{
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "drag");
        QPointer<Welcome> welcome = new Welcome("W", &log);
        welcome->leave = [this] { window.setRootViewController(screen("T")); };
        window.setRootViewController(welcome);
        window.show();
        if (byClick)
            qmtest::tap(welcome->button);
        else
            drag(welcome->pages, QPoint(300, 300), QPoint(100, 300));
        EXPECT_NE(window.rootViewController(), welcome.data());
        EXPECT_TRUE(QTest::qWaitFor([&] { return welcome.isNull(); }, kWaitMs));
    }
}

// The tab switch rule the shell needs: a hook that can refuse a tap.
class GuardedTabs : public ui::TabBarController {
public:
    std::function<bool(ui::ViewController *)> allow = [](ui::ViewController *) { return true; };
    QList<ui::ViewController *> asked;

protected:
    bool shouldSelectViewController(ui::ViewController *controller) override
    {
        asked.append(controller);
        return allow(controller);
    }
};

TEST_F(Lifecycle, TabSwitchByClickAsksTheHookAndSwitchesAppearance)
{
    auto *tabs = new GuardedTabs;
    auto *first = screen("0");
    auto *second = screen("1");
    first->setTitle("one");
    second->setTitle("two");
    tabs->setViewControllers({first, second});
    window.setRootViewController(tabs);
    window.show();
    EXPECT_EQ(takeLog(), (QStringList{"0:load", "0:willAppear", "0:didAppear"}));
    ASSERT_EQ(tabs->tabBar()->count(), 2);
    ui::TabBar *bar = tabs->tabBar();

    tabs->allow = [second](ui::ViewController *c) { return c != second; };
    qmtest::tapAt(bar, bar->itemRect(1).center().toPoint());
    EXPECT_EQ(tabs->asked, QList<ui::ViewController *>{second});
    EXPECT_EQ(tabs->selectedIndex(), 0) << "a refused tap keeps the tab";
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_FALSE(second->isViewLoaded());

    tabs->allow = [](ui::ViewController *) { return true; };
    qmtest::tapAt(bar, bar->itemRect(1).center().toPoint());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_EQ(takeLog(), (QStringList{"0:willDisappear", "1:load", "1:willAppear", "0:didDisappear", "1:didAppear"}));
    EXPECT_TRUE(second->view()->isVisible());
    EXPECT_FALSE(first->view()->isVisible());

    tabs->setSelectedIndex(0);
    EXPECT_EQ(tabs->asked.size(), 2) << "a switch from code does not ask";
    EXPECT_EQ(takeLog(), (QStringList{"1:willDisappear", "0:willAppear", "1:didDisappear", "0:didAppear"}));
}

TEST_F(Lifecycle, TappingTheSelectedStackTabPopsToItsRoot)
{
    auto *tabs = new ui::TabBarController;
    auto *root = screen("R");
    auto *nav = new ui::NavigationController(root);
    tabs->setViewControllers({nav, screen("X")});
    window.setRootViewController(tabs);
    window.show();
    nav->pushViewController(screen("D"), false);
    tabs->tapTabAt(0);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(Lifecycle, AScreenPushedWithTheBottomBarHiddenTakesTheWholeHeightUntilPopped)
{
    auto *tabs = new ui::TabBarController;
    auto *root = screen("R");
    auto *nav = new ui::NavigationController(root);
    // The flag on a root does not hide the bar: only screens pushed above it do.
    ui::setHidesBottomBarWhenPushed(root, true);
    tabs->setViewControllers({nav, screen("X")});
    window.setRootViewController(tabs);
    window.show();
    ui::TabBar *bar = tabs->tabBar();
    const qreal full = tabs->view()->bounds().height();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_EQ(nav->view()->frame().height(), full - bar->frame().height());

    auto *plain = screen("P");
    nav->pushViewController(plain, false);
    EXPECT_FALSE(bar->isHidden()) << "a screen without the flag keeps the bar";

    auto *hiding = screen("H");
    ui::setHidesBottomBarWhenPushed(hiding, true);
    nav->pushViewController(hiding, false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(nav->view()->frame().height(), full);
    EXPECT_EQ(hiding->view()->frame().bottom(), full);

    // Still hidden for a screen above the flagged one; back when the flagged one goes.
    nav->pushViewController(screen("A"), false);
    EXPECT_TRUE(bar->isHidden());
    nav->popToViewController(plain, false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(nav->view()->frame().height(), full - bar->frame().height());
}

TEST_F(Lifecycle, NavigationBarShowsTheTopItemAndItsBackChevronPops)
{
    auto *root = screen("A");
    root->setTitle("根");
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    ui::NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "根");
    EXPECT_EQ(bar->backButton(), nullptr);
    EXPECT_EQ(bar->frame(), QRectF(0, 0, 375, 64));
    EXPECT_EQ(root->view()->frame(), QRectF(0, 64, 375, 667 - 64));

    auto *detail = screen("B");
    detail->setTitle("详情");
    nav->pushViewController(detail, true);
    EXPECT_EQ(bar->displayedTitle(), "详情");
    ASSERT_NE(bar->backButton(), nullptr);
    qmtest::tap(bar->backButton());
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(bar->displayedTitle(), "根");

    nav->setNavigationBarHidden(true);
    EXPECT_EQ(root->view()->frame(), QRectF(0, 0, 375, 667));
}

TEST_F(Lifecycle, CustomBarItemsAreShownForTheirScreenOnly)
{
    auto *root = screen("A");
    auto *nav = new ui::NavigationController(root);
    window.setRootViewController(nav);
    window.show();
    auto *button = new ui::Button;
    button->setFrame(0, 0, 50, 30);
    QPointer<ui::Button> right(button);
    root->navigationItem()->setRightBarButtonItem(new ui::BarButtonItem(button));
    ui::NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(button->parentWidget(), bar);
    EXPECT_EQ(button->frame(), QRectF(375 - 16 - 50, 20 + 7, 50, 30));

    auto *pushed = screen("B");
    nav->pushViewController(pushed, false);
    EXPECT_FALSE(right->isVisible()) << "the root's item leaves the bar with its screen";
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(right->isVisible());
    root->navigationItem()->setRightBarButtonItem(nullptr);
    EXPECT_FALSE(right->isVisible()) << "a replaced item's view leaves the bar at once";
    EXPECT_NE(right->parentWidget(), bar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return right.isNull(); }, kWaitMs)) << "and is deleted with its item";
}

TEST_F(Lifecycle, AlertIsFoundAndTappedByTitle)
{
    auto *root = screen("A");
    window.setRootViewController(root);
    window.show();
    takeLog();
    QStringList handled;
    QPointer<ui::AlertController> alert = new ui::AlertController("提示", "是否同步本地自选股?");
    alert->addAction(ui::AlertAction("取消", ui::AlertAction::Style::Cancel, [&] { handled << "cancel"; }));
    alert->addAction(ui::AlertAction("同步", ui::AlertAction::Style::Default, [&] {
        handled << "sync";
        EXPECT_TRUE(ui::AlertController::visibleAlerts().isEmpty()) << "the handler runs after the alert is gone";
    }));
    EXPECT_TRUE(ui::AlertController::visibleAlerts().isEmpty());
    root->presentViewController(alert, true);
    ASSERT_EQ(ui::AlertController::visibleAlerts(), QList<ui::AlertController *>{alert.data()});
    EXPECT_TRUE(takeLog().isEmpty()) << "an alert leaves the screen below appeared";
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"取消", "同步"}));

    ui::Button *sync = alert->buttonWithTitle("同步");
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(sync->isVisible());
    qmtest::tap(sync);
    EXPECT_EQ(handled, QStringList{"sync"});
    EXPECT_TRUE(ui::AlertController::visibleAlerts().isEmpty());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(takeLog().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return alert.isNull(); }, kWaitMs));
}

TEST_F(Lifecycle, AlertTapByTitleRunsOneHandlerOnce)
{
    auto *root = screen("A");
    window.setRootViewController(root);
    window.show();
    int taps = 0;
    auto *sheet = new ui::AlertController({}, {}, ui::AlertController::Style::ActionSheet);
    sheet->addAction(ui::AlertAction("取消", ui::AlertAction::Style::Cancel));
    sheet->addAction(ui::AlertAction("微信", ui::AlertAction::Style::Default, [&] { ++taps; }));
    sheet->addAction(ui::AlertAction("删除", ui::AlertAction::Style::Destructive));
    root->presentViewController(sheet, false);
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{"微信", "删除", "取消"}));
    EXPECT_FALSE(sheet->tapButtonWithTitle("QQ"));
    ui::Button *button = sheet->buttonWithTitle("微信");
    ASSERT_NE(button, nullptr);
    const QPoint where = qmtest::windowPointOf(button, button->bounds().center());
    EXPECT_TRUE(sheet->tapButtonWithTitle("微信"));
    EXPECT_FALSE(sheet->tapButtonWithTitle("微信")) << "the sheet is gone after the first tap";
    qmtest::tapAt(&window, where);
    EXPECT_EQ(taps, 1);
}

TEST_F(Lifecycle, MemoryWarningReachesLoadedScreensOfTheKeyWindow)
{
    auto *tabs = new ui::TabBarController;
    auto *shown = screen("S");
    auto *unloaded = screen("U");
    tabs->setViewControllers({shown, unloaded});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    auto *modal = screen("M");
    shown->presentViewController(modal, false);
    ui::Application::sharedApplication().sendMemoryWarning();
    EXPECT_EQ(shown->memoryWarnings, 1);
    EXPECT_EQ(modal->memoryWarnings, 1);
    EXPECT_EQ(unloaded->memoryWarnings, 0);
}

TEST(Application, StateValueSendsCurrentThenChangesOnly)
{
    auto &app = ui::Application::sharedApplication();
    app.setState(ui::Application::State::Active);
    QList<ui::Application::State> seen;
    qmtest::ScopedSubscription subscription = app.stateValue().subscribe([&](ui::Application::State s) { seen << s; });
    app.setState(ui::Application::State::Background);
    app.setState(ui::Application::State::Background);
    app.setState(ui::Application::State::Active);
    subscription.dispose();
    app.setState(ui::Application::State::Inactive);
    EXPECT_EQ(seen, (QList<ui::Application::State>{ui::Application::State::Active, ui::Application::State::Background,
                                                    ui::Application::State::Active}));
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    app.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

} // namespace
