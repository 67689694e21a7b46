#include "Classes/Core/RealTime/StockNewsRecord.h"

namespace core {

const fnd::FieldTable<StockNewsRecord> &StockNewsRecord::fields()
{
    using M = StockNewsRecord;
    static const auto table = fnd::fields<M>(fnd::field("title", &M::title),
                                             fnd::field("date", &M::date),
                                             fnd::field("source", &M::source),
                                             fnd::field("context", &M::context));
    return table;
}

} // namespace core
