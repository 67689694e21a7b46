// The base chart view's arithmetic: the visible window and its extremes, candles,
// and the dashed grid.
#include "Classes/QuoteCharts/BaseChartView.h"

#include "Classes/QuoteCharts/QuoteChartsStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks BaseChartView's arithmetic directly, with no gateway. Each test builds a view on a
// 100-point frame with both pointer arguments null. It then sets fKSize, clientRect or
// heightPerPrice itself and compares the results of setDataSource with windowStart and
// getMaxPrice, of kLineShape, and of the static axis. baseCandle gives rows in the layout [0,
// open, high, low, close, volume, 0], so the tests read index 2 as the high, 3 as the low and 5 as
// the volume. The tests share no state.
QJsonArray baseCandle(double open, double high, double low, double close, qint64 volume)
{
    return QJsonArray{0, open, high, low, close, volume, 0};
}

struct WindowCase {
    const char *name;
    int rows;
    int wantStart;
    float wantMax;
    float wantMin;
    qint64 wantVolume;
};

TEST(BaseChartViewCases, WindowEndsAtTheNewestRowAndGivesItsExtremes)
{
    // 60 points at 6 per bar: 10 bars fit. Row i has high 10 + i, low 5 + i, volume 100 i.
    const WindowCase cases[] = {
        {"fewer rows than fit scan every row", 4, 0, 13, 5, 300},
        {"as many rows as fit", 10, 0, 19, 5, 900},
        {"more rows scan only the newest that fit", 25, 15, 34, 20, 2400},
        {"no rows", 0, 0, 0, 100000, 0},
    };
    // Worked case: with 25 rows and 10 that fit, the window starts at 25 - 10 = 15. It scans rows
    // 15 to 24 and finds the highest high 10 + 24 = 34, the lowest low 5 + 15 = 20 and the largest
    // volume 100 * 24 = 2400. With no rows the minimum reads 100000.
    for (const WindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        quotecharts::BaseChartView view(QRectF(0, 0, 100, 100), nullptr, nullptr);
        view.fKSize = 6;
        view.clientRect = QRectF(10, 0, 60, 80);
        QList<QJsonArray> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(baseCandle(7 + i, 10 + i, 5 + i, 8 + i, 100 * i));
        view.setDataSource(rows);
        EXPECT_EQ(view.windowStart(), c.wantStart);
        const auto e = view.getMaxPrice();
        EXPECT_EQ(e.maxPrice, c.wantMax);
        EXPECT_EQ(e.minPrice, c.wantMin);
        EXPECT_EQ(e.maxVolume, c.wantVolume);
        // Passing false skips the volume scan, so maxVolume stays 0 even for the 25-row case whose
        // largest volume is 2400.
        EXPECT_EQ(view.getMaxPrice(false).maxVolume, 0) << "volume left unscanned";
    }
}

TEST(BaseChartViewCases, ShortOrNullRowsReadZero)
{
    quotecharts::BaseChartView view(QRectF(0, 0, 100, 100), nullptr, nullptr);
    view.fKSize = 6;
    view.clientRect = QRectF(0, 0, 60, 60);
    // The first row stops after the high of 9, so its missing low reads 0 and pulls the minimum
    // down to 0. The second row has null open and high, and no volume field at all.
    view.setDataSource({QJsonArray{0, 1, 9}, QJsonArray{0, QJsonValue(), QJsonValue(), 4, 5}});
    const auto e = view.getMaxPrice();
    EXPECT_EQ(e.maxPrice, 9);
    EXPECT_EQ(e.minPrice, 0);
    EXPECT_EQ(e.maxVolume, 0);
}

