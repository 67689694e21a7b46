#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace core::realtime {

// The security a market-data reply is for, read where each kind of reply names it.
//
// A request id has one owner at a time (RequestOwners), but a push or an answer that the
// gateway sent before it read the new owner's request still arrives, and goes to the new
// owner. Every handler of replies for one security therefore drops a reply that names
// another code (isFor()). A reply that names none is taken, by its request id alone:
// market servers send indicator outputs and block statistics without a code, and a reply
// without rows names none either.
class ReplyCode {
public:
    // A table reply's per-security table ("JsonTbl" → "data"[0][0]): its row 0's cell 0.
    [[nodiscard]] static QString ofSecurityTable(const QJsonObject &table);
    // A table reply's "JsonTbl": minutes, ticks, candles, five-day minutes, capital by code.
    [[nodiscard]] static QString ofJsonTbl(const QJsonValue &jsonTbl);
    // Indicator outputs ("RepDataZhiBiaoShuChu", moving averages included): element 0's "Obj",
    // where a server names it (most do not).
    [[nodiscard]] static QString ofIndicators(const QJsonValue &outputs);
    // Block statistics ("RepDataTongJiApp", the capital flow of a block asked by name):
    // element 0's "Obj", the block's code, where a server names it (most do not).
    [[nodiscard]] static QString ofBlockStats(const QJsonValue &stats);
    // A reply's "Data", whichever of the three kinds above it holds.
    [[nodiscard]] static QString ofData(const QJsonObject &data);
    // A whole reply: ofData() of its "Data".
    [[nodiscard]] static QString ofReply(const QJsonObject &reply);
    // A quote reply: "RepDataStkData" element 0's "Obj".
    [[nodiscard]] static QString ofQuotes(const MarketReplyRecord &message);

    // Whether the handler that asked for `code` takes a reply that names `replyCode`: unless
    // the reply names another code. A handler that has asked for nothing takes nothing.
    [[nodiscard]] static bool isFor(const QString &replyCode, const QString &code)
    {
        return !code.isEmpty() && (replyCode.isEmpty() || replyCode == code);
    }

    // A quote list asked by a set of codes ("/stkdata?obj=a,b,…") names no one request, but
    // each of its records names its code: `message` with only the records that isFor() one
    // of `asked` (a record without a code too), in their order. None when it has records and
    // none of them is kept (the list of another request on the same id); a reply without
    // records passes.
    [[nodiscard]] static std::optional<MarketReplyRecord> quotesAmong(const MarketReplyRecord &message,
                                                                      const QStringList &asked);
    // `replies` through quotesAmong() against the codes `asked` holds when each reply comes
    // (its owner replaces them with each request), the replies it drops left out.
    [[nodiscard]] static reactive::Signal<MarketReplyRecord> keepQuotesAmong(reactive::Signal<MarketReplyRecord> replies,
                                                                             std::shared_ptr<const QStringList> asked);
};

} // namespace core::realtime
