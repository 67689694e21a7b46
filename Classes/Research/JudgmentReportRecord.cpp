#include "Classes/Research/JudgmentReportRecord.h"

const fnd::FieldTable<StockJudgmentReportsModel> &StockJudgmentReportsModel::fields()
{
    using M = StockJudgmentReportsModel;
    static const auto table = fnd::fields<M>(
        fnd::field("qmxReportId", &M::qmxReportId).required(),
        fnd::field("fTargetPriceL", &M::fTargetPriceL),
        fnd::field("fTargetPriceH", &M::fTargetPriceH),
        fnd::field("reportDate", &M::reportDate));
    return table;
}
