// The research tab against the gateway: the ranking and its periods, the hot list with
// its live quotes, the rows' texts, the popup, the pages it opens and a reconnection.
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Classes/Research/AnalystCell.h"
#include "Classes/Research/ResearchTabScreen.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"
#include "tests/Classes/Research/ResearchTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Settle.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A shorthand for the shared research wait timeout, used by every wait in this file.
constexpr int kWait = qmtest::kResearchWaitMs;

// The live hot-quote request on qid 42; %1 takes the comma-joined, market-prefixed codes, trailing
// comma included.
const QString kRequest42 =
    QStringLiteral("/stkdata?obj=%1&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=42");

class ResearchTabTest : public qmtest::ResearchTest {
protected:
    // Shows a new tab and waits for its view to load. The wait uses EXPECT rather than ASSERT, so
    // the tab is returned even after a timeout and the caller's own waits fail next.
    research::ResearchTabScreen *openTab()
    {
        auto *tab = new research::ResearchTabScreen();
        showScreen(tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab->isViewLoaded(); }, kWait));
        return tab;
    }

    bool waitForAnalysts(research::ResearchTabScreen *tab)
    {
        // The analyst list alone is not enough: the one-shot price reply must also have filled
        // analystQuotes.
        return QTest::qWaitFor([&] { return !tab->analysts().isEmpty() && !tab->analystQuotes().isEmpty(); }, kWait);
    }

    static research::AnalystCell *analystCell(research::ResearchTabScreen *tab, int section)
    {
        // Each analyst has a section of its own with a single row. The helper scrolls that row to
        // the top first, so the table has a cell laid out for it before asking; qobject_cast gives
        // null for any other cell type.
        const ui::IndexPath ip = ui::IndexPath::forRow(0, section);
        tab->tableView()->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::Top, false);
        return qobject_cast<research::AnalystCell *>(tab->tableView()->cellForRowAtIndexPath(ip));
    }

    static research::HotStockCell *hotCell(research::ResearchTabScreen *tab, int row)
    {
        // Hot stocks are the rows of section 0. ScrollPosition::None only brings the row into
        // view.
        const ui::IndexPath ip = ui::IndexPath::forRow(row, 0);
        tab->tableView()->scrollToRowAtIndexPath(ip, ui::TableView::ScrollPosition::None, false);
        return qobject_cast<research::HotStockCell *>(tab->tableView()->cellForRowAtIndexPath(ip));
    }

    // Period buttons are tapped by index. In the tests below, 2 is the ranking with no month and 1
    // sends monthsAgo=6.
    static void tapPeriod(research::ResearchTabScreen *tab, int index)
    {
        component::SegmentButton *item = tab->periodBar()->buttons().at(index);
        qmtest::tap(item);
    }

    // Switches to the hot list and waits for its first page and request 42.
    void openHotList(research::ResearchTabScreen *tab)
    {
        // Segment 1 is the hot list. The helper waits for a full first page, then for request 42
        // built from the codes the tab itself joined.
        tab->segmentedControl()->tapSegment(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hotStocks().size() == gateway::AnalystRoutes::kPageSize; }, kWait));
        ASSERT_TRUE(waitForFrame(kRequest42.arg(tab->hotCodeText())));
    }

    // Builds the text the tab should send, with a comma after each code. For example, entries
    // 600000 and 000001 give "SH600000,SZ000001,".
    static QString codesOf(const QJsonArray &hot)
    {
        QString text;
        for (const QJsonValue &h : hot)
            text += research::ResearchRequests::marketCode(h.toObject().value(QStringLiteral("sCode")).toString()) + QLatin1Char(',');
        return text;
    }
};

