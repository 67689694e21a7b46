/*
 * Pairs the code and quote-data keys with their members, in a table built once and reused.
 */
#include "Classes/Core/RealTime/CodeQuoteRecord.h"

namespace core::realtime {

const foundation::FieldTable<CodeQuoteRecord> &CodeQuoteRecord::fields()
{
    using M = CodeQuoteRecord;
    static const auto table = foundation::fields<M>(foundation::field("Obj", &M::Obj), foundation::field("Data", &M::Data));
    return table;
}

} // namespace core::realtime
