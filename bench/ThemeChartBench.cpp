// The theme chart under a finger.
//
//   RedrawWithNewIndex   a K-line reply reaches the chart: axis, 50-day walk and points
//                        computed, then the whole chart painted. Budget: a quarter of a
//                        60 Hz frame (4.2 ms).
//   MoveCursor           one step of a finger: the slot, the four read-outs and the cursor
//                        line moved. Same budget.
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Platform/UI/TouchTracker.h"
#include "bench/BenchMain.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

namespace {

// Days of K-line rows in each reply element.
constexpr int kDays = 60;

// Makes one row per day from 60 days ago up to yesterday, each at 15:00, with all four prices
// equal to 1000 + (i * 37 % 101). For i = 3 that is 1000 + 111 % 101 = 1010. The rows sit under
// data, then an entry holding a code and an object with its own data.
QJsonArray indexReplyElement(const QDate &today)
{
    QJsonArray rows;
    QDate day = today.addDays(-kDays);
    for (int i = 0; i < kDays; ++i, day = day.addDays(1)) {
        const double close = 1000 + (i * 37 % 101);
        rows.append(QJsonArray{QDateTime(day, QTime(15, 0)).toSecsSinceEpoch(), close, close, close, close, 1, 1});
    }
    const QJsonObject table{{"data", QJsonArray{QJsonArray{"B$993002", QJsonObject{{"data", rows}}}}}};
    return QJsonArray{table};
}

// The members are declared model first, so the model exists when the view is constructed with it.
// The constructor fills the model's influence, K-line and capital data before the view refreshes.
struct Chart {
    Chart()
    {
        themes::ThemeDetailViewModel &holder = *model;
        const QDate today = QDate::currentDate();
        QList<core::models::InfluenceRecord> series;
        for (int i = 0; i < 50; ++i) {
            core::models::InfluenceRecord point;
            // The effect cycles through 0.010 to 0.016.
            point.effect = 0.01 + (i % 7) * 0.001;
            series.append(point);
        }
        holder.setPowerDataSource(series);
        QMap<QString, QJsonArray> map;
        QMap<QString, qint64> capital;
        // Walks down to the rows of the same reply the benchmarks send. Each row is keyed by the
        // model's day key; capital is keyed by date at (t % 7 - 3) × 10,000,000, between
        // -30,000,000 and 30,000,000.
        for (const QJsonValue v : indexReplyElement(today).first().toObject().value("data").toArray().first().toArray().at(1).toObject().value("data").toArray()) {
            const qint64 t = qint64(v.toArray().at(0).toDouble());
            map.insert(holder.dayKeyOfSeconds(t), v.toArray());
            capital.insert(QDateTime::fromSecsSinceEpoch(t).date().toString("yyyy-MM-dd"), (t % 7 - 3) * 10000000);
        }
        holder.setMapKlineData(map);
        holder.setMapCapitalData(capital);
        view.refreshViewWithDatas(series);
        view.refreshCapitalViewWithDatas({QJsonArray{1, 2}});
    }
    std::shared_ptr<themes::ThemeDetailViewModel> model = std::make_shared<themes::ThemeDetailViewModel>();
    themes::ThemeChartView view{QRectF(0, 0, 375, 530), model};
};

// One element is reused, so every iteration recomputes the same chart. The painter is scoped to
// the iteration and ends before the next refresh.
void RedrawWithNewIndex(benchmark::State &state)
{
    Chart chart;
    const QJsonArray element = indexReplyElement(QDate::currentDate());
    QImage canvas(375, 530, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.view.refreshIndexViewWithDatas(element);
        QPainter painter(&canvas);
        chart.view.render(&painter);
    }
}
BENCHMARK(RedrawWithNewIndex)->Unit(benchmark::kMicrosecond);

// The touch starts at x = 60 and then moves right 3 points per iteration at y = 250. After passing
// 340 it jumps back to 60, which keeps it inside the 375-wide chart.
void MoveCursor(benchmark::State &state)
{
    Chart chart;
    chart.view.refreshIndexViewWithDatas(indexReplyElement(QDate::currentDate()));
    ui::TouchTracker *touch = chart.view.touchTracker();
    touch->send(ui::Touch::Phase::Began, QPointF(60, 100));
    qreal x = 60;
    for (auto _ : state) {
        x = x > 340 ? 60 : x + 3;
        touch->send(ui::Touch::Phase::Moved, QPointF(x, 250));
    }
}
BENCHMARK(MoveCursor)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN();
