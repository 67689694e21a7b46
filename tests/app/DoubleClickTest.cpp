// A desktop user's double click on the real app, through the window, with real animations
// standing still on the manual clock between the two clicks: a row opens one screen (one
// back returns to the list), and back goes back one screen.
#include "tests/app/AppTestSupport.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/Taps.h"

#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/MarketTabScreen.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/FavorStocks.h"

#include <QTest>

namespace {

using qmtest::kAppWaitMs;

class DoubleClickTest : public qmtest::WholeAppTest {
protected:
    void SetUp() override
    {
        WholeAppTest::SetUp();
        if (HasFatalFailure())
            return;
        // A returning user, logged in, following the gateway's stocks.
        gateway().favorStocks().setSeed(gateway::FavorStocks::defaultSeed());
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        startApp(/*firstLaunch=*/false);
        ASSERT_NE(tabs(), nullptr);
    }

    core::shell::TabShellScreen *tabs() const
    {
        return qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController());
    }

    ui::NavigationController *stack() const
    {
        return qobject_cast<ui::NavigationController *>(tabs()->selectedViewController());
    }

    QList<ui::ViewController *> screens() const { return stack()->viewControllers(); }

    void selectTab(int index)
    {
        ui::TabBar *bar = tabs()->tabBar();
        tapAt(inWindow(bar, bar->itemRect(index).center()));
        ASSERT_EQ(tabs()->selectedIndex(), index);
    }

    // A double click on `widget` while what its first click starts slides in, the clock
    // standing still; then the clock runs until every slide is over.
    static void doubleClickMidSlide(const QWidget *widget)
    {
        qmtest::ManualAnimationClock clock;
        qmtest::doubleClick(widget);
        clock.step(ui::style::kPushDuration);
    }

    // A tap with real animations, run to their end.
    static void tapAndSlide(const QWidget *widget)
    {
        qmtest::ManualAnimationClock clock;
        qmtest::tap(widget);
        clock.step(ui::style::kPushDuration);
    }

    template <class Screen>
    bool waitForTop()
    {
        return QTest::qWaitFor(
            [&] {
                auto *top = qobject_cast<Screen *>(stack()->topViewController());
                return top && top->isViewLoaded() && top->view()->isVisible();
            },
            kAppWaitMs);
    }

    // The back chevron of the stack, or the top screen's own left button in its place.
    QWidget *backButton() const
    {
        ui::BarButtonItem *left = stack()->topViewController()->navigationItem()->leftBarButtonItem();
        return left && left->customView() ? left->customView() : stack()->navigationBar()->backButton();
    }
};

TEST_F(DoubleClickTest, ADoubleClickOnAWatchListRowOpensOneStockScreen)
{
    selectTab(1);
    ASSERT_TRUE(waitForTop<watchlist::WatchListTabScreen>());
    auto *watchList = qobject_cast<watchlist::WatchListTabScreen *>(stack()->topViewController());
    watchlist::StockListScreen *page = watchList->portfolioScreen();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->rows().isEmpty(); }, kAppWaitMs)) << "the followed stocks";
    page->tableView()->layoutIfNeeded();
    ui::TableViewCell *row = page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(row, nullptr);

    doubleClickMidSlide(row);
    ASSERT_EQ(screens().size(), 2) << "a second stock screen over the first";
    EXPECT_NE(qobject_cast<stockdetail::StockPagerScreen *>(screens().last()), nullptr);

    tapAndSlide(backButton());
    EXPECT_EQ(screens(), (QList<ui::ViewController *>{watchList})) << "one back returns to the list";
    flushEvents();
}

TEST_F(DoubleClickTest, ADoubleClickOnAMarketConceptRowOpensOneThemeScreen)
{
    selectTab(3);
    ASSERT_TRUE(waitForTop<market::MarketTabScreen>());
    auto *marketTab = qobject_cast<market::MarketTabScreen *>(stack()->topViewController());
    auto *page = qobject_cast<market::AShareMarketScreen *>(marketTab->viewControllers().value(0));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->conceptDataSource().isEmpty(); }, kAppWaitMs)) << "the concepts";
    ui::TableView *table = page->tableView();
    table->layoutIfNeeded();
    ui::TableViewCell *row = table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_NE(row, nullptr);

    doubleClickMidSlide(row);
    ASSERT_EQ(screens().size(), 2) << "a second theme screen over the first";
    EXPECT_NE(qobject_cast<themes::ThemeScreen *>(screens().last()), nullptr);

    tapAndSlide(backButton());
    EXPECT_EQ(screens(), (QList<ui::ViewController *>{marketTab})) << "one back returns to the market tab";
    flushEvents();
}

TEST_F(DoubleClickTest, ADoubleClickOnBackGoesBackOneScreen)
{
    // The market tab's search, "600", the first match: three screens.
    selectTab(3);
    ASSERT_TRUE(waitForTop<market::MarketTabScreen>());
    ui::ViewController *marketTab = stack()->topViewController();
    ui::BarButtonItem *searchItem = marketTab->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(searchItem && searchItem->customView());
    tapAndSlide(searchItem->customView());
    ASSERT_TRUE(waitForTop<watchlist::StockSearchScreen>());
    auto *search = qobject_cast<watchlist::StockSearchScreen *>(stack()->topViewController());
    for (const char *digit : {"6", "0", "0"})
        qmtest::tap(search->numberPadView()->digitKey(QString::fromLatin1(digit)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->rows().isEmpty(); }, kAppWaitMs)) << "the matches of 600";
    ASSERT_TRUE(qmtest::tapRow(search->tableView(), ui::IndexPath::forRow(0, 0)));
    ASSERT_EQ(screens().size(), 3);

    doubleClickMidSlide(backButton());
    EXPECT_EQ(screens(), (QList<ui::ViewController *>{marketTab, search})) << "back went past the search";
    flushEvents();
}

} // namespace
