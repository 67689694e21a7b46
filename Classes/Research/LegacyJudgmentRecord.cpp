#include "Classes/Research/LegacyJudgmentRecord.h"

const fnd::FieldTable<QVNStockJudgmentDetailModel> &QVNStockJudgmentDetailModel::fields()
{
    using M = QVNStockJudgmentDetailModel;
    static const auto table = fnd::fields<M>(
        fnd::field("_id", &M::_id).required(),
        fnd::field("minFTargetPriceL", &M::minFTargetPriceL),
        fnd::field("maxFTargetPriceH", &M::maxFTargetPriceH),
        fnd::field("count", &M::count),
        fnd::field("sCode", &M::sCode),
        fnd::field("forceIndex", &M::forceIndex));
    return table;
}
