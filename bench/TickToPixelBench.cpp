// Tick to pixel: the real app's watch list, offscreen, following 500 stocks while the
// in-process gateway pushes their quotes 10 times a second. For each pushed quote that
// changed what a visible row shows, the time from the market socket's frame arriving
// (QWebSocket's frame-received signal, before the client reads the message) to the
// first paint event of that row after the client delivered the quote.
//
//   TickToPixel   manual time = the p99; counters: p50_ms, p99_ms, max_ms, the quotes
//                 measured, the pushes, frames_dropped (16.7 ms ticks that passed with a
//                 quote pending from before the tick began) and the 60 Hz ticks of the
//                 run, and unpainted (changed visible quotes never painted); drawn_p50_ms,
//                 drawn_p99_ms and drawn_quotes for the quotes of the pushes the list redrew
//                 on (it redraws at most once a second; pushes inside that window wait)
//
// Everything is measured from outside the product: a signal of the client's socket, a
// subscriber added after the screen's own on the watch list's channel, and an event
// filter on the application that notes the paint events of the list's cells.
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Classes/WatchList/StockListCell.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "tests/support/AppSession.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFollowed = 500;
constexpr int kPushMs = 100;
constexpr int kRunMs = 10000;
constexpr double kFrameNs = 1e9 / 60;
// A quote delivered this close to the end may still be painted after it.
constexpr qint64 kLateNs = 2'000'000'000;

struct Frame {
    qint64 ns;
    QByteArray bytes;
};

struct Delivery {
    qint64 ns;
    QList<core::realtime::StockQuoteRecord> records;
    QSet<QString> visible; // shown codes of the visible rows
    bool drawn = false;    // the list redrew on it (else its sort window held it)
};

struct Paint {
    qint64 ns;
    QString shownCode;
};

QString shownCode(const QString &code)
{
    return code.size() > 2 ? code.mid(2) : code;
}

// Notes each paint event of a watch-list cell (or of a view inside one).
class PaintRecorder : public QObject {
public:
    PaintRecorder(const QElapsedTimer &clock, std::vector<Paint> &paints)
        : _clock(clock)
        , _paints(paints)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const qint64 ns = _clock.nsecsElapsed();
        constexpr int kDepth = 4;
        QObject *at = watched;
        for (int i = 0; at && i < kDepth; ++i, at = at->parent()) {
            if (auto *cell = qobject_cast<watchlist::StockListCell *>(at)) {
                if (cell->codeLabel())
                    _paints.push_back({ns, cell->codeLabel()->text()});
                break;
            }
        }
        return false;
    }

private:
    const QElapsedTimer &_clock;
    std::vector<Paint> &_paints;
};

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t at = std::min(sorted.size() - 1, size_t(std::ceil(p * double(sorted.size()))) - 1);
    return sorted[at];
}

