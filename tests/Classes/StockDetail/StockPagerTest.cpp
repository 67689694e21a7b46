// The stock pager: which pages exist where, what a swipe loads, clears and moves,
// and what the current page shows in the pager's own title.
#include "Classes/StockDetail/StockPagerScreen.h"

#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TouchTracker.h"
#include "tests/Classes/StockDetail/StockScreenTestSupport.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QPointer>

namespace {

using namespace qmtest;

// Page width. A page's list index is its frame x divided by this width.
constexpr qreal kW = 375;
// Five codes, so portfolioList and the pager tests use lists of at most five stocks.
const QStringList kCodes = {"SH600000", "SH600009", "SH600006", "SZ000001", "SZ000005"};

// Builds n watched-stock records, each with the code at its position and a generated name.
QVariantList portfolioList(qsizetype n)
{
    QVariantList list;
    for (qsizetype i = 0; i < n; ++i) {
        core::models::WatchedStockRecord stock;
        stock.eCode = kCodes.at(i);
        stock.name = QStringLiteral("股票%1").arg(i);
        list.append(QVariant::fromValue(stock));
    }
    return list;
}

// Models, current index and element kind are all set before the view is first asked for, since
// that is when the pages get built.
stockdetail::StockPagerScreen *pagerOver(const QVariantList &list, qint64 current,
                                        core::baseui::StockModelType type = core::baseui::StockModelType::WatchedStocks)
{
    auto *pager = new stockdetail::StockPagerScreen();
    pager->setStockModels(list);
    pager->setCurrentIndex(current);
    pager->setStockModelType(type);
    return pager;
}

// The list index of each page, in tag order.
QList<qint64> pageIndexes(stockdetail::StockPagerScreen &pager)
{
    // stockScreens returns pages in tag order, so each entry reports where the page with that tag
    // currently sits.
    QList<qint64> indexes;
    for (stockdetail::StockScreen *page : pager.stockScreens())
        indexes.append(qRound64(page->view()->frame().x() / kW));
    return indexes;
}

// Returns null when no page sits at that index, for example an index outside the three built
// pages.
stockdetail::StockScreen *pageAt(stockdetail::StockPagerScreen &pager, qint64 index)
{
    for (stockdetail::StockScreen *page : pager.stockScreens()) {
        if (qRound64(page->view()->frame().x() / kW) == index)
            return page;
    }
    return nullptr;
}

class StockPagerTest : public ScreenTest {};

TEST_F(StockPagerTest, PagesArePlacedAroundTheOpenedStockForEveryListLength)
{
    // Covers every list length from 1 to 5 and every opened position within it.
    for (qint64 n = 1; n <= 5; ++n) {
        for (qint64 k = 0; k < n; ++k) {
            SCOPED_TRACE(QStringLiteral("n=%1 k=%2").arg(n).arg(k).toStdString());
            std::unique_ptr<stockdetail::StockPagerScreen> pager(pagerOver(portfolioList(n), k));
            // Asking for the view builds the pages.
            pager->view();
            // With three stocks or fewer, or an opened index below 2, the pages start at 0. At the
            // last stock they cover n-3..n-1; otherwise they are centred on k. For example, n=5:
            // k=2 gives 1, k=3 gives 2, k=4 gives 2.
            const qint64 first = n <= 3 || k < 2 ? 0 : (k == n - 1 ? n - 3 : k - 1);
            QList<qint64> want;
            // At most three pages exist, whatever the list length.
            for (qint64 i = first; i < first + qMin<qint64>(n, 3); ++i)
                want.append(i);
            EXPECT_EQ(pageIndexes(*pager), want);
            EXPECT_EQ(stockdetail::StockPagerScreen::firstPageIndex(n, k), first);
            // The content spans all n stocks even though only three pages exist, and the offset
            // shows the opened one.
            EXPECT_EQ(pager->scrollView()->contentSize().width(), n * kW);
            EXPECT_EQ(pager->scrollView()->contentOffset(), QPointF(k * kW, 0));
            const QList<stockdetail::StockScreen *> pages = pager->stockScreens();
            for (int i = 0; i < pages.size(); ++i) {
                stockdetail::StockScreen *page = pages.at(i);
                // Tags count up from 123456 in page order; pageIndexes relies on this order.
                EXPECT_EQ(page->view()->tag(), 123456 + i);
                EXPECT_EQ(page->view()->frame().size(), QSizeF(kW, 667 - 64));
                const bool current = want.at(i) == k;
                // Only the page at the opened index gets a code and a pending refresh. Its
                // neighbours stay empty until a swipe reaches them.
                EXPECT_EQ(page->sCode(), current ? kCodes.at(k) : QString()) << "only the opened stock is loaded";
                EXPECT_EQ(page->isRefreshPending(), current);
            }
            EXPECT_EQ(pager->currentStockScreen(), pageAt(*pager, k));
            // The code line drops the two-letter market prefix: SH600000 shows 600000.
            EXPECT_EQ(pager->titleView()->codeLabel()->text(), kCodes.at(k).mid(2));
        }
    }
    // An empty list builds no pages.
    std::unique_ptr<stockdetail::StockPagerScreen> empty(pagerOver({}, 0));
    empty->view();
    EXPECT_TRUE(empty->stockScreens().isEmpty());
}

TEST_F(StockPagerTest, SwipesLoadTheNewPageClearTheOldAndMoveTheOneLeftBehind)
{
    auto *pager = pagerOver(portfolioList(5), 0);
    show(pager);
    ui::ScrollView *pages = pager->scrollView();
    stockdetail::StockScreen *first = pageAt(*pager, 0);
    // The first price must arrive, so that seeing "--" after the swipe proves the old page was
    // cleared.
    ASSERT_TRUE(waitForQuoteRequest("SH600000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->headView()->curPrice()->text() != "--"; }, kScreenWaitMs));

    // Setting the offset directly stands in for a finished swipe to the second stock.
    pages->setContentOffset(QPointF(kW, 0));
    stockdetail::StockScreen *second = pageAt(*pager, 1);
    EXPECT_EQ(pager->iCurrentPage(), 1);
    EXPECT_EQ(pager->currentStockScreen(), second);
    EXPECT_EQ(second->sCode(), "SH600009");
    EXPECT_TRUE(second->isRefreshPending());
    EXPECT_FALSE(first->isQuoteBound()) << "the old page is cleared";
    EXPECT_FALSE(first->isRefreshPending());
    EXPECT_EQ(first->headView()->curPrice()->text(), "--");
    // The name goes back to "--" until the new stock's quote comes, while the code line changes at
    // once.
    EXPECT_EQ(pager->titleView()->titleLabel()->text(), "--");
    EXPECT_EQ(pager->titleView()->codeLabel()->text(), "600009");
    // At index 1 the first page index is still 0, so the pages keep 0..2.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{0, 1, 2})) << "nothing moves off the first stock";
    ASSERT_TRUE(waitForQuoteRequest("SH600009"));

    pages->setContentOffset(QPointF(2 * kW, 0));
    // At index 2 the pages must cover 1..3, so the page at 0 (tag order first) moves to 3, giving
    // [3, 1, 2].
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{3, 1, 2})) << "the page two behind goes ahead";
    EXPECT_EQ(pageAt(*pager, 2)->sCode(), "SH600006");
    EXPECT_EQ(pageAt(*pager, 3)->sCode(), "SH600000") << "it keeps its stock until a swipe reaches it";

    pages->setContentOffset(QPointF(3 * kW, 0));
    // At index 3 the pages cover 2..4, so the page at 1 moves to 4 and loads SZ000005 only when
    // reached.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{3, 4, 2}));
    EXPECT_EQ(pageAt(*pager, 3)->sCode(), "SZ000001");
    pages->setContentOffset(QPointF(4 * kW, 0));
    // Index 4 is the last stock, and the first page index stays 2, so no page moves.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{3, 4, 2})) << "at the last stock pages stay at n-3..n-1";
    EXPECT_EQ(pageAt(*pager, 4)->sCode(), "SZ000005");

    // Back again.
    pages->setContentOffset(QPointF(3 * kW, 0));
    // Back at index 3 the first page index is 2 again, so nothing moves.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{3, 4, 2}));
    pages->setContentOffset(QPointF(2 * kW, 0));
    // At index 2 the pages cover 1..3, so the page at 4 moves back to 1.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{3, 1, 2})) << "the page two ahead goes behind";
    EXPECT_EQ(pager->currentStockScreen()->sCode(), "SH600006");
    // The page at 3 was left behind, so its quotes are unbound.
    EXPECT_FALSE(pageAt(*pager, 3)->isQuoteBound());
}

TEST_F(StockPagerTest, ADragJustPastHalfThatSnapsBackLoadsTheNeighbourThenTheStartAgain)
{
    auto *pager = pagerOver(portfolioList(3), 0);
    show(pager);
    ui::ScrollView *pages = pager->scrollView();
    stockdetail::StockScreen *first = pageAt(*pager, 0);
    stockdetail::StockScreen *second = pageAt(*pager, 1);
    ASSERT_TRUE(waitForQuoteRequest("SH600000"));

    // Dragging from x=300 to x=100 covers 200 points, more than half of 375. The current page
    // switches mid-drag, before release.
    qmtest::Finger(pages).press(QPoint(300, 300));
    qmtest::Finger(pages).move(QPoint(200, 300));
    qmtest::Finger(pages).move(QPoint(100, 300)); // 200 points: past half a page
    EXPECT_EQ(pager->currentStockScreen(), second);
    EXPECT_EQ(second->sCode(), "SH600009");
    EXPECT_FALSE(first->isQuoteBound());
    // Coming back to x=250 leaves a net 50 points, so release snaps to offset 0 and the first page
    // is loaded afresh.
    qmtest::Finger(pages).move(QPoint(250, 300));
    qmtest::Finger(pages).release(QPoint(250, 300));
    EXPECT_EQ(pages->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(pager->currentStockScreen(), first) << "loaded again";
    EXPECT_TRUE(first->isRefreshPending());
    EXPECT_FALSE(second->isRefreshPending());
    EXPECT_EQ(pager->titleView()->titleLabel()->text(), "--") << "until the page's next quote";
    // With three stocks the first page index is always 0, so no page ever moves.
    EXPECT_EQ(pageIndexes(*pager), (QList<qint64>{0, 1, 2})) << "three stocks: pages never move";
}

TEST_F(StockPagerTest, CodeLineByElementKind)
{
    struct Case {
        const char *name;
        core::baseui::StockModelType type;
        QString code;
        QString wantCode;
        QString wantName;
    };
    // SH and SZ codes lose their prefix, while HK and IX codes show whole. A quote record under
    // the WatchedStocks kind is not the element that kind expects, so neither name nor code is
    // read from it.
    const Case cases[] = {
        {"a Shanghai code loses its market", core::baseui::StockModelType::StockQuotes, "SH600000", "600000", "青禾"},
        {"a Shenzhen code too", core::baseui::StockModelType::StockQuotes, "SZ399006", "399006", "青禾"},
        {"a Hong Kong index shows whole", core::baseui::StockModelType::StockQuotes, "HKHSI", "HKHSI", "青禾"},
        {"a US index shows whole", core::baseui::StockModelType::StockQuotes, "IXDJIA", "IXDJIA", "青禾"},
        {"an element of another kind gives no name and no code", core::baseui::StockModelType::WatchedStocks, "SH600000", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::realtime::StockQuoteRecord record;
        record.setObj(c.code);
        record.setZhongWenJianCheng(QStringLiteral("青禾"));
        std::unique_ptr<stockdetail::StockPagerScreen> pager(pagerOver({QVariant::fromValue(record)}, 0, c.type));
        pager->view();
        EXPECT_EQ(pager->titleView()->codeLabel()->text(), c.wantCode);
        EXPECT_EQ(pager->currentStockScreen()->sName(), c.wantName);
        // One stock means content exactly one page wide.
        EXPECT_EQ(pager->scrollView()->contentSize().width(), kW) << "one page: nothing to swipe";
    }
}

TEST_F(StockPagerTest, NoSwipeWhileTheCurrentPagesCrosshairShows)
{
    auto *pager = pagerOver(portfolioList(3), 0);
    show(pager);
    stockdetail::StockScreen *first = pageAt(*pager, 0);
    quotecharts::IntradayChartView *intraday = first->chartContainerView()->intradayChartView();
    // The chart must be drawn before its minute area is touched, or the touch would not bring up
    // the crosshair.
    ASSERT_TRUE(QTest::qWaitFor([&] { return intraday->drawing().drawn; }, kScreenWaitMs));
    // A touch beginning in the minute area shows the crosshair. That turns off both the pager's
    // swipe and the page table's scrolling.
    intraday->touchTracker()->send(ui::Touch::Phase::Began, intraday->MinuteRect().center());
    ASSERT_TRUE(first->chartContainerView()->showCursor());
    EXPECT_FALSE(pager->canScroll());
    EXPECT_FALSE(first->tableView()->isScrollEnabled());
    ui::ScrollView *pages = pager->scrollView();
    // A 250-point drag while the crosshair shows leaves the pager at the first stock.
    qmtest::Finger(pages).press(QPoint(300, 300));
    qmtest::Finger(pages).move(QPoint(150, 300));
    qmtest::Finger(pages).move(QPoint(50, 300));
    qmtest::Finger(pages).release(QPoint(50, 300));
    EXPECT_EQ(pages->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(pager->currentStockScreen(), first);

    // Ending the touch hides the crosshair and gives both scroll views their scrolling back.
    intraday->touchTracker()->send(ui::Touch::Phase::Ended, QPointF());
    EXPECT_TRUE(pager->canScroll());
    EXPECT_TRUE(first->tableView()->isScrollEnabled());
}

TEST_F(StockPagerTest, TheTitleWatchListButtonAndMarginIconFollowTheCurrentPage)
{
    auto *pager = pagerOver(portfolioList(3), 0);
    show(pager);
    // The expected name comes from the fixture gateway's own record for the code.
    const QString name = fullRecord("SH600000").value("ZhongWenJianCheng").toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->titleView()->titleLabel()->text() == name; }, kScreenWaitMs));
    EXPECT_NE(pager->titleView()->latestLabel()->text(), "-- -- --");
    EXPECT_TRUE(pager->titleView()->showsMarginButton()) << "SH600000 is open for margin trading";
    ASSERT_NE(pager->rightTitleImageButton(), nullptr) << "the page's 自选 button is in the pager's bar";
    EXPECT_EQ(pager->navigationItem()->titleView(), pager->titleView());
    saveScreenshot(_window.get(), "stockdetail-pager");

    // Tapping the title opens the margin detail for the current stock.
    qmtest::tap(pager->titleView());
    ASSERT_NE(pager->marginDetailView(), nullptr);
    EXPECT_EQ(pager->marginDetailView()->sCode, "SH600000");

    // The title's second line follows the current page's table.
    pager->currentStockScreen()->tableView()->setContentOffset(QPointF(0, 200));
    EXPECT_EQ(pager->titleView()->titleScrollView()->contentOffset(), QPointF(0, 22));

    // On the third stock the title waits for that stock's quote. Its margin icon is hidden, so a
    // tap leaves the earlier detail view's code unchanged.
    pager->scrollView()->setContentOffset(QPointF(2 * kW, 0));
    const QString third = fullRecord("SH600006").value("ZhongWenJianCheng").toString();
    ASSERT_FALSE(third.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->titleView()->titleLabel()->text() == third; }, kScreenWaitMs));
    EXPECT_FALSE(pager->titleView()->showsMarginButton());
    qmtest::tap(pager->titleView());
    EXPECT_EQ(pager->marginDetailView()->sCode, "SH600000") << "the hidden icon opens nothing";
}

