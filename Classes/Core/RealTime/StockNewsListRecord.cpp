/*
 * Gives the mapper the key table of one news list block: "Obj", "TotalCount" and "Data". The table
 * is built once, on the first call.
 */
#include "Classes/Core/RealTime/StockNewsListRecord.h"

namespace core::realtime {

const foundation::FieldTable<StockNewsListRecord> &StockNewsListRecord::fields()
{
    using M = StockNewsListRecord;
    static const auto table = foundation::fields<M>(foundation::field("Obj", &M::Obj), foundation::field("TotalCount", &M::TotalCount),
                                             foundation::field("Data", &M::Data));
    return table;
}

} // namespace core::realtime