void TickToPixel(benchmark::State &state)
{
    qmtest::AppSession session({kFollowed, kPushMs, 1});
    QString error;
    if (!session.start(&error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    ui::NavigationController *stack = session.selectTab(qmtest::AppSession::kWatchListTab);
    auto *back = stack ? qobject_cast<watchlist::WatchListTabScreen *>(stack->topViewController()) : nullptr;
    watchlist::StockListScreen *page = back ? back->portfolioScreen() : nullptr;
    const bool listed = qmtest::AppSession::waitFor(
        [&] { return page && page->rows().size() == kFollowed && !page->tableView()->visibleCells().isEmpty(); },
        qmtest::AppSession::kStartMs);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    if (!listed || !client.webSocket()) {
        state.SkipWithError("the watch list did not show the followed stocks");
        return;
    }

    QElapsedTimer clock;
    std::vector<Frame> frames;
    std::vector<Delivery> deliveries;
    std::vector<Paint> paints;
    frames.reserve(kRunMs / kPushMs * 4);
    deliveries.reserve(kRunMs / kPushMs * 2);
    paints.reserve(kRunMs * 4);
    QByteArray partial;
    int sorts = page->sortCount();
    const QMetaObject::Connection frameConnection = QObject::connect(
        client.webSocket(), &QWebSocket::binaryFrameReceived, client.webSocket(),
        [&](const QByteArray &frame, bool isLastFrame) {
            partial += frame;
            if (isLastFrame)
                frames.push_back({clock.nsecsElapsed(), std::exchange(partial, {})});
        },
        Qt::DirectConnection);
    reactive::Disposable deliveryHook = client.callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&](const core::realtime::MarketReplyRecord &message) {
        Delivery delivery{clock.nsecsElapsed(), message.data().RepDataStkData, {}, page->sortCount() != sorts};
        sorts = page->sortCount();
        for (ui::TableViewCell *cell : page->tableView()->visibleCells()) {
            if (auto *row = qobject_cast<watchlist::StockListCell *>(cell); row && row->codeLabel())
                delivery.visible.insert(row->codeLabel()->text());
        }
        deliveries.push_back(std::move(delivery));
    });
    PaintRecorder recorder(clock, paints);

    for (auto _ : state) {
        clock.start();
        qApp->installEventFilter(&recorder);
        qmtest::AppSession::runFor(kRunMs);
        qApp->removeEventFilter(&recorder);
    }
    const qint64 endNs = clock.nsecsElapsed();
    QObject::disconnect(frameConnection);
    deliveryHook.dispose();

    // The watch list's pushes, in the order they came, beside the deliveries.
    std::vector<qint64> pushNs;
    const QString portfolioQid = QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::Portfolio));
    for (const Frame &frame : frames) {
        const QJsonObject reply = QJsonDocument::fromJson(frame.bytes).object();
        if (reply.value(QLatin1String("Qid")).toVariant().toString() == portfolioQid)
            pushNs.push_back(frame.ns);
    }
    if (pushNs.size() != deliveries.size()) {
        state.SkipWithError("the watch list's frames and deliveries do not pair up");
        return;
    }

    QHash<QString, std::vector<qint64>> paintsByCode;
    for (const Paint &paint : paints)
        paintsByCode[paint.shownCode].push_back(paint.ns);

    QHash<QString, QString> shown; // code -> what its row last showed
    std::vector<double> latenciesMs;
    std::vector<double> drawnLatenciesMs; // of the quotes whose push the list redrew on
    std::vector<bool> dropped(size_t(double(endNs) / kFrameNs) + 2, false);
    int unpainted = 0;
    for (size_t i = 0; i < deliveries.size(); ++i) {
        const Delivery &delivery = deliveries[i];
        for (const core::realtime::StockQuoteRecord &record : delivery.records) {
            const QString text = record.ZuiXinJia() + u'|' + record.ZhangFu();
            const QString previous = shown.value(record.Obj());
            shown.insert(record.Obj(), text);
            const QString rowCode = shownCode(record.Obj());
            if (previous == text || previous.isNull() || !delivery.visible.contains(rowCode))
                continue;
            const std::vector<qint64> &times = paintsByCode[rowCode];
            const auto painted = std::upper_bound(times.begin(), times.end(), delivery.ns);
            if (painted == times.end()) {
                if (delivery.ns < endNs - kLateNs)
                    ++unpainted;
                continue;
            }
            const qint64 arrived = pushNs[i];
            latenciesMs.push_back(double(*painted - arrived) / 1e6);
            if (delivery.drawn)
                drawnLatenciesMs.push_back(latenciesMs.back());
            // Ticks that began with this quote pending and ended before it was painted.
            for (auto k = size_t(std::ceil(double(arrived) / kFrameNs)) + 1;
                 k < dropped.size() && double(k) * kFrameNs < double(*painted); ++k)
                dropped[k] = true;
        }
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    const double p99 = percentile(latenciesMs, 0.99);
    state.SetIterationTime(p99 / 1000.0);
    state.counters["p50_ms"] = percentile(latenciesMs, 0.50);
    state.counters["p99_ms"] = p99;
    state.counters["max_ms"] = latenciesMs.empty() ? 0 : latenciesMs.back();
    // The list redraws at most once a second (its sort window); a push that opens the
    // window is drawn at once, the pushes inside it wait for the next one.
    std::sort(drawnLatenciesMs.begin(), drawnLatenciesMs.end());
    state.counters["drawn_p50_ms"] = percentile(drawnLatenciesMs, 0.50);
    state.counters["drawn_p99_ms"] = percentile(drawnLatenciesMs, 0.99);
    state.counters["drawn_quotes"] = double(drawnLatenciesMs.size());
    state.counters["quotes"] = double(latenciesMs.size());
    state.counters["pushes"] = double(deliveries.size());
    state.counters["frames_dropped"] = double(std::count(dropped.begin(), dropped.end(), true));
    state.counters["ticks_60hz"] = std::floor(double(endNs) / kFrameNs);
    state.counters["unpainted"] = unpainted;
}
BENCHMARK(TickToPixel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return qmbench::runWidgetBenchmarks(argc, argv);
}
