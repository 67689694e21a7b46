#include "Classes/Research/RecommendedStockRecord.h"

namespace research {

const fnd::FieldTable<RecommendedStockRecord> &RecommendedStockRecord::fields()
{
    using M = RecommendedStockRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id),
        fnd::field("maxRate", &M::maxRate),
        fnd::field("qmxReportId", &M::qmxReportId),
        fnd::field("reportDate", &M::reportDate),
        fnd::field("sCode", &M::sCode),
        fnd::field("sName", &M::sName));
    return table;
}

} // namespace research
