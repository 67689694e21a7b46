#include "Classes/Research/AnalystReportRecord.h"

namespace research {

const fnd::FieldTable<AnalystReportRecord> &AnalystReportRecord::fields()
{
    using M = AnalystReportRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("AuthorName", &M::AuthorName),
        fnd::field("Brief", &M::Brief),
        fnd::field("Exchange", &M::Exchange),
        fnd::field("GradeC", &M::GradeC),
        fnd::field("ID", &M::ID),
        fnd::field("InstituteFullName", &M::InstituteFullName),
        fnd::field("InstituteNameCN", &M::InstituteNameCN),
        fnd::field("IsAuthorStar", &M::IsAuthorStar),
        fnd::field("PriceRC", &M::PriceRC),
        fnd::field("ReportDate", &M::ReportDate),
        fnd::field("SName", &M::SName),
        fnd::field("StkCode", &M::StkCode),
        fnd::field("TargetPriceH", &M::TargetPriceH),
        fnd::field("TargetPriceL", &M::TargetPriceL),
        fnd::field("Title", &M::Title),
        fnd::field("tmstamp", &M::tmstamp));
    return table;
}

} // namespace research
