// The tab shell, its research-tab rule, the welcome pages and the guidance overlay,
// on a window on show, driven by real clicks and drags through the window.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Component/GuidanceView.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/TestHelpers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QWindow>

namespace {

// Window size in points. The offsets, centres and frames below derive from it; for example, the
// third welcome page starts at x = 2 * 375 = 750.
constexpr qreal kW = 375;  // the default window
constexpr qreal kH = 667;

// The tab bar's backing colour, checked exactly at spots inside each item.
const QColor kBacking{36, 36, 36};
const QColor kSelectedArtwork{90, 150, 255};  // the colour of the selected tab pictures

// Runs pending deferred deletions at once, so a replaced root or a dismissed screen is gone before
// a check, and its QPointer reads null.
void flushTabDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Compares red, green and blue within the tolerance and ignores alpha. At tolerance 8, (97, 143,
// 255) matches kSelectedArtwork, since no channel is off by more than 7, but (99, 150, 255) does
// not.
bool sameColor(QRgb pixel, const QColor &color, int tolerance = 0)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance
        && std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

class TabShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The analyst tab's maker is installed before any test calls showTabShell(), so the
        // research tab's root is a TestResearchRoot unless a test replaces it.
        ShellTest::SetUp();
        qmres::init();
        core::baseui::ScreenFactory::shared().setTabRootMaker(core::baseui::ScreenFactory::TabRoot::Analyst,
                                                [] { return new TestResearchRoot(); });
        // The window is shown so that clicks, drags and grabs go through a real window handle.
        window().makeKeyAndVisible();
    }

    void TearDown() override
    {
        // Clears every tab root maker, not only the analyst one, because some tests install makers
        // for other tabs.
        for (int i = 0; i < core::baseui::ScreenFactory::kTabRootCount; ++i)
            core::baseui::ScreenFactory::shared().setTabRootMaker(core::baseui::ScreenFactory::TabRoot(i), {});
        ShellTest::TearDown();
    }

    // Input goes in through the window, so it reaches whatever lies under the point.
    QWindow *handle() { return window().windowHandle(); }
    // Maps a point in the widget's own coordinates into window coordinates, which the QTest calls
    // on the QWindow expect.
    QPoint inWindow(QWidget *widget, QPointF point) { return widget->mapTo(&window(), point.toPoint()); }
    void click(QWidget *widget, QPointF point) { QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(widget, point)); }
    void click(QWidget *widget) { click(widget, QRectF(widget->rect()).center()); }
    void drag(QWidget *widget, QPoint from, QPoint to)
    {
        // Six moves between press and release let the scroll view follow a gesture rather than a
        // jump; for a 30-point drag, each step moves 5 points.
        constexpr int kSteps = 6;
        QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(widget, from));
        for (int i = 1; i <= kSteps; ++i)
            QTest::mouseMove(handle(), inWindow(widget, from + (to - from) * i / kSteps));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(widget, to));
    }

    void tapTab(core::shell::TabShellScreen *tabs, int index)
    {
        ui::TabBar *bar = tabs->tabBar();
        // Clicks the centre of the item in bar coordinates. The shell's own tap handling,
        // including the login rule, decides the selection, not a direct setter.
        click(bar, bar->itemRect(index).center());
    }

    core::shell::WelcomeScreen *showWelcomePages()
    {
        // Replaces the root with a new welcome screen. The old root's deletion is then flushed,
        // and the layout is forced so the pages and buttons have frames before any click.
        window().setRootViewController(new core::shell::WelcomeScreen());
        flushTabDeletes();
        auto *start = qobject_cast<core::shell::WelcomeScreen *>(window().rootViewController());
        if (start)
            start->view()->layoutIfNeeded();
        return start;
    }

    static ui::ImageView *page(core::shell::WelcomeScreen *start, int index)
    {
        // Pages are found by their index among the scroll view's subviews; value() gives null past
        // the end, and the cast gives null for a subview that is not a picture.
        return qobject_cast<ui::ImageView *>(start->contentScrollView()->subviews().value(index));
    }
    static ui::Button *pageButton(core::shell::WelcomeScreen *start, int index)
    {
        ui::ImageView *picture = page(start, index);
        // The exit button is a child of its page's picture, so it is searched for under that page.
        return picture ? picture->findChild<ui::Button *>() : nullptr;
    }

    // A welcome exit counts as taken only when the tab shell has become the window's root.
    bool inTabShell() { return qobject_cast<core::shell::TabShellScreen *>(window().rootViewController()); }
};

} // namespace

