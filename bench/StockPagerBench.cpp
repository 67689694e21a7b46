// The stock pager's swipe: the view moves past half a page, the page that stops
// being current is cleared (subscriptions dropped, header and charts reset), the page
// two places behind moves ahead, and the new current page is loaded with its stock
// (name, code line, title reset, delayed start) — what one frame of a swipe costs.
//
//   PagerSwipe           the swipe alone, posted events (layouts, deletions) included
//   PagerSwipeAndPaint   the same, then the pager drawn into an image as a frame would be
//
// Budget: one frame at 60 Hz, 16.7 ms.
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "Resources/Resources.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStocks = 1000;
constexpr int kMiddle = 500;
constexpr qreal kWidth = 375;

std::unique_ptr<stockdetail::StockPagerScreen> openedPager()
{
    QVariantList stocks;
    for (int i = 0; i < kStocks; ++i) {
        core::models::WatchedStockRecord stock;
        stock.eCode = QStringLiteral("SH%1").arg(600000 + 3 * i);
        stock.name = QStringLiteral("股票%1").arg(i);
        stocks.append(QVariant::fromValue(stock));
    }
    qmres::init();
    auto pager = std::make_unique<stockdetail::StockPagerScreen>();
    pager->setStockModels(stocks);
    pager->setCurrentIndex(kMiddle);
    pager->view()->setFrame(0, 0, kWidth, 667 - 64);
    QCoreApplication::sendPostedEvents();
    return pager;
}

// Forward twice, back twice, around the middle of the list: every step is one swipe
// that loads, clears and (in the middle of the list) moves a page.
int nextPage(int step)
{
    static constexpr int kPattern[] = {1, 2, 1, 0};
    return kMiddle + kPattern[step % 4];
}

void PagerSwipe(benchmark::State &state)
{
    auto pager = openedPager();
    int step = 0;
    for (auto _ : state) {
        pager->scrollView()->setContentOffset(QPointF(nextPage(step++) * kWidth, 0));
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(pager->currentStockScreen());
    }
    state.counters["pages"] = double(pager->stockScreens().size());
    state.counters["current"] = double(pager->iCurrentPage());
}
BENCHMARK(PagerSwipe)->Unit(benchmark::kMillisecond);

void PagerSwipeAndPaint(benchmark::State &state)
{
    auto pager = openedPager();
    QImage frame(int(kWidth), 667 - 64, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        pager->scrollView()->setContentOffset(QPointF(nextPage(step++) * kWidth, 0));
        QCoreApplication::sendPostedEvents();
        QPainter painter(&frame);
        pager->view()->render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(PagerSwipeAndPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Settings, database and caches of this run go to a folder of its own.
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    qputenv("QT_LOGGING_RULES", "qm.*=false");
    return qmbench::runWidgetBenchmarks(argc, argv);
}
