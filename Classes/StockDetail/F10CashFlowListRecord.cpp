/*
 * Binds the reply keys "Obj" and "Data" to the cash-flow list's fields in a table built on the
 * first call and reused after.
 */
#include "Classes/StockDetail/F10CashFlowListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10CashFlowListRecord> &F10CashFlowListRecord::fields()
{
    using M = F10CashFlowListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
