// The intraday chart: merging minute replies, the drawing data it computes, its
// crosshair, and its side panels, fed by fixtures and by the local gateway.
#include "Classes/QuoteCharts/IntradayChartView.h"

#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/OrderBookRowView.h"
#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Classes/QuoteCharts/TradeTickRowView.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"
#include "tests/Classes/QuoteCharts/ChartTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/MarketData.h"

#include <cmath>

namespace {

using namespace qmtest;
using quotecharts::style::kRise;
using quotecharts::style::kVolumeFall;

// A 375 by 300 frame. The price area, volume area and right panel are read back from the chart,
// never assumed.
const QRectF kIntradayFrame(0, 0, 375, 300);

// Lists each held row's first cell, its time in seconds, because the merge cases compare times
// only.
QList<qint64> times(const quotecharts::IntradayChartView &chart)
{
    QList<qint64> out;
    for (const QJsonArray &row : chart.dataSource())
        out.append(row.at(0).toInteger());
    return out;
}

// Rows one minute apart from the opening, each of volume 100 at one price. For example, rowsAt({0,
// 1}) gives rows at kOpening and kOpening + 60.
QJsonArray rowsAt(std::initializer_list<qint64> minutes, double price = 10)
{
    QJsonArray rows;
    for (qint64 m : minutes)
        rows.append(minuteRow(kOpening + 60 * m, price, 100));
    return rows;
}

TEST(IntradayChartViewCases, MergesAFirstReplyWholeThenOnePushedMinuteAtATime)
{
    struct Case {
        const char *name;
        QJsonArray held;
        QJsonArray incoming;
        QList<qint64> want;
    };
    const Case cases[] = {
        {"an empty chart takes every row", {}, rowsAt({0, 1, 2}), {0, 1, 2}},
        {"a pushed minute of the same time replaces it", rowsAt({0, 1}), rowsAt({1}, 11), {0, 1}},
        {"a pushed minute of a new time is appended", rowsAt({0, 1}), rowsAt({2}), {0, 1, 2}},
        {"several rows while rows are held change nothing", rowsAt({0, 1}), rowsAt({5, 6}), {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own host and chart, so no rows carry over between cases. The host's
        // market type is the one whose minutes arrive as pushes.
        auto host = marketHost(core::baseui::MarketType::Global);
        quotecharts::IntradayChartView chart(kIntradayFrame, host.get(), nullptr);
        if (!c.held.isEmpty())
            chart.refreshView(minuteRecord(c.held, 0, 10));
        // Held rows are loaded with a header (auction count 0, close 10). The incoming rows come
        // without a header, as a push does.
        chart.refreshView(rowsOnlyRecord(c.incoming));
        // Cases name minutes; the chart holds seconds from the opening.
        QList<qint64> want;
        for (qint64 m : c.want)
            want.append(kOpening + 60 * m);
        EXPECT_EQ(times(chart), want);
    }
    // Times alone cannot show a replacement, so this checks that the replaced minute now carries
    // the pushed price of 11.
    auto host = marketHost(core::baseui::MarketType::Global);
    quotecharts::IntradayChartView chart(kIntradayFrame, host.get(), nullptr);
    chart.refreshView(minuteRecord(rowsAt({0, 1}), 0, 10));
    chart.refreshView(rowsOnlyRecord(rowsAt({1}, 11)));
    EXPECT_EQ(chart.dataSource().constLast().at(1).toDouble(), 11);
}

TEST(IntradayChartViewCases, DrawsOnlyOnceTheHeaderHasComeAndFromTheAuctionCountOn)
{
    struct Case {
        const char *name;
        // An auction count of -1 means no header is sent at all.
        int auction;
        int rows;
        bool drawn;
        int points;
        int bars;
    };
    const Case cases[] = {
        {"waiting for a header draws nothing", -1, 5, false, 0, 0},
        {"an auction count of 0 draws from row 0", 0, 3, true, 3, 3},
        {"as many rows as the auction: grid and labels only", 15, 15, true, 0, 0},
        {"the first plotted row: one bar, no segment yet", 15, 16, true, 1, 1},
        {"the second plotted row draws the first segment", 15, 17, true, 2, 2},
        {"fewer rows than the auction count draws nothing", 15, 10, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
        // Prices cycle through 10, 10.01 and 10.02, volumes grow 100, 200 and so on, and the close
        // of 10 sits in each row's last cell.
        QJsonArray rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(minuteRow(kOpening + 60 * i, 10 + 0.01 * (i % 3), 100 * (i + 1), 0, 10));
        // Only a record with a header carries an auction count.
        if (c.auction >= 0)
            chart.refreshView(minuteRecord(rows, c.auction, 10));
        else
            chart.refreshView(rowsOnlyRecord(rows));
        const quotecharts::IntradayDrawing &d = chart.drawing();
        // Plotted rows are the rows past the auction count. With count 15, 16 rows give one point
        // and one bar, 15 rows draw with nothing plotted, and 10 rows do not draw.
        EXPECT_EQ(d.drawn, c.drawn);
        EXPECT_EQ(d.priceLine.points.size(), c.points);
        EXPECT_EQ(d.volumeBars.size(), c.bars);
        // A single bar is the only plotted volume, so it is the largest. It spans the full volume
        // height, one pixel in from the area's left edge.
        if (c.bars == 1) {
            const QRectF vol = chart.VolRect();
            EXPECT_EQ(d.volumeBars[0].line.x1(), vol.x() + 1) << "the left edge";
            EXPECT_EQ(d.volumeBars[0].line.y2(), std::trunc(vol.bottom() + 1 - vol.height())) << "full height";
        }
    }
}

TEST(IntradayChartViewCases, ScaleLabelsAndVolumeInLotsFollowTheLargestDeviation)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    // One auction row of 150 000 shares, then the day; the auction row's price is not scanned.
    QJsonArray rows{minuteRow(kOpening - 300, 20, 150000)};
    // Against the close of 10, the day rows deviate by 0.2 and 0.5.
    rows.append(minuteRow(kOpening, 10.2, 500000, 0, 10.1));
    rows.append(minuteRow(kOpening + 60, 9.5, 584500, 0, 10.0));
    chart.refreshView(minuteRecord(rows, 1, 10));
    const quotecharts::IntradayDrawing &d = chart.drawing();
    // The deviation is the larger, 0.5. Had the auction price of 20 been scanned, it would be 10.
    EXPECT_FLOAT_EQ(d.deviation, 0.5f);
    QStringList texts;
    for (ui::Label *label : chart.scaleLabels())
        texts.append(label->text());
    // The labels are close + D, close, close - D, then ±D / close: 10.50, 10.00, 9.50, and 0.5 /
    // 10 = 5.00% with its negative.
    EXPECT_EQ(texts, QStringList({"10.50", "10.00", "9.50", "5.00%", "-5.00%"}));
    // The volumes 150000 + 500000 + 584500 make 1234500 shares. That is 12345 lots, shown in
    // ten-thousands with two decimals. The auction row's volume counts.
    EXPECT_EQ(chart.turnoverLabel()->text(), "成交量1.23万手");
    // Prices at close ± D touch the top and bottom of the price area.
    const float A = float(chart.MinuteRect().height());
    // The second plotted row, 9.5 = close - D, maps to A / 2 + A / 2 = A, the bottom of the price
    // area.
    EXPECT_EQ(d.priceLine.points[1].y(), std::trunc(A / 2 + 0.5f * A / (2 * 0.5f)));
}

TEST(IntradayChartViewCases, FlatOrCloselessDaysDrawAFlatMiddleLineAndNoNumberlessTexts)
{
    struct Case {
        const char *name;
        double close;
        QStringList texts;
    };
    // With close 10 the deviation is 0, and both percentages read zero with their signs. With
    // close 0 the deviation is 10, which gives 10.00, 0.00 and -10.00. Percentages of a zero close
    // read --.
    const Case cases[] = {
        {"prices never leave the close", 10, {"10.00", "10.00", "10.00", "0.00%", "-0.00%"}},
        {"no previous close", 0, {"10.00", "0.00", "-10.00", "--", "--"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
        QJsonArray rows;
        // Every row has price 10 and volume 0, so no bar is drawn.
        for (int i = 0; i < 4; ++i)
            rows.append(minuteRow(kOpening + 60 * i, 10, 0, 0, 10));
        chart.refreshView(minuteRecord(rows, 0, c.close));
        const quotecharts::IntradayDrawing &d = chart.drawing();
        QStringList texts;
        for (ui::Label *label : chart.scaleLabels())
            texts.append(label->text());
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(d.volumeBars.isEmpty()) << "no volume, no bars";
        // Points must stay finite even when the deviation or the close is 0.
        for (const QPointF &p : d.priceLine.points + d.averageLine.points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        if (c.close > 0) {
            // With a close and no deviation, every price lies at the middle height.
            for (const QPointF &p : d.priceLine.points)
                EXPECT_EQ(p.y(), std::trunc(chart.MinuteRect().height() / 2));
        }
    }
}

TEST(IntradayChartViewCases, VolumeBarsAreRedAtOrAboveThePriceOfTheLastMinuteThatTraded)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    const QJsonArray rows{minuteRow(kOpening, 10, 100), minuteRow(kOpening + 60, 10.1, 100),
                          minuteRow(kOpening + 120, 10.05, 100), minuteRow(kOpening + 180, 10.05, 0),
                          minuteRow(kOpening + 240, 9.9, 100)};
    chart.refreshView(minuteRecord(rows, 0, 10));
    QList<QColor> colors;
    for (const quotecharts::ChartSegment &bar : chart.drawing().volumeBars)
        colors.append(bar.color);
    // Each bar is judged against the last minute that traded. The first, at the close of 10, is
    // red. 10.1 is red; 10.05 under 10.1 falls. The zero-volume minute at 10.05 is red against the
    // 10.05 before it, and 9.9 falls.
    EXPECT_EQ(colors, QList<QColor>({kRise, kRise, kVolumeFall, kRise, kVolumeFall}));
}

TEST(IntradayChartViewCases, PricesUnderOneYuanArePrices)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    chart.refreshView(minuteRecord(QJsonArray{minuteRow(kOpening, 0.80, 100, 0, 0.8), minuteRow(kOpening + 60, 0.9, 100, 0, 0.85)}, 0, 0.85));
    // The deviation is the larger of |0.80 - 0.85| and |0.90 - 0.85|, which is 0.05.
    EXPECT_NEAR(chart.drawing().deviation, 0.05, 1e-6);
    const float A = float(chart.MinuteRect().height());
    EXPECT_NEAR(chart.drawing().priceLine.points[0].y(), A, 1.0) << "0.80 lies on the bottom edge, not on the close";
}

TEST(IntradayChartViewCases, CrosshairPublishesTheTouchedMinuteWithItsRatio)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    // One auction row, then ten minutes priced 10.0 up to 10.9 against a close of 10.
    QJsonArray rows{minuteRow(kOpening - 300, 10, 1000)};
    for (int i = 0; i < 10; ++i)
        rows.append(minuteRow(kOpening + 60 * i, 10 + 0.1 * i, 100, 1000, 10));
    chart.refreshView(minuteRecord(rows, 1, 10));
    QList<QJsonArray> published;
    QList<bool> cursor;
    reactive::CompositeDisposable subs;
    subs += chart.touchMoveSignal().subscribe([&](const QJsonArray &row) { published.append(row); });
    subs += chart.showCursorValue().subscribe([&](bool shown) { cursor.append(shown); });

    const QRectF r = chart.MinuteRect();
    // g is one minute slot: the price area's width less 1, divided by lineCount.
    const float g = float(r.width() - 1) / quotecharts::IntradayChartView::lineCount;
    // A touch 3.5 slots in lands in slot 3, the fourth plotted minute, at 10.3.
    chart.touchTracker()->send(ui::Touch::Phase::Began, QPointF(r.x() + 3.5 * g, r.center().y()));
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].at(0).toInteger(), kOpening + 180) << "k = 3 past the auction row";
    // Cell 5 of the published row is the change against the close: (10.3 - 10) / 10 = 0.03.
    EXPECT_NEAR(published[0].at(5).toDouble(), 0.03, 1e-6);
    EXPECT_FALSE(chart.cursorVerLine()->isHidden());
    // The vertical line sits in the middle of slot 3, truncated to a whole pixel.
    EXPECT_EQ(chart.cursorVerLine()->frame().x(), std::trunc(g / 2 + g * 3 + float(r.x())));

    // Near the right edge, past all ten plotted minutes.
    chart.touchTracker()->send(ui::Touch::Phase::Moved, QPointF(r.right() - 1, r.center().y()));
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published[1].at(0).toInteger(), kOpening + 540) << "right of the last minute reads the last";
    // The row read is the last minute, while the line is expected in the middle of slot 10.
    EXPECT_EQ(chart.cursorVerLine()->frame().x(), std::trunc(g / 2 + g * 10 + float(r.x())));