TEST_F(ResearchTabTest, FirstOpenAsksForThreeMonthsOfAnalystsThenTheirPrices)
{
    research::ResearchTabScreen *tab = openTab();
    // Until the first reply arrives there is a loading view; it is removed once the analysts and
    // their quotes are in.
    EXPECT_NE(tab->loadingView(), nullptr) << "the loading view shows until the reply";
    EXPECT_EQ(tab->navigationItem()->titleView(), tab->segmentedControl());
    EXPECT_EQ(tab->segmentedControl()->titleForSegment(0), QStringLiteral("研究员"));
    EXPECT_EQ(tab->segmentedControl()->titleColor(true), QColor(Qt::black));
    ASSERT_TRUE(waitForAnalysts(tab));
    EXPECT_EQ(tab->loadingView(), nullptr);
    const QStringList sent = analystRequests();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QStringLiteral("/analyst/analysts?monthsAgo=3&page=1"));
    // After the first page has loaded, the page counter points at the next page to ask for.
    EXPECT_EQ(tab->page(), 2);
    EXPECT_EQ(tab->tableView()->frame().top(), research::ResearchTabScreen::kAnalystTableTop);

    // The one-shot prices ask for every analyst's latest stock, in list order.
    QStringList codes;
    for (const auto &analyst : tab->analysts())
        codes.append(analyst->latestReport.value(QStringLiteral("sCode")).toString());
    // The first /stkdata request in the log is the one-shot price request. Its obj must be the
    // latest-report codes joined in list order, so a reordering would fail here.
    const auto price = std::find_if(gateway().requests().cbegin(), gateway().requests().cend(),
                                    [](const gateway::LoggedRequest &r) { return r.path == QStringLiteral("/stkdata"); });
    ASSERT_NE(price, gateway().requests().cend());
    EXPECT_EQ(price->queryValue(QStringLiteral("obj")), research::ResearchRequests::connectStringBy(QStringLiteral(","), codes));
    EXPECT_EQ(price->queryValue(QStringLiteral("field")), QStringLiteral("ZuiXinJia,ShiFouTingPai"));

    research::AnalystCell *cell = analystCell(tab, 0);
    ASSERT_NE(cell, nullptr);
    const research::AnalystRecord &first = *tab->analysts().first();
    EXPECT_EQ(cell->peopleName()->text(), first.name);
    EXPECT_EQ(cell->instituteLabel()->text(), QStringLiteral("来自：") + first.instituteShort);
    EXPECT_EQ(cell->certificateLabel()->text(), QStringLiteral("执业编号：") + first.certificateNum);
    // The accuracy label is winRate with two decimals and a percent sign; for example 65.5 shows
    // as "65.50%".
    EXPECT_EQ(cell->accuracyLabel()->text(), QString::asprintf("%.2f%%", *first.winRate));
    // The three-month ranking shows neither the rank label nor the huangG image.
    EXPECT_TRUE(cell->rankLabel()->isHidden());
    EXPECT_TRUE(cell->huangG()->isHidden());
    // value() gives a default record when the code has no quote, so the expected text also covers
    // a missing quote.
    const core::realtime::StockQuoteRecord quote =
        tab->analystQuotes().value(research::ResearchRequests::marketCode(first.latestReport.value("sCode").toString()));
    EXPECT_EQ(cell->dqjPrice()->text(), research::analystRowPrice(&quote));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_tab_analysts"));
}

TEST_F(ResearchTabTest, AnalystPricesShowSuspendedAndMissingQuotesAlsoOnAReusedRow)
{
    research::ResearchTabScreen *tab = openTab();
    ASSERT_TRUE(waitForAnalysts(tab));
    research::AnalystCell *cell = analystCell(tab, 0);
    ASSERT_NE(cell, nullptr);
    const QString code = research::ResearchRequests::marketCode(tab->analysts().first()->latestReport.value("sCode").toString());
    // Queues one /stkdata reply with the given records. Pulling the header down reloads the page,
    // and the price request that follows receives this reply.
    const auto priceReply = [&](const QJsonArray &records) {
        gateway().setNextReply(QStringLiteral("/stkdata"), 200, "application/json",
                               QJsonDocument(QJsonObject{{"Qid", ""}, {"Err", 0},
                                                         {"Data", QJsonObject{{"RepDataStkData", records}}}}).toJson());
    };
    priceReply({QJsonObject{{"Obj", code}, {"ZuiXinJia", "8.4"}, {"ShiFouTingPai", 1}}});
    tab->tableView()->refreshHeader()->beginRefreshing();
    // A stock flagged as suspended shows the suspended text even though its reply has a price. The
    // same cell object then sits at row 0, which shows the visible cell was updated in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->dqjPrice()->text() == QStringLiteral("停牌"); }, kWait));
    EXPECT_EQ(tab->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)), cell);

    priceReply({QJsonObject{{"Obj", code}, {"ZuiXinJia", "8.456"}, {"ShiFouTingPai", 0}}});
    tab->tableView()->refreshHeader()->beginRefreshing();
    // The price is shown rounded to two decimals with the unit; 8.456 shows as 8.46.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->dqjPrice()->text() == QStringLiteral("8.46元"); }, kWait));

    // The same row without a quote shows "--", not the price it showed before.
    priceReply({});
    tab->tableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->dqjPrice()->text() == QStringLiteral("--"); }, kWait));
    // The empty reply also empties the quotes map, so no quote from an earlier reply is kept.
    EXPECT_TRUE(tab->analystQuotes().isEmpty());
    EXPECT_EQ(tab->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)), cell);
}