TEST_F(TabShellTest, FiveTabsInOrderEachAStackAroundItsRoot)
{
    struct Expected {
        const char *title;
        const char *unselected;
        const char *selected;
    };
    // In bar order; each entry holds the title, the plain picture name and the selected picture
    // name.
    const Expected kExpected[] = {
        {"头条内参", "headlines_u.png", "headlines_s.png"}, {"自选", "portifolio_u.png", "portifolio_s.png"},
        {"研究员", "analyst_Graff", "analyst_Blaff"},        {"行情", "market_u.png", "market_s.png"},
        {"我的", "mine_u.png", "mine_s.png"},
    };
    core::shell::TabShellScreen *tabs = showTabShell();
    ASSERT_TRUE(tabs);
    const QList<ui::ViewController *> stacks = tabs->viewControllers();
    ASSERT_EQ(stacks.size(), core::shell::TabShellScreen::kTabCount);
    // What the bar shows is there at once (the selected tab's selected picture, the others'
    // plain ones); the rest comes after the first frame.
    for (int i = 0; i < stacks.size(); ++i) {
        SCOPED_TRACE(kExpected[i].title);
        const ui::TabBarItem *item = stacks.at(i)->tabBarItem();
        // This first pass checks only the picture the bar shows at once for each tab.
        if (i == tabs->selectedIndex())
            EXPECT_EQ(item->selectedImage(), ui::Image::named(QString::fromLatin1(kExpected[i].selected)));
        else
            EXPECT_EQ(item->image(), ui::Image::named(QString::fromLatin1(kExpected[i].unselected)));
    }
    // Waiting for the last tab's selected picture marks the point at which the deferred pictures
    // have been set.
    const ui::TabBarItem *last = stacks.last()->tabBarItem();
    ASSERT_TRUE(qmtest::waitFor([&] {
        return last->selectedImage() == ui::Image::named(QString::fromLatin1(kExpected[stacks.size() - 1].selected));
    }));
    for (int i = 0; i < stacks.size(); ++i) {
        SCOPED_TRACE(kExpected[i].title);
        auto *stack = qobject_cast<core::baseui::NavigationStackScreen *>(stacks.at(i));
        ASSERT_TRUE(stack);
        // Each tab is a navigation stack that holds exactly its root, titled as the tab.
        ASSERT_EQ(stack->viewControllers().size(), 1);
        EXPECT_EQ(stack->topViewController()->title(), QString::fromUtf8(kExpected[i].title));
        const ui::TabBarItem *item = stack->tabBarItem();
        EXPECT_EQ(item->title(), QString::fromUtf8(kExpected[i].title));
        EXPECT_FALSE(item->image().isNull());
        EXPECT_FALSE(item->selectedImage().isNull());
        EXPECT_EQ(item->image(), ui::Image::named(QString::fromLatin1(kExpected[i].unselected)));
        EXPECT_EQ(item->selectedImage(), ui::Image::named(QString::fromLatin1(kExpected[i].selected)));
    }
    // The research tab's root comes from the maker installed in SetUp, so it declares the research
    // root role.
    EXPECT_EQ(core::baseui::screenRole(stacks.at(core::shell::TabShellScreen::kAnalystTabIndex)->childViewControllers().first()),
              core::baseui::ScreenRole::ResearchTabRoot);
    EXPECT_EQ(QString::fromLatin1(stacks.at(0)->childViewControllers().first()->metaObject()->className()),
              QStringLiteral("ui::ViewController"))
        << "a tab without a maker gets an empty screen";
    // The first tab is the one selected at launch.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->tabBar()->count(), core::shell::TabShellScreen::kTabCount);
}

