// The five-day chart: day slots, date labels, per-day lines and means, scale texts,
// the vendor's begin time, and the two-step request against the gateway.
#include "Classes/QuoteCharts/FiveDayChartView.h"

#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"
#include "tests/Classes/QuoteCharts/ChartFixtures.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/TimeZoneScope.h"
#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/MarketData.h"

#include <QTimeZone>

namespace {

using namespace qmtest;
using View = quotecharts::FiveDayChartView;

// The frame every five-day view in this file is built with.
const QRectF kFiveDayFrame(0, 0, 375, 290);
// 15:00 Beijing time of 2025-02-27.
constexpr qint64 kDayClose = 1740639600;

// A row with no wicks: high and low are the larger and smaller of open and close, and the amount
// is volume times close.
QJsonArray fiveDayCandle(qint64 time, double open, double close, qint64 volume)
{
    return QJsonArray{time, open, std::max(open, close), std::min(open, close), close, volume, volume * close};
}

// `count` one-minute rows from kOpening, 60 s apart, all opening at 10 with volume 1000; the tests
// draw 240 rows as one day, so minutes(720) is three days.
QList<QJsonArray> minutes(int count, double close = 10.5)
{
    QList<QJsonArray> rows;
    for (int i = 0; i < count; ++i)
        rows.append(fiveDayCandle(kOpening + 60 * i, 10, close, 1000));
    return rows;
}

// Wraps day rows in the JsonTbl layout with the Qid as a string. The view takes Qid 31 and drops
// 37, as the tests below show.
QJsonObject dailyReply(int qid, const QJsonArray &days)
{
    const QJsonArray record{"SH600000", QJsonObject{{"data", days}}};
    QJsonObject data = jsonTblData(record);
    return QJsonObject{{"Qid", QString::number(qid)}, {"Data", data}};
}

// Reads the kDays date labels by their consecutive tags: "--" before any days arrive, and "" for
// slots that have no day.
QStringList dateTexts(const View &view)
{
    QStringList texts;
    for (int i = 0; i < View::kDays; ++i)
        texts.append(view.labelWithTag(View::kDateLabelTag + i)->text());
    return texts;
}

// The daily reply sends the minute request: these tests need a connected client.
// Each case runs on a device in Beijing and on one far west of it.
class FiveDayChartViewGatewayTest : public ChartTest, public ::testing::WithParamInterface<const char *> {
protected:
    // Holds the device time zone named by the test parameter for as long as the test runs.
    TimeZoneScope _zone{GetParam()};
};

// Three days fill the last three of the five slots, and their dates are the same in every zone.
// The reference is the close of the day before the latest: closes 10.0, 10.1, 10.2 give 10.1.
TEST_P(FiveDayChartViewGatewayTest, ThreeDaysStartInTheThirdSlotUnderTheirDates)
{
    View view(kFiveDayFrame, nullptr);
    QJsonArray days;
    for (int d = 0; d < 3; ++d)
        days.append(fiveDayCandle(kDayClose + 86400 * d, 10, 10 + d * 0.1, 100));
    view.refreshDailyReply(dailyReply(31, days));
    EXPECT_EQ(dateTexts(view), QStringList({"", "", "02-27", "02-28", "03-01"}));
    EXPECT_FLOAT_EQ(view.lastClosePrice(), 10.1f) << "the close before the latest day";

    // 720 minutes make three day lines starting in slot 2.
    view.setDataSource(minutes(720));
    view.recompute();
    EXPECT_EQ(view.drawing().firstSlot, 2);
    EXPECT_EQ(view.drawing().closeLines.size(), 3);
    // The first line starts at the left edge of slot 2, two fifths of the way across the minute
    // area.
    EXPECT_EQ(view.drawing().closeLines[0].points[0].x(), view.MinuteRect().x() + 2 * view.MinuteRect().width() / 5);
}

// A reply with another Qid and a reply without rows both leave the labels at "--" and the
// reference at 0.
TEST_P(FiveDayChartViewGatewayTest, DailyRepliesOfOtherIdsOrWithoutRowsAreIgnored)
{
    View view(kFiveDayFrame, nullptr);
    view.refreshDailyReply(dailyReply(37, QJsonArray{fiveDayCandle(kDayClose, 10, 11, 100)}));
    view.refreshDailyReply(dailyReply(31, QJsonArray{}));
    EXPECT_EQ(dateTexts(view), QStringList(5, "--"));
    EXPECT_FLOAT_EQ(view.lastClosePrice(), 0);
    view.refreshDailyReply(dailyReply(31, QJsonArray{fiveDayCandle(kDayClose, 10, 11, 100)}));
    EXPECT_FLOAT_EQ(view.lastClosePrice(), 11) << "a single day is its own reference";
}

// 1201 rows draw only 1200, five days of 240 minutes each; five days fill the slots from slot 0.
TEST(FiveDayChartView, DrawsAtMostTwelveHundredRowsAsFiveSeparateDays)
{
    View view(kFiveDayFrame, nullptr);
    view.setLastClosePrice(10);
    view.setDataSource(minutes(1201));
    view.recompute();
    const quotecharts::FiveDayDrawing &d = view.drawing();
    EXPECT_EQ(d.firstSlot, 0);
    ASSERT_EQ(d.closeLines.size(), 5);
    for (const quotecharts::ChartPolyline &line : d.closeLines)
        EXPECT_EQ(line.points.size(), 240);
    EXPECT_EQ(d.volumeBars.size(), 1200);
}

// The 241st row starts a second day of one row; that day's mean line has the same points as its
// close line and is drawn in the average colour.
TEST(FiveDayChartView, ADayOfOneRowHasItsCloseAsItsMean)
{
    View view(kFiveDayFrame, nullptr);
    view.setLastClosePrice(10);
    QList<QJsonArray> rows = minutes(240, 10.2);
    rows.append(fiveDayCandle(kOpening + 86400, 10, 10.4, 500));
    view.setDataSource(rows);
    view.recompute();
    const quotecharts::FiveDayDrawing &d = view.drawing();
    ASSERT_EQ(d.meanLines.size(), 2);
    EXPECT_EQ(d.meanLines[1].points, d.closeLines[1].points);
    EXPECT_EQ(d.meanLines[1].color, quotecharts::style::kAverageLine);
}

// The deviation D is the largest distance of a close from the reference, and the five labels read
// reference + D, + D/2, reference, - D/2, - D. Reference 10 with closes of 10.5 gives D = 0.5 and
// 5% steps of 2.5%. Reference 0 gives D = 10.5, with "--" for every percent but the middle one,
// and the points still stay finite.
TEST(FiveDayChartView, ScaleTextsSpreadTheDeviationAroundTheReference)
{
    struct Case {
        const char *name;
        float reference;
        QStringList prices;
        QStringList percents;
    };
    const Case cases[] = {
        {"a reference close", 10, {"10.50", "10.25", "10.00", "9.75", "9.50"}, {"5.00%", "2.50%", "0%", "-2.50%", "-5.00%"}},
        {"no reference close", 0, {"10.50", "5.25", "0.00", "-5.25", "-10.50"}, {"--", "--", "0%", "--", "--"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        View view(kFiveDayFrame, nullptr);
        view.setLastClosePrice(c.reference);
        view.setDataSource(minutes(30));
        view.recompute();
        QStringList prices;
        QStringList percents;
        for (int i = 0; i < 5; ++i) {
            prices.append(view.labelWithTag(View::kPriceLabelTag + i)->text());
            percents.append(view.labelWithTag(View::kPercentLabelTag + i)->text());
        }
        EXPECT_EQ(prices, c.prices);
        EXPECT_EQ(percents, c.percents);
        // Volume labels run from the largest volume down to 0; a largest volume of 1000 reads "10"
        // and its half "5".
        QStringList volumes;
        for (int i = 0; i < 3; ++i)
            volumes.append(view.labelWithTag(View::kVolumeLabelTag + i)->text());
        EXPECT_EQ(volumes, QStringList({"10", "5", "0"}));
        for (const quotecharts::ChartPolyline &line : view.drawing().closeLines) {
            for (const QPointF &p : line.points)
                EXPECT_TRUE(std::isfinite(p.y()));
        }
    }
    // Every close equals the reference, so D = 0; the line lies on the middle row, trunc((height -
    // 2) / 2), instead of being scaled by zero.
    View flat(kFiveDayFrame, nullptr);
    flat.setLastClosePrice(10.5);
    flat.setDataSource(minutes(3));
    flat.recompute();
    for (const QPointF &p : flat.drawing().closeLines[0].points)
        EXPECT_EQ(p.y(), std::trunc(float(flat.MinuteRect().height() - 2) / 2)) << "D = 0 lies on the middle";
}

// refreshView merges a record's rows and redraws: an empty view takes them all, one row at the
// last time replaces it, and one later row appends. Several rows are all appended, even one whose
// time equals the last held row's, so the view ends with two more rows.
TEST(FiveDayChartView, ARecordsRowsAreAppendedAndASingleRowOfTheLastTimeReplacesIt)
{
    const auto record = [](const QList<QJsonArray> &rows) {
        QJsonArray data;
        for (const QJsonArray &row : rows)
            data.append(row);
        return QJsonArray{"SH600000", QJsonObject{{"data", data}}};
    };
    const QJsonArray sameTime = fiveDayCandle(kOpening + 120, 10, 10.8, 7);
    const QJsonArray later = fiveDayCandle(kOpening + 180, 10, 10.9, 8);
    struct Case {
        const char *name;
        QList<QJsonArray> held;
        QList<QJsonArray> incoming;
        QList<QJsonArray> want;
    };
    const Case cases[] = {
        {"into none: all of them", {}, minutes(3), minutes(3)},
        {"one row of the last time takes its place", minutes(3), {sameTime}, minutes(2) << sameTime},
        {"one later row is appended", minutes(3), {later}, minutes(3) << later},
        {"several rows are appended, whatever their times", minutes(3), {sameTime, later},
         minutes(3) << sameTime << later},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        View view(kFiveDayFrame, nullptr);
        view.setLastClosePrice(10);
        view.setDataSource(c.held);
        view.refreshView(record(c.incoming));
        EXPECT_EQ(view.dataSource(), c.want);
        ASSERT_EQ(view.drawing().closeLines.size(), 1) << "drawn again";
        EXPECT_EQ(view.drawing().closeLines[0].points.size(), c.want.size());
    }
}

// Bars step by (width - 1) / 1200: a width of 241 gives 0.2, so the second bar stands at x 50.2.
// Heights scale by the given largest volume: 500 of 1000 reaches y 125, halfway from the bottom
// (150) to the top (100). A rising or unchanged minute is kRise and a falling one kCandleFall; a
// largest volume of 0 gives no bars.
TEST(FiveDayChartView, VolumeBarsSpanTheRectangleInTwelveHundredthsOfItsWidth)
{
    const QRectF rect(50, 100, 241, 50);
    const QList<QJsonArray> rows{fiveDayCandle(kOpening, 10, 10.5, 1000), fiveDayCandle(kOpening + 60, 10, 9.5, 500),
                                fiveDayCandle(kOpening + 120, 10, 10, 0)};
    const QList<quotecharts::ChartSegment> bars = View::volumeShapes(rect, 1000, rows);
    ASSERT_EQ(bars.size(), 3);
    EXPECT_EQ(bars[0].line, QLineF(50, 150, 50, 100));
    EXPECT_EQ(bars[0].color, quotecharts::style::kRise);
    EXPECT_NEAR(bars[1].line.x1(), 50 + 240.0 / 1200, 1e-9);
    EXPECT_DOUBLE_EQ(bars[1].line.y2(), 125);
    EXPECT_EQ(bars[1].color, quotecharts::style::kCandleFall);
    EXPECT_DOUBLE_EQ(bars[2].line.y2(), 150) << "no volume: no height";
    EXPECT_EQ(bars[2].color, quotecharts::style::kRise) << "an unchanged minute is red";
    EXPECT_TRUE(View::volumeShapes(rect, 0, rows).isEmpty()) << "nothing to scale by";
}

// kDayClose is 07:00:00 UTC; 8 s later is 07:00:08, and its seconds 08 are written again as "008".
// kOpening + 55 is 01:30:55 UTC, which becomes 01:31:03 and "003".
TEST(FiveDayChartView, BeginTimeIsTheUtcTimeEightSecondsLaterWithItsSecondsTwice)
{
    EXPECT_EQ(View::beginTimeText(kDayClose), "20250227-070008-008-8");
    EXPECT_EQ(View::beginTimeText(kOpening + 55), "20250303-013103-003-8");
}

// 300 rows are one full day and 60 minutes of a second, so the data starts in slot 3 and a touch 5
// points in lands before it. The published row has eight cells, ending with (10.5 - 10) / 10 =
// 0.05 against the reference. The right edge gives row 299, and the vertical line stands one step
// o past that row's centre.
TEST(FiveDayChartView, CrosshairReadsTheFirstRowLeftOfTheDataAndTheLastRightOfIt)
{
    View view(kFiveDayFrame, nullptr);
    view.setLastClosePrice(10);
    view.setDataSource(minutes(300));
    view.recompute();
    QList<QJsonArray> published;
    const qmtest::ScopedSubscription d = view.touchMoveSignal().subscribe([&](const QJsonArray &row) { published.append(row); });
    const QRectF r = view.MinuteRect();
    view.touchTracker()->send(ui::Touch::Phase::Began, QPointF(r.x() + 5, r.center().y()));
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].at(0).toInteger(), kOpening);
    EXPECT_NEAR(published[0].last().toDouble(), 0.05, 1e-6);
    EXPECT_EQ(published[0].size(), 8);
    view.touchTracker()->send(ui::Touch::Phase::Moved, QPointF(r.right(), r.center().y()));
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published[1].at(0).toInteger(), kOpening + 60 * 299);
    const float o = float(r.width()) / View::lineCount;
    const float m = float(r.x()) + 3 * float(r.width()) / 5;
    EXPECT_EQ(view.cursorVerLine()->frame().x(), std::trunc(m + o * 300 + o / 2)) << "one step right of the last";
    view.touchTracker()->send(ui::Touch::Phase::Ended, QPointF());
    EXPECT_FALSE(view.isShowCursor());
    d.dispose();
}