    // A move into the volume area publishes no row.
    chart.touchTracker()->send(ui::Touch::Phase::Moved, QPointF(r.x() + 5, chart.VolRect().center().y()));
    EXPECT_EQ(published.size(), 2) << "a move out of the price area leaves the crosshair";
    chart.touchTracker()->send(ui::Touch::Phase::Ended, QPointF());
    // The recorded values end with the crosshair shown by the touch and hidden when it ends.
    EXPECT_EQ(cursor, QList<bool>({false, true, false}));
    EXPECT_TRUE(chart.cursorVerLine()->isHidden());

    // A touch that starts in the volume area changes nothing.
    chart.touchTracker()->send(ui::Touch::Phase::Began, chart.VolRect().center());
    EXPECT_EQ(cursor.size(), 3) << "a touch on the volume area raises no crosshair";
}

TEST(IntradayChartViewCases, TickListKeepsTheSixteenNewestTicks)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    // Sixteen ticks three seconds apart, with volumes 1000 up to 16000 in cell 2.
    QJsonArray ticks;
    for (int i = 0; i < 16; ++i)
        ticks.append(tickRow(kOpening + 3 * i, 10, 1000 * (i + 1), 1));
    chart.refreshTradeTicksView(rowsOnlyRecord(ticks));
    // A seventeenth, pushed tick drops the oldest. The first kept tick is now the second one, at
    // kOpening + 3, and the last holds 17000.
    chart.refreshTradeTicksView(rowsOnlyRecord(QJsonArray{tickRow(kOpening + 48, 10, 17000, 1)}));
    ASSERT_EQ(chart.tradeTicks().size(), 16);
    EXPECT_EQ(chart.tradeTicks().first().at(0).toInteger(), kOpening + 3);
    EXPECT_EQ(chart.tradeTicks().last().at(2).toInteger(), 17000);
}

