// The indicator pane: scale, bars and lines of each mode as numbers.
#include "Classes/QuoteCharts/IndicatorPaneView.h"

#include "Platform/Foundation/Clock.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TimeZoneScope.h"

namespace {

using namespace qmtest;

constexpr QRectF kPane(0, 0, 120, 60);

// Each test gets a fresh pane, so the data sources and public mode fields that one test sets never
// reach another.
class IndicatorPaneViewTest : public ::testing::Test {
protected:
    // A slot width of 6 puts slot i at x 6i. Bars 5 wide start at 6i + 0.5, and points sit at 6i +
    // 3.5, the middle of the slot's middle pixel column. Every x in the expectations below comes
    // from this.
    IndicatorPaneViewTest() { pane.setKSize(6); }
    quotecharts::IndicatorPaneView pane{kPane, nullptr};
};

// Compares polygons point by point within 1e-6. The size check is an ASSERT, so the loop never
// reads past either list. It returns only from this helper, not from the calling test. Streaming i
// names the point that differs.
void expectPoints(const QPolygonF &got, const QList<QPointF> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got.at(i).x(), want.at(i).x(), 1e-6) << i;
        EXPECT_NEAR(got.at(i).y(), want.at(i).y(), 1e-6) << i;
    }
}

// Compares a rectangle field by field within 1e-4, for bars whose edges come out of scaling. Other
// tests compare rectangles exactly with EXPECT_EQ.
void expectRect(const QRectF &got, const QRectF &want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-4);
    EXPECT_NEAR(got.y(), want.y(), 1e-4);
    EXPECT_NEAR(got.width(), want.width(), 1e-4);
    EXPECT_NEAR(got.height(), want.height(), 1e-4);
}

// Builds rows of three cells: the row index, then inflow, then outflow. For example, {{500, 200},
// {100, 400}} gives [0, 500, 200] and [1, 100, 400].
QList<QJsonArray> capitalRows(const QList<QPair<qint64, qint64>> &flows)
{
    QList<QJsonArray> rows;
    for (int i = 0; i < flows.size(); ++i)
        rows.append(QJsonArray{i, flows.at(i).first, flows.at(i).second});
    return rows;
}

