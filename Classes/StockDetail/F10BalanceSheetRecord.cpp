#include "Classes/StockDetail/F10BalanceSheetRecord.h"

const fnd::FieldTable<QVNRepDataF10ZCFZBFirstModel> &QVNRepDataF10ZCFZBFirstModel::fields()
{
    using M = QVNRepDataF10ZCFZBFirstModel;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("zzc", &M::zzc),
        fnd::field("zfz", &M::zfz),
        fnd::field("gdqy", &M::gdqy),
        fnd::field("zbgjj", &M::zbgjj),
        fnd::field("dw", &M::dw));
    return table;
}