// At 20:00 on a Monday in Beijing, the daily reply gives five trading days, 12-08 to 12-14. The
// minute request then asks with qid 41 from the first day's 15:00 close, written as beginTimeText
// writes it. The reference equals the security's previous close, and endRefreshData empties the
// rows and labels.
TEST_P(FiveDayChartViewGatewayTest, AsksForTheDaysThenTheirMinutesFromTheFirstDay)
{
    // Monday evening in Beijing: the five days end with the whole of that day's session.
    gateway().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0), QTimeZone(8 * 3600)));
    const gateway::Security &s = *gateway().market().find("SH600000");
    View view(kFiveDayFrame, nullptr);
    view.refreshDataWithCode("SH600000");
    const int rows = 5 * gateway::ChartHistory::kMinutesPerDay;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.dataSource().size() == rows; }, kChartWaitMs));
    EXPECT_FLOAT_EQ(view.lastClosePrice(), float(s.prevClose));
    EXPECT_EQ(dateTexts(view), QStringList({"12-08", "12-09", "12-10", "12-11", "12-14"}));
    EXPECT_TRUE(gateway().wsFrames().contains(
        "/quote/kline?obj=SH600000&period=1min&begin_time=20261208-070008-008-8&qid=41"));
    EXPECT_EQ(view.drawing().firstSlot, 0);
    EXPECT_EQ(view.drawing().closeLines.size(), 5);
    saveScreenshot(&view, "five-day");

    view.endRefreshData();
    EXPECT_TRUE(view.dataSource().isEmpty());
    EXPECT_EQ(dateTexts(view), QStringList(5, "--"));
}

