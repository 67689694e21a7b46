// The followed-theme list's sort on a header tap.
//
//   SortByChange      500 themes with live quotes sorted by change, descending, as a
//                     tap on "涨幅" does. Budget 1 ms.
//   SortByInfluence   the same 500 by influence value. Budget 1 ms.
#include "Classes/Themes/ThemeSort.h"
#include "Classes/Themes/ThemeSortState.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kThemes = 500;

struct Fixture {
    QList<core::models::FollowedThemeRecord> rows;
    themes::sorting::ThemeQuoteMap quotes;
    core::models::InfluenceMap power;
};

Fixture fixture()
{
    Fixture f;
    f.rows.reserve(kThemes);
    for (int i = 0; i < kThemes; ++i) {
        core::models::FollowedThemeRecord entry;
        core::models::ThemeRecord theme;
        theme.name = QStringLiteral("题材%1").arg(i);
        theme.eCode = QStringLiteral("B$%1").arg(993000 + i);
        theme.iCode = QStringLiteral("T%1").arg(i);
        entry.theme = theme;
        f.rows.append(entry);
        // Every tenth theme has no quote, every seventh no influence: they count 0.
        if (i % 10 != 0) {
            core::realtime::StockQuoteRecord quote;
            quote.setZhangFu(QString::number(double((i * 7919) % 2001 - 1000) / 100.0, 'f', 2));
            f.quotes.insert(theme.eCode, quote);
        }
        if (i % 7 != 0) {
            core::models::InfluenceRecord record;
            record.rid = theme.eCode + QStringLiteral(".index");
            record.effect = double((i * 104729) % 6600) / 100000.0;
            f.power.insert(record.rid, record);
        }
    }
    return f;
}

void SortByChange(benchmark::State &state)
{
    const Fixture f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            themes::sorting::sorted(f.rows, f.quotes, f.power, themes::ThemeSortState::Change, themes::ThemeSortState::Descending));
}
BENCHMARK(SortByChange)->Unit(benchmark::kMicrosecond);

void SortByInfluence(benchmark::State &state)
{
    const Fixture f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            themes::sorting::sorted(f.rows, f.quotes, f.power, themes::ThemeSortState::Influence, themes::ThemeSortState::Descending));
}
BENCHMARK(SortByInfluence)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
