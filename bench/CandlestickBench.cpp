// The candlestick chart's hot paths.
//
//   KLineFullRedraw    160 daily bars with averages and MACD in a 375 x 300 chart:
//                      the price-area and pane drawing data computed and painted into
//                      an image (target: under 2 ms)
//   KLinePushMerge     a pushed one-row bar reply and its one-row averages merged into
//                      160 bars (target: under 0.1 ms)
//   KLineCrosshairMove the real chart shown in a window, a finger moving along it: the
//                      crosshair, its read-outs and the window's repaint (target: 45 us)
//   KLineCrosshairFloor its floor: the same chart and crosshair, its two lines moved to
//                      the same places by hand, nothing else changed, and the repaint
//   KLinePushedCandle  the real chart shown in a window: a pushed bar and its averages
//                      merged, the drawing recomputed and the window repainted
//                      (target: 0.2 ms)
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/CrosshairView.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Platform/UI/TouchTracker.h"
#include "bench/ChartRows.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using quotecharts::CrosshairView;
using qmbench::chartPart;
using qmbench::kDay;
using qmbench::kFirstDay;

constexpr int kBars = 160;

QJsonArray bar(int i, double close)
{
    return QJsonArray{kFirstDay + i * kDay, close - 0.1, close + 0.2, close - 0.2, close, 100000 + i * 10, 1e6};
}

QJsonValue averages(int n)
{
    QJsonArray shuJu;
    for (int i = 0; i < n; ++i)
        shuJu.append(QJsonObject{{QStringLiteral("JieGuo"), QJsonArray{10.0, 10.1, 10.2, 10.3, 10.4, 10.5}}});
    return QJsonArray{QJsonObject{{QStringLiteral("ShuJu"), shuJu}}};
}

QList<QJsonObject> macdRows(int n)
{
    QList<QJsonObject> rows;
    for (int i = 0; i < n; ++i)
        rows.append(QJsonObject{{QStringLiteral("JieGuo"), QJsonArray{0.01 * (i % 7), 0.02, 0.01 * (i % 5) - 0.02}}});
    return rows;
}

std::unique_ptr<quotecharts::CandlestickChartView> loadedChart()
{
    auto chart = std::make_unique<quotecharts::CandlestickChartView>(QRectF(0, 0, 375, 300), nullptr, nullptr);
    QJsonArray rows;
    for (int i = 0; i < kBars; ++i)
        rows.append(bar(i, 10 + 0.01 * (i % 30)));
    chart->refreshView(chartPart(rows));
    chart->mergeMaValue(averages(kBars));
    chart->techLineView()->techLineType = quotecharts::IndicatorPaneView::MACD;
    chart->techLineView()->setTechDataSource(macdRows(kBars));
    return chart;
}

void KLineFullRedraw(benchmark::State &state)
{
    auto chart = loadedChart();
    chart->fKSize = 2;  // every bar in view
    chart->techLineView()->setKSize(2);
    QImage image(375, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart->redraw();
        chart->techLineView()->redraw();
        QPainter painter(&image);
        chart->render(&painter);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(KLineFullRedraw)->Unit(benchmark::kMicrosecond);

void KLinePushMerge(benchmark::State &state)
{
    auto chart = loadedChart();
    // Drawing is left to the next paint; what a push costs is the merge and its data.
    const QJsonArray pushed = chartPart(QJsonArray{bar(kBars - 1, 10.5)});
    const QJsonValue pushedAverages = averages(1);
    for (auto _ : state) {
        chart->refreshView(pushed);
        chart->mergeMaValue(pushedAverages);
        benchmark::DoNotOptimize(chart->dataSource().size());
    }
}
BENCHMARK(KLinePushMerge)->Unit(benchmark::kMicrosecond);

// The chart as the stock screen shows it: in a window, painted once.
struct ShownChart {
    ShownChart()
    {
        window.setFrame(0, 0, 375, 400);
        window.setBackgroundColor(Qt::black);
        chart = new quotecharts::CandlestickChartView(QRectF(0, 50, 375, 300), nullptr, &window);
        QJsonArray rows;
        for (int i = 0; i < kBars; ++i)
            rows.append(bar(i, 10 + 0.01 * (i % 30)));
        chart->refreshView(chartPart(rows));
        chart->mergeMaValue(averages(kBars));
        window.show();
        frame();
    }
    // One pass of the event loop: every posted event (layout requests, moves) and the
    // window's repaint. Delivering the repaint alone would leave the rest queued, and
    // each later pass would scan that ever longer queue.
    void frame() { QCoreApplication::sendPostedEvents(); }
    ui::View window;
    quotecharts::CandlestickChartView *chart = nullptr;
};

// The finger's n-th point along the chart. One move is a function of its own, so that a
// profiler can count it alone (valgrind --tool=callgrind --toggle-collect=*crosshairStep*).
QPointF fingerAt(int n)
{
    return QPointF(12 + (n * 7) % 300, 60 + (n + 1) % 100);
}

[[gnu::noinline]] void crosshairStep(ShownChart &shown, ui::TouchTracker *touch, int n)
{
    touch->send(ui::Touch::Phase::Moved, fingerAt(n));
    shown.frame();
}

[[gnu::noinline]] void crosshairFloorStep(ShownChart &shown, CrosshairView *lines, const QPointF &at)
{
    lines->moveLine(CrosshairView::Vertical, at.x());
    lines->moveLine(CrosshairView::Horizontal, at.y());
    shown.frame();
}

void KLineCrosshairMove(benchmark::State &state)
{
    ShownChart shown;
    QCoreApplication::processEvents();
    ui::TouchTracker *touch = shown.chart->touchTracker();
    touch->send(ui::Touch::Phase::Began, QPointF(100, 100));
    shown.frame();
    int tick = 0;
    for (auto _ : state)
        crosshairStep(shown, touch, tick++);
    touch->send(ui::Touch::Phase::Ended, QPointF(100, 100));
}
BENCHMARK(KLineCrosshairMove)->Unit(benchmark::kMicrosecond);

void KLineCrosshairFloor(benchmark::State &state)
{
    ShownChart shown;
    QCoreApplication::processEvents();
    ui::TouchTracker *touch = shown.chart->touchTracker();
    touch->send(ui::Touch::Phase::Began, QPointF(100, 100));
    shown.frame();
    // The places the lines take in the move above, found once beforehand.
    CrosshairView *lines = shown.chart->crosshairView();
    QList<QPointF> places;
    for (int n = 0; n < 300; ++n) {
        touch->send(ui::Touch::Phase::Moved, fingerAt(n));
        places.append(QPointF(lines->line(CrosshairView::Vertical)->frame().x(),
                              lines->line(CrosshairView::Horizontal)->frame().y()));
    }
    shown.frame();
    int tick = 0;
    for (auto _ : state)
        crosshairFloorStep(shown, lines, places.at(tick++ % places.size()));
    touch->send(ui::Touch::Phase::Ended, QPointF(100, 100));
}
BENCHMARK(KLineCrosshairFloor)->Unit(benchmark::kMicrosecond);

void KLinePushedCandle(benchmark::State &state)
{
    ShownChart shown;
    QCoreApplication::processEvents();
    const QJsonValue pushedAverages = averages(1);
    int tick = 0;
    for (auto _ : state) {
        // The live bar moves within the window's range, so the scale stays.
        const QJsonArray pushed = chartPart(QJsonArray{bar(kBars - 1, 10.05 + 0.01 * (tick++ % 10))});
        shown.chart->refreshView(pushed);
        shown.chart->mergeMaValue(pushedAverages);
        shown.frame();
    }
}
BENCHMARK(KLinePushedCandle)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
