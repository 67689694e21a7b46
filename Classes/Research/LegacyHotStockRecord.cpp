/*
 * Maps a hot-stock JSON object onto its fields, with no key required. analystRecommendNum may be
 * absent, and analystList decodes into nested report records.
 */
#include "Classes/Research/LegacyHotStockRecord.h"

namespace research {

const foundation::FieldTable<LegacyHotStockRecord> &LegacyHotStockRecord::fields()
{
    using M = LegacyHotStockRecord;
    // Built once, on the first call, through the function-local static.
    static const auto table = foundation::fields<M>(
        foundation::field("stockCode", &M::stockCode), foundation::field("stockName", &M::stockName),
        foundation::field("destPriceLow", &M::destPriceLow), foundation::field("destPriceHigh", &M::destPriceHigh),
        foundation::field("analystRecommendNum", &M::analystRecommendNum), foundation::field("analystList", &M::analystList));
    return table;
}

} // namespace research