TEST_F(ResearchTabTest, AllTimeRankingDropsTheMonthAndShowsRanksAndCrowns)
{
    research::ResearchTabScreen *tab = openTab();
    ASSERT_TRUE(waitForAnalysts(tab));
    // The log is cleared so that only the period tap's requests are counted.
    gateway().clearLog();
    tapPeriod(tab, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kWait));
    EXPECT_EQ(analystRequests(), QStringList{QStringLiteral("/analyst/analysts?page=1")});
    // The all-time ranking has a null month, and the request carries no monthsAgo.
    EXPECT_TRUE(tab->month().isNull());
    EXPECT_EQ(tab->periodBar()->selectedIndex(), 2);
    EXPECT_EQ(tab->periodBar()->buttons().at(2)->titleLabel()->textColor(), research::kBlue);
    EXPECT_EQ(tab->periodBar()->buttons().at(0)->titleLabel()->textColor(), research::kGrey);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->analysts().size() == gateway::AnalystRoutes::kPageSize; }, kWait));
    // The rank label appears once the all-time rows have been bound; the wait covers the delay
    // between the reply and the redraw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystCell(tab, 0) && !analystCell(tab, 0)->rankLabel()->isHidden(); }, kWait));
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_tab_all_time"));

    // Sections 0 to 2 each show a named image, and sections 3 and 4 show none, so huangG is hidden
    // exactly when the expected name is empty.
    const QStringList crowns = {research::kFirstCrownImage, QStringLiteral("ansltstTong"), QStringLiteral("ansltstYin"), {}, {}};
    for (int section = 0; section < crowns.size(); ++section) {
        SCOPED_TRACE(section);
        research::AnalystCell *cell = analystCell(tab, section);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->huangG()->isHidden(), crowns.at(section).isEmpty());
        if (!crowns.at(section).isEmpty()) {
            EXPECT_EQ(cell->huangG()->image().name(), crowns.at(section));
        }
        // The rank text is seven spaces followed by numberText of the analyst's rank.
        EXPECT_EQ(cell->rankLabel()->text(),
                  QStringLiteral("       ") + research::numberText(*tab->analysts().at(section)->rank));
    }

    // The selected period again sends nothing: the next tap's request is the only one.
    gateway().clearLog();
    // Tapping the period that is already selected sends nothing. The single logged request
    // therefore belongs to the six-month tap.
    tapPeriod(tab, 2);
    tapPeriod(tab, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !analystRequests().isEmpty(); }, kWait));
    EXPECT_EQ(analystRequests(), QStringList{QStringLiteral("/analyst/analysts?monthsAgo=6&page=1")});
    // Leaving the all-time ranking hides the rank label and the image again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return analystCell(tab, 0) && analystCell(tab, 0)->rankLabel()->isHidden(); }, kWait));
    EXPECT_TRUE(analystCell(tab, 0)->huangG()->isHidden());
}

