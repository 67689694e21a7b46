// The intraday chart's push path: one pushed minute merged into a full day and the
// drawing data computed again.
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "bench/BenchMain.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kOpening = 1740965400;
constexpr int kMinutes = 241;

QJsonArray minute(int i, double price)
{
    return QJsonArray{kOpening + 60 * i, price, 1000 + 10 * i, 10000.0 * price, price - 0.01};
}

QJsonArray record(const QJsonArray &rows, bool header)
{
    if (!header)
        return QJsonArray{"SH600000", QJsonObject{{"data", rows}}};
    // [code, rows, _, _, one call-auction row, _, previous close]
    return QJsonArray{"SH600000", QJsonObject{{"data", rows}}, 0, 0, 1, 0, 10.0};
}

void BM_IntradayPushedMinute(benchmark::State &state)
{
    quotecharts::IntradayChartView chart(QRectF(0, 0, 375, 300), nullptr, nullptr);
    QJsonArray day{minute(-5, 10)};
    for (int i = 0; i < kMinutes - 1; ++i)
        day.append(minute(i, 10 + 0.01 * (i % 37)));
    chart.refreshView(record(day, true));
    int step = 0;
    for (auto _ : state) {
        // The current minute again, with a new price: it replaces the last row.
        chart.refreshView(record(QJsonArray{minute(kMinutes - 2, 10 + 0.01 * (step++ % 50))}, false));
        benchmark::DoNotOptimize(chart.drawing().priceLine.points.size());
    }
    state.counters["points"] = double(chart.drawing().priceLine.points.size());
    state.counters["bars"] = double(chart.drawing().volumeBars.size());
}
BENCHMARK(BM_IntradayPushedMinute)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
