// The base chart view's arithmetic: the visible window and its extremes, candles,
// and the dashed grid.
#include "Classes/QuoteCharts/BaseChartView.h"

#include "Classes/QuoteCharts/QuoteChartsStyle.h"

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(view.getMaxPrice(false).maxVolume, 0) << "volume left unscanned";
    }
}

TEST(BaseChartViewCases, ShortOrNullRowsReadZero)
{
    quotecharts::BaseChartView view(QRectF(0, 0, 100, 100), nullptr, nullptr);
    view.fKSize = 6;
    view.clientRect = QRectF(0, 0, 60, 60);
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

    const quotecharts::ChartCandle fall = view.kLineShape(rect, 12, baseCandle(11, 12, 8, 9, 0), 2);
    EXPECT_TRUE(fall.filled);
    EXPECT_EQ(fall.color, quotecharts::style::kCandleFall);
    EXPECT_EQ(fall.body, QRectF(22.5, 30, 5, 20));
    EXPECT_EQ(fall.upperWick, QLineF(25, 20, 25, 30));
    EXPECT_EQ(fall.lowerWick, QLineF(25, 50, 25, 60));

    const quotecharts::ChartCandle flat = view.kLineShape(rect, 12, baseCandle(10, 11, 9, 10, 0), 0);
    EXPECT_FALSE(flat.filled);
    EXPECT_EQ(flat.color, quotecharts::style::kRise);
    EXPECT_EQ(flat.body, QRectF(10.5, 40, 5, 0));
    EXPECT_EQ(flat.upperWick, QLineF(13, 30, 13, 40));
    EXPECT_EQ(flat.lowerWick, QLineF(13, 40, 13, 50));
}

TEST(BaseChartViewCases, DashedGridOfCountTwoHasOneMiddleLineAndCountOneNone)
{
    const QRectF rect(40.5, 40.25, 100, 61.5);
    const quotecharts::ChartAxis two = quotecharts::BaseChartView::axis(rect, 2, 2, quotecharts::style::kOrange, 1);
    EXPECT_EQ(two.outline.rect, QRectF(39.5, 40.5, 100, 61));
    EXPECT_EQ(two.outline.color, quotecharts::style::kOrange) << "the caller's stroke";
    EXPECT_EQ(two.outline.width, 1);
    ASSERT_EQ(two.lines.size(), 1);
    EXPECT_EQ(two.lines[0].line, QLineF(40.5, 71.5, 140.5, 71.5));
    EXPECT_EQ(two.lines[0].dash, 2);
    EXPECT_EQ(two.lines[0].color, quotecharts::style::kBorder);

    EXPECT_TRUE(quotecharts::BaseChartView::axis(rect, 1, 2, quotecharts::style::kOrange, 1).lines.isEmpty());
    EXPECT_TRUE(quotecharts::BaseChartView::axis(rect, 0, 2, quotecharts::style::kOrange, 1).lines.isEmpty());
}

} // namespace
