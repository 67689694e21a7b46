/*
 * Supplies the mapper with HotStockRecord's field table, which pairs each JSON key with the member
 * it fills.
 */
#include "Classes/Research/HotStockRecord.h"

namespace research {

const foundation::FieldTable<HotStockRecord> &HotStockRecord::fields()
{
    using M = HotStockRecord;
    // The function-local static is built on the first call, and every later call returns that same
    // table. Each key has the same spelling as its member.
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id),
        foundation::field("sCode", &M::sCode),
        foundation::field("sName", &M::sName),
        foundation::field("count", &M::count),
        foundation::field("rank", &M::rank),
        foundation::field("minFTargetPriceL", &M::minFTargetPriceL),
        foundation::field("maxFTargetPriceH", &M::maxFTargetPriceH),
        foundation::field("analystIds", &M::analystIds),
        foundation::field("reportIds", &M::reportIds),
        foundation::field("createdAt", &M::createdAt),
        foundation::field("updatedAt", &M::updatedAt),
        foundation::field("forceIndex", &M::forceIndex));
    return table;
}

} // namespace research
