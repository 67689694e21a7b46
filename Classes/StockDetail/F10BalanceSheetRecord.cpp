#include "Classes/StockDetail/F10BalanceSheetRecord.h"

namespace stock {

const fnd::FieldTable<F10BalanceSheetRecord> &F10BalanceSheetRecord::fields()
{
    using M = F10BalanceSheetRecord;
    static const auto table = fnd::fields<M>(
        fnd::field("date", &M::date),
        fnd::field("zzc", &M::zzc),
        fnd::field("zfz", &M::zfz),
        fnd::field("gdqy", &M::gdqy),
        fnd::field("zbgjj", &M::zbgjj),
        fnd::field("dw", &M::dw));
    return table;
}

} // namespace stock
