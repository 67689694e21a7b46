/*
 * Builds, once on the first call, the table that maps the wire keys title, date, source and
 * context onto a news item's four text members.
 */
#include "Classes/Core/RealTime/StockNewsRecord.h"

namespace core {

const foundation::FieldTable<StockNewsRecord> &StockNewsRecord::fields()
{
    using M = StockNewsRecord;
    static const auto table = foundation::fields<M>(foundation::field("title", &M::title),
                                             foundation::field("date", &M::date),
                                             foundation::field("source", &M::source),
                                             foundation::field("context", &M::context));
    return table;
}

} // namespace core
