/*
 * Orders the followed-theme rows for the sort header. changeOf and influenceOf each read one float
 * per row, from the quote map or the influence map. sorted works out those keys once, stable-sorts
 * the (key, row) pairs and copies the rows out in that order.
 */
#include "Classes/Themes/ThemeSort.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Themes/ThemeSortState.h"

#include <algorithm>
#include <vector>

namespace themes {

namespace sorting {

QString powerIdOf(const core::models::FollowedThemeRecord &entry)
{
    // A record without a theme gives the id ".index" alone.
    return (entry.theme ? entry.theme->eCode : QString()) + QStringLiteral(".index");
}

float changeOf(const core::models::FollowedThemeRecord &entry, const ThemeQuoteMap &quotes)
{
    if (!entry.theme)
        return 0;
    const auto it = quotes.constFind(entry.theme->eCode);
    // The quote's ZhangFu is text; floatValueOfText turns it into the number that is compared.
    return it == quotes.constEnd() ? 0.0f : core::baseui::floatValueOfText(it->ZhangFu());
}

float influenceOf(const core::models::FollowedThemeRecord &entry, const core::models::InfluenceMap &power)
{
    if (!entry.theme)
        return 0;
    const auto it = power.constFind(powerIdOf(entry));
    return it == power.constEnd() ? 0.0f : float(it->effect);
}

QList<core::models::FollowedThemeRecord> sorted(const QList<core::models::FollowedThemeRecord> &rows, const ThemeQuoteMap &quotes,
                                      const core::models::InfluenceMap &power, int column, int direction)
{
    const bool byChange = column == ThemeSortState::Change;
    // Column and direction use ThemeSortState's values. Any column but Influence (1) or Change
    // (3), or the direction LoadedOrder (2), returns the rows untouched.
    if ((!byChange && column != ThemeSortState::Influence)
        || (direction != ThemeSortState::Descending && direction != ThemeSortState::Ascending))
        return rows;
    // Each key is read once, not at every comparison.
    struct Key {
        float value;
        // The row index lets the output copy whole records in key order. stable_sort keeps equal
        // keys in row order: keys 2, 5, 2 sorted descending give rows 1, 0, 2.
        qsizetype row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.push_back({byChange ? changeOf(rows.at(i), quotes) : influenceOf(rows.at(i), power), i});
    if (direction == ThemeSortState::Descending)
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.value > b.value; });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.value < b.value; });
    QList<core::models::FollowedThemeRecord> out;
    out.reserve(rows.size());
    for (const Key &key : keys)
        out.append(rows.at(key.row));
    return out;
}

} // namespace sorting

} // namespace themes
