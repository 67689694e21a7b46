#include "Classes/Research/LegacyHotStockRecord.h"

namespace research {

const fnd::FieldTable<LegacyHotStockRecord> &LegacyHotStockRecord::fields()
{
    using M = LegacyHotStockRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("stockCode", &M::stockCode), fnd::field("stockName", &M::stockName),
        fnd::field("destPriceLow", &M::destPriceLow), fnd::field("destPriceHigh", &M::destPriceHigh),
        fnd::field("analystRecommendNum", &M::analystRecommendNum), fnd::field("analystList", &M::analystList));
    return table;
}

} // namespace research
