#include "Classes/Research/LegacyJudgmentRecord.h"

namespace research {

const fnd::FieldTable<LegacyJudgmentRecord> &LegacyJudgmentRecord::fields()
{
    using M = LegacyJudgmentRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id).required(),
        fnd::field("minFTargetPriceL", &M::minFTargetPriceL),
        fnd::field("maxFTargetPriceH", &M::maxFTargetPriceH),
        fnd::field("count", &M::count),
        fnd::field("sCode", &M::sCode),
        fnd::field("forceIndex", &M::forceIndex));
    return table;
}

} // namespace research
