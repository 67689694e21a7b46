/*
 * Maps a research report's JSON onto same-named text members; none is marked required. The static
 * table is built on the first call, and every later call returns the same reference.
 */
#include "Classes/Research/AnalystReportRecord.h"

namespace research {

const foundation::FieldTable<AnalystReportRecord> &AnalystReportRecord::fields()
{
    using M = AnalystReportRecord;
    // Keys must match the API's spelling, capitals included; "tmstamp" is the one lower-case key.
    static const auto table = foundation::fields<M>(
        foundation::field("AuthorName", &M::AuthorName),
        foundation::field("Brief", &M::Brief),
        foundation::field("Exchange", &M::Exchange),
        foundation::field("GradeC", &M::GradeC),
        foundation::field("ID", &M::ID),
        foundation::field("InstituteFullName", &M::InstituteFullName),
        foundation::field("InstituteNameCN", &M::InstituteNameCN),
        foundation::field("IsAuthorStar", &M::IsAuthorStar),
        foundation::field("PriceRC", &M::PriceRC),
        foundation::field("ReportDate", &M::ReportDate),
        foundation::field("SName", &M::SName),
        foundation::field("StkCode", &M::StkCode),
        foundation::field("TargetPriceH", &M::TargetPriceH),
        foundation::field("TargetPriceL", &M::TargetPriceL),
        foundation::field("Title", &M::Title),
        foundation::field("tmstamp", &M::tmstamp));
    return table;
}

} // namespace research
