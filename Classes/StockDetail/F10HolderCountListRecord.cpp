/*
 * Field table for a shareholder-count list: the code under "Obj" and its dated counts under
 * "Data".
 */
#include "Classes/StockDetail/F10HolderCountListRecord.h"

namespace stockdetail {

const foundation::FieldTable<F10HolderCountListRecord> &F10HolderCountListRecord::fields()
{
    using M = F10HolderCountListRecord;
    static const auto table = foundation::fields<M>(
        foundation::field("Obj", &M::Obj),
        foundation::field("Data", &M::Data));
    return table;
}

} // namespace stockdetail
