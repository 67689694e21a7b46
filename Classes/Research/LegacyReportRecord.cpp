#include "Classes/Research/LegacyReportRecord.h"

namespace research {

const fnd::FieldTable<LegacyReportRecord> &LegacyReportRecord::fields()
{
    using M = LegacyReportRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id),
        fnd::field("qmxReportId", &M::qmxReportId),
        fnd::field("reportDate", &M::reportDate),
        fnd::field("reportEndDate", &M::reportEndDate),
        fnd::field("sCode", &M::sCode),
        fnd::field("sName", &M::sName),
        fnd::field("photo", &M::photo),
        fnd::field("maxRate", &M::maxRate),
        fnd::field("fTargetPriceL", &M::fTargetPriceL),
        fnd::field("fTargetPriceH", &M::fTargetPriceH),
        fnd::field("winRate", &M::winRate),
        fnd::field("names", &M::names),
        fnd::field("analystIds", &M::analystIds));
    return table;
}

} // namespace research
