#pragma once

#include "Classes/Market/MarketPageScreen.h"

namespace market {

// "美股": the 道琼斯, 纳斯达克 and 标普 index tiles above "中概股", "美股科技股" and
// "道指成份股", the ten best-placed of each list by change, prices in two decimals.
class UsMarketScreen : public MarketPageScreen {
    Q_OBJECT
public:
    explicit UsMarketScreen(QObject *parent = nullptr);

    [[nodiscard]] QList<core::realtime::StockQuoteRecord> cnDataSource() const { return recordsForKey(QStringLiteral("CN")); }
    [[nodiscard]] QList<core::realtime::StockQuoteRecord> techDataSource() const { return recordsForKey(QStringLiteral("TECH")); }
    [[nodiscard]] QList<core::realtime::StockQuoteRecord> djDataSource() const { return recordsForKey(QStringLiteral("DJ")); }
};

} // namespace market
