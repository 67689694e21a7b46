#include "Classes/Core/RealTime/MarketReplyRecord.h"

namespace core {

const fnd::FieldTable<MarketReplyRecord> &MarketReplyRecord::fields()
{
    using M = MarketReplyRecord;
    static const auto table = fnd::fields<M>(fnd::field("Qid", &M::Qid), fnd::field("Err", &M::Err),
                                             fnd::field("Counter", &M::Counter),
                                             fnd::field("Data", &M::Data));
    return table;
}

const MarketReplyDataRecord &MarketReplyRecord::data() const
{
    static const MarketReplyDataRecord empty;
    return Data ? *Data : empty;
}

} // namespace core