TEST_F(TabShellTest, ATapOnATabSwitchesUnlessItIsResearchWhileLoggedOut)
{
    struct Case {
        const char *name;
        bool loggedIn;
        int tab;
        int selectedAfter;
        bool asksForLogin;
    };
    // Only the research tab refuses the tap while logged out: the selection stays on tab 0 and a
    // new login screen is made.
    const Case kCases[] = {
        {"research, logged out", false, 2, 0, true},
        {"research, logged in", true, 2, 2, false},
        {"watch list, logged out", false, 1, 1, false},
        {"market, logged out", false, 3, 3, false},
        {"mine, logged out", false, 4, 4, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // Login follows the stored token, which is set or removed before the shell is shown for
        // this case.
        if (c.loggedIn)
            core::storage::SettingsStore::setLoginToken(QStringLiteral("t0ken"));
        else
            core::storage::SettingsStore::removeLoginToken();
        core::shell::TabShellScreen *tabs = showTabShell();
        ASSERT_TRUE(tabs);
        // Runs deletions left by the previous case first, so `before` holds only a login screen
        // that is still alive.
        flushTabDeletes();
        const TestLoginScreen *before = lastLoginScreen();

        tapTab(tabs, c.tab);

        EXPECT_EQ(tabs->selectedIndex(), c.selectedAfter);
        EXPECT_EQ(tabs->tabBar()->selectedIndex(), c.selectedAfter);
        // A login was asked for only if a screen other than `before` exists now; a null or
        // unchanged last screen means none was made.
        const bool newLogin = lastLoginScreen() && lastLoginScreen() != before;
        EXPECT_EQ(newLogin, c.asksForLogin);
        if (c.asksForLogin)
            EXPECT_EQ(delegate().visibleViewController(), lastLoginScreen()) << "the login screen is on view";
        else
            EXPECT_TRUE(window().presentedViewControllers().isEmpty());
        // A tap never changes the login state itself.
        EXPECT_EQ(delegate().isLogin(), c.loggedIn);
    }
}

// The root's declared role asks for the login, not the tab's place or the root's class name.
TEST_F(TabShellTest, TheLoginIsAskedForByTheRootThatDeclaresTheResearchRole)
{
    core::storage::SettingsStore::removeLoginToken();
    // The real research class, which declares no role, goes on the analyst tab, and the test
    // research root goes on the market tab. Which tab asks for a login then follows the role
    // alone.
    core::baseui::ScreenFactory::shared().setTabRootMaker(core::baseui::ScreenFactory::TabRoot::Analyst,
                                                  [] { return new research::ResearchTabScreen(); });
    core::baseui::ScreenFactory::shared().setTabRootMaker(core::baseui::ScreenFactory::TabRoot::Market,
                                                  [] { return new TestResearchRoot(); });
    core::shell::TabShellScreen *tabs = showTabShell();
    ASSERT_TRUE(tabs);

    // Logged out, yet this tab switches, because its root declares no role.
    tapTab(tabs, core::shell::TabShellScreen::kAnalystTabIndex);
    EXPECT_EQ(tabs->selectedIndex(), core::shell::TabShellScreen::kAnalystTabIndex);
    EXPECT_EQ(lastLoginScreen(), nullptr);

    // Tab 3 is the market tab, whose root now declares the research role.
    tapTab(tabs, 3);
    EXPECT_EQ(tabs->selectedIndex(), core::shell::TabShellScreen::kAnalystTabIndex) << "the switch waits for a login";
    ASSERT_NE(lastLoginScreen(), nullptr);
    EXPECT_EQ(delegate().visibleViewController(), lastLoginScreen());
}

TEST_F(TabShellTest, ResearchTabIsSelectedOnceTheLoginSucceeds)
{
    core::shell::TabShellScreen *tabs = showTabShell();
    // Starting from tab 3 shows that a success selects the research tab, not merely the tab that
    // was showing.
    tapTab(tabs, 3);
    tapTab(tabs, core::shell::TabShellScreen::kAnalystTabIndex);
    TestLoginScreen *login = lastLoginScreen();
    ASSERT_TRUE(login);
    ASSERT_EQ(tabs->selectedIndex(), 3);

    // succeed() only sends the success signal, so the token the real screen would store is set
    // here by hand first.
    core::storage::SettingsStore::setLoginToken(QStringLiteral("t0ken"));  // what the login screen stores
    login->succeed();

    EXPECT_EQ(tabs->selectedIndex(), core::shell::TabShellScreen::kAnalystTabIndex);
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), core::shell::TabShellScreen::kAnalystTabIndex);
    // The selected stack's top controller is the research root.
    EXPECT_EQ(core::baseui::screenRole(
                  qobject_cast<ui::NavigationController *>(tabs->selectedViewController())->topViewController()),
              core::baseui::ScreenRole::ResearchTabRoot);
}

TEST_F(TabShellTest, CancelledLoginLeavesTheTabsAsTheyWere)
{
    core::shell::TabShellScreen *tabs = showTabShell();
    tapTab(tabs, core::shell::TabShellScreen::kAnalystTabIndex);
    QPointer<TestLoginScreen> login = lastLoginScreen();
    ASSERT_TRUE(login);

    // Dismissing without any success signal is the cancel path.
    login->dismissViewControllerAnimated(false);
    flushTabDeletes();

    // The login screen was deleted once the deferred deletions ran.
    EXPECT_TRUE(login.isNull());
    EXPECT_TRUE(window().presentedViewControllers().isEmpty());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(delegate().isLogin());
    // Still logged out: the next tap asks again.
    tapTab(tabs, core::shell::TabShellScreen::kAnalystTabIndex);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(lastLoginScreen());
}

