/*
 * Declares how a JSON report object maps onto JudgmentReportRecord: only qmxReportId is marked
 * required, while both target prices and the date decode as plain strings.
 */
#include "Classes/Research/JudgmentReportRecord.h"

namespace research {

const foundation::FieldTable<JudgmentReportRecord> &JudgmentReportRecord::fields()
{
    using M = JudgmentReportRecord;
    // The function-local static is built on the first call and the same table is returned by
    // reference after that.
    static const auto table = foundation::fields<M>(
        foundation::field("qmxReportId", &M::qmxReportId).required(),
        foundation::field("fTargetPriceL", &M::fTargetPriceL),
        foundation::field("fTargetPriceH", &M::fTargetPriceH),
        foundation::field("reportDate", &M::reportDate));
    return table;
}

} // namespace research
