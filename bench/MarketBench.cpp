// The ranking page under a push of the whole market.
//
//   RankingPush/N              one pushed frame of N records through the market-data
//                              client, as the socket hands it over: parsed and mapped on
//                              the client's worker, compared with the push before, then the
//                              rows replaced and the visible rows that changed drawn again.
//                              Time: frame to rows shown. CPU: the main thread's share
//                              (Google Benchmark counts the benchmark thread's own CPU time;
//                              the main thread sleeps while the worker parses). Budget for
//                              the main thread at 5,000: an eighth of a 60 Hz frame (2 ms).
//   RankingPushOnMainThread/N  the same push handled all on the main thread, as it was:
//                              bytes parsed, mapped, the rows replaced and the table
//                              reloaded. The reference for RankingPush.
//   RankingTableShare/N        only the table's part of a full reload (rows replaced,
//                              reload, visible rows filled): no larger at 5,000 rows than
//                              at 500.
//   RankingPushPainted/N       RankingPush with the page on screen (the offscreen platform's
//                              window): after each push the pending layout and paint run
//                              as the event loop would run them, so the rows that changed
//                              are drawn into the window's backing store. CPU: the main
//                              thread's share, the paint included. Budget at 5,000: 1.5 ms.
//   RankingPaintFloor/N        the floor of the above: the next push's rows and changes
//                              already decoded, handed to the page and painted; what the
//                              main thread cannot avoid.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/GainersScreen.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/UI/TableView.h"
#include "Resources/Resources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The page with its protected row setter opened up for the benchmark.
class RankingPage : public market::GainersScreen {
public:
    using market::GainersScreen::setRows;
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
    // The page asks for the ranking as it does when it appears: replies reach only the
    // owner of the request they answer.
    page->loadDataSource();
    return page;
}

