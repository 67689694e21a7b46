// The market-data client's hot path and the quote record's footprint.
//
//   ParseOnly             QJsonDocument::fromJson of a 50-row "/stkdata" reply
//   ParseMapDispatch      the same bytes through the client's message handler: parse,
//                         map to MarketReplyRecord, deliver on callBackPortfolio
//   QuoteRecordMemory     5,000 records of five fields each, held in one list: the heap
//                         they take (mallinfo2), reported as counters
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Reply.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTcpServer>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int kReplyRows = 50;
constexpr int kMemoryRecords = 5000;
const QStringList kWatchListFields = {QStringLiteral("ZhongWenJianCheng"), QStringLiteral("ZuiXinJia"),
                                      QStringLiteral("ZhangFu"), QStringLiteral("ZhangDie"),
                                      QStringLiteral("ShiFouTingPai"), QStringLiteral("ChengJiaoE"),
                                      QStringLiteral("HuanShou")};

// A reply as the gateway sends it to the watch list (request id 0).
QByteArray quoteReply()
{
    // A market opened after a session's close, so every run replies with the same day.
    const QDateTime closed(QDate(2026, 12, 14), QTime(20, 0), gateway::MarketData::beijing());
    gateway::MarketData market(1, closed);
    market.advance();
    QJsonArray rows;
    for (const gateway::Security &security : market.securities()) {
        if (rows.size() == kReplyRows)
            break;
        rows.append(market.record(security, kWatchListFields));
    }
    const QJsonObject data{{QStringLiteral("Id"), 1}, {QStringLiteral("RepDataStkData"), rows}};
    return QJsonDocument(gateway::Reply::marketEnvelope(QStringLiteral("0"), 0, 1, data)).toJson(QJsonDocument::Compact);
}

void ParseOnly(benchmark::State &state)
{
    const QByteArray bytes = quoteReply();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseOnly);

void ParseMapDispatch(benchmark::State &state)
{
    const QByteArray bytes = quoteReply();
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    qsizetype rows = 0;
    reactive::Disposable subscription = client.callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&rows](const core::realtime::MarketReplyRecord &message) { rows += message.data().RepDataStkData.size(); });
    for (auto _ : state)
        client.webSocketDidReceiveMessage(client.webSocket(), bytes);
    subscription.dispose();
    if (rows != state.iterations() * kReplyRows)
        state.SkipWithError("the replies were not delivered");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseMapDispatch);

void QuoteRecordMemory(benchmark::State &state)
{
    // Five fields of a list row, as the gateway sends them.
    QList<QJsonObject> objects;
    objects.reserve(kMemoryRecords);
    for (int i = 0; i < kMemoryRecords; ++i) {
        objects.append(QJsonObject{{QStringLiteral("Obj"), QStringLiteral("SH%1").arg(600000 + i)},
                                   {QStringLiteral("ZhongWenJianCheng"), QStringLiteral("青禾电气")},
                                   {QStringLiteral("ZuiXinJia"), 10.0 + i % 100 / 100.0},
                                   {QStringLiteral("ZhangFu"), QStringLiteral("-1.25")},
                                   {QStringLiteral("ZhangDie"), -0.13}});
    }
    double bytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        {
            QList<core::realtime::StockQuoteRecord> records;
            records.reserve(kMemoryRecords);
            for (const QJsonObject &object : std::as_const(objects))
                records.append(*core::realtime::StockQuoteRecord::fromJson(object));
            bytes = double(mallinfo2().uordblks - before);
            benchmark::DoNotOptimize(records);
        }
    }
    state.counters["heap_bytes"] = bytes;
    state.counters["heap_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["bytes_per_record"] = bytes / kMemoryRecords;
    state.counters["sizeof_record"] = double(sizeof(core::realtime::StockQuoteRecord));
}
BENCHMARK(QuoteRecordMemory)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The client needs a home for its settings and a stored token; a listening
    // port that never answers keeps its connection quiet while the bench feeds it.
    QTemporaryDir home;
    QTcpServer quiet;
    quiet.listen(QHostAddress::LocalHost);
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    qputenv("QUILLMERE_SERVER", QStringLiteral("127.0.0.1:%1").arg(quiet.serverPort()).toUtf8());
    core::storage::SettingsStore::setValue(QStringLiteral("bench-token"), core::storage::SettingsStore::kGatewayAccessTokenKey);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::realtime::MarketDataStore::resetShareManager();
    return 0;
}
