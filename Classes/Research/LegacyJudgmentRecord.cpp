/*
 * Maps a judgment summary JSON object onto its fields. Only _id is required, and the prices,
 * count, code and forceIndex all decode as strings. The static table is built on the first call.
 */
#include "Classes/Research/LegacyJudgmentRecord.h"

namespace research {

const foundation::FieldTable<LegacyJudgmentRecord> &LegacyJudgmentRecord::fields()
{
    using M = LegacyJudgmentRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id).required(),
        foundation::field("minFTargetPriceL", &M::minFTargetPriceL),
        foundation::field("maxFTargetPriceH", &M::maxFTargetPriceH),
        foundation::field("count", &M::count),
        foundation::field("sCode", &M::sCode),
        foundation::field("forceIndex", &M::forceIndex));
    return table;
}

} // namespace research
