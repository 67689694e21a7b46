// The watch-list page under a stream of quotes.
//
//   PushMergeAndSort   one 500-record quote push stored in the latest-quote map, then
//                      the 500 rows re-sorted by change (descending): what every push
//                      that passes the throttle costs. Budget 2 ms.
//   PageReload         the 500-row page's table reloaded and its visible rows made
//                      and filled from the quote map. Budget 4 ms.
#include "Classes/Core/Storage/SqlManager.h"
#include "Classes/WatchList/QVNPortifolioSort.h"
#include "Classes/WatchList/QVNPortifolioVC.h"
#include "Classes/WatchList/QVNPortifolioViewModel.h"
#include "Platform/UI/TableView.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 500;

QString codeAt(int i)
{
    return QStringLiteral("SH%1").arg(600000 + i);
}

QList<QVNGatewayStockModel> push(int round)
{
    QList<QVNGatewayStockModel> records;
    records.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        QVNGatewayStockModel r;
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
    QList<QVNUserPortifolioModel> rows;
    for (int i = 0; i < kRows; ++i) {
        QVNUserPortifolioModel e;
        e.eCode = codeAt(i);
        rows.append(e);
    }
    portifolio_sort::QuoteMap map;
    const QList<QVNGatewayStockModel> pushes[2] = {push(0), push(1)};
    int round = 0;
    for (auto _ : state) {
        for (const QVNGatewayStockModel &record : pushes[round++ % 2])
            map.insert(record.Obj(), record);
        rows = portifolio_sort::sorted(rows, map, portifolio_sort::Change, portifolio_sort::Descending);
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(PushMergeAndSort)->Unit(benchmark::kMicrosecond);

void PageReload(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    qmres::init();
    SqlManager::resetShared();
    for (int i = 0; i < kRows; ++i) {
        QVNSearchStockModel stock;
        stock.DaiMa = codeAt(i);
        stock.MingCheng = QStringLiteral("股票%1").arg(i);
        SqlManager::shareManager().savePortifolioStocks(stock);
    }
    QVNPortifolioViewModel &store = QVNPortifolioViewModel::shareViewmodel();
    for (const QVNGatewayStockModel &record : push(0))
        store.getStockModelMap()->insert(record.Obj(), record);
    auto page = std::make_unique<QVNPortifolioVC>();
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
    QVNPortifolioViewModel::resetShareViewmodel();
    SqlManager::resetShared();
}
BENCHMARK(PageReload)->Unit(benchmark::kMicrosecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
