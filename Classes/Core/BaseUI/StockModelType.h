#pragma once

namespace core {

// What the elements of a stock pager's list are, chosen by its opener: where the
// pager reads each page's name and code.
enum class StockModelType {
    // core::WatchedStockRecord, read through `name` and `eCode` (the watch list's rows).
    WatchedStocks,
    // core::StockQuoteRecord, read through `ZhongWenJianCheng` and `Obj` (the market lists).
    StockQuotes,
};

} // namespace core
