// One-point lines on screen, read pixel by pixel at one pixel per point: a bar, a wick or a
// border fills exactly one pixel across at its full colour, never two at half strength.
#include "Classes/QuoteCharts/ChartDrawing.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MarginChartView.h"
#include "Classes/QuoteCharts/OrderBookRowView.h"
#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

#include <QDate>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

using namespace qmtest;
namespace st = quotecharts::style;

std::string nameOf(const QColor &color)
{
    return color.name(QColor::HexArgb).toStdString();
}

// What the view shows on screen, one pixel per point.
QImage shot(QWidget &view)
{
    view.show();
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.devicePixelRatio(), 1);
    return image;
}

// The pixels of row y from column `first` up to (not including) `end`, as colours.
QList<QColor> rowOf(const QImage &image, int y, int first, int end)
{
    QList<QColor> colors;
    for (int x = first; x < end; ++x)
        colors.append(image.pixelColor(x, y));
    return colors;
}

// The columns of a slot from `left` to `right` in points, pixel by pixel.
std::pair<int, int> columnsOf(qreal left, qreal right)
{
    return {int(std::floor(left)), int(std::ceil(right))};
}

// Exactly one pixel of `colors` (the pixels of a row across a bar's slot) has `color`, all
// the others are `background`: a one-pixel line at full colour. Gives the line's index.
int expectOneCrispPixel(const QList<QColor> &colors, const QColor &color, const QColor &background)
{
    int found = -1;
    for (int i = 0; i < colors.size(); ++i) {
        if (colors.at(i) == color && found < 0) {
            found = i;
            continue;
        }
        EXPECT_EQ(nameOf(colors.at(i)), nameOf(background)) << "pixel " << i << " of the slot";
    }
    EXPECT_GE(found, 0) << "no pixel at the full colour " << nameOf(color);
    return found;
}

TEST(CrispLines, PixelCentreTakesThePixelACoordinateFallsIn)
{
    const struct {
        qreal coordinate;
        qreal centre;
    } cases[] = {
        {13, 13.5},         // on an edge: the pixel after it
        {13.25, 13.5},
        {13.75, 13.5},
        {13.5, 13.5},       // already a middle
        {12.99999999, 13.5}, // a whole value a hair under from float arithmetic
        {0, 0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ui::pixelCentre(c.coordinate), c.centre) << c.coordinate;
}

TEST(CrispLines, MacdBarsAreOnePixelWideAtFullRedAndCyan)
{
    for (const float kSize : {6.0f, 6.5f}) {
        SCOPED_TRACE(kSize);
        quotecharts::IndicatorPaneView pane(QRectF(0, 0, 120, 60), nullptr);
        pane.setKSize(kSize);
        pane.techLineType = quotecharts::IndicatorPaneView::MACD;
        // Both lines lie flat on the middle; the bars rise from it and fall from it.
        pane.setTechDataSource(indicatorRows({{0, 0, 0}, {0, 0, 1}, {0, 0, -1}}));
        pane.redraw();
        const QImage image = shot(pane);

        const auto [riseFirst, riseEnd] = columnsOf(kSize, 2 * kSize);
        expectOneCrispPixel(rowOf(image, 15, riseFirst, riseEnd), st::kRise, st::kBackground);
        const auto [fallFirst, fallEnd] = columnsOf(2 * kSize, 3 * kSize);
        expectOneCrispPixel(rowOf(image, 45, fallFirst, fallEnd), st::kCandleFall, st::kBackground);
    }
}

class CrispCandles : public ChartTest {};

TEST_F(CrispCandles, WicksAreOnePixelWideAtTheCandlesFullColour)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // After a first candle (whose slot the chart's border crosses), a falling candle and a
    // rising one: long lower wicks down to the window's low.
    chart.refreshView(klinePart({candle(1735660800, 11, 11.5, 10.5, 11), candle(1735747200, 11.5, 12, 10, 11),
                                 candle(1735833600, 10.5, 11.8, 10, 11)}));
    const QImage image = shot(chart);

    const quotecharts::CandlestickDrawing &d = chart.drawing();
    ASSERT_EQ(d.candles.size(), 3);
    const QColor colors[] = {st::kCandleFall, st::kRise};
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QLineF wick = d.candles.at(i).lowerWick;
        ASSERT_GT(wick.y2() - wick.y1(), 8);
        // A row well inside the wick that no grid line crosses.
        int y = int(std::ceil(wick.y1())) + 2;
        const auto onGrid = [&](int row) {
            return std::any_of(d.grid.lines.cbegin(), d.grid.lines.cend(),
                               [&](const quotecharts::ChartSegment &line) { return int(std::floor(line.line.y1())) == row; });
        };
        while (onGrid(y))
            ++y;
        ASSERT_LT(y, wick.y2() - 2);
        const qreal slot = chart.clientRect.x() + i * chart.fKSize;
        const auto [first, end] = columnsOf(slot, slot + chart.fKSize);
        const int at = expectOneCrispPixel(rowOf(image, y, first, end), colors[i - 1], st::kBackground);
        if (at >= 0) {
            EXPECT_EQ(first + at, int(std::floor(slot + chart.fKSize / 2))) << "the column holding the slot's middle";
        }
    }
}

