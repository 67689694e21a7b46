#include "Classes/Core/RealTime/MarketReplyRecord.h"

const fnd::FieldTable<QVNWebSocketMessage> &QVNWebSocketMessage::fields()
{
    using M = QVNWebSocketMessage;
    static const auto table = fnd::fields<M>(fnd::field("Qid", &M::Qid), fnd::field("Err", &M::Err),
                                             fnd::field("Counter", &M::Counter),
                                             fnd::field("Data", &M::Data));
    return table;
}

const QVNWebSocketData &QVNWebSocketMessage::data() const
{
    static const QVNWebSocketData empty;
    return Data ? *Data : empty;
}
