/*
 * Field table for a key-indicator list: the code under "Obj" and its report periods under "Data".
 */
#include "Classes/StockDetail/F10KeyFinancialsListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10KeyFinancialsListRecord> &F10KeyFinancialsListRecord::fields()
{
    using M = F10KeyFinancialsListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
