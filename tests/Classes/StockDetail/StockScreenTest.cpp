// The stock screen against the local gateway: when it asks, what it shows from the
// live quote, its title, margin icon and quote panel, and what it lets go of.
#include "Classes/StockDetail/StockScreen.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockDetailFormat.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Classes/StockDetail/StockDetailStyle.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/StockDetail/StockScreenTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QPointer>

namespace {

using namespace qmtest;
namespace st = stockdetail::style;

// The code label shows this without its market prefix, and tests that need a stock without margin
// trading use the gateway's flat stock instead.
const QString kStock = QStringLiteral("SH600000"); // open for margin trading on the gateway

// The animation clock stands still for the scope (instant mode as it was): the
// screen's waits end only when the test steps past them.
class ManualClockScope {
public:
    // The member initializer of _wasManual runs before this body, so the setting in force before
    // the scope is read first and only then is the clock stopped.
    ManualClockScope() { ui::Animation::setManualClock(true); }
    // Puts back the setting that was read instead of a plain false, so a scope opened while the
    // clock was already manual leaves it manual.
    ~ManualClockScope() { ui::Animation::setManualClock(_wasManual); }
    // Copying is barred so that exactly one destructor restores the setting.
    ManualClockScope(const ManualClockScope &) = delete;
    ManualClockScope &operator=(const ManualClockScope &) = delete;

private:
    bool _wasManual = ui::Animation::manualClock();
};

// Adds two ways of making a StockScreen to ScreenTest's shown window, gateway and waits: bare, for
// tests that watch what it sends before its first quote, or shown with that quote in place.
class StockScreenTest : public ScreenTest {
protected:
    // Only sets code, name and market; the caller shows or pushes the screen, and the name given
    // here is a placeholder that the first quote replaces.
    stockdetail::StockScreen *stockScreen(const QString &code, const QString &name = QStringLiteral("开盘名"),
                                              core::baseui::MarketType marketType = core::baseui::MarketType::AShare)
    {
        auto *screen = new stockdetail::StockScreen();
        screen->setSCode(code);
        screen->setSName(name);
        screen->setMarketType(marketType);
        return screen;
    }

    // Opens a stock screen as the root of a stack and waits for its first quote.
    stockdetail::StockScreen *openShowingQuote(const QString &code, core::baseui::MarketType marketType = core::baseui::MarketType::AShare)
    {
        stockdetail::StockScreen *screen = stockScreen(code, QStringLiteral("开盘名"), marketType);
        show(screen);
        // The title switches to the record's short name only once a quote has been applied, so
        // waiting for it is waiting for the first quote; an unknown code gives an empty record and
        // an empty name.
        const QString name = fullRecord(code).value("ZhongWenJianCheng").toString();
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; a timeout is reported and the screen is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->titleView()->titleLabel()->text() == name; }, kScreenWaitMs));
        return screen;
    }
};

// Steps the frozen clock around the half-second the screen waits before asking; a sentinel flush
// proves what has and has not been sent at each point.
TEST_F(StockScreenTest, AsksNothingForHalfASecondThenCancelsTwiceAndAsksForQuoteAndCharts)
{
    const ManualClockScope clock;
    stockdetail::StockScreen *screen = stockScreen(kStock);
    show(screen);
    // Showing starts the wait but sends nothing yet.
    EXPECT_TRUE(screen->isRefreshPending());

    // 0.49 s is just short of the half-second, so the refresh is still pending.
    ui::Animation::advanceClock(0.49);
    EXPECT_TRUE(screen->isRefreshPending());
    // The sentinel goes out after anything sent before it, so a log holding only the sentinel
    // proves no request has left yet.
    waitPast(0);
    EXPECT_EQ(gateway().wsFrames().join(u' ').toStdString(), "/cancel?qid=99") << "only the sentinel";
    // Emptying the log lets the checks below index the frames from 0.
    gateway().clearLog();

    // 0.49 + 0.02 = 0.51 s crosses the half-second and fires the refresh.
    ui::Animation::advanceClock(0.02);
    EXPECT_FALSE(screen->isRefreshPending());
    ASSERT_TRUE(waitForQuoteRequest(kStock));
    const QStringList frames = gateway().wsFrames();
    ASSERT_GE(frames.size(), 3);
    // Two cancels of request 17 come before the new quote request, which therefore sits at index
    // 2.
    EXPECT_EQ(frames.mid(0, 2), (QStringList{"/cancel?qid=17", "/cancel?qid=17"}));
    EXPECT_TRUE(isQuoteRequest(frames.at(2), kStock));
    EXPECT_TRUE(waitForFrame("/quote/min?obj=SH600000&sub=0&qid=27")) << "the intraday chart asks too";
    // The store now records this screen as the owner of the single-stock request, which later
    // decides whether leaving cancels it.
    EXPECT_TRUE(core::realtime::MarketDataStore::shareManager().isOwner(core::realtime::MarketRequestId::AllSingleStockInfo, screen));
    EXPECT_TRUE(screen->isQuoteBound());
}