void RankingPush(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray pushes[2] = {reply(count, 0), reply(count, 1)};
    std::unique_ptr<RankingPage> page = makePage(); // bound to the client's id-11 subject
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    QEventLoop loop;
    int shown = 0;
    // Subscribed after the page: runs once the page has taken the rows.
    reactive::Disposable delivered = client.callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const core::realtime::MarketReplyRecord &) {
        ++shown;
        loop.quit();
    });
    int round = 0;
    for (auto _ : state) {
        const int before = shown;
        client.webSocketDidReceiveMessage(client.webSocket(), pushes[round++ % 2]);
        if (shown == before)
            loop.exec();
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
    delivered.dispose();
    if (page->tableView()->numberOfRowsInSection(0) != count)
        state.SkipWithError("the rows were not replaced");
}
BENCHMARK(RankingPush)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RankingPushOnMainThread(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray pushes[2] = {reply(count, 0), reply(count, 1)};
    std::unique_ptr<RankingPage> page = makePage();
    int round = 0;
    for (auto _ : state) {
        const QJsonObject object = QJsonDocument::fromJson(pushes[round++ % 2]).object();
        const std::optional<core::realtime::MarketReplyRecord> message = foundation::mapModel<core::realtime::MarketReplyRecord>(object);
        page->setRows(message->data().RepDataStkData);
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
    if (page->tableView()->numberOfRowsInSection(0) != count)
        state.SkipWithError("the rows were not replaced");
}
BENCHMARK(RankingPushOnMainThread)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void RankingTableShare(benchmark::State &state)
{
    const int count = int(state.range(0));
    QList<core::realtime::StockQuoteRecord> rows[2];
    for (int i = 0; i < 2; ++i)
        rows[i] = foundation::mapModel<core::realtime::MarketReplyRecord>(QJsonDocument::fromJson(reply(count, i)).object())->data().RepDataStkData;
    std::unique_ptr<RankingPage> page = makePage();
    int round = 0;
    for (auto _ : state) {
        page->setRows(rows[round++ % 2]);
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
}
BENCHMARK(RankingTableShare)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Counts the paint events of the page's widgets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<RankingPage> makeShownPage()
{
    std::unique_ptr<RankingPage> page = makePage();
    page->view()->show();
    QCoreApplication::processEvents();
    return page;
}

// Runs what the event loop would run after a push: the table's layout pass, then the paint
// of what it marked dirty.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// One push of RankingPushPainted: handed to the client, delivered to the page, laid out and
// painted. Kept out of line so that an instruction count can take this part alone
// (valgrind --tool=callgrind --toggle-collect='*pushAndPaint*').
[[gnu::noinline]] void pushAndPaint(core::realtime::MarketDataStore &client, const QByteArray &push, QEventLoop &loop,
                                    const int &shown)
{
    const int before = shown;
    client.webSocketDidReceiveMessage(client.webSocket(), push);
    if (shown == before)
        loop.exec();
    settle();
}

void RankingPushPainted(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray pushes[2] = {reply(count, 0), reply(count, 1)};
    std::unique_ptr<RankingPage> page = makeShownPage();
    PaintCounter painted;
    qApp->installEventFilter(&painted);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    QEventLoop loop;
    int shown = 0;
    reactive::Disposable delivered = client.callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const core::realtime::MarketReplyRecord &) {
        ++shown;
        loop.quit();
    });
    int round = 0;
    // Two pushes before counting: the first one fills the table, the second one compares.
    for (int i = 0; i < 2; ++i) {
        client.webSocketDidReceiveMessage(client.webSocket(), pushes[round++ % 2]);
        while (shown < i + 1)
            loop.exec();
        settle();
    }
    painted.paints = 0;
    for (auto _ : state)
        pushAndPaint(client, pushes[round++ % 2], loop, shown);
    qApp->removeEventFilter(&painted);
    delivered.dispose();
    if (page->tableView()->numberOfRowsInSection(0) != count)
        state.SkipWithError("the rows were not replaced");
    else if (painted.paints == 0)
        state.SkipWithError("nothing was painted");
    state.counters["paints_per_push"] = double(painted.paints) / double(state.iterations());
}
BENCHMARK(RankingPushPainted)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RankingPaintFloor(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Decoded as the client's worker decodes them, each with its changes against the other.
    core::realtime::MarketReplyRecord messages[2];
    for (int i = 0; i < 2; ++i)
        messages[i] = *foundation::mapModel<core::realtime::MarketReplyRecord>(QJsonDocument::fromJson(reply(count, i)).object());
    for (int i = 0; i < 2; ++i) {
        const QList<core::realtime::StockQuoteRecord> &rows = messages[i].data().RepDataStkData;
        const QList<core::realtime::StockQuoteRecord> &previous = messages[1 - i].data().RepDataStkData;
        auto changes = std::make_shared<core::realtime::StockRowChanges>();
        changes->previous = previous;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (!rows.at(row).sameValues(previous.at(row)))
                changes->changed.append(int(row));
        }
        messages[i].stockRowChanges = changes;
    }
    std::unique_ptr<RankingPage> page = makeShownPage();
    PaintCounter painted;
    qApp->installEventFilter(&painted);
    page->setRows(messages[0].data().RepDataStkData);
    settle();
    painted.paints = 0;
    int round = 1;
    for (auto _ : state) {
        const core::realtime::MarketReplyRecord &message = messages[round++ % 2];
        page->setRows(message.data().RepDataStkData, message.stockRowChanges.get());
        settle();
    }
    qApp->removeEventFilter(&painted);
    if (painted.paints == 0)
        state.SkipWithError("nothing was painted");
    state.counters["paints_per_push"] = double(painted.paints) / double(state.iterations());
}
BENCHMARK(RankingPaintFloor)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The client needs a home for its settings and a stored token; a listening port
    // that never answers keeps its connection quiet while the bench hands it frames.
    QTemporaryDir home;
    QTcpServer quiet;
    quiet.listen(QHostAddress::LocalHost);
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    qputenv("QUILLMERE_SERVER", QStringLiteral("127.0.0.1:%1").arg(quiet.serverPort()).toUtf8());
    core::storage::SettingsStore::setValue(QStringLiteral("bench-token"), core::storage::SettingsStore::kGatewayAccessTokenKey);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::realtime::MarketDataStore::resetShareManager();
    return 0;
}
