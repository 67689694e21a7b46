#pragma once

#include "Classes/Market/MarketPageScreen.h"

namespace market {

// "港股": the 恒生, 国企 and 红筹 index tiles above "恒指成份" and "AH 股", the ten
// best-placed of each list by change, prices in three decimals.
class HongKongMarketScreen : public MarketPageScreen {
    Q_OBJECT
public:
    explicit HongKongMarketScreen(QObject *parent = nullptr);

    [[nodiscard]] QList<core::realtime::StockQuoteRecord> hsiDataSource() const { return recordsForKey(QStringLiteral("HSI")); }
    [[nodiscard]] QList<core::realtime::StockQuoteRecord> ahDataSource() const { return recordsForKey(QStringLiteral("AH")); }
};

} // namespace market