// Without a manual clock the half-second runs in real time; covering the screen before it ends
// must drop the pending refresh.
TEST_F(StockScreenTest, LeavingWithinHalfASecondAsksNothingAtAll)
{
    auto *root = new ui::ViewController();
    ui::NavigationController *nav = show(root);
    QPointer<stockdetail::StockScreen> screen = stockScreen(kStock);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(screen->isRefreshPending());
    nav->pushViewController(new ui::ViewController(), false); // covered at once
    EXPECT_FALSE(screen->isRefreshPending());
    // 700 ms is past the half-second and the sentinel is sent only then, so a log holding nothing
    // else shows that no request or cancel went out meanwhile.
    waitPast(700);
    EXPECT_EQ(gateway().wsFrames(), QStringList{"/cancel?qid=99"});
}

// The opener's name is not shown: all three title lines stay as dashes until a quote arrives, and
// then the title and sName() both take the record's name.
TEST_F(StockScreenTest, TitleShowsDashesUntilTheFirstQuoteThenTheQuotesName)
{
    stockdetail::StockScreen *screen = stockScreen(kStock, QStringLiteral("开盘名"));
    show(screen);
    EXPECT_EQ(screen->titleView()->titleLabel()->text(), "--") << "whatever name the opener passed";
    // The code label drops the market prefix: "SH600000" shows as "600000".
    EXPECT_EQ(screen->titleView()->codeLabel()->text(), "600000");
    EXPECT_EQ(screen->titleView()->latestLabel()->text(), "-- -- --");
    const QString name = fullRecord(kStock).value("ZhongWenJianCheng").toString();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->titleView()->titleLabel()->text() == name; }, kScreenWaitMs));
    EXPECT_EQ(screen->sName(), name);
    saveScreenshot(_window.get(), "stockdetail-stock-screen");
}

