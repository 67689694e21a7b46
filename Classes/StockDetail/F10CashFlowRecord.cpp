/*
 * Lists the key of each cash-flow field beside the member that holds it, as the record's field
 * table.
 */
#include "Classes/StockDetail/F10CashFlowRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10CashFlowRecord> &F10CashFlowRecord::fields()
{
    using M = F10CashFlowRecord;
    // Built once on the first call and shared by every caller afterwards; each key is spelled
    // exactly as its member.
    static const auto table = foundation::fields<M>(
        foundation::field("date", &M::date),
        foundation::field("jyxjje", &M::jyxjje),
        foundation::field("tzxjje", &M::tzxjje),
        foundation::field("czxjje", &M::czxjje),
        foundation::field("xjjzje", &M::xjjzje),
        foundation::field("dw", &M::dw));
    return table;
}

} // namespace stockdetail
