// The research tab under the live hot quotes (request 42).
//
//   HotQuotePushOf500   a push of 500 records merged into the 500 hot quotes and the
//                       visible hot rows refreshed. Budget 2 ms.
#include "BenchMain.h"

#include "Classes/Research/ResearchTabScreen.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// Size of both the hot list the gateway serves and every push; the load wait below compares the
// tab's hot list against it.
constexpr int kStocks = 500;

// Odd i gives a code starting with 6, even i one starting with 0, followed by i zero-padded to
// five digits: 7 gives "600007", 8 gives "000008". The hot list and the pushes share these codes,
// so every pushed record names a hot stock.
QString sixDigits(int i)
{
    return i % 2 ? QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')) : QStringLiteral("0%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Builds one reply with a record for each stock. The price is 10 + ((i + step) % 50) / 10 and the
// change is ((i + step) % 21 - 10) / 10, so i = 3, step = 1 gives 10.4 and -0.6. Step 0 and step 1
// give different values for every stock.
core::realtime::MarketReplyRecord push(int step)
{
    core::realtime::MarketReplyRecord message;
    core::realtime::MarketReplyDataRecord data;
    for (int i = 0; i < kStocks; ++i) {
        core::realtime::StockQuoteRecord record;
        record.setObj(research::ResearchRequests::marketCode(sixDigits(i)));
        record.setZuiXinJia(QString::number(10 + (i + step) % 50 / 10.0));
        record.setZhangFu(QString::number(((i + step) % 21 - 10) / 10.0));
        record.setZhangDie(QString::number(((i + step) % 21 - 10) / 100.0));
        record.setZhongWenJianCheng(QStringLiteral("股票%1").arg(i));
        data.RepDataStkData.append(record);
    }
    message.Data = data;
    return message;
}

void HotQuotePushOf500(benchmark::State &state)
{
    // The home folder and the listening gateway's address go into the environment before any
    // window or screen is created.
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    gateway::Gateway gateway;
    gateway.listen();
    qputenv("QUILLMERE_SERVER", gateway.hostPort().toUtf8());
    QJsonArray hot;
    for (int i = 0; i < kStocks; ++i) {
        hot.append(QJsonObject{{"_id", QStringLiteral("h%1").arg(i)}, {"sCode", sixDigits(i)}, {"sName", QStringLiteral("股票%1").arg(i)},
                               {"count", 3}, {"rank", i + 1}, {"minFTargetPriceL", 9.5}, {"maxFTargetPriceH", 12}});
    }
    // The next reply on the hot-stocks path carries the 500 entries, wrapped in "message" and
    // "payload".
    gateway.setNextReply(QStringLiteral("/analyst/hotStocks"), 200, "application/json",
                         QJsonDocument(QJsonObject{{"message", "ok"}, {"payload", hot}}).toJson());
    ui::Window window;
    auto *tab = new research::ResearchTabScreen();
    window.setRootViewController(new ui::NavigationController(tab));
    window.makeKeyAndVisible();
    // Events are pumped 50 ms at a time for up to 10 s until the tab holds every hot stock. A
    // shorter list skips the benchmark instead of timing a partial list.
    tab->segmentedControl()->tapSegment(1);
    QElapsedTimer waited;
    waited.start();
    while (tab->hotStocks().size() < kStocks && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (tab->hotStocks().size() < kStocks) {
        state.SkipWithError("the hot list did not load");
        return;
    }
    // Both pushes are built before timing. Iterations alternate between them, so each apply
    // changes every quote.
    const core::realtime::MarketReplyRecord pushes[] = {push(0), push(1)};
    int step = 0;
    for (auto _ : state) {
        tab->applyHotQuotes(pushes[step++ % 2]);
        // Reading the visible cells' count keeps the refresh's result in use.
        benchmark::DoNotOptimize(tab->tableView()->visibleCells().size());
    }
    state.counters["quotes"] = double(tab->hotQuotes().size());
}
BENCHMARK(HotQuotePushOf500)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
