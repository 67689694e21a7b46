#pragma once

namespace core::baseui {

// What the elements of a stock pager's list are, chosen by its opener: where the
// pager reads each page's name and code.
enum class StockModelType {
    // core::models::WatchedStockRecord, read through `name` and `eCode` (the watch list's rows).
    WatchedStocks,
    // core::realtime::StockQuoteRecord, read through `ZhongWenJianCheng` and `Obj` (the market lists).
    StockQuotes,
};

} // namespace core::baseui
