#include "Classes/Research/HotStockRecord.h"

namespace research {

const fnd::FieldTable<HotStockRecord> &HotStockRecord::fields()
{
    using M = HotStockRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id),
        fnd::field("sCode", &M::sCode),
        fnd::field("sName", &M::sName),
        fnd::field("count", &M::count),
        fnd::field("rank", &M::rank),
        fnd::field("minFTargetPriceL", &M::minFTargetPriceL),
        fnd::field("maxFTargetPriceH", &M::maxFTargetPriceH),
        fnd::field("analystIds", &M::analystIds),
        fnd::field("reportIds", &M::reportIds),
        fnd::field("createdAt", &M::createdAt),
        fnd::field("updatedAt", &M::updatedAt),
        fnd::field("forceIndex", &M::forceIndex));
    return table;
}

} // namespace research