TEST(CrispLines, NewestTradeRowHasOneCrispBorderRowAtTopAndBottom)
{
    // Eleven rows in 220 points are 20 each; in 260 points each is a fraction high.
    for (const qreal height : {220.0, 260.0}) {
        SCOPED_TRACE(height);
        quotecharts::OrderBookView book(QRectF(0, 0, 120, height), nullptr);
        const QImage image = shot(book);
        const QRect row = book.newestTradeRow()->geometry();
        // Left of the title: nothing but the background and the borders.
        const int x = 1;
        EXPECT_EQ(nameOf(image.pixelColor(x, row.top())), nameOf(st::kWhite));
        EXPECT_EQ(nameOf(image.pixelColor(x, row.top() + 1)), nameOf(st::kBackground));
        EXPECT_EQ(nameOf(image.pixelColor(x, row.bottom())), nameOf(st::kWhite)) << "the row's last pixel row";
        EXPECT_EQ(nameOf(image.pixelColor(x, row.bottom() - 1)), nameOf(st::kBackground));
        EXPECT_EQ(nameOf(image.pixelColor(x, row.bottom() + 1)), nameOf(st::kBackground)) << "the next row's first";
    }
}

quotecharts::MarginDayRecord marginDay(int index, double rzje)
{
    quotecharts::MarginDayRecord row;
    row.date = QDate(2025, 1, 1).addDays(index).toString("yyyy-MM-dd") + " 00:00:00";
    row.rzje = rzje;
    row.rqye = 1000;
    return row;
}

TEST(CrispLines, MarginMiddleLineIsOnePixelAtTheGridsFullGrey)
{
    // Empty, and with a line rising from the bottom-left corner, away from the middle line's
    // first dashes.
    QList<quotecharts::MarginDayRecord> rising;
    for (int i = 0; i < 21; ++i)
        rising.append(marginDay(i, 1e9 + 1e7 * i));
    for (const bool withRows : {false, true}) {
        SCOPED_TRACE(withRows ? "with rows" : "empty");
        quotecharts::MarginChartView page(QRectF(0, 0, 355, 265), nullptr);
        if (withRows) {
            page.setRows(rising);
            ASSERT_TRUE(QTest::qWaitFor([&] { return page.drawing().line.points.size() == 20; }, kChartWaitMs));
        }
        const quotecharts::MarginDrawing &d = page.drawing();
        ASSERT_EQ(d.axis.lines.size(), 1);
        EXPECT_EQ(d.axis.lines[0].width, 1) << "the width of the stroke in hand, as the outline's";
        const QImage image = shot(page);
        saveScreenshot(&page, withRows ? "margin-page-rising" : "margin-page-empty");

        const QLineF middle = d.axis.lines[0].line;
        const int y = int(std::floor(middle.y1()));
        const int x = int(middle.x1());
        // The first dash: two pixels of full grey, one pixel high.
        EXPECT_EQ(nameOf(image.pixelColor(x, y)), nameOf(st::kBorder));
        EXPECT_EQ(nameOf(image.pixelColor(x + 1, y)), nameOf(st::kBorder));
        EXPECT_NE(nameOf(image.pixelColor(x, y - 1)), nameOf(st::kBorder));
        EXPECT_NE(nameOf(image.pixelColor(x, y + 1)), nameOf(st::kBorder));
        // Then a gap as long.
        EXPECT_NE(nameOf(image.pixelColor(x + 2, y)), nameOf(st::kBorder));
        EXPECT_NE(nameOf(image.pixelColor(x + 3, y)), nameOf(st::kBorder));
    }
}

} // namespace