TEST(BaseChartViewCases, CandlesFillFallsOutlineRisesAndFollowTheMaximumOnly)
{
    quotecharts::BaseChartView view(QRectF(0, 0, 100, 100), nullptr, nullptr);
    view.fKSize = 6;
    view.heightPerPrice = 10;
    const QRectF rect(10, 20, 60, 100);

    // Tracing the falling candle: the second argument 12 maps to the rect's top y of 20 at 10
    // points per price, so open 11 gives a body top of 30 and close 9 gives a height of 20. Index
    // 2 puts the slot at 10 + 2 * 6 = 22, so the body spans 22.5 to 27.5.
    const quotecharts::ChartCandle fall = view.kLineShape(rect, 12, baseCandle(11, 12, 8, 9, 0), 2);
    EXPECT_TRUE(fall.filled);
    EXPECT_EQ(fall.color, quotecharts::style::kCandleFall);
    EXPECT_EQ(fall.body, QRectF(22.5, 30, 5, 20));
    EXPECT_EQ(fall.upperWick, QLineF(25.5, 20, 25.5, 30)) << "on the middle of the pixel after the slot's middle";
    EXPECT_EQ(fall.lowerWick, QLineF(25.5, 50, 25.5, 60));

    // When open equals close at 10, the candle is outlined in the rise color with a zero-height
    // body at y 20 + (12 - 10) * 10 = 40. Its wicks run from the high at 30 to the low at 50.
    const quotecharts::ChartCandle flat = view.kLineShape(rect, 12, baseCandle(10, 11, 9, 10, 0), 0);
    EXPECT_FALSE(flat.filled);
    EXPECT_EQ(flat.color, quotecharts::style::kRise);
    EXPECT_EQ(flat.body, QRectF(10.5, 40, 5, 0));
    EXPECT_EQ(flat.upperWick, QLineF(13.5, 30, 13.5, 40));
    EXPECT_EQ(flat.lowerWick, QLineF(13.5, 40, 13.5, 50));
}

TEST(BaseChartViewCases, WicksAndBodySidesStayOnPixelMiddlesAtEveryPitch)
{
    const auto onMiddle = [](qreal x) { return x - std::floor(x) == 0.5; };
    // Fractional pitches exercise the snapping. At pitch 6.5, bar 1's slot starts at 16.5 and its
    // middle is 19.75, so 19.5 is the only pixel middle within half a point, and the wick must
    // land there.
    for (const float pitch : {2.0f, 6.0f, 6.5f, 9.5f}) {
        quotecharts::BaseChartView view(QRectF(0, 0, 100, 100), nullptr, nullptr);
        view.fKSize = pitch;
        view.heightPerPrice = 10;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << ", bar " << i);
            const quotecharts::ChartCandle candle = view.kLineShape(QRectF(10, 20, 60, 100), 12, baseCandle(11, 12, 8, 9, 0), i);
            const qreal slot = 10 + i * qreal(pitch);
            EXPECT_TRUE(onMiddle(candle.upperWick.x1()) && candle.upperWick.x2() == candle.upperWick.x1());
            EXPECT_EQ(candle.lowerWick.x1(), candle.upperWick.x1());
            EXPECT_TRUE(onMiddle(candle.body.left()));
            EXPECT_TRUE(onMiddle(candle.body.right()));
            // Never more than half a point from where the slot puts them.
            EXPECT_LE(std::abs(candle.upperWick.x1() - (slot + pitch / 2)), 0.5);
            EXPECT_LE(std::abs(candle.body.left() - (slot + 0.5)), 0.5);
            EXPECT_LE(std::abs(candle.body.right() - (slot + pitch - 0.5)), 0.5);
        }
    }
}

TEST(BaseChartViewCases, DashedGridOfCountTwoHasOneMiddleLineAndCountOneNone)
{
    const QRectF rect(40.5, 40.25, 100, 61.5);
    // The rect has fractional edges on purpose. The third argument becomes the dash of the grid
    // lines, and the middle line lies half a point below the rect's centre of 71, spanning the
    // rect's full width.
    const quotecharts::ChartAxis two = quotecharts::BaseChartView::axis(rect, 2, 2, quotecharts::style::kOrange, 1);
    EXPECT_EQ(two.outline.rect, QRectF(39.5, 40.5, 100, 61));
    EXPECT_EQ(two.outline.color, quotecharts::style::kOrange) << "the caller's stroke";
    EXPECT_EQ(two.outline.width, 1);
    ASSERT_EQ(two.lines.size(), 1);
    EXPECT_EQ(two.lines[0].line, QLineF(40.5, 71.5, 140.5, 71.5));
    EXPECT_EQ(two.lines[0].dash, 2);
    EXPECT_EQ(two.lines[0].color, quotecharts::style::kBorder);
    EXPECT_EQ(two.lines[0].width, 1) << "the outline's width";
    EXPECT_EQ(quotecharts::BaseChartView::axis(rect, 2, 2, quotecharts::style::kOrange, 2).lines[0].width, 2);

    // A count of 1 or 0 yields no inner lines, while the outline is still returned.
    EXPECT_TRUE(quotecharts::BaseChartView::axis(rect, 1, 2, quotecharts::style::kOrange, 1).lines.isEmpty());
    EXPECT_TRUE(quotecharts::BaseChartView::axis(rect, 0, 2, quotecharts::style::kOrange, 1).lines.isEmpty());
}

} // namespace