TEST_F(IndicatorPaneViewTest, EachModePublishesItsScale)
{
    // Candle volumes 300 and 900 feed the volume scale, whose max is the larger, 900.
    pane.setDataSource({candle(1, 10, 11, 9, 10.5, 300), candle(2, 10, 11, 9, 10.5, 900)});
    // Inflow less outflow gives 500 - 200 = 300 and 100 - 400 = -300, the max and min the capital
    // case expects.
    pane.setCapitalRows(capitalRows({{500, 200}, {100, 400}}));
    // MACD, KDJ and BOLL share these rows: max 0.4, min -0.2, and a middle of (0.4 + -0.2) / 2 =
    // 0.1. RSI ignores them and keeps 100, 50 and 0.
    pane.setTechDataSource(indicatorRows({{0.4, 0.1, -0.2}, {0.3, 0.2, 0.1}}));
    const struct {
        const char *name;
        int type;
        quotecharts::IndicatorScale scale;
    } cases[] = {
        {"volume: the largest volume", quotecharts::IndicatorPaneView::Volume, {900, std::nullopt, 0, 0}},
        {"capital: in, and out negated", quotecharts::IndicatorPaneView::Capital, {300, std::nullopt, -300, 0}},
        {"MACD: max, middle, min", quotecharts::IndicatorPaneView::MACD, {0.4, 0.1, -0.2, 3}},
        {"KDJ likewise", quotecharts::IndicatorPaneView::KDJ, {0.4, 0.1, -0.2, 3}},
        {"RSI: fixed 100, 50, 0", quotecharts::IndicatorPaneView::RSI, {100, 50, 0, 0}},
        {"BOLL: two decimals", quotecharts::IndicatorPaneView::BOLL, {0.4, 0.1, -0.2, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Changing the public mode field between redraws is enough to change which source and
        // scale the next redraw uses.
        pane.techLineType = c.type;
        QList<quotecharts::IndicatorScale> published;
        // Collects every scale the redraw publishes into this iteration's list.
        const qmtest::ScopedSubscription d = pane.updateLabelSignal().subscribe([&](const quotecharts::IndicatorScale &s) { published.append(s); });
        pane.redraw();
        // Each redraw publishes exactly one scale.
        ASSERT_EQ(published.size(), 1);
        EXPECT_DOUBLE_EQ(published[0].maxIn, c.scale.maxIn);
        EXPECT_DOUBLE_EQ(published[0].maxOut, c.scale.maxOut);
        EXPECT_EQ(published[0].count, c.scale.count);
        // The middle value is compared only when the case has one. Volume and capital publish
        // none.
        EXPECT_EQ(published[0].mid.has_value(), c.scale.mid.has_value());
        if (c.scale.mid) {
            EXPECT_NEAR(*published[0].mid, *c.scale.mid, 1e-9);
        }
        // Disposing here detaches the handler that appends to this iteration's list before the
        // next case redraws.
        d.dispose();
    }
}

TEST_F(IndicatorPaneViewTest, CapitalZeroLineDividesThePaneAsInflowDividesTheRange)
{
    pane.techLineType = quotecharts::IndicatorPaneView::Capital;
    // The zero line is drawn along the middle of the pixel row below its place, or of the
    // pane's last row.
    const struct {
        const char *name;
        QList<QPair<qint64, qint64>> flows;
        double zeroY;
    } cases[] = {
        {"mixed: 300 in, 100 out", {{400, 100}, {100, 200}}, 45.5},
        {"all inflow: zero line at the bottom, inside", {{200, 0}, {100, 0}}, 59.5},
        {"all outflow: zero line at the top", {{0, 200}, {0, 100}}, 0.5},
        {"no flow at all: the middle", {{100, 100}}, 30.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In the mixed case the nets 300 and -100 span 400 over 60 rows, so zero lies 300 / 400 ×
        // 60 = 45 from the top and is drawn at 45.5. All inflow puts zero at 60, past the last
        // row, so the line takes row 59 and is drawn at 59.5.
        pane.setCapitalRows(capitalRows(c.flows));
        const quotecharts::IndicatorDrawing d = pane.computeDrawing();
        ASSERT_TRUE(d.axisLine.has_value());
        EXPECT_DOUBLE_EQ(d.axisLine->line.y1(), c.zeroY);
        EXPECT_EQ(d.axisLine->dash, 2);
        // Whatever the flows, no bar leaves the pane's height of 0 to 60.
        for (const quotecharts::ChartBar &bar : d.bars) {
            EXPECT_GE(bar.rect.top(), -1e-9);
            EXPECT_LE(bar.rect.bottom(), 60 + 1e-9);
        }
    }
    // Mixed rows: the inflow bar rises from the zero line, the outflow bar falls.
    pane.setCapitalRows(capitalRows({{400, 100}, {100, 200}}));
    // Same mixed flows: nets 300 and -100.
    const quotecharts::IndicatorDrawing mixed = pane.computeDrawing();
    ASSERT_EQ(mixed.bars.size(), 2);
    // The 300 bar spans rows 0 to 45. The -100 bar spans 100 / 400 × 60 = 15 rows below the zero
    // place, 45 to 60. The two bars sit in slots 0 and 1.
    EXPECT_EQ(mixed.bars[0].rect, QRectF(0.5, 0, 5, 45));
    EXPECT_EQ(mixed.bars[0].color, QColor(255, 0, 0));
    EXPECT_EQ(mixed.bars[1].rect, QRectF(6.5, 45, 5, 15));
    EXPECT_EQ(mixed.bars[1].color, QColor(0, 255, 255));
    // Equal in and out: a white line on the zero line.
    pane.setCapitalRows(capitalRows({{400, 100}, {100, 100}}));
    // Nets 300 and 0: zero lies at the very bottom.
    const quotecharts::IndicatorDrawing equal = pane.computeDrawing();
    // The zero-net row draws no bar but one segment, 0.5 wide, across its slot. It lies at the
    // exact zero place 60, not at the axis line's 59.5.
    ASSERT_EQ(equal.segments.size(), 1);
    EXPECT_EQ(equal.segments[0].color, QColor(255, 255, 255));
    EXPECT_EQ(equal.segments[0].width, 0.5);
    EXPECT_EQ(equal.segments[0].line, QLineF(6.5, 60, 11.5, 60));
}

TEST_F(IndicatorPaneViewTest, VolumeBarsCompareWithThePreviousCloseFromTheThirdBar)
{
    pane.setDataSource({candle(1, 10, 10, 9.9, 9.9, 100),   // below its own open: falling
                        candle(2, 9.0, 9.6, 9, 9.5, 200),   // above its own open: rising, though below 9.9
                        candle(3, 9.0, 9.5, 9, 9.4, 400)}); // below the previous close: falling
    // The largest volume, 400, fills the full 60 rows. So 100 is 15 rows tall at the bottom, and
    // the third bar fills its slot.
    const quotecharts::IndicatorDrawing d = pane.computeDrawing();
    ASSERT_EQ(d.bars.size(), 3);
    // Falling bars are filled cyan and rising ones hollow red. The second bar rises against its
    // own open of 9.0, though it closes under the first close of 9.9. Only the third bar is judged
    // against the previous close, 9.5.
    EXPECT_TRUE(d.bars[0].filled);
    EXPECT_EQ(d.bars[0].color, QColor(0, 255, 255));
    EXPECT_FALSE(d.bars[1].filled);
    EXPECT_EQ(d.bars[1].color, QColor(255, 0, 0));
    EXPECT_TRUE(d.bars[2].filled);
    expectRect(d.bars[0].rect, QRectF(0.5, 45, 5, 15));
    expectRect(d.bars[2].rect, QRectF(12.5, 0, 5, 60));
    // The volume axis line lies at mid height, 30.5.
    EXPECT_DOUBLE_EQ(d.axisLine->line.y1(), 30.5);

    // A single candle of zero volume yields no bars at all.
    pane.setDataSource({candle(1, 10, 10, 10, 10, 0)});
    EXPECT_TRUE(pane.computeDrawing().bars.isEmpty()) << "no volume, no bars";
}

TEST_F(IndicatorPaneViewTest, MacdLinesCentreOnTheMiddleValueAndBarsOnTheMiddleHeight)
{
    pane.techLineType = quotecharts::IndicatorPaneView::MACD;
    pane.setTechDataSource(indicatorRows({{0.4, 0.1, 0.2}, {-0.2, 0.0, -0.1}}));
    const quotecharts::IndicatorDrawing d = pane.computeDrawing();
    // 60 points over 0.6: 100 points per unit, 0.1 at y 30. Bars and points on the middle
    // of each slot's middle pixel column.
    ASSERT_EQ(d.lines.size(), 2);
    // The first column draws a line from 0.4 at the top to -0.2 at the bottom. The second column's
    // 0.1 and 0.0 lie at 30 and 40.
    expectPoints(d.lines[0].points, {QPointF(3.5, 0), QPointF(9.5, 60)});
    expectPoints(d.lines[1].points, {QPointF(3.5, 30), QPointF(9.5, 40)});
    // The third column is drawn as one-wide bars. They are measured from the middle height 30, not
    // from the place of the value 0. So 0.2 rises to 30 - 20 = 10 in red, and -0.1 falls to 30 +
    // 10 = 40 in cyan.
    ASSERT_EQ(d.segments.size(), 2);
    expectPoints(QPolygonF({d.segments[0].line.p1(), d.segments[0].line.p2()}), {QPointF(3.5, 30), QPointF(3.5, 10)});
    EXPECT_EQ(d.segments[0].color, QColor(255, 0, 0));
    EXPECT_EQ(d.segments[0].width, 1);
    expectPoints(QPolygonF({d.segments[1].line.p1(), d.segments[1].line.p2()}), {QPointF(9.5, 30), QPointF(9.5, 40)});
    EXPECT_EQ(d.segments[1].color, QColor(0, 255, 255));
}

TEST_F(IndicatorPaneViewTest, RsiKdjAndBollLines)
{
    pane.setTechDataSource(indicatorRows({{100, 50, 0}, {25, 75, 50}}));
    pane.techLineType = quotecharts::IndicatorPaneView::RSI;
    quotecharts::IndicatorDrawing d = pane.computeDrawing();
    ASSERT_EQ(d.lines.size(), 3);
    // RSI uses the fixed 0 to 100 range: 100 is at the top, and 25 at 60 - 0.25 × 60 = 45.
    expectPoints(d.lines[0].points, {QPointF(3.5, 0), QPointF(9.5, 45)});
    EXPECT_EQ(d.lines[2].color, QColor(208, 60, 180));

    // KDJ scales by its data. Here the data also spans 0 to 100, so 50 and 75 give 30 and 15.
    pane.techLineType = quotecharts::IndicatorPaneView::KDJ;
    d = pane.computeDrawing();
    expectPoints(d.lines[1].points, {QPointF(3.5, 30), QPointF(9.5, 15)});

    // BOLL above 10000 keeps its own minimum, and candles are drawn on its scale.
    pane.techLineType = quotecharts::IndicatorPaneView::BOLL;
    pane.setTechDataSource(indicatorRows({{12000, 12600, 11400}, {12100, 12500, 11700}}));
    pane.setDataSource({candle(1, 12000, 12300, 11700, 12200), candle(2, 12200, 12200, 11900, 12000)});
    d = pane.computeDrawing();
    ASSERT_TRUE(d.scale.has_value());
    // The scale runs from the data's lowest, 11400, to its highest, 12600, a span of 1200.
    EXPECT_DOUBLE_EQ(d.scale->maxOut, 11400);
    EXPECT_NEAR(d.lines[1].points.at(0).y(), 0, 1e-6);
    EXPECT_NEAR(d.lines[2].points.at(0).y(), 60, 1e-6);
    ASSERT_EQ(d.candles.size(), 2);
    // The first candle's high of 12300 lies (12600 - 12300) / 1200 × 60 = 15 rows down.
    EXPECT_NEAR(d.candles[0].upperWick.y1(), 15, 1e-3);
    // The first candle rises from 12000 to 12200 and is hollow. The second falls and is filled.
    EXPECT_FALSE(d.candles[0].filled);
    EXPECT_TRUE(d.candles[1].filled);
}

TEST_F(IndicatorPaneViewTest, EqualIndicatorExtremesDrawAFlatMiddleLine)
{
    for (int type : {int(quotecharts::IndicatorPaneView::MACD), int(quotecharts::IndicatorPaneView::KDJ), int(quotecharts::IndicatorPaneView::BOLL)}) {
        SCOPED_TRACE(type);
        pane.techLineType = type;
        pane.setTechDataSource(indicatorRows({{5, 5, 5}, {5, 5, 5}}));
        // With every value 5 the range is zero. Lines must lie at mid height 30, and every bar end
        // must still be a finite point.
        const quotecharts::IndicatorDrawing d = pane.computeDrawing();
        for (const quotecharts::ChartPolyline &line : d.lines) {
            for (const QPointF &p : line.points)
                EXPECT_EQ(p.y(), 30);
        }
        for (const quotecharts::ChartSegment &s : d.segments)
            EXPECT_TRUE(quotecharts::isFinite(s.line.p2()));
    }
}

TEST_F(IndicatorPaneViewTest, CapitalOutsideTheDailyChartShowsOnlyTheMessage)
{
    pane.techLineType = quotecharts::IndicatorPaneView::Capital;
    pane.shouldDrawCapital = false;
    pane.setCapitalRows(capitalRows({{400, 100}}));
    const quotecharts::IndicatorDrawing d = pane.computeDrawing();
    EXPECT_EQ(d.message, "资金趋势指标仅适用于日K线");
    // The message takes the full width and the middle third of the 60-row height, rows 20 to 40.
    EXPECT_EQ(d.messageRect, QRectF(0, 20, 120, 20));
    EXPECT_TRUE(d.bars.isEmpty());
    EXPECT_FALSE(d.scale.has_value());
}

TEST_F(IndicatorPaneViewTest, GroupModeDrawsTheCapitalMapItIsGivenByDay)
{
    const QMap<QString, qint64> map{
        {"2025-03-03", 300},
        {"2025-03-01", -100},
        {"2025-01-12", 999},  // the day before the 50
    };
    // A separate 100 by 40 pane with slot width 2. Capital mode with capital type 1 selects the
    // drawing that the day map feeds.
    quotecharts::IndicatorPaneView group(QRectF(0, 0, 100, 40), nullptr);
    group.setKSize(2);
    group.techLineType = quotecharts::IndicatorPaneView::Capital;
    group.techCapitalType = 1;
    group.setGroupEndDay(QDate(2025, 3, 3));
    group.setGroupCapital(map);

    // Before any capital row is set, the map alone draws no bars.
    EXPECT_TRUE(group.computeDrawing().bars.isEmpty()) << "no rows: only the border";
    // A row of a single cell is enough to let the map be drawn.
    group.setCapitalRows({QJsonArray{1}});
    const quotecharts::IndicatorDrawing d = group.computeDrawing();
    // The map is laid over 50 calendar days ending on the end day. The end day is index 49, two
    // days before it is index 47, and index 0 is 49 days before it. The map's third entry falls
    // one day earlier still and is dropped. Indexes outside 0 to 49 read 0.
    ASSERT_EQ(group.groupCapitalDatas().size(), 50);
    EXPECT_EQ(group.getGroupDataAtIndex(49), 300);
    EXPECT_EQ(group.getGroupDataAtIndex(47), -100);
    EXPECT_EQ(group.getGroupDataAtIndex(0), 0);
    EXPECT_EQ(group.getGroupDataAtIndex(50), 0);
    EXPECT_EQ(group.getGroupDataAtIndex(-1), 0);
    // The two days with values draw bars, and each of the other 48 days draws a zero segment. The
    // scale spans the map's own extremes, 300 and -100.
    EXPECT_EQ(d.bars.size(), 2);
    EXPECT_EQ(d.segments.size(), 48) << "missing days draw the zero line";
    EXPECT_DOUBLE_EQ(d.scale->maxIn, 300);
    EXPECT_DOUBLE_EQ(d.scale->maxOut, -100);

    // Another map replaces the first: nothing of it stays.
    group.setGroupCapital({{"2025-03-02", -50}});
    // The new map replaces the old one wholly: the end day's 300 reads 0 again.
    const quotecharts::IndicatorDrawing other = group.computeDrawing();
    EXPECT_EQ(group.getGroupDataAtIndex(49), 0);
    EXPECT_EQ(group.getGroupDataAtIndex(48), -50);
    EXPECT_EQ(other.bars.size(), 1);
    // With only an outflow, the max stays at 0.
    EXPECT_DOUBLE_EQ(other.scale->maxIn, 0);
    EXPECT_DOUBLE_EQ(other.scale->maxOut, -50);
}

TEST(IndicatorPaneView, ThePreviousValueIsTheNearestDayWithOneWithinTheFiftyDays)
{
    quotecharts::IndicatorPaneView group(QRectF(0, 0, 100, 40), nullptr);
    // The same end day, with a value on the window's first day and another on the day before the
    // window.
    group.setGroupEndDay(QDate(2025, 3, 3));
    group.setGroupCapital({{"2025-03-03", 300}, {"2025-03-01", -100}, {"2025-01-13", 7}, {"2025-01-12", 999}});
    const auto at = [](int month, int day) {
        // Noon in Beijing: the day is that day in any zone the test runs in.
        return QDateTime(QDate(2025, month, day), QTime(4, 0), QTimeZone::utc()).toSecsSinceEpoch();
    };
    const struct {
        const char *name;
        qint64 seconds;
        std::optional<qint64> want;
    } cases[] = {
        {"a day with a value is its own", at(3, 3), 300},
        {"a day without one looks back", at(3, 2), -100},
        {"back to the first of the 50 days", at(2, 20), 7},
        {"nothing from there on: the day before the 50 is not looked at", at(1, 12), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Returns the nearest value at or before the given day within the window. A day outside
        // the window gets nothing, even when the map holds a value for that day.
        EXPECT_EQ(group.getPreDataFromDate(c.seconds), c.want);
    }
}

TEST_F(IndicatorPaneViewTest, TheMacdExtremesAreThoseOfEachRowsLargestValue)
{
    using E = quotecharts::IndicatorPaneView::MacdExtremes;
    pane.setTechDataSource(indicatorRows({{0.4, 0.1, -0.2}, {-0.3, -0.5, -0.1}, {-0.6, -0.2, -0.9}, {0.1, 0.9, 0.2}}));
    // Row maxima 0.4, -0.1, -0.2 and 0.9.
    EXPECT_EQ(pane.getMaxMACD(0), (E{0.9f, -0.2f}));
    // The results match scanning the row maxima from the given index to the end. The largest is
    // kept no lower than 0 and the smallest no higher than 0. From index 3 only 0.9 remains, which
    // gives {0.9, 0}.
    EXPECT_EQ(pane.getMaxMACD(2), (E{0.9f, -0.2f}));
    EXPECT_EQ(pane.getMaxMACD(3), (E{0.9f, 0}));
    pane.setTechDataSource(indicatorRows({{-0.6, -0.2, -0.9}}));
    // A single negative row gives a largest of 0.
    EXPECT_EQ(pane.getMaxMACD(0), (E{0, -0.2f}));
    pane.setTechDataSource({});
    // No rows give a default-constructed pair.
    EXPECT_EQ(pane.getMaxMACD(0), E{});
}

// Runs each case in every zone of kMarketTestZones. TearDown clears the clock override so later
// tests see the real time again.
class IndicatorPaneZoneTest : public ::testing::TestWithParam<const char *> {
protected:
    void TearDown() override { foundation::Clock::setNow(std::nullopt); }
    // Holds the process time zone for the fixture's life.
    TimeZoneScope _zone{GetParam()};
};

TEST_P(IndicatorPaneZoneTest, GroupModeEndsOnTodaysMarketDay)
{
    // 00:30 on 12-14 in Beijing, still 12-13 west of it.
    foundation::Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(16, 30), QTimeZone::utc()));
    // No end day is set, so the window ends on the overridden clock's day in market time. That is
    // the later of the two days, even in zones whose local date is still the earlier one.
    quotecharts::IndicatorPaneView group(QRectF(0, 0, 100, 40), nullptr);
    group.setGroupCapital({{"2026-12-14", 300}, {"2026-12-13", -100}});
    group.setKSize(2);
    group.techLineType = quotecharts::IndicatorPaneView::Capital;
    group.techCapitalType = 1;
    group.setCapitalRows({QJsonArray{1}});
    (void)group.computeDrawing();
    // After drawing, the market day is index 49 and the day before it is index 48.
    EXPECT_EQ(group.getGroupDataAtIndex(49), 300);
    EXPECT_EQ(group.getGroupDataAtIndex(48), -100);
}

// Test names come from zoneTestName, one per zone.
INSTANTIATE_TEST_SUITE_P(Zones, IndicatorPaneZoneTest, ::testing::ValuesIn(kMarketTestZones), zoneTestName);

} // namespace