// tick() sends the candlestick chart's push on id 31 before the five-day chart's daily reply can
// arrive. If the five-day chart took that push as its daily reply, it would ask for the other
// stock's minutes, so no such request may appear. A second view with no competing chart then gives
// the rows, reference and dates this view must match.
TEST_P(FiveDayChartViewGatewayTest, APushForTheChartThatHeldTheIdBeforeIsDropped)
{
    // A candlestick chart of another market's stock holds id 31 with pushed one-minute bars
    // until the five-day chart takes it (id 31 is its probe too).
    const QString before = gateway::MarketData::pennyStockCode();
    auto vc = marketHost(core::baseui::MarketType::Global);
    quotecharts::CandlestickChartView candles(kChartFrame, vc.get(), nullptr);
    candles.refreshDataWithCode(before, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return candles.dataSource().size() == 160; }, kChartWaitMs));

    View view(kFiveDayFrame, nullptr);
    gateway().clearLog();
    // The push of the other stock's newest bar is on its way when the five-day chart asks.
    gateway().tick();
    view.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.dataSource().isEmpty(); }, kChartWaitMs));
    ASSERT_TRUE(roundTrip());
    for (const QString &frame : gateway().wsFrames())
        EXPECT_FALSE(frame.startsWith("/quote/kline?obj=" + before + "&period=1min&begin_time")) << frame.toStdString();

    View alone(kFiveDayFrame, nullptr);
    alone.refreshDataWithCode("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alone.dataSource().isEmpty(); }, kChartWaitMs));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(view.dataSource() == alone.dataSource()) << "the five days of its own stock";
    EXPECT_FLOAT_EQ(view.lastClosePrice(), alone.lastClosePrice());
    EXPECT_EQ(dateTexts(view), dateTexts(alone));
}

// Each gateway test runs once for each zone in kMarketTestZones, named by zoneTestName.
INSTANTIATE_TEST_SUITE_P(Zones, FiveDayChartViewGatewayTest, ::testing::ValuesIn(kMarketTestZones), zoneTestName);

} // namespace