// Picks a rising, a falling and a flat stock from the gateway and checks the text and colour of
// the title's price line for each.
TEST_F(StockScreenTest, PriceLineByDirection)
{
    // Thirty ticks move prices so that stockWhere can find both a rise and a fall.
    for (int i = 0; i < 30; ++i)
        gateway().tick();
    struct Case {
        const char *name;
        QString code;
        QColor color;
    };
    const Case cases[] = {
        {"a rise is red with a plus", stockWhere([](double c) { return c > 0; }), st::kRise},
        {"a fall is green", stockWhere([](double c) { return c < 0; }), st::kFall},
        {"unchanged is an empty grey line", gateway::MarketData::flatStockCode(), st::kFlat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // stockWhere returns an empty code when no eligible security moved in the wanted
        // direction.
        ASSERT_FALSE(c.code.isEmpty());
        stockdetail::StockScreen *screen = openShowingQuote(c.code);
        const QJsonObject r = fullRecord(c.code);
        const double change = r.value("ZhangDie").toDouble();
        QString want;
        // For a rise the change gets an explicit plus: price 10.5, change 0.25 and percent 2.44
        // give "10.50 +0.25 2.44%". A fall's minus comes from the value itself, and a flat stock
        // leaves want empty, so its line must be empty text.
        if (change > 0)
            want = QString::asprintf("%0.2f +%0.2f %0.2f%%", r.value("ZuiXinJia").toDouble(), change,
                                     r.value("ZhangFu").toDouble());
        else if (change < 0)
            want = QString::asprintf("%0.2f %0.2f %0.2f%%", r.value("ZuiXinJia").toDouble(), change,
                                     r.value("ZhangFu").toDouble());
        EXPECT_EQ(screen->titleView()->latestLabel()->text(), want);
        EXPECT_EQ(screen->titleView()->latestLabel()->textColor(), c.color);
        if (change > 0) {
            EXPECT_TRUE(want.contains(" +"));
        }
    }
}

// Tapping the title opens the margin detail view only when the title shows the margin icon; the
// view carries the screen's code and its quote-given name.
TEST_F(StockScreenTest, MarginIconAndPopupOnlyForAMarginableStock)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    EXPECT_TRUE(screen->titleView()->showsMarginButton());
    qmtest::tap(screen->titleView());
    ASSERT_NE(screen->marginDetailView(), nullptr);
    EXPECT_FALSE(screen->marginDetailView()->isHidden());
    EXPECT_EQ(screen->marginDetailView()->sCode, kStock);
    EXPECT_EQ(screen->marginDetailView()->sName, screen->sName());

    // The flat stock has no margin trading: its title shows no icon, and a tap leaves the view
    // unmade.
    stockdetail::StockScreen *plain = openShowingQuote(gateway::MarketData::flatStockCode());
    EXPECT_FALSE(plain->titleView()->showsMarginButton());
    qmtest::tap(plain->titleView());
    EXPECT_EQ(plain->marginDetailView(), nullptr) << "with the icon hidden the title opens nothing";
}

// Keeps the title, price and price line from the first quote so they can be compared after a quote
// of another stock has come through the same request.
TEST_F(StockScreenTest, AQuoteOfAnotherCodeChangesNothing)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    const QString name = screen->titleView()->titleLabel()->text();
    const QString price = screen->headView()->curPrice()->text();
    const QString line = screen->titleView()->latestLabel()->text();

    // Another screen takes request 17 over for its own stock while this one still listens.
    QObject otherScreen;
    // Parented to a plain QObject, this requester acts as the other screen; its ask for SZ000001
    // reuses request 17 while the screen is still subscribed.
    stockdetail::StockDetailRequests other(&otherScreen);
    bool otherArrived = false;
    // Set only by a reply whose first record is SZ000001; once true it stays true, so later
    // replies cannot clear it.
    qmtest::ScopedSubscription watch = other.getAllStockInfoSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) {
        const auto &records = m.data().RepDataStkData;
        otherArrived = otherArrived || (!records.isEmpty() && records.first().Obj() == "SZ000001");
    });
    other.getAllStockInfoByCode(QStringLiteral("SZ000001"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherArrived; }, kScreenWaitMs));
    // Unsubscribing before the checks stops the lambda, which captures locals by reference, from
    // running during them.
    watch.dispose();
    // Unchanged fields show that the screen ignored records for a code other than its own.
    EXPECT_EQ(screen->titleView()->titleLabel()->text(), name);
    EXPECT_EQ(screen->sName(), name);
    EXPECT_EQ(screen->headView()->curPrice()->text(), price);
    EXPECT_EQ(screen->titleView()->latestLabel()->text(), line);
}

// A Global market screen has no watch-list button, no title image button, a hidden "more" button
// and no tab section, so it sends only the quote and chart requests.
TEST_F(StockScreenTest, GlobalMarketAsksForQuoteAndChartsOnlyAndHasNoWatchListButton)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock, core::baseui::MarketType::Global);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr) << "no 自选 button";
    EXPECT_EQ(screen->rightTitleImageButton(), nullptr);
    EXPECT_TRUE(screen->headView()->moreButton()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0) << "no tab section: the header only";
    // None of the three list paths may appear among the socket frames, and the HTTP log stays
    // empty as well.
    for (const QString &frame : gateway().wsFrames()) {
        EXPECT_FALSE(frame.startsWith("/news") || frame.startsWith("/announcemt") || frame.startsWith("/forecasts"))
            << frame.toStdString();
    }
    EXPECT_TRUE(gateway().requests().isEmpty()) << "no list or F10 requests";
}