// Fixture running the local gateway that these tests request data from.
class IntradayChartViewGatewayTest : public ChartTest {};

TEST_F(IntradayChartViewGatewayTest, AShareChartShowsTheDayWithOrderBookAndTicks)
{
    // Sixty gateway ticks build a day of minutes and trades before the chart asks.
    for (int i = 0; i < 60; ++i)
        gateway().tick();
    const gateway::Security &s = *gateway().market().find("SH600000");
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    chart.refreshDataWithCode("SH600000");
    // Minutes and ticks arrive separately, and each wait is bounded by kChartWaitMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.drawing().drawn; }, kChartWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.tradeTicks().size() == 16; }, kChartWaitMs));
    // The middle scale label is the security's previous close.
    EXPECT_EQ(chart.scaleLabels()[1]->text(), QString::asprintf("%0.2f", s.prevClose));
    EXPECT_EQ(chart.dataSource().constLast().at(1).toDouble(), s.last);
    // Turnover is the gateway's volume in lots of 100.
    EXPECT_EQ(chart.turnoverLabel()->text(), "成交量" + quotecharts::largeNumberText(s.volume / 100) + "手")
        << "the auction's volume counts";
    ASSERT_NE(chart.fiveRangeView(), nullptr);
    EXPECT_FALSE(chart.fiveRangeView()->isHidden());
    // The order book is a later child than the tick list, so it lies over it.
    EXPECT_GT(chart.children().indexOf(chart.fiveRangeView()), chart.children().indexOf(chart.tradeTicksView()))
        << "the order book lies over the tick list";
    EXPECT_EQ(chart.timeLabels().size(), 3);
    // Level row 4 shows one cent above the last price.
    EXPECT_EQ(chart.fiveRangeView()->levelRow(4)->priceLabel()->text(), QString::asprintf("%0.2f", s.last + 0.01));
    const quotecharts::NewestTrade newest = chart.tradeTicksView()->getNewestData();
    EXPECT_EQ(newest.price, QString::asprintf("%0.2f", s.last));
    EXPECT_EQ(chart.fiveRangeView()->newestTradeRow()->priceLabel()->text(), newest.price);

    // A tap swaps the order book for the tick list.
    chart.resize(int(kIntradayFrame.width()), int(kIntradayFrame.height()));
    // The chart must be sized and shown for taps to land in the right panel.
    chart.show();
    const QPoint inPanel = chart.RightDataRect().center().toPoint();
    // Each tap on the right panel toggles which of the two side views is shown.
    qmtest::tapAt(&chart, inPanel);
    EXPECT_FALSE(chart.tradeTicksView()->isHidden());
    EXPECT_TRUE(chart.fiveRangeView()->isHidden());
    saveScreenshot(&chart, "intraday-ashare-ticks");
    qmtest::tapAt(&chart, inPanel);
    EXPECT_FALSE(chart.fiveRangeView()->isHidden());
    saveScreenshot(&chart, "intraday-ashare-orderbook");

    // Ticks and the order book follow pushes; the A-share minutes are a snapshot.
    const qsizetype minutes = chart.dataSource().size();
    // One more gateway tick pushes a trade. The wait ends when the newest tick's volume cell
    // matches the security's volume, and then the minute count must be unchanged.
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.tradeTicks().constLast().at(2).toInteger() == gateway().market().find("SH600000")->volume;
    }, kChartWaitMs));
    EXPECT_EQ(chart.dataSource().size(), minutes);
}

