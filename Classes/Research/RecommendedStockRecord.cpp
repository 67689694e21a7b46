/*
 * Builds the JSON field table for RecommendedStockRecord once, in a function-local static, and
 * returns that same table on every call; each key names its member.
 */
#include "Classes/Research/RecommendedStockRecord.h"

namespace research {

const foundation::FieldTable<RecommendedStockRecord> &RecommendedStockRecord::fields()
{
    using M = RecommendedStockRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id),
        foundation::field("maxRate", &M::maxRate),
        foundation::field("qmxReportId", &M::qmxReportId),
        foundation::field("reportDate", &M::reportDate),
        foundation::field("sCode", &M::sCode),
        foundation::field("sName", &M::sName));
    return table;
}

} // namespace research