TEST_F(TabShellTest, TabBarShowsItsGreyBackingBehindItemsInTheirOwnColours)
{
    core::shell::TabShellScreen *tabs = showTabShell();
    ASSERT_TRUE(tabs);
    qmtest::saveScreenshot(&window(), QStringLiteral("shell_tabs"));
    ui::TabBar *bar = tabs->tabBar();
    // Grabbing only the bar puts pixel coordinates in the same space as itemRect().
    const QImage image = bar->grab().toImage();
    // The bar spans the whole window width.
    ASSERT_EQ(image.width(), int(kW));

    // Between the pictures and the titles there is only the backing.
    for (int i = 0; i < bar->count(); ++i) {
        const QRectF item = bar->itemRect(i);
        // Three spots inset 1 or 2 pixels from an item's corners lie clear of its picture and
        // title, so they should show only the backing.
        for (const QPointF spot : {item.topLeft() + QPointF(1, 1), item.topRight() + QPointF(-2, 1),
                                   item.bottomLeft() + QPointF(1, -2)}) {
            SCOPED_TRACE(i);
            const QRgb pixel = image.pixel(spot.toPoint());
            EXPECT_TRUE(sameColor(pixel, kBacking)) << QColor(pixel).name().toStdString();
        }
    }
    // The selected tab's picture keeps its own blue.
    int blue = 0;
    // Tab 0 is selected at launch, so its item holds the selected picture.
    const QRect first = bar->itemRect(0).toRect();
    for (int y = first.top(); y <= first.bottom(); ++y) {
        for (int x = first.left(); x <= first.right(); ++x)
            blue += sameColor(image.pixel(x, y), kSelectedArtwork, 8) ? 1 : 0;
    }
    // More than 10 pixels within 8 per channel of the selected blue show that the picture kept its
    // own colour.
    EXPECT_GT(blue, 10);
}

