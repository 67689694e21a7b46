// The crosshair moves over the chart's kept drawing: a move paints the chart itself
// again nowhere, the lines land on the bar's pixels and the read-outs show that bar.
#include "Classes/QuoteCharts/CrosshairView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

using namespace qmtest;
using Phase = ui::Touch::Phase;

// The real chart, counting the runs of its own drawing.
class CountingCandlestickChartView : public quotecharts::CandlestickChartView {
public:
    using quotecharts::CandlestickChartView::CandlestickChartView;
    int paints = 0;

protected:
    void paint(QPainter &painter) override
    {
        ++paints;
        quotecharts::CandlestickChartView::paint(painter);
    }
};

class CrosshairViewTest : public ChartTest {};

TEST_F(CrosshairViewTest, MoveRepaintsNoCachedDrawingAndReadsOutTheBar)
{
    auto vc = marketHost();
    ui::View window;
    window.setFrame(kChartFrame);
    auto *chart = new CountingCandlestickChartView(kChartFrame, vc.get(), &window);
    QList<QJsonArray> rows;
    QList<QList<double>> averages;
    for (int i = 0; i < 20; ++i) {
        rows.append(candle(1735747200 + i * 86400, 10, 12 + i * 0.1, 9, 11, 100 * (i + 1)));
        averages.append({10.0 + i, 11.0 + i, 12.0 + i, 13.0 + i});
    }
    chart->refreshView(klinePart(rows));
    chart->mergeMaValue(indicatorData(averages).value("RepDataZhiBiaoShuChu"));
    window.show();
    const QImage plain = window.grab().toImage();
    ASSERT_GT(chart->paints, 0);
    const int paints = chart->paints;

    const QRectF r = chart->clientRect;
    // A line of frame x (or y) covers the pixel its frame rounds to.
    const auto pixel = [](const QImage &image, qreal x, qreal y) { return image.pixelColor(qRound(x), qRound(y)); };
    ui::TouchTracker *touch = chart->touchTracker();
    touch->send(Phase::Began, QPointF(r.x() + 1, r.center().y()));
    qreal lastX = -1;
    for (const int index : {3, 10, 17, 4}) {
        SCOPED_TRACE(index);
        touch->send(Phase::Moved, QPointF(r.x() + (index + 0.5) * chart->fKSize, r.center().y()));
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(chart->paints, paints) << "the chart's drawing is copied from its layer";

        // The lines stand on the bar, in the cursor colour, above the price area and the pane.
        EXPECT_EQ(chart->cursor().index, index);
        const qreal x = chart->cursorVerLine()->frame().x();
        EXPECT_NEAR(x, chart->cursor().verticalX, 0.01);
        EXPECT_EQ(pixel(shot, x, r.top() + 5), quotecharts::style::kCursor);
        EXPECT_EQ(pixel(shot, x, chart->techLineView()->frame().center().y()), quotecharts::style::kCursor);
        EXPECT_EQ(pixel(shot, r.left() + 2, chart->cursorHorLine()->frame().y()), quotecharts::style::kCursor);
        // The line left behind leaves the drawing as it was.
        if (lastX >= 0) {
            EXPECT_EQ(pixel(shot, lastX, r.top() + 5), pixel(plain, lastX, r.top() + 5));
        }
        lastX = x;

        // The read-outs follow the bar.
        EXPECT_EQ(chart->currentTimeLabel()->text(), chart->getTimeAtIndex(index));
        EXPECT_EQ(chart->turnoverLabel()->text(), QStringLiteral("成交量%1手").arg(index + 1));
        EXPECT_EQ(chart->maLabelView()->ma5Label()->text(), QStringLiteral("MA5:%1").arg(10.0 + index, 0, 'f', 2));
    }

    touch->send(Phase::Ended, QPointF(r.x() + 1, r.center().y()));
    const QImage after = window.grab().toImage();
    EXPECT_EQ(chart->paints, paints);
    EXPECT_TRUE(chart->cursorVerLine()->isHidden());
    EXPECT_EQ(pixel(after, lastX, r.top() + 5), pixel(plain, lastX, r.top() + 5)) << "hidden lines leave no trace";
}

TEST_F(CrosshairViewTest, CachedDrawingLooksAsDrawnStraightOntoTheWindow)
{
    // The price area and the pane come from their layers; what the window shows must be
    // what drawing them straight onto it shows, to the pixel (their edges cross the views'
    // last pixel rows at fractional places).
    auto vc = marketHost();
    ui::View window;
    window.setFrame(QRectF(0, 0, 375, 320));
    window.setBackgroundColor(Qt::black);
    auto *chart = new quotecharts::CandlestickChartView(QRectF(0, 10, 375, 300), vc.get(), &window);
    QList<QJsonArray> rows;
    QList<QList<double>> averages;
    for (int i = 0; i < 160; ++i) {
        const double close = 10 + 0.4 * std::sin(i / 9.0) + 0.05 * (i % 7);
        const double open = close + ((i % 3) - 1) * 0.08;
        rows.append(candle(1735747200 + i * 86400, open, std::max(open, close) + 0.06, std::min(open, close) - 0.05,
                           close, 100000 + (i * 7919) % 90000));
        averages.append({close, close + 0.05, close + 0.1, close + 0.15});
    }
    chart->refreshView(klinePart(rows));
    chart->mergeMaValue(indicatorData(averages).value("RepDataZhiBiaoShuChu"));
    window.show();
    chart->touchTracker()->send(Phase::Began, QPointF(150, 120));
    chart->touchTracker()->send(Phase::Moved, QPointF(181, 140));
    const QImage cached = window.grab().toImage();

    chart->setLayerCached(false);
    chart->techLineView()->setLayerCached(false);
    const QImage straight = window.grab().toImage();
    ASSERT_EQ(cached.size(), straight.size());
    int differing = 0;
    for (int y = 0; y < cached.height(); ++y) {
        for (int x = 0; x < cached.width(); ++x)
            differing += cached.pixel(x, y) != straight.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
