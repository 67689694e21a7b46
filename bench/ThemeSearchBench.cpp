// The theme search on a keystroke.
//
//   FilterOneKeystroke   2,000 themes filtered by a typed text against name, code and
//                        initials, as every edit of the field does. Budget 1 ms.
#include "Classes/Themes/ThemeSearchScreen.h"

#include <benchmark/benchmark.h>


namespace {

constexpr int kThemes = 2000;

QList<core::models::FollowedThemeRecord> themes()
{
    const QStringList words = {QStringLiteral("芯片"), QStringLiteral("新能源"), QStringLiteral("人工智能"),
                               QStringLiteral("医药"), QStringLiteral("军工"),   QStringLiteral("储能")};
    QList<core::models::FollowedThemeRecord> list;
    list.reserve(kThemes);
    for (int i = 0; i < kThemes; ++i) {
        core::models::FollowedThemeRecord entry;
        core::models::ThemeRecord theme;
        theme.name = words.at(i % words.size()) + QString::number(i);
        theme.eCode = QStringLiteral("B$%1").arg(1000 + i);
        theme.iCode = QStringLiteral("T%1").arg(i);
        theme.pinyinF = QStringLiteral("xp%1").arg(i % 97);
        entry.theme = theme;
        list.append(entry);
    }
    return list;
}

void FilterOneKeystroke(benchmark::State &state)
{
    const QList<core::models::FollowedThemeRecord> list = themes();
    const QString typed = QStringLiteral("91");
    for (auto _ : state)
        benchmark::DoNotOptimize(themes::ThemeSearchScreen::filter(list, typed).size());
}
BENCHMARK(FilterOneKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
