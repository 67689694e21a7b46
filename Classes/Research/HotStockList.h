#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/Research/HotStockRecord.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace research {

class HotStockCell;

// The hot stocks loaded page by page, the code text of the one live request that covers
// them all, and their latest quotes by code.
struct HotStockList {
    QList<HotStockRecord> stocks;
    QString codes;
    QHash<QString, core::StockQuoteRecord> quotes;

    // Takes one page of the "hotStocks" answer; page 1 starts the list over. A payload that
    // does not map adds nothing.
    void takePage(int page, const QJsonObject &reply);
    // Fills `cell` with the stock of `row` and its latest quote when one came.
    void configureCell(HotStockCell *cell, int row) const;
};

} // namespace research