TEST_F(ResearchTabTest, FirstHotSwitchLoadsPageOneAndPullUpsAppendWithEveryCodeLive)
{
    research::ResearchTabScreen *tab = openTab();
    ASSERT_TRUE(waitForAnalysts(tab));
    // Clears the analyst requests, so only the hot list's page requests count.
    gateway().clearLog();
    tab->segmentedControl()->tapSegment(1);
    EXPECT_EQ(tab->mode(), research::ResearchTabScreen::Mode::HotStocks);
    EXPECT_TRUE(tab->periodBar()->isHidden());
    // The hot list hides the period bar and moves the table up to kHotTableTop.
    EXPECT_EQ(tab->tableView()->frame().top(), research::ResearchTabScreen::kHotTableTop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hotStocks().size() == gateway::AnalystRoutes::kPageSize; }, kWait));
    EXPECT_EQ(analystRequests(), QStringList{QStringLiteral("/analyst/hotStocks?page=1")});
    // All three of the gateway's pages joined in order: the full list that the tab should end up
    // with.
    const QJsonArray all = [&] {
        QJsonArray list;
        for (int page = 1; page <= 3; ++page) {
            for (const QJsonValue &v : gateway().analysts().hotStockPage(page))
                list.append(v);
        }
        return list;
    }();
    QJsonArray first;
    // The first ten entries are the first page; the test relies on the gateway's page size of ten,
    // which also gives the 30 further down.
    for (int i = 0; i < 10; ++i)
        first.append(all.at(i));
    const QString pageOne = codesOf(first);
    // The first hot page cancels qid 42 and then subscribes its ten codes.
    EXPECT_EQ(framesAfter(2), (QStringList{QStringLiteral("/cancel?qid=42"), kRequest42.arg(pageOne)}));

    for (int page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // Each pull-up asks for the next page and appends it, so the list grows by one page size
        // per round.
        tab->tableView()->refreshFooter()->beginRefreshing();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hotStocks().size() == page * gateway::AnalystRoutes::kPageSize; }, kWait));
    }
    EXPECT_EQ(analystRequests(), (QStringList{QStringLiteral("/analyst/hotStocks?page=1"), QStringLiteral("/analyst/hotStocks?page=2"),
                                              QStringLiteral("/analyst/hotStocks?page=3")}));
    // The joined codes cover all three pages and keep the trailing comma. The tab sends request 42
    // again for the whole list.
    EXPECT_EQ(tab->hotCodeText(), codesOf(all));
    EXPECT_TRUE(tab->hotCodeText().endsWith(QLatin1Char(',')));
    EXPECT_TRUE(waitForFrame(kRequest42.arg(codesOf(all))));
    // One cancel for each page load, three in all, since every new subscription on qid 42 first
    // cancels the last one.
    EXPECT_EQ(frameCount(QStringLiteral("/cancel?qid=42")), 3);
    // After page 3 the counter points at page 4.
    EXPECT_EQ(tab->hotPage(), 4);

    // Back and forth keeps both lists without a request.
    gateway().clearLog();
    tab->segmentedControl()->tapSegment(0);
    tab->segmentedControl()->tapSegment(1);
    EXPECT_EQ(tab->hotStocks().size(), 30);
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(analystRequests().isEmpty());
}

TEST_F(ResearchTabTest, HotRowsShowRankCountAndLiveQuotesColouredByTheChange)
{
    research::ResearchTabScreen *tab = openTab();
    openHotList(tab);
    // Waits until every hot stock has a quote from request 42.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hotQuotes().size() == tab->hotStocks().size(); }, kWait));
    const research::HotStockRecord &hot = tab->hotStocks().at(2);
    research::HotStockCell *cell = hotCell(tab, 2);
    ASSERT_NE(cell, nullptr);
    // The rank is the one-based row number, so row 2 shows "3".
    EXPECT_EQ(cell->hotStocksRank()->text(), QStringLiteral("3"));
    EXPECT_EQ(cell->hotStocksCode()->text(), hot.sCode);
    EXPECT_EQ(cell->hotStocksName()->text(), hot.sName);
    EXPECT_EQ(cell->hotStocksCount()->text(), research::numberText(*hot.count));

    // Every push lands on its row.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        gateway().tick();
        for (int row : {0, 1, 4}) {
            const QString code = research::ResearchRequests::marketCode(tab->hotStocks().at(row).sCode);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                const core::realtime::StockQuoteRecord quote = tab->hotQuotes().value(code);
                const gateway::Security *security = gateway().market().find(code);
                return security && quote.ZuiXinJia().toDouble() == security->last;
            }, kWait));
            const core::realtime::StockQuoteRecord quote = tab->hotQuotes().value(code);
            research::HotStockCell *shown = hotCell(tab, row);
            const double change = quote.ZhangDie().toDouble();
            // The colour follows the sign of the change: above zero is red, below zero is green,
            // and zero is grey. Price and rate labels both take it.
            const QColor colour = change > 0 ? research::kRed : change < 0 ? research::kGreen : research::kGrey;
            // Price and rate are shown with two decimals, the rate with a percent sign.
            EXPECT_EQ(shown->hotStocksPrice()->text(), QString::asprintf("%0.2f", quote.ZuiXinJia().toDouble()));
            EXPECT_EQ(shown->hotStocksPriceRate()->text(), QString::asprintf("%0.2f%%", quote.ZhangFu().toDouble()));
            EXPECT_EQ(shown->hotStocksPrice()->textColor(), colour);
            EXPECT_EQ(shown->hotStocksPriceRate()->textColor(), colour);
        }
    }
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_tab_hot"));
}