TEST_F(StockPagerTest, AScrollOfThePagePastItsHeaderAndBackMovesThePagersTitleLineOnceEachWayInItsTime)
{
    auto *pager = pagerOver(portfolioList(3), 0);
    show(pager);
    const QString name = fullRecord("SH600000").value("ZhongWenJianCheng").toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pager->titleView()->titleLabel()->text() == name; }, kScreenWaitMs));
    // The manual clock lets the helper step the title animation itself, instead of waiting in real
    // time.
    ManualAnimationClock clock;
    ui::TableView *table = pager->currentStockScreen()->tableView();
    // Scrolling the table from 40 to 300 crosses the header, so the title line moves once to the
    // title row height. Scrolling back from 300 to 40 returns it once to 0.
    expectTitleLineFollowsTheCrossingOnce(clock, table, pager->titleView(), 40, 300, stockdetail::StockTitleView::kRowHeight);
    expectTitleLineFollowsTheCrossingOnce(clock, table, pager->titleView(), 300, 40, 0);
}

TEST_F(StockPagerTest, PagesOfAnotherMarketAreBuiltInThatMarketsForm)
{
    // The global block list opens the pager with market type 1.
    auto *pager = pagerOver(portfolioList(3), 0);
    // The market type is set before the view loads, so every page is built in the global form.
    pager->setMarketType(core::baseui::MarketType::Global);
    show(pager);
    const QList<stockdetail::StockScreen *> pages = pager->stockScreens();
    ASSERT_EQ(pages.size(), 3);
    for (stockdetail::StockScreen *page : pages) {
        SCOPED_TRACE(page->view()->tag());
        EXPECT_EQ(page->marketType(), core::baseui::MarketType::Global);
        EXPECT_EQ(page->headView()->marketType(), core::baseui::MarketType::Global);
        // Global pages show six header items and hide the more button.
        EXPECT_EQ(page->headView()->itemTitles(),
                  (QStringList{"最高", "今开", "均价", "最低", "昨收", "振幅"}));
        EXPECT_TRUE(page->headView()->moreButton()->isHidden());
        component::SegmentedBarView *periods = page->chartContainerView()->segmentView();
        QStringList titles;
        for (int i = 0; i < periods->buttons().size(); ++i)
            titles.append(periods->getTextAtIndex(i));
        EXPECT_EQ(titles, (QStringList{"分时", "日K", "周K", "月K"}));
        EXPECT_EQ(page->chartContainerView()->intradayChartView()->fiveRangeView(), nullptr) << "no order book";
    }

    // The current page asks for pushed minutes only, and its second item is the daily candlesticks.
    ASSERT_TRUE(waitForFrame("/quote/min?obj=SH600000&sub=1&qid=27"));
    EXPECT_EQ(pager->rightTitleImageButton(), nullptr) << "no 自选 button";
    quotecharts::ChartContainerView *charts = pager->currentStockScreen()->chartContainerView();
    component::SegmentButton *daily = charts->segmentView()->buttons().at(1);
    // The daily candlestick is the second segment button. Tapping it shows the candlestick chart
    // and requests daily bars.
    qmtest::tap(daily);
    EXPECT_FALSE(charts->candlestickChartView()->isHidden());
    EXPECT_EQ(charts->currentKlineType(), 6);
    EXPECT_TRUE(waitForFrame("/quote/kline?obj=SH600000&period=1day&start=-1&count=-160&sub=1&qid=37&split=1"));
}