TEST_F(IntradayChartViewGatewayTest, SidePanelsWaitForTheMinuteHeader)
{
    for (int i = 0; i < 20; ++i)
        gateway().tick();
    // The next minute reply holds only the security code, with no rows and no header. The later
    // refresh gets the gateway's own reply and draws.
    gateway().setNextMarketData("/quote/min", jsonTblData(QJsonArray{"SH600000"}));
    int minuteReplies = 0;
    // Counts minute replies for any owner, so each wait can stop on the reply itself.
    const qmtest::ScopedSubscription counting =
        core::realtime::MarketDataStore::shareManager().callBackQuoteMinAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const auto &) { ++minuteReplies; });
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 1; }, kChartWaitMs));
    // Ticks have arrived, but until a minute header comes both panels show -- in their price
    // cells.
    ASSERT_EQ(chart.tradeTicks().size(), 16) << "ticks came before the minutes";
    EXPECT_EQ(chart.fiveRangeView()->levelRow(0)->priceLabel()->text(), "--");
    EXPECT_EQ(chart.tradeTicksView()->rowAt(14)->getPrice(), "--");
    EXPECT_FALSE(chart.drawing().drawn);

    // The second request gets a full reply, after which the chart and both panels fill in.
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.drawing().drawn; }, kChartWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.fiveRangeView()->levelRow(0)->priceLabel()->text() != "--"; },
                                kChartWaitMs));
    EXPECT_NE(chart.tradeTicksView()->rowAt(14)->getPrice(), "--");
    counting.dispose();
}

