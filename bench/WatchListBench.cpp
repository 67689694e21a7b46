// The watch-list page under a stream of quotes.
//
//   PushMergeAndSort   one 500-record quote push stored in the latest-quote map, then
//                      the 500 rows re-sorted by change (descending): what every push
//                      that passes the throttle costs. Budget 2 ms.
//   PageReload         the 500-row page's table reloaded and its visible rows made
//                      and filled from the quote map. Budget 4 ms.
//   QuotePushToSubscribers/N/merge
//                      one 500-record quote reply (a binary frame) read by the market
//                      client and handed to N subscribers of the watch-list store's quote
//                      signal; merge 0 is the former recipe, where each subscriber merged
//                      the reply into the quote map itself, merge 1 the store's one merge
//                      per reply. The same frame parsed and delivered with no subscriber
//                      at all is QuotePushToSubscribers/0/1. The client's worker reads a
//                      frame this large, so each push waits for its delivery.
//   WatchListPush/N    N followed stocks, one pushed quote frame of N records as the socket
//                      hands it to the market client, then merged into the latest-quote map
//                      and the N rows re-sorted by change, as the list does on a push that
//                      passes its throttle. Time: frame to rows sorted. CPU: the main
//                      thread's share (the client's worker reads large frames). Budget at
//                      2,000: 1 ms.
//   WatchListPushOnMainThread/N
//                      the same push read, merged and sorted all on the main thread: the
//                      reference for WatchListPush.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/QuoteReplyReader.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/StockSort.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/UI/TableView.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 500;

QString codeAt(int i)
{
    return QStringLiteral("SH%1").arg(600000 + i);
}

QList<core::realtime::StockQuoteRecord> push(int round)
{
    QList<core::realtime::StockQuoteRecord> records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        core::realtime::StockQuoteRecord r;
        r.setObj(codeAt(i));
        r.setZhongWenJianCheng(QStringLiteral("股票%1").arg(i));
        r.setZuiXinJia(QString::number(10 + (i * 7 + round) % 97 / 10.0, 'f', 2));
        r.setZhangFu(QString::number(((i * 13 + round * 5) % 200 - 100) / 10.0, 'f', 2));
        r.setZhangDie(QStringLiteral("0.10"));
        r.setShiFouTingPai(i % 50 == 0);
        records.append(r);
    }
    return records;
}

