/*
 * Builds the JSON field table for LegacyReportRecord, pairing each key with the member of the same
 * name.
 */
#include "Classes/Research/LegacyReportRecord.h"

namespace research {

const foundation::FieldTable<LegacyReportRecord> &LegacyReportRecord::fields()
{
    using M = LegacyReportRecord;
    // A function-local static is built once, on the first call, and shared by every later call;
    // the returned reference stays valid for the program's life.
    static const auto table = foundation::fields<M>(
        foundation::field("_id", &M::_id),
        foundation::field("qmxReportId", &M::qmxReportId),
        foundation::field("reportDate", &M::reportDate),
        foundation::field("reportEndDate", &M::reportEndDate),
        foundation::field("sCode", &M::sCode),
        foundation::field("sName", &M::sName),
        foundation::field("photo", &M::photo),
        foundation::field("maxRate", &M::maxRate),
        foundation::field("fTargetPriceL", &M::fTargetPriceL),
        foundation::field("fTargetPriceH", &M::fTargetPriceH),
        foundation::field("winRate", &M::winRate),
        foundation::field("names", &M::names),
        foundation::field("analystIds", &M::analystIds));
    return table;
}

} // namespace research