TEST_F(StockPagerTest, ShownAgainTheCurrentPageAsksAgain)
{
    auto *root = new ui::ViewController();
    ui::NavigationController *nav = show(root);
    // The pager is pushed over a root screen, so it can later be covered and uncovered.
    auto *pager = pagerOver(portfolioList(3), 1);
    nav->pushViewController(pager, false);
    ASSERT_TRUE(waitForQuoteRequest("SH600009"));
    stockdetail::StockScreen *current = pager->currentStockScreen();

    // The log is cleared before each step, so the waits match only frames sent after it.
    gateway().clearLog();
    // Covering the pager unbinds the current page's quotes and sends a cancel.
    nav->pushViewController(new ui::ViewController(), false);
    EXPECT_FALSE(current->isQuoteBound()) << "covered, the page takes no quotes";
    EXPECT_TRUE(waitForFrame("/cancel?qid=17"));

    gateway().clearLog();
    // Uncovering binds the same page again and requests its quote anew.
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(waitForQuoteRequest("SH600009"));
    EXPECT_TRUE(current->isQuoteBound());

    // A QPointer turns null when the pager is deleted after the final pop.
    QPointer<stockdetail::StockPagerScreen> gone(pager);
    gateway().clearLog();
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, kScreenWaitMs));
    EXPECT_TRUE(waitForFrame("/cancel?qid=17")) << "the pager that goes away cancels what its page owned";
}

