/*
 * Binds the six reply keys of a balance sheet period, each to the field of the same name. The
 * table is a function-local static, built on the first call and reused after.
 */
#include "Classes/StockDetail/F10BalanceSheetRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10BalanceSheetRecord> &F10BalanceSheetRecord::fields()
{
    using M = F10BalanceSheetRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("date", &M::date),
        foundation::field("zzc", &M::zzc),
        foundation::field("zfz", &M::zfz),
        foundation::field("gdqy", &M::gdqy),
        foundation::field("zbgjj", &M::zbgjj),
        foundation::field("dw", &M::dw));
    return table;
}

} // namespace stockdetail