TEST_F(IntradayChartViewGatewayTest, ShortRepliesChangeOnlyWhatTheyHold)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    int minuteReplies = 0;
    const qmtest::ScopedSubscription counting =
        core::realtime::MarketDataStore::shareManager().callBackQuoteMinAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const auto &) { ++minuteReplies; });

    // A security row of one cell: no rows, no header: still waiting.
    gateway().setNextMarketData("/quote/min", jsonTblData(QJsonArray{"SH600000"}));
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 1; }, kChartWaitMs));
    EXPECT_TRUE(chart.dataSource().isEmpty());
    EXPECT_FALSE(chart.drawing().drawn);

    // Six cells: rows and a header whose previous close (cell 6) is missing and reads 0.
    const QJsonArray rows{minuteRow(kOpening, 10, 100, 1000, 10), minuteRow(kOpening + 60, 10.2, 100, 1000, 10.1)};
    // Six cells: the code, the rows, and four zeros. The auction count is 0, and the previous
    // close in cell 6 is absent.
    gateway().setNextMarketData("/quote/min",
                                jsonTblData(QJsonArray{"SH600000", rowsTable(rows), 0, 0, 0, 0}));
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 2; }, kChartWaitMs));
    EXPECT_TRUE(chart.drawing().drawn) << "a count of 0 draws from row 0";
    EXPECT_EQ(chart.drawing().priceLine.points.size(), 2);
    // The percentage label reads -- because the previous close reads 0.
    EXPECT_EQ(chart.scaleLabels()[3]->text(), "--");
    for (const QPointF &p : chart.drawing().priceLine.points)
        EXPECT_TRUE(std::isfinite(p.y()));
    EXPECT_EQ(chart.fiveRangeView()->levelRow(0)->priceLabel()->text(), "--") << "no close, no panels";

    // An empty record changes nothing.
    chart.refreshView(QJsonArray());
    // An empty record leaves the two held rows in place.
    EXPECT_EQ(chart.dataSource().size(), 2);
    counting.dispose();
}