void PushMergeAndSort(benchmark::State &state)
{
    QList<core::models::WatchedStockRecord> rows;
    for (int i = 0; i < kRows; ++i) {
        core::models::WatchedStockRecord e;
        e.eCode = codeAt(i);
        rows.append(e);
    }
    watchlist::sorting::StockQuoteMap map;
    const QList<core::realtime::StockQuoteRecord> pushes[2] = {push(0), push(1)};
    int round = 0;
    for (auto _ : state) {
        for (const core::realtime::StockQuoteRecord &record : pushes[round++ % 2])
            map.insert(record.Obj(), record);
        rows = watchlist::sorting::sorted(rows, map, watchlist::sorting::Change, watchlist::sorting::Descending);
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(PushMergeAndSort)->Unit(benchmark::kMicrosecond);

void PageReload(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    qmres::init();
    core::storage::DatabaseStore::resetShared();
    for (int i = 0; i < kRows; ++i) {
        core::models::CodeMatchRecord stock;
        stock.DaiMa = codeAt(i);
        stock.MingCheng = QStringLiteral("股票%1").arg(i);
        core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
    }
    watchlist::WatchListStore &store = watchlist::WatchListStore::shared();
    for (const core::realtime::StockQuoteRecord &record : push(0))
        store.getStockModelMap()->insert(record.Obj(), record);
    auto page = std::make_unique<watchlist::StockListScreen>();
    page->view()->setFrame(0, 0, 375, 667 - 64 - 49);
    page->loadDataSource(); // the local list answers at once
    QCoreApplication::sendPostedEvents();
    if (page->tableView()->numberOfRowsInSection(0) != kRows)
        state.SkipWithError("the page did not load its rows");
    for (auto _ : state) {
        page->tableView()->reloadData();
        benchmark::DoNotOptimize(page->tableView()->visibleCells().size());
    }
    page.reset();
    watchlist::WatchListStore::resetShared();
    core::storage::DatabaseStore::resetShared();
}
BENCHMARK(PageReload)->Unit(benchmark::kMicrosecond);

// A request-0 reply of `count` quotes as the market gateway sends it.
QByteArray quoteFrame(int count = kRows, int round = 0)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{QStringLiteral("Obj"), codeAt(i)},
                                {QStringLiteral("ZhongWenJianCheng"), QStringLiteral("股票%1").arg(i)},
                                {QStringLiteral("ZuiXinJia"), 10 + (i + round) % 97 / 10.0},
                                {QStringLiteral("ZhangFu"), ((i + round) * 13 % 200 - 100) / 10.0},
                                {QStringLiteral("ZhangDie"), 0.1},
                                {QStringLiteral("ShiFouTingPai"), i % 50 == 0 ? 1 : 0}});
    }
    const QJsonObject data{{QStringLiteral("Id"), 1}, {QStringLiteral("RepDataStkData"), rows}};
    const QJsonObject reply{{QStringLiteral("Qid"), QStringLiteral("0")},
                            {QStringLiteral("Err"), 0},
                            {QStringLiteral("Counter"), 1},
                            {QStringLiteral("Data"), data}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The first `count` codes followed in a new local list, which the store loads and whose
// live quotes it asks, as the list page does when it appears: replies reach only the
// owner of the request they answer.
class FollowedList {
public:
    explicit FollowedList(int count)
    {
        qputenv("QUILLMERE_HOME", _home.path().toUtf8());
        watchlist::WatchListStore::resetShared();
        core::storage::DatabaseStore::resetShared();
        for (int i = 0; i < count; ++i) {
            core::models::CodeMatchRecord stock;
            stock.DaiMa = codeAt(i);
            stock.MingCheng = QStringLiteral("股票%1").arg(i);
            core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
        }
        watchlist::WatchListStore &store = watchlist::WatchListStore::shared();
        qsizetype loaded = 0;
        reactive::Disposable load = store.loadDataSource().subscribe(
            [&loaded](const QList<core::models::WatchedStockRecord> &list) { loaded = list.size(); });
        for (QDeadlineTimer limit(10000); loaded != count && !limit.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        load.dispose();
        store.getRealStockInfo(2);
    }
    ~FollowedList()
    {
        watchlist::WatchListStore::resetShared();
        core::storage::DatabaseStore::resetShared();
    }
    FollowedList(const FollowedList &) = delete;
    FollowedList &operator=(const FollowedList &) = delete;

private:
    QTemporaryDir _home;
};

void QuotePushToSubscribers(benchmark::State &state)
{
    const int subscribers = int(state.range(0));
    const bool storeMerges = state.range(1) != 0;
    const QByteArray frame = quoteFrame();
    const FollowedList list(kRows);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    watchlist::WatchListStore &store = watchlist::WatchListStore::shared();
    const std::shared_ptr<watchlist::WatchListStore::StockModelMap> map = store.getStockModelMap();
    qsizetype delivered = 0;
    QList<reactive::Disposable> subscriptions;
    for (int i = 0; i < subscribers; ++i) {
        const auto count = [&delivered](const QList<core::realtime::StockQuoteRecord> &records) { delivered += records.size(); };
        if (storeMerges) {
            subscriptions.append(store.getRealStockInfoSignal().subscribe(count));
        } else {
            // The former recipe: the merge ran inside each subscriber's copy of the signal.
            subscriptions.append(client.callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner)
                                     .map([map](const core::realtime::MarketReplyRecord &message) {
                                         const QList<core::realtime::StockQuoteRecord> &records = message.data().RepDataStkData;
                                         for (const core::realtime::StockQuoteRecord &record : records) {
                                             if (!record.Obj().isEmpty())
                                                 map->insert(record.Obj(), record);
                                         }
                                         return records;
                                     })
                                     .subscribe(count));
        }
    }
    // The client's worker reads a frame this large: each push waits for its delivery.
    int arrived = 0;
    reactive::Disposable arrival = client.callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&arrived](const core::realtime::MarketReplyRecord &) { ++arrived; });
    const quint64 mergesBefore = store.quoteMergeCount();
    for (auto _ : state) {
        const int before = arrived;
        client.webSocketDidReceiveMessage(client.webSocket(), frame);
        while (arrived == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    arrival.dispose();
    for (reactive::Disposable &subscription : subscriptions)
        subscription.dispose();
    if (delivered != state.iterations() * kRows * subscribers)
        state.SkipWithError("the replies were not delivered");
    state.counters["merges_per_push"] =
        storeMerges ? double(store.quoteMergeCount() - mergesBefore) / double(state.iterations()) : subscribers;
    watchlist::WatchListStore::resetShared();
}
BENCHMARK(QuotePushToSubscribers)
    ->ArgNames({"subscribers", "merge"})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

QList<core::models::WatchedStockRecord> followed(int count)
{
    QList<core::models::WatchedStockRecord> rows;
    for (int i = 0; i < count; ++i) {
        core::models::WatchedStockRecord e;
        e.eCode = codeAt(i);
        rows.append(e);
    }
    return rows;
}

void WatchListPush(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray frames[2] = {quoteFrame(count, 0), quoteFrame(count, 1)};
    const FollowedList list(count);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    watchlist::WatchListStore &store = watchlist::WatchListStore::shared();
    const std::shared_ptr<watchlist::WatchListStore::StockModelMap> map = store.getStockModelMap();
    QList<core::models::WatchedStockRecord> rows = followed(count);
    QEventLoop loop;
    int pushes = 0;
    reactive::Disposable sorting = store.getRealStockInfoSignal().subscribe([&](const QList<core::realtime::StockQuoteRecord> &) {
        rows = watchlist::sorting::sorted(rows, *map, watchlist::sorting::Change, watchlist::sorting::Descending);
        ++pushes;
        loop.quit();
    });
    int round = 0;
    for (auto _ : state) {
        const int before = pushes;
        client.webSocketDidReceiveMessage(client.webSocket(), frames[round++ % 2]);
        while (pushes == before)
            loop.exec();
        benchmark::DoNotOptimize(rows.constData());
    }
    sorting.dispose();
    if (map->size() != count || rows.size() != count)
        state.SkipWithError("the quotes were not merged");
    watchlist::WatchListStore::resetShared();
}
BENCHMARK(WatchListPush)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void WatchListPushOnMainThread(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray frames[2] = {quoteFrame(count, 0), quoteFrame(count, 1)};
    watchlist::sorting::StockQuoteMap map;
    QList<core::models::WatchedStockRecord> rows = followed(count);
    int round = 0;
    for (auto _ : state) {
        const std::optional<core::realtime::MarketReplyRecord> message = core::realtime::QuoteReplyReader::read(frames[round++ % 2]);
        for (const core::realtime::StockQuoteRecord &record : message->data().RepDataStkData)
            map.insert(record.Obj(), record);
        rows = watchlist::sorting::sorted(rows, map, watchlist::sorting::Change, watchlist::sorting::Descending);
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(WatchListPushOnMainThread)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