TEST_F(ResearchTabTest, TargetRangePopupShowsTheHotStocksRangeAndCloses)
{
    research::ResearchTabScreen *tab = openTab();
    openHotList(tab);
    research::HotStockCell *cell = hotCell(tab, 1);
    ASSERT_NE(cell, nullptr);
    // The predict button of row 1 opens exactly one overlay containing the popup.
    qmtest::tap(cell->hotStockPredict());
    ASSERT_EQ(ui::OverlayView::visibleOverlays().size(), 1);
    ui::OverlayView *overlay = ui::OverlayView::visibleOverlays().first();
    auto *popup = overlay->findChild<research::TargetRangePopup *>();
    ASSERT_NE(popup, nullptr);
    const research::HotStockRecord &hot = tab->hotStocks().at(1);
    EXPECT_EQ(popup->captionLabel()->text(), QStringLiteral("六个月内目标价"));
    // The range is the hot stock's low and high targets with two decimals each; for example 10.5
    // and 12 read "10.50元 - 12.00元".
    EXPECT_EQ(popup->titleLabel()->text(),
              QString::asprintf("%.2f元 - %.2f元", *hot.minFTargetPriceL, *hot.maxFTargetPriceH));
    EXPECT_EQ(popup->okButton()->title(ui::Button::State::Normal), QStringLiteral("OK 我知道了"));
    // The overlay covers the whole window at the dimmed alpha. The card is three fifths of the
    // screen width and centred on the screen.
    EXPECT_EQ(overlay->frame(), QRectF(_window->bounds()));
    EXPECT_DOUBLE_EQ(overlay->alpha(), research::TargetRangePopup::kDimmedAlpha);
    EXPECT_EQ(popup->card()->frame().width(), ui::Screen::width() * 3 / 5);
    EXPECT_EQ(popup->card()->center(), ui::Screen::bounds().center());
    qmtest::saveScreenshot(_window.get(), QStringLiteral("research_tab_popup"));

    qmtest::tap(popup->okButton());
    EXPECT_TRUE(ui::OverlayView::visibleOverlays().isEmpty());

    // A tap on the dimming outside the card closes it too; one on the card does not.
    qmtest::tap(hotCell(tab, 0)->hotStockPredict());
    ASSERT_EQ(ui::OverlayView::visibleOverlays().size(), 1);
    overlay = ui::OverlayView::visibleOverlays().first();
    research::TargetRangePopup *second = overlay->findChild<research::TargetRangePopup *>();
    // A tap on the card's centre keeps the overlay open, while a tap at (5, 5), outside the card,
    // closes it.
    qmtest::tapAt(_window.get(), second->card()->geometry().center());
    EXPECT_EQ(ui::OverlayView::visibleOverlays().size(), 1);
    qmtest::tapAt(_window.get(), QPoint(5, 5));
    EXPECT_TRUE(ui::OverlayView::visibleOverlays().isEmpty());
}