TEST_F(IntradayChartViewGatewayTest, AfterAnAuctionCountOfZeroARefreshWaitsForTheReplyWithoutDrawing)
{
    quotecharts::IntradayChartView chart(kIntradayFrame, nullptr, nullptr);
    int minuteReplies = 0;
    const qmtest::ScopedSubscription counting =
        core::realtime::MarketDataStore::shareManager().callBackQuoteMinAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const auto &) { ++minuteReplies; });
    // Collects the five scale labels and then the turnover label.
    const auto texts = [&] {
        QStringList out;
        for (ui::Label *label : chart.scaleLabels())
            out.append(label->text());
        out.append(chart.turnoverLabel()->text());
        return out;
    };
    // Six dashes, one for each of those labels.
    const QStringList dashes(6, QStringLiteral("--"));
    const QJsonArray rows{minuteRow(kOpening, 10, 100, 1000, 10), minuteRow(kOpening + 60, 10.2, 100, 1000, 10.1)};
    // Seven cells: an auction count of 0, and 10 in cell 6 as the previous close.
    const QJsonObject countZero = jsonTblData(QJsonArray{"SH600000", rowsTable(rows), 0, 0, 0, 0, 10});
    // The gateway's own previous close, shown once its unaltered reply comes.
    const QString prevClose = QString::asprintf("%0.2f", gateway().market().find("SH600000")->prevClose);

    gateway().setNextMarketData("/quote/min", countZero);
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 1; }, kChartWaitMs));
    ASSERT_TRUE(chart.drawing().drawn);
    const QStringList shown = texts();
    EXPECT_EQ(shown.at(1), "10.00");

    // Asked again on the same screen: nothing is drawn and the texts stay until the reply.
    chart.refreshDataWithCode("SH600000");
    EXPECT_FALSE(chart.drawing().drawn);
    EXPECT_EQ(texts(), shown) << "not the scale of a previous close of -1";
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 2; }, kChartWaitMs));
    EXPECT_TRUE(chart.drawing().drawn);
    // The second reply is the gateway's own, so its previous close replaces 10.00.
    EXPECT_EQ(chart.scaleLabels().at(1)->text(), prevClose);

    // Hidden by the container and shown again: "--" from the end until the reply.
    gateway().setNextMarketData("/quote/min", countZero);
    chart.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 3; }, kChartWaitMs));
    ASSERT_EQ(chart.scaleLabels().at(1)->text(), "10.00");
    // Ending the refresh clears the drawing and sets every label to --.
    chart.endRefreshData();
    EXPECT_FALSE(chart.drawing().drawn);
    EXPECT_EQ(texts(), dashes);
    // A new request keeps the dashes and draws nothing until its reply.
    chart.refreshDataWithCode("SH600000");
    EXPECT_FALSE(chart.drawing().drawn);
    EXPECT_EQ(texts(), dashes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return minuteReplies == 4; }, kChartWaitMs));
    EXPECT_TRUE(chart.drawing().drawn);
    EXPECT_EQ(chart.scaleLabels().at(1)->text(), prevClose);
    counting.dispose();
}

TEST_F(IntradayChartViewGatewayTest, OtherMarketsGetPushedMinutesAndNoSidePanel)
{
    auto host = marketHost(core::baseui::MarketType::Global);
    quotecharts::IntradayChartView chart(kIntradayFrame, host.get(), nullptr);
    // A host of another market gets no order book and no time labels, and the price area takes the
    // frame width less 10.
    EXPECT_EQ(chart.fiveRangeView(), nullptr);
    EXPECT_TRUE(chart.timeLabels().isEmpty());
    EXPECT_EQ(chart.MinuteRect().width(), kIntradayFrame.width() - 10);
    chart.refreshDataWithCode("SH000001");
    // The chart subscribes to this code's minutes, and no tick request is sent.
    ASSERT_TRUE(waitForFrame("/quote/min?obj=SH000001&sub=1&qid=27"));
    EXPECT_FALSE(gateway().wsFrames().join(' ').contains("/quote/tick"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.drawing().drawn; }, kChartWaitMs));
    for (int i = 0; i < 25; ++i)
        gateway().tick();
    const gateway::Security &s = *gateway().market().find("SH000001");
    // Pushed minutes are appended. After 25 ticks the chart holds one row more than the security's
    // minutes and ends at its last price.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().constLast().at(1).toDouble() == s.last
            && chart.dataSource().size() == 1 + s.minutes.size();
    }, kChartWaitMs));
    // Sized only for the screenshot.
    chart.resize(int(kIntradayFrame.width()), int(kIntradayFrame.height()));
    saveScreenshot(&chart, "intraday-other-market");
}

} // namespace
