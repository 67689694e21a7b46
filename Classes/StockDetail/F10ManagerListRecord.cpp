/*
 * Maps the JSON keys "Obj" and "data" onto the record's code and manager list, building the table
 * once on first use.
 */
#include "Classes/StockDetail/F10ManagerListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10ManagerListRecord> &F10ManagerListRecord::fields()
{
    using M = F10ManagerListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("data", &M::data));
    return table;
}

} // namespace stockdetail
