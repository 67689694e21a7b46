#include "Classes/Themes/ThemeSort.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Themes/ThemeSortState.h"

#include <algorithm>
#include <vector>

namespace theme_sort {

QString powerIdOf(const QVNPortifolioThemeModel &entry)
{
    return (entry.theme ? entry.theme->eCode : QString()) + QStringLiteral(".index");
}

float changeOf(const QVNPortifolioThemeModel &entry, const QuoteMap &quotes)
{
    if (!entry.theme)
        return 0;
    const auto it = quotes.constFind(entry.theme->eCode);
    return it == quotes.constEnd() ? 0.0f : floatValueOfText(it->ZhangFu());
}

float influenceOf(const QVNPortifolioThemeModel &entry, const QVNPowerMap &power)
{
    if (!entry.theme)
        return 0;
    const auto it = power.constFind(powerIdOf(entry));
    return it == power.constEnd() ? 0.0f : float(it->effect);
}

QList<QVNPortifolioThemeModel> sorted(const QList<QVNPortifolioThemeModel> &rows, const QuoteMap &quotes,
                                      const QVNPowerMap &power, int column, int direction)
{
    const bool byChange = column == QVNThemeSortState::Change;
    if ((!byChange && column != QVNThemeSortState::Influence)
        || (direction != QVNThemeSortState::Descending && direction != QVNThemeSortState::Ascending))
        return rows;
    // Each key is read once, not at every comparison.
    struct Key {
        float value;
        qsizetype row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.push_back({byChange ? changeOf(rows.at(i), quotes) : influenceOf(rows.at(i), power), i});
    if (direction == QVNThemeSortState::Descending)
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.value > b.value; });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.value < b.value; });
    QList<QVNPortifolioThemeModel> out;
    out.reserve(rows.size());
    for (const Key &key : keys)
        out.append(rows.at(key.row));
    return out;
}

} // namespace theme_sort
