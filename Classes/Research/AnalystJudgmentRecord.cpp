/*
 * Maps the JSON of one analyst's judgment of one stock onto its members; only _id is marked
 * required, and the static table is built on the first call and then shared.
 */
#include "Classes/Research/AnalystJudgmentRecord.h"

namespace research {

const foundation::FieldTable<AnalystJudgmentRecord> &AnalystJudgmentRecord::fields()
{
    using M = AnalystJudgmentRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id).required(), foundation::field("analystId", &M::analystId), foundation::field("sCode", &M::sCode),
        foundation::field("name", &M::name), foundation::field("winRate", &M::winRate), foundation::field("photo2", &M::photo2),
        foundation::field("reports", &M::reports));
    return table;
}

} // namespace research