TEST_F(TabShellTest, WelcomePagesEnterTheTabShellOnlyThroughTheirExits)
{
    enum class Action { ClickButton, ClickPicture, Drag };
    struct Case {
        const char *name;
        int page;        // where the pages stand before the action
        Action action;
        int dragBy;      // points dragged to the left
        bool enters;
    };
    // The drag cases bracket a threshold on the last page: 30 points past the end stays, 31
    // enters. A drag that stays within the pages never enters.
    const Case kCases[] = {
        {"skip on the first page", 0, Action::ClickButton, 0, true},
        {"skip on the second page", 1, Action::ClickButton, 0, true},
        {"立即体验 on the last page", 2, Action::ClickButton, 0, true},
        {"a tap on a picture", 1, Action::ClickPicture, 0, false},
        {"drag 30 points past the last page", 2, Action::Drag, 30, false},
        {"drag 31 points past the last page", 2, Action::Drag, 31, true},
        {"drag far past the last page", 2, Action::Drag, 150, true},
        {"drag from the second to the last page", 1, Action::Drag, 200, false},
        {"drag back from the last page", 2, Action::Drag, -200, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        core::shell::WelcomeScreen *start = showWelcomePages();
        ASSERT_TRUE(start);
        ui::ScrollView *scroll = start->contentScrollView();
        // Page n starts at x = n * 375, so the last page is set with an offset of 750.
        scroll->setContentOffset(QPointF(c.page * kW, 0));

        switch (c.action) {
        case Action::ClickButton:
            click(pageButton(start, c.page));
            break;
        case Action::ClickPicture:
            // The window centre hits the current page's picture away from its button.
            click(scroll, QPointF(kW / 2, kH / 2));
            break;
        case Action::Drag: {
            // Starting right of centre by half the drag keeps both ends inside the window. For 150
            // the drag runs from x = 187 + 75 = 262 to 112; for -200 it runs from 87 to 287.
            const QPoint from(int(kW / 2) + c.dragBy / 2, int(kH / 2));  // the drag stays on screen
            drag(scroll, from, from - QPoint(c.dragBy, 0));
            break;
        }
        }
        // Runs the welcome screen's deferred deletion after a switch, so the root check sees the
        // final state.
        flushTabDeletes();

        EXPECT_EQ(inTabShell(), c.enters);
    }
}

TEST_F(TabShellTest, WelcomePagesLookAsDesigned)
{
    core::shell::WelcomeScreen *start = showWelcomePages();
    ASSERT_TRUE(start);
    ui::ScrollView *scroll = start->contentScrollView();
    // The scroll view fills the window and pages across three side-by-side pages, a content width
    // of 3 * 375 = 1125.
    EXPECT_EQ(scroll->frame(), QRectF(0, 0, kW, kH));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_EQ(scroll->contentSize(), QSizeF(3 * kW, kH));
    // The first page's picture is there at once; the others' come after the first frame.
    EXPECT_EQ(page(start, 0)->image(), ui::Image::named(QStringLiteral("start1.png")));
    ASSERT_TRUE(qmtest::waitFor([&] {
        return !page(start, core::shell::WelcomeScreen::kPageCount - 1)->image().isNull();
    }));
    for (int i = 0; i < core::shell::WelcomeScreen::kPageCount; ++i) {
        SCOPED_TRACE(i);
        ui::ImageView *picture = page(start, i);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->frame(), QRectF(i * kW, 0, kW, kH));
        EXPECT_EQ(picture->image(), ui::Image::named(QStringLiteral("start%1.png").arg(i + 1)));
        EXPECT_FALSE(picture->image().isNull());
    }
    for (int i : {0, 1}) {
        ui::Button *skip = pageButton(start, i);
        ASSERT_TRUE(skip);
        // The skip buttons on the first two pages sit 20 points from the top and right: x = 375 -
        // 74 = 301, and 301 + 54 = 355 leaves 20.
        EXPECT_EQ(skip->frame(), QRectF(kW - 74, 20, 54, 18));
        EXPECT_EQ(skip->image(), ui::Image::named(QStringLiteral("skip.png")));
    }
    ui::Button *enter = pageButton(start, 2);
    ASSERT_TRUE(enter);
    // The last page's button is centred across, x = (375 - 209) / 2 = 83, with its top 150 points
    // above the bottom, y = 517.
    EXPECT_EQ(enter->frame(), QRectF((kW - 209) / 2, kH - 150, 209, 42));
    EXPECT_EQ(enter->title(), QStringLiteral("立即体验"));
    EXPECT_DOUBLE_EQ(enter->alpha(), 0.8);
    // A radius of half the 42-point height fully rounds the ends.
    EXPECT_DOUBLE_EQ(enter->cornerRadius(), 21);
    EXPECT_DOUBLE_EQ(enter->borderWidth(), 1);
    EXPECT_EQ(enter->borderColor(), QColor(255, 255, 255));
    EXPECT_EQ(enter->titleColor(), QColor(255, 255, 255));
    // The title size follows the window height through the app's adaptive font size.
    EXPECT_EQ(enter->titleFont().pixelSize(), core::baseui::adaptiveFontSize(18, kH));

    for (int i = 0; i < core::shell::WelcomeScreen::kPageCount; ++i) {
        // Each page is scrolled fully into view before its screenshot is saved.
        scroll->setContentOffset(QPointF(i * kW, 0));
        qmtest::saveScreenshot(&window(), QStringLiteral("shell_welcome_page_%1").arg(i + 1));
    }
}

TEST_F(TabShellTest, GuidanceOverlayGoesAtTheFirstTapAnywhereOnIt)
{
    struct Case {
        const char *name;
        QPointF point;  // in the window
    };
    // Covers a tap on the picture, one on the plain backdrop, and one at x = 337.5, y = 647, where
    // the tab bar lies beneath the backdrop near its right end.
    const Case kCases[] = {
        {"on the picture", QPointF(kW / 2, kH / 2)},
        {"on the backdrop", QPointF(10, 100)},
        {"on the backdrop over the tab bar", QPointF(kW * 0.9, kH - 20)},
    };
    core::shell::TabShellScreen *tabs = showTabShell();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        // A new overlay for each case, a child of the tab shell's view, sized to the screen; the
        // QPointer detects its deletion.
        QPointer<component::GuidanceView> guidance = new component::GuidanceView(ui::Screen::bounds(), tabs->view());
        guidance->layoutIfNeeded();
        ASSERT_TRUE(guidance->guidanceImageView());
        EXPECT_FALSE(guidance->guidanceImageView()->image().isNull());
        EXPECT_EQ(guidance->guidanceImageView()->center(), QPointF(kW / 2, kH / 2));
        EXPECT_EQ(guidance->backGroundView()->frame(), QRectF(0, 0, kW, kH));
        // Only the first case saves a screenshot.
        if (c.point == kCases[0].point)
            qmtest::saveScreenshot(&window(), QStringLiteral("shell_guidance"));

        click(&window(), c.point);

        // The overlay may go after the click rather than during it, so it is awaited for up to 2
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return guidance.isNull(); }, 2000));
        // The selection stays 0 even for the tap over the tab bar, so the overlay takes the tap
        // itself.
        EXPECT_EQ(tabs->selectedIndex(), 0) << "the tap does not reach the tabs below";
    }
}
