#include "Classes/Core/RealTime/StockNewsListRecord.h"

namespace core {

const fnd::FieldTable<StockNewsListRecord> &StockNewsListRecord::fields()
{
    using M = StockNewsListRecord;
    static const auto table = fnd::fields<M>(fnd::field("Obj", &M::Obj), fnd::field("TotalCount", &M::TotalCount),
                                             fnd::field("Data", &M::Data));
    return table;
}

} // namespace core
