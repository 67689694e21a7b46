/*
 * Field table for a dividend list: the code under "Obj" and the plans, each an F10DividendRecord,
 * under "Data".
 */
#include "Classes/StockDetail/F10DividendListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10DividendListRecord> &F10DividendListRecord::fields()
{
    using M = F10DividendListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