TEST_F(ResearchTabTest, RowsAndButtonsOpenTheirPagesWithTheMarketPrefix)
{
    research::ResearchTabScreen *tab = openTab();
    ASSERT_TRUE(waitForAnalysts(tab));
    ASSERT_TRUE(qmtest::tapRow(tab->tableView(), ui::IndexPath::forRow(0, 0)));
    auto *detail = qobject_cast<research::AnalystScreen *>(_nav->topViewController());
    ASSERT_NE(detail, nullptr);
    // The pointers are compared, not the contents: the detail page works on the tab's own analyst
    // object.
    EXPECT_EQ(detail->sharedAnalystModel(), tab->analysts().first()) << "the page works on the row's own analyst";
    _nav->popViewControllerAnimated(false);

    openHotList(tab);
    int shanghai = -1;
    int shenzhen = -1;
    // Notes the last row whose code starts with 6 (Shanghai) and the last row with any other code
    // (Shenzhen). Both asserts below require the list to contain both kinds.
    for (int row = 0; row < tab->hotStocks().size(); ++row)
        (tab->hotStocks().at(row).sCode.startsWith(QLatin1Char('6')) ? shanghai : shenzhen) = row;
    ASSERT_GE(shanghai, 0);
    ASSERT_GE(shenzhen, 0);
    for (int row : {shanghai, shenzhen}) {
        SCOPED_TRACE(row);
        const research::HotStockRecord hot = tab->hotStocks().at(row);
        _opened.clear();
        // The button opens one page, recorded by the fixture in _opened, with the stock's name and
        // its code with the market prefix.
        qmtest::tap(hotCell(tab, row)->appliesBtn());
        ASSERT_EQ(_opened.size(), 1);
        EXPECT_EQ(_opened.first().name, hot.sName);
        EXPECT_EQ(_opened.first().code, (row == shanghai ? QStringLiteral("SH") : QStringLiteral("SZ")) + hot.sCode);
        _nav->popViewControllerAnimated(false);

        // Tapping the row itself opens the judgment page, which gets the code without a prefix.
        ASSERT_TRUE(qmtest::tapRow(tab->tableView(), ui::IndexPath::forRow(row, 0)));
        auto *judgment = qobject_cast<research::StockJudgmentScreen *>(_nav->topViewController());
        ASSERT_NE(judgment, nullptr);
        EXPECT_EQ(judgment->code(), hot.sCode);
        _nav->popViewControllerAnimated(false);
    }

    // The left bar button is the search button; it pushes the search screen.
    auto *left = qobject_cast<ui::Button *>(tab->navigationItem()->leftBarButtonItem()->customView());
    EXPECT_EQ(left->image(ui::Button::State::Normal).name(), QStringLiteral("search.png"));
    qmtest::tap(left);
    EXPECT_NE(qobject_cast<research::ResearchSearchScreen *>(_nav->topViewController()), nullptr);
    _nav->popViewControllerAnimated(false);
}

TEST_F(ResearchTabTest, AThousandQuotePushesLeaveEachHotRowWithItsOwnTwoTaps)
{
    research::ResearchTabScreen *tab = openTab();
    openHotList(tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hotQuotes().size() == tab->hotStocks().size(); }, kWait));
    // Counts every push of the hot quotes that reaches the store, whatever its owner, so the test
    // knows when all 1000 ticks have been delivered.
    int pushes = 0;
    const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackHottestStocksAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
    for (int i = 0; i < 1000; ++i)
        gateway().tick();
    // The pushes get a long timeout of their own; the count is printed if it falls short.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes >= 1000; }, 60000)) << pushes;
    counting.dispose();
    ui::TableView *table = tab->tableView();
    table->layoutIfNeeded();
    const QList<ui::TableViewCell *> shown = table->visibleCells();
    ASSERT_FALSE(shown.isEmpty());
    // Every visible row holds exactly two reuse disposables, one per button. The count stays at
    // two however many quote pushes the row has received.
    for (ui::TableViewCell *cell : shown)
        EXPECT_EQ(cell->reuseDisposables().size(), 2u) << "the row's two buttons, once each";

    // The second row's button still shows the second row's range, in one popup.
    qmtest::tap(hotCell(tab, 1)->hotStockPredict());
    ASSERT_EQ(ui::OverlayView::visibleOverlays().size(), 1);
    auto *popup = ui::OverlayView::visibleOverlays().first()->findChild<research::TargetRangePopup *>();
    ASSERT_NE(popup, nullptr);
    const research::HotStockRecord &hot = tab->hotStocks().at(1);
    EXPECT_EQ(popup->titleLabel()->text(),
              QString::asprintf("%.2f元 - %.2f元", *hot.minFTargetPriceL, *hot.maxFTargetPriceH));
    qmtest::tap(popup->okButton());
    EXPECT_TRUE(ui::OverlayView::visibleOverlays().isEmpty());
}

