/*
 * Puts watch-list rows in display order by one number from each row's quote. Every row's key is
 * read once into a list of key and original-index pairs. The pairs are stable-sorted, and the rows
 * are copied out by index, so the input list is left unchanged.
 */
#include "Classes/WatchList/StockSort.h"

#include "Classes/Core/BaseUI/NumberGetter.h"

#include <algorithm>

namespace watchlist {

namespace sorting {
namespace {

struct StockSortKey {
    float value = 0;
    bool suspended = false;
};


// A row whose eCode has no quote gets the default key: value 0, not suspended.
StockSortKey keyOf(const core::models::WatchedStockRecord &row, const StockQuoteMap &quotes, int column)
{
    const auto it = quotes.constFind(row.eCode);
    if (it == quotes.constEnd())
        return {};
    const QStringView text = column == Price ? it->ZuiXinJiaView() : it->ZhangFuView();
    return {float(core::baseui::decimalOfText(text)), it->ShiFouTingPai()};
}

} // namespace

QList<core::models::WatchedStockRecord> sorted(const QList<core::models::WatchedStockRecord> &rows, const StockQuoteMap &quotes, int column,
                                     int direction)
{
    // Any other column number, such as 4, also gives the rows back unchanged.
    if (column == NoColumn || direction == LoadedOrder || (column != Price && column != Change))
        return rows;
    // Keys are read once: a long list re-sorted on every quote push would otherwise
    // hash each code O(n log n) times.
    QList<std::pair<StockSortKey, qsizetype>> keyed;
    keyed.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.append({keyOf(rows.at(i), quotes, column), i});
    const bool suspendedLast = column == Change;
    const bool descending = direction == Descending;
    // The sort is stable, so rows with equal keys, such as several without quotes, keep their
    // loaded order.
    std::stable_sort(keyed.begin(), keyed.end(), [=](const auto &a, const auto &b) {
        if (suspendedLast && a.first.suspended != b.first.suspended)
            return !a.first.suspended;
        return descending ? a.first.value > b.first.value : a.first.value < b.first.value;
    });
    QList<core::models::WatchedStockRecord> result;
    result.reserve(rows.size());
    for (const auto &entry : keyed)
        result.append(rows.at(entry.second));
    return result;
}

} // namespace sorting

} // namespace watchlist
