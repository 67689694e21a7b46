// The message list opening on a full inbox.
//
//   ReadAndBuildVisibleRows   1,000 stored messages of one category read from the local
//                             database and the rows of one screen (four 200-point rows
//                             on a 667-point screen, and the one partly shown) filled.
//                             Budget 10 ms.
#include "Classes/Alerts/MessageListCell.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "bench/BenchMain.h"

#include <QTemporaryDir>

namespace {

constexpr int kMessages = 1000;
constexpr int kVisibleRows = 5;

void ReadAndBuildVisibleRows(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("QUILLMERE_HOME", home.path().toUtf8());
    core::storage::DatabaseStore::resetShared();
    // Each message stored at its own moment: the inbox takes a second save at the same
    // moment as a change of the first.
    double clock = 1455759660;
    core::storage::DatabaseStore::setClock([&clock] { return clock; });
    core::storage::DatabaseStore &store = core::storage::DatabaseStore::shareManager();
    for (int i = 0; i < kMessages; ++i) {
        core::models::AlertMessageRecord m;
        m.name = QStringLiteral("股票%1").arg(i);
        m.sCode = QStringLiteral("SH%1").arg(600000 + i);
        m.price = QString::number(10 + i % 50, 'f', 2);
        m.time = 1455759660 + i * 60;
        m.messageType = 11;
        m.policyType = 1 + i % 7;
        m.hasRead = 1;
        store.saveAlertMessage(m);
        clock += 1;
    }
    QList<alerts::MessageListCell *> cells;
    for (int i = 0; i < kVisibleRows; ++i) {
        auto *cell = new alerts::MessageListCell(alerts::MessageListCell::kIdentifier, 11);
        cell->resize(375, int(alerts::MessageListCell::kRowHeight));
        cells.append(cell);
    }
    qsizetype read = 0;
    for (auto _ : state) {
        const QList<core::models::AlertMessageRecord> messages = store.getAlertMessageArrayByType(11);
        for (int i = 0; i < kVisibleRows && i < messages.size(); ++i) {
            cells.at(i)->configureMessage(messages.at(i));
            cells.at(i)->layoutIfNeeded();
        }
        read = messages.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["messages"] = double(read);
    qDeleteAll(cells);
    core::storage::DatabaseStore::setClock({});
    core::storage::DatabaseStore::resetShared();
    qunsetenv("QUILLMERE_HOME");
}
BENCHMARK(ReadAndBuildVisibleRows)->Unit(benchmark::kMillisecond);

} // namespace

QM_WIDGET_BENCHMARK_MAIN()