TEST_F(ResearchTabTest, DeletingTheTabWithItsRowsShownIsClean)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // A QPointer becomes null once the tab is deleted, which lets the check below tell whether
        // the tab was really destroyed.
        QPointer<research::ResearchTabScreen> tab = openTab();
        if (mode == 0)
            ASSERT_TRUE(waitForAnalysts(tab));
        else
            openHotList(tab);
        tab->tableView()->layoutIfNeeded();
        ASSERT_FALSE(tab->tableView()->visibleCells().isEmpty());
        const QString codes = tab->hotCodeText();
        // Dropping the window, then delivering deferred deletes and other pending events, must
        // destroy the tab with its visible rows.
        _window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(tab);
        if (mode == 0)
            continue;
        // Quotes of the hot stocks keep coming for the app; they reach nothing of the tab.
        int pushes = 0;
        const qmtest::ScopedSubscription counting = core::realtime::MarketDataStore::shareManager().callBackHottestStocksAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
            [&](const core::realtime::MarketReplyRecord &) { ++pushes; });
        // Request 42 is sent directly through the store with the tab's last codes. At least two
        // pushes must reach the counter while the deleted tab receives none.
        core::realtime::MarketDataStore::shareManager().sendData(kRequest42.arg(codes));
        gateway().tick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return pushes >= 2; }, kWait));
        counting.dispose();
    }
}

TEST_F(ResearchTabTest, HelpButtonOpensTheExplanationPage)
{
    research::ResearchTabScreen *tab = openTab();
    auto *right = qobject_cast<ui::Button *>(tab->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(right, nullptr);
    // The right bar button carries the help image; tapping it pushes the document reader.
    EXPECT_EQ(right->image(ui::Button::State::Normal).name(), QStringLiteral("shareWH"));
    gateway().clearLog();
    qmtest::tap(right);
    auto *reader = qobject_cast<stockdetail::DocumentReaderScreen *>(_nav->topViewController());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->title(), QStringLiteral("研究员功能说明"));
    // The reader loads its page from /m/ with type explain-expert; the test waits until the
    // gateway has logged that request.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == QStringLiteral("/m/") && r.queryValue(QStringLiteral("type")) == QStringLiteral("explain-expert"))
                return true;
        }
        return false;
    }, kWait));
}

TEST_F(ResearchTabTest, ANewConnectionAsksForTheHotQuotesAgainEvenOffScreenAndFetchesNoPage)
{
    research::ResearchTabScreen *tab = openTab();
    openHotList(tab);
    const QString codes = tab->hotCodeText();
    // Another screen on top: the tab is not on view.
    _nav->pushViewController(new ui::ViewController(), false);
    gateway().clearLog();
    // Dropping the market sockets forces a reconnection. The tab must send request 42 again with
    // the same codes, within 15 seconds.
    gateway().dropMarketSockets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().contains(kRequest42.arg(codes)); }, 15000));
    // The first cancel of qid 42 after the drop is followed at once by the resubscription.
    EXPECT_EQ(gateway().wsFrames().mid(gateway().wsFrames().indexOf(QStringLiteral("/cancel?qid=42")), 2),
              (QStringList{QStringLiteral("/cancel?qid=42"), kRequest42.arg(codes)}));
    ASSERT_TRUE(qmtest::settleHttp());
    // The reconnection fetches no page; the hot list stays at one page.
    EXPECT_TRUE(analystRequests().isEmpty()) << analystRequests().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(tab->hotStocks().size(), gateway::AnalystRoutes::kPageSize);

    // Pushes reach the hidden tab's rows again.
    const QString code = research::ResearchRequests::marketCode(tab->hotStocks().first().sCode);
    // A tick after the reconnection must reach the hidden tab's quotes again.
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return tab->hotQuotes().value(code).ZuiXinJia().toDouble() == gateway().market().find(code)->last;
    }, kWait));
}

TEST_F(ResearchTabTest, AFailedPageMovesNoCounterAndStopsTheIndicators)
{
    // Only the next /analyst/analysts reply fails with 500; the retry below gets a normal reply.
    gateway().setNextReply(QStringLiteral("/analyst/analysts"), 500, "application/json", R"({"message":"serverError"})");
    research::ResearchTabScreen *tab = openTab();
    // The loading view is removed even after the failure, the list stays empty, and the page
    // counter stays at 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loadingView() == nullptr; }, kWait));
    EXPECT_TRUE(tab->analysts().isEmpty());
    EXPECT_EQ(tab->page(), 1);
    // Pulling the header down asks for the first page again. Once the list is filled, the header
    // has stopped refreshing and the counter has moved to 2.
    tab->tableView()->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->analysts().isEmpty(); }, kWait));
    EXPECT_FALSE(tab->tableView()->refreshHeader()->isRefreshing());
    EXPECT_EQ(tab->page(), 2);
}

} // namespace