// Up and down over the current stock's page, its list at its top and at its bottom: the
// list takes what it can use and the rest goes past the pager, which keeps its stock; so
// does a touchpad's stroke up at the top that drifts a little sideways. A sideways notch
// turns one stock and loads it. Each read with the pager at rest.
TEST_F(StockPagerTest, AVerticalWheelOverThePageKeepsTheStockASidewaysNotchTurnsOne)
{
    // The pager opens at index 2 of 5, so there are stocks on both sides.
    auto *pager = pagerOver(portfolioList(5), 2);
    show(pager);
    ui::ScrollView *pages = pager->scrollView();
    stockdetail::StockScreen *page = pager->currentStockScreen();
    ASSERT_TRUE(waitForQuoteRequest("SH600006"));
    ui::TableView *list = page->tableView();
    const QPointF middle = page->view()->bounds().center();
    // Waits until the pager stops decelerating and then returns its offset, so each read sees it
    // at rest.
    const auto pagesAtRest = [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pages->isDecelerating(); }, kScreenWaitMs));
        return pages->contentOffset();
    };
    struct Case {
        const char *name;
        bool atBottom;
        QList<QPoint> stroke; // angle deltas, 8 ms apart
    };
    // One wheel notch is 120 angle units.
    const QPoint notchUp(0, 120);
    for (const Case &c : {Case{"up at the top", false, QList<QPoint>(6, notchUp)},
                          Case{"down at the bottom", true, QList<QPoint>(6, -notchUp)},
                          Case{"down from the top", false, QList<QPoint>(6, -notchUp)},
                          Case{"up from the bottom", true, QList<QPoint>(6, notchUp)},
                          Case{"a touchpad's stroke up at the top, drifting left", false, QList<QPoint>(40, {4, 30})},
                          Case{"a touchpad's stroke up at the top, drifting right", false, QList<QPoint>(40, {-4, 30})}}) {
        SCOPED_TRACE(c.name);
        // Before each stroke the list is put at its top or bottom, as the case says.
        list->setContentOffset(c.atBottom ? list->maximumContentOffset() : list->minimumContentOffset());
        qmtest::wheelStrokeAt(page->view(), middle, c.stroke, 8);
        // The pager stays at offset 750, index 2, after every vertical stroke.
        EXPECT_EQ(pagesAtRest(), QPointF(2 * kW, 0));
        EXPECT_EQ(pager->currentStockScreen(), page);
        EXPECT_EQ(page->sCode(), "SH600006");
    }

    // Moves the event clock a second ahead so the sideways notch arrives well apart from the
    // earlier strokes.
    QTest::lastMouseTimestamp += 1000;
    // One sideways notch turns the pager one stock forward, to index 3, and loads that stock.
    qmtest::sidewaysWheelAt(page->view(), middle, -1);
    EXPECT_EQ(pagesAtRest(), QPointF(3 * kW, 0));
    ASSERT_NE(pager->currentStockScreen(), nullptr);
    EXPECT_EQ(pager->currentStockScreen()->sCode(), "SZ000001");
    EXPECT_TRUE(waitForQuoteRequest("SZ000001"));
}

} // namespace
