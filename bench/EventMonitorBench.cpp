// The event monitor's post lists.
//
//   PostsSort500         500 posts of one medium sorted newest first (times read from
//                        text). Budget 5 ms.
//   MicroblogRowHeights500   the row heights of 500 microblog posts, as the table asks for
//                        them on a reload. Budget one 60 Hz frame, 16.7 ms.
#include "Classes/Alerts/EventMonitorScreen.h"
#include "bench/BenchMain.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPosts = 500;

QList<alerts::MonitorPostRecord> posts()
{
    QList<alerts::MonitorPostRecord> out;
    const QDateTime start(QDate(2016, 2, 18), QTime(9, 30));
    for (int i = 0; i < kPosts; ++i) {
        alerts::MonitorPostRecord post;
        post.author = QStringLiteral("作者%1").arg(i);
        // Out of order, with ties.
        post.releaseDate = start.addSecs(((i * 7919) % kPosts) * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        post.summary = QStringLiteral("今日青禾电气(600000)放量异动，主力资金流入%1万元，后市如何？网友热议不断，"
                                      "有人看多有人看空。")
                           .arg(i);
        out.append(post);
    }
    return out;
}

void PostsSort500(benchmark::State &state)
{
    const QList<alerts::MonitorPostRecord> list = posts();
    for (auto _ : state)
        benchmark::DoNotOptimize(alerts::EventMonitorScreen::sortListWithArray(list));
}
BENCHMARK(PostsSort500)->Unit(benchmark::kMillisecond);

void MicroblogRowHeights500(benchmark::State &state)
{
    const QList<alerts::MonitorPostRecord> list = posts();
    for (auto _ : state) {
        qreal total = 0;
        for (const alerts::MonitorPostRecord &post : list)
            total += alerts::EventMonitorScreen::microblogRowHeight(post.summary, 375, 667);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(MicroblogRowHeights500)->Unit(benchmark::kMillisecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
