#pragma once

#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QHash>
#include <QList>
#include <QString>

namespace watchlist {

// The watch-list page's sort column and direction, with the page's numbers.
namespace sorting {

enum StockSortColumn : int { Price = 2, Change = 3, NoColumn = 5 };
enum StockSortDirection : int { Ascending = 0, Descending = 1, LoadedOrder = 2 };

using StockQuoteMap = QHash<QString, core::realtime::StockQuoteRecord>;

// The rows in display order for `column` and `direction`: the loaded order for no
// column or LoadedOrder, otherwise a stable sort by the row's quote (looked up by
// eCode; no quote counts 0, not suspended). Values are compared as 32-bit floats,
// so prices differing only beyond single precision are equal. In the change column
// suspended rows come last in both directions; the price column gives them no place.
[[nodiscard]] QList<core::models::WatchedStockRecord> sorted(const QList<core::models::WatchedStockRecord> &rows,
                                                   const StockQuoteMap &quotes, int column, int direction);

} // namespace sorting

} // namespace watchlist