// One point past the header scrolls the title's rows to the price line; exactly at the header they
// return to the code, so the switch happens only strictly past it.
TEST_F(StockScreenTest, TheTitlesSecondLineShowsThePriceOncePastTheHeader)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    ui::ScrollView *rows = screen->titleView()->titleScrollView();
    ui::TableView *table = screen->tableView();
    // The same float expression the support helper uses for the header, so both tests compare
    // against the identical value.
    const qreal header = qreal(float(93) / 667.0f * 667.0f);
    table->setContentOffset(QPointF(0, header + 1));
    // Scrolled to 22, the title's rows show the price line.
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 22));
    table->setContentOffset(QPointF(0, header));
    EXPECT_EQ(rows->contentOffset(), QPointF(0, 0)) << "at the header's height the code shows again";
}

// Scrolls down past the header and back up, each way in 50 frames of 20 ms; the helper checks one
// animation per crossing and where the line stands after the animation time.
TEST_F(StockScreenTest, AScrollPastTheHeaderAndBackMovesTheTitlesLineOnceEachWayInItsTime)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    // Created only after the first quote has been waited for; the helper steps it one frame at a
    // time.
    ManualAnimationClock clock;
    const stockdetail::StockTitleView *title = screen->titleView();
    expectTitleLineFollowsTheCrossingOnce(clock, screen->tableView(), title, 40, 300, stockdetail::StockTitleView::kRowHeight);
    // The way back must end at offset 0, the code row.
    expectTitleLineFollowsTheCrossingOnce(clock, screen->tableView(), title, 300, 40, 0);
}

// Tapping "more" puts the quote panel over the navigation stack as its only overlay, covering the
// whole 375×667 window including the bar.
TEST_F(StockScreenTest, MorePanelLiesOverTheStackWithTheLatestQuote)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    ui::NavigationController *nav = screen->navigationController();
    qmtest::tap(screen->headView()->moreButton());
    stockdetail::QuotePanelView *panel = screen->moreView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(nav->overlayViews(), QList<ui::View *>{panel});
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 375, 667)) << "bar included";
    // A non-empty total market value shows that the panel was filled from the quote already held,
    // before it appeared.
    EXPECT_FALSE(panel->zongShiZhi()->text().isEmpty()) << "filled while hidden";
}

// Closing must take the panel off the stack at once and delete it after the tap; a later "more"
// builds a new panel filled from the newest quote.
TEST_F(StockScreenTest, ClosingThePanelRemovesItAndMoreShowsTheLatestQuoteAgain)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    ui::NavigationController *nav = screen->navigationController();
    qmtest::tap(screen->headView()->moreButton());
    // QPointer lets the panel's deletion be observed without touching a freed object.
    QPointer<stockdetail::QuotePanelView> panel(screen->moreView());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(nav->overlayViews(), QList<ui::View *>{panel});

    // Its state right after the tap's delivery, before the event loop runs again.
    qmtest::tapWithoutTurningTheLoop(panel->closeButton());
    EXPECT_TRUE(nav->overlayViews().isEmpty()) << "off the stack at once";
    EXPECT_EQ(panel->superview(), nullptr);
    // Deletion waits for the event loop, so the QPointer turns null only after the tap's delivery
    // ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, kScreenWaitMs)) << "and gone once the tap is over";

    // A later quote, then "more": a panel over the stack with that quote.
    const qint64 volumeBefore = gateway().market().find(kStock)->volume;
    int pushes = 0; // subscribed after the screen: it has taken each push when this counts it
    const qmtest::ScopedSubscription counting =
        core::realtime::MarketDataStore::shareManager().callBackAllSingleStockInfoAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const auto &) { ++pushes; });
    gateway().tick();
    ASSERT_NE(gateway().market().find(kStock)->volume, volumeBefore);
    // Waiting for a counted push, not for a fixed time, keeps the check from racing the socket.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes >= 1; }, kScreenWaitMs));
    counting.dispose();
    qmtest::tap(screen->headView()->moreButton());
    stockdetail::QuotePanelView *again = screen->moreView();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(nav->overlayViews(), QList<ui::View *>{again});
    EXPECT_FALSE(again->isHidden());
    // The new panel's volume is the gateway's new volume, turned into the lots text the panel
    // uses.
    EXPECT_EQ(again->chengJiaoLiang()->text(),
              stockdetail::lotsText(QString::number(gateway().market().find(kStock)->volume)));
}

