/*
 * Binds the reply keys "Obj" and "Data" to the list record's fields in a table built on the first
 * call and reused after.
 */
#include "Classes/StockDetail/F10BalanceSheetListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10BalanceSheetListRecord> &F10BalanceSheetListRecord::fields()
{
    using M = F10BalanceSheetListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
