/*
 * Lists the four wire keys of a gateway reply for mapping and gives readers a body that is never
 * absent.
 */
#include "Classes/Core/RealTime/MarketReplyRecord.h"

namespace core::realtime {

const foundation::FieldTable<MarketReplyRecord> &MarketReplyRecord::fields()
{
    using M = MarketReplyRecord;
    static const auto table = foundation::fields<M>(foundation::field("Qid", &M::Qid), foundation::field("Err", &M::Err),
                                             foundation::field("Counter", &M::Counter),
                                             foundation::field("Data", &M::Data));
    return table;
}

const MarketReplyDataRecord &MarketReplyRecord::data() const
{
    // One shared empty body stands in whenever Data is unset, so data() returns a reference that
    // stays valid without the caller checking the optional.
    static const MarketReplyDataRecord empty;
    return Data ? *Data : empty;
}

} // namespace core::realtime
