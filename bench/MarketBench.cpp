// The ranking page under a push of the whole market.
//
//   RankingPush/N       one pushed reply of N records: the bytes parsed, mapped to quote
//                       records, the rows replaced, the table reloaded and its visible
//                       rows made and filled. Budget: one 60 Hz frame (16.7 ms) at 5,000.
//   RankingTableShare/N only the table's part (rows replaced, reload, visible rows
//                       filled): no larger at 5,000 rows than at 500.
#include "Classes/Core/RealTime/QVNWebSocketMessage.h"
#include "Classes/Market/QVNMoreZhangFuVC.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/UI/TableView.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The page with its protected row setter opened up for the benchmark.
class RankingPage : public QVNMoreZhangFuVC {
public:
    using QVNMoreZhangFuVC::setRows;
};

QByteArray reply(int count, int round)
{
    QJsonArray records;
    for (int i = 0; i < count; ++i) {
        records.append(QJsonObject{
            {"Obj", QStringLiteral("SH%1").arg(600000 + i)},
            {"ZhongWenJianCheng", QStringLiteral("股票%1").arg(i)},
            {"ZuiXinJia", 10 + (i * 7 + round) % 97 / 10.0},
            {"ZhangFu", ((i * 13 + round * 5) % 200 - 100) / 10.0},
            {"ZhangDie", ((i * 3 + round) % 40 - 20) / 100.0},
            {"ShiFouTingPai", i % 50 == 0 ? 1 : 0},
        });
    }
    const QJsonObject message{{"Qid", "11"}, {"Err", 0}, {"Counter", round},
                              {"Data", QJsonObject{{"Id", 20}, {"RepDataStkData", records}}}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

std::unique_ptr<RankingPage> makePage()
{
    qmres::init();
    auto page = std::make_unique<RankingPage>();
    page->view()->setFrame(0, 0, 375, 667 - 64);
    QCoreApplication::sendPostedEvents();
    return page;
}

void RankingPush(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    const int count = int(state.range(0));
    const QByteArray pushes[2] = {reply(count, 0), reply(count, 1)};
    std::unique_ptr<RankingPage> page = makePage();
    int round = 0;
    for (auto _ : state) {
        const QJsonObject object = QJsonDocument::fromJson(pushes[round++ % 2]).object();
        const std::optional<QVNWebSocketMessage> message = fnd::mapModel<QVNWebSocketMessage>(object);
        page->setRows(message->data().RepDataStkData);
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
    if (page->tableView()->numberOfRowsInSection(0) != count)
        state.SkipWithError("the rows were not replaced");
}
BENCHMARK(RankingPush)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void RankingTableShare(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    const int count = int(state.range(0));
    QList<QVNGatewayStockModel> rows[2];
    for (int i = 0; i < 2; ++i)
        rows[i] = fnd::mapModel<QVNWebSocketMessage>(QJsonDocument::fromJson(reply(count, i)).object())->data().RepDataStkData;
    std::unique_ptr<RankingPage> page = makePage();
    int round = 0;
    for (auto _ : state) {
        page->setRows(rows[round++ % 2]);
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
}
BENCHMARK(RankingTableShare)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
