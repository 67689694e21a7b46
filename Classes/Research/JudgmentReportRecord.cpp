#include "Classes/Research/JudgmentReportRecord.h"

namespace research {

const fnd::FieldTable<JudgmentReportRecord> &JudgmentReportRecord::fields()
{
    using M = JudgmentReportRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("qmxReportId", &M::qmxReportId).required(),
        fnd::field("fTargetPriceL", &M::fTargetPriceL),
        fnd::field("fTargetPriceH", &M::fTargetPriceH),
        fnd::field("reportDate", &M::reportDate));
    return table;
}

} // namespace research
