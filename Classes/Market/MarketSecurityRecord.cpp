/*
 * Maps the JSON keys "obj" and "name" onto the record's two fields; the table is built once and
 * shared by all records.
 */
#include "Classes/Market/MarketSecurityRecord.h"

namespace market {

const foundation::FieldTable<MarketSecurityRecord> &MarketSecurityRecord::fields()
{
    using M = MarketSecurityRecord;
    static const auto table = foundation::fields<M>(foundation::field("obj", &M::obj), foundation::field("name", &M::name));
    return table;
}

} // namespace market
