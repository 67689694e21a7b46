// The headline influence charts and the related-theme list.
//
//   ColumnsTypeOneRedraw   the stock influence chart (30 columns, 30 days of capital
//                          flow, crosshair shown) drawn whole. Budget a quarter of a
//                          60 Hz frame, 4.2 ms.
//   RingRedraw             the capital-flow ring with a full row and a price drawn
//                          whole. Budget 4.2 ms.
//   RelatedThemesPush      one quote push of 50 related themes: the quote map rebuilt
//                          and the table's visible rows filled again. Budget 2 ms.
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TouchTracker.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kThemes = 50;

// The painter ends when the function returns, so each call finishes its painting. The image is
// reused without being cleared, and each render paints over the previous one.
void drawWhole(QWidget &view, QImage &image)
{
    QPainter painter(&image);
    view.render(&painter);
}

void ColumnsTypeOneRedraw(benchmark::State &state)
{
    themes::InfluenceColumnsView view(QRectF(0, 0, 375, 300), 1);
    QList<core::models::InfluenceRecord> points;
    for (int i = 0; i < 30; ++i) {
        core::models::InfluenceRecord p;
        // The effects cycle through 0.010, 0.014 and so on up to 0.034, repeating every seven
        // columns.
        p.effect = 0.01 + (i % 7) * 0.004;
        points.append(p);
    }
    view.refreshViewWithDatas(points);
    themes::InfluenceColumnsView::CapitalMap map;
    for (int k = 0; k < 30; ++k) {
        // The keys are millisecond times, written as decimal strings, for today and the 29 days
        // before it. For example, k = 1 gives a key 86,400,000 less than today's.
        const auto key = qint64(view.today() * 1000 - k * 86400000.0);
        map.insert(QString::number(key), QJsonArray{0, 1000 + k * 3000, 40000 - k * 1500});
    }
    view.refreshCapitalChartWithDatas(map);
    // Only a Began is sent, so the crosshair stays shown for every timed draw.
    view.touchTracker()->send(ui::Touch::Phase::Began, QPointF(200, 100));
    QImage image(375, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawWhole(view, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ColumnsTypeOneRedraw)->Unit(benchmark::kMicrosecond);

void RingRedraw(benchmark::State &state)
{
    themes::CapitalFlowRingView ring(QRectF(0, 0, 375, 380));
    ring.refreshCapitalFlowWithDatas(QJsonArray{930, 1000, 2000, 700, 300, 50, 600, 250, 100, 5000, 3000});
    ring.refreshCapitalFlowWithJunJia(QStringLiteral("10.5"));
    QImage image(375, 380, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawWhole(ring, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RingRedraw)->Unit(benchmark::kMicrosecond);

// The change field is ((i * 13 + round * 5) % 200 - 100) / 10. For example, theme 0 gets -10.00 in
// round 0 and -9.50 in round 1, so the two pushes alternated below always differ.
QList<core::realtime::StockQuoteRecord> push(int round)
{
    QList<core::realtime::StockQuoteRecord> records;
    for (int i = 0; i < kThemes; ++i) {
        core::realtime::StockQuoteRecord r;
        r.setObj(QStringLiteral("B$%1").arg(993001 + i));
        r.setZhongWenJianCheng(QStringLiteral("题材%1").arg(i));
        r.setZhangFu(QString::number(((i * 13 + round * 5) % 200 - 100) / 10.0, 'f', 2));
        r.setZuiXinJia(QStringLiteral("1000.00"));
        records.append(r);
    }
    return records;
}

void RelatedThemesPush(benchmark::State &state)
{
    // The temporary home and the local gateway's address are set in the environment before the
    // shared stores are reset and the screen is made.
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    gateway::Gateway gateway;
    gateway.listen();
    qputenv("QUILLMERE_SERVER", gateway.hostPort().toUtf8());
    qmres::init();
    core::storage::DatabaseStore::resetShared();
    themes::FollowedThemeStore::resetShared();
    // This matches the iCode of the third theme, so exactly one row is followed.
    themes::FollowedThemeStore::shared().getFollowedCodeMap()->insert(QStringLiteral("T993003"), QString());

    QJsonArray themes;
    for (int i = 0; i < kThemes; ++i)
        themes.append(QJsonObject{{"name", QStringLiteral("题材%1").arg(i)},
                                  {"eCode", QStringLiteral("B$%1").arg(993001 + i)},
                                  {"iCode", QStringLiteral("T%1").arg(993001 + i)}});
    auto screen = std::make_unique<themes::HeadlineInfluenceScreen>();
    screen->powerType = core::baseui::HeadlinePowerType::RelatedThemes;
    screen->dataSource = themes;
    // Both the view and its table get a height of 667 - 64, which is 603 points.
    screen->view()->setFrame(0, 0, 375, 667 - 64);
    screen->tableView()->setFrame(0, 0, 375, 667 - 64);
    // Delivering the posted events lets layout finish before the timing starts.
    QCoreApplication::sendPostedEvents();
    const QList<core::realtime::StockQuoteRecord> pushes[2] = {push(0), push(1)};
    int round = 0;
    for (auto _ : state) {
        screen->viewModel()->setCodeToModelMap(themes::HeadlineInfluenceViewModel::quoteMapOf(pushes[round++ % 2]));
        screen->tableView()->reloadData();
        benchmark::DoNotOptimize(screen->tableView()->visibleCells().size());
    }
    // An empty table would make the timings meaningless, so the run is marked as an error.
    if (screen->tableView()->visibleCells().isEmpty())
        state.SkipWithError("no rows were shown");
    // The screen is destroyed before the shared stores it may use are reset.
    screen.reset();
    themes::FollowedThemeStore::resetShared();
    core::storage::DatabaseStore::resetShared();
}
BENCHMARK(RelatedThemesPush)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