// Follows who owns request 17 through a push, a pop and a third requester: a screen cancels the
// quote on leaving only while it is the last one to have asked.
TEST_F(StockScreenTest, LeavingCancelsTheQuoteOnlyWhileItOwnsIt)
{
    auto *root = new ui::ViewController();
    ui::NavigationController *nav = show(root);
    QPointer<stockdetail::StockScreen> first = stockScreen(kStock);
    nav->pushViewController(first, false);
    ASSERT_TRUE(waitForQuoteRequest(kStock));
    // Ownership by the first screen is what makes its cancel below expected.
    ASSERT_TRUE(core::realtime::MarketDataStore::shareManager().isOwner(core::realtime::MarketRequestId::AllSingleStockInfo, first));

    // Covered while it owns request 17: it cancels and stops taking quotes.
    gateway().clearLog();
    QPointer<stockdetail::StockScreen> second = stockScreen(QStringLiteral("SZ000001"));
    nav->pushViewController(second, false);
    // Being covered unbinds at once; the cancel frame may arrive later, hence the wait.
    EXPECT_FALSE(first->isQuoteBound());
    EXPECT_TRUE(waitForFrame("/cancel?qid=17"));
    ASSERT_TRUE(waitForQuoteRequest(QStringLiteral("SZ000001")));

    // Back to the first: it asks again once shown; the second, gone, cancelled what it owned.
    gateway().clearLog();
    // Popping deletes the second screen, which as owner cancels, and the first, shown again, sends
    // a new quote request.
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(waitForFrame("/cancel?qid=17"));
    ASSERT_TRUE(waitForQuoteRequest(kStock));
    EXPECT_TRUE(first->isQuoteBound());

    // Someone else asked last: leaving and going away send no cancel.
    stockdetail::StockDetailRequests other(_window.get());
    other.getAllStockInfoByCode(QStringLiteral("SZ000002"));
    ASSERT_TRUE(waitForQuoteRequest(QStringLiteral("SZ000002")));
    // Cleared after the third request, so only frames from the final pop are counted.
    gateway().clearLog();
    nav->popViewControllerAnimated(false);
    // Popping deletes the first screen; the QPointer shows when that has happened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kScreenWaitMs));
    // Flushes the socket, so a cancel sent during deletion would already be logged when counting.
    waitPast(0);
    EXPECT_EQ(quoteCancels(), 0);
}

// A memory warning unbinds the quote; it binds again only after one second of the stopped clock,
// and then shows pushes again.
TEST_F(StockScreenTest, AfterAMemoryWarningTheQuoteComesBackOnTheMainThread)
{
    stockdetail::StockScreen *screen = openShowingQuote(kStock);
    // Frozen only after opening, so the first quote arrived on the running clock.
    const ManualClockScope clock;
    ui::Application::sharedApplication().sendMemoryWarning();
    EXPECT_FALSE(screen->isQuoteBound());
    // 0.99 s is just under a second; processing events gives any queued rebind its chance, and the
    // screen must still be unbound.
    ui::Animation::advanceClock(0.99);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isQuoteBound());
    // 0.99 + 0.02 = 1.01 s crosses the second; the rebind runs from the event loop, hence the
    // wait.
    ui::Animation::advanceClock(0.02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isQuoteBound(); }, kScreenWaitMs));

    // Bound again, it shows the next push.
    screen->titleView()->titleLabel()->setText("x");
    gateway().tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->titleView()->titleLabel()->text() != "x"; }, kScreenWaitMs));
}

} // namespace
