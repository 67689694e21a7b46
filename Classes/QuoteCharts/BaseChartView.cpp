/*
 * Computes the shared chart geometry and shapes. windowStart and getMaxPrice take the visible
 * window from fKSize and clientRect, while kLineShape, axis and outerBorder return shape values;
 * the draw methods only hand those shapes to quotecharts::paint. Callers set fKSize,
 * heightPerPrice and clientRect before asking for any of these.
 */
#include "Classes/QuoteCharts/BaseChartView.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/ViewController.h"

#include <QPainter>

#include <cmath>

namespace quotecharts {

BaseChartView::BaseChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _stockScreen(parentScreen)
{
}

core::baseui::MarketType BaseChartView::marketType() const
{
    return core::baseui::marketTypeOf(_stockScreen);
}

int BaseChartView::windowStart() const
{
    // A zero or negative pitch would divide by zero, so the window is then every row.
    if (fKSize <= 0)
        return 0;
    // Example: a 300-point rect at 6 points per bar shows 50 rows, so with 80 rows the window
    // starts at row 30.
    const int visible = int(clientRect.width() / fKSize);
    const int n = int(_dataSource.size());
    return n > visible ? n - visible : 0;
}

BaseChartView::Extremes BaseChartView::getMaxPrice(bool withVolume) const
{
    Extremes e;
    // The start counts _dataSource while the loop reads _bars; setDataSource keeps the two row for
    // row.
    for (qsizetype i = windowStart(); i < _bars.size(); ++i) {
        const PriceBar &bar = _bars.at(i);
        e.maxPrice = std::max(e.maxPrice, float(bar.high));
        e.minPrice = std::min(e.minPrice, float(bar.low));
        if (withVolume)
            e.maxVolume = std::max(e.maxVolume, bar.volume);
    }
    return e;
}

ChartCandle BaseChartView::kLineShape(const QRectF &rect, float maxPrice, const Row &row, int index) const
{
    return kLineShape(rect, maxPrice, PriceBar::fromRow(row), index);
}

ChartCandle BaseChartView::kLineShape(const QRectF &rect, float maxPrice, const PriceBar &bar, int index) const
{
    const float open = float(bar.open);
    const float high = float(bar.high);
    const float low = float(bar.low);
    const float close = float(bar.close);
    const qreal x = rect.x() + index * fKSize;
    // Prices map downward from the rect's top: with maxPrice 12 and heightPerPrice 10, a price of
    // 11 lies 10 points below rect.y.
    const auto y = [&](float v) { return rect.y() + qreal(maxPrice - v) * heightPerPrice; };
    // The wick is a one-point line down the chart: on a pixel's middle, as the body's sides.
    const qreal cx = pixelCentre(x + fKSize * 0.5);

    ChartCandle candle;
    // A falling bar is filled and its body spans from open down to close; a rise, or open equal to
    // close, spans from close down to open. The wicks run from the body's ends to high and low.
    if (open > close) {
        candle.color = quotecharts::style::kCandleFall;
        candle.filled = true;
        candle.body = barOutline(x, fKSize, y(open), y(close) - y(open));
        candle.upperWick = QLineF(cx, y(high), cx, y(open));
        candle.lowerWick = QLineF(cx, y(close), cx, y(low));
    } else {
        candle.color = quotecharts::style::kRise;
        candle.body = barOutline(x, fKSize, y(close), y(open) - y(close));
        candle.upperWick = QLineF(cx, y(high), cx, y(close));
        candle.lowerWick = QLineF(cx, y(open), cx, y(low));
    }
    return candle;
}

ChartAxis BaseChartView::axis(const QRectF &rect, int count, qreal dashLength, const QColor &outlineColor,
                              qreal outlineWidth)
{
    ChartAxis a;
    // The outline's left edge is floored and moved half a point left, its top is put on a pixel
    // middle, and its height is floored.
    a.outline = ChartFrame{QRectF(std::floor(rect.x()) - 0.5, pixelCentre(rect.y()), rect.width(),
                                  std::floor(rect.height())),
                           outlineColor, outlineWidth};
    // The grid lines change only the colour and the dash: they keep the outline's width.
    for (int i = 1; i < count; ++i) {
        // Example: count 4 over y 0 to 100 places lines near 25, 50 and 75, each on a pixel
        // middle.
        const qreal y = pixelCentre(rect.y() + rect.height() * i / count);
        a.lines.append(ChartSegment{QLineF(rect.x(), y, rect.x() + rect.width(), y), quotecharts::style::kBorder,
                                    outlineWidth, dashLength});
    }
    return a;
}

ChartFrame BaseChartView::outerBorder(const QRectF &rect)
{
    return ChartFrame{rect, quotecharts::style::kBorder, quotecharts::style::kBorderWidth};
}

void BaseChartView::drawKLine(QPainter &painter, const QRectF &rect, float maxPrice, const Row &row, int index) const
{
    quotecharts::paint(painter, kLineShape(rect, maxPrice, row, index));
}

void BaseChartView::drawOuterBorder(QPainter &painter, const QRectF &rect)
{
    quotecharts::paint(painter, outerBorder(rect));
}

void BaseChartView::drawAxis(QPainter &painter, const QRectF &rect, int count, qreal dashLength,
                               const QColor &outlineColor, qreal outlineWidth)
{
    quotecharts::paint(painter, axis(rect, count, dashLength, outlineColor, outlineWidth));
}

} // namespace quotecharts
