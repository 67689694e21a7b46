#include "Classes/Research/AnalystJudgmentRecord.h"

namespace research {

const fnd::FieldTable<AnalystJudgmentRecord> &AnalystJudgmentRecord::fields()
{
    using M = AnalystJudgmentRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id).required(), fnd::field("analystId", &M::analystId), fnd::field("sCode", &M::sCode),
        fnd::field("name", &M::name), fnd::field("winRate", &M::winRate), fnd::field("photo2", &M::photo2),
        fnd::field("reports", &M::reports));
    return table;
}

} // namespace research
