/*
 * Reads the security code each kind of market-data reply names, and narrows quote lists to the
 * codes a request asked for. ofReply goes through ofData, which picks the reader by the key "Data"
 * carries: a "JsonTbl" table, indicator outputs, or otherwise block statistics. quotesAmong keeps
 * each record that isFor() would take for one of the asked codes. keepQuotesAmong applies it to
 * every reply of a signal and drops the replies it returns nothing for.
 */
#include "Classes/Core/RealTime/ReplyCode.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace core::realtime {

namespace {

// Element 0's "Obj" as text. An empty list, a non-object element or a missing "Obj" gives an empty
// string, because QJsonArray::at gives an undefined value out of range and the conversions fall
// back to empty.
QString objOfFirst(const QJsonValue &list)
{
    return list.toArray().at(0).toObject().value(QStringLiteral("Obj")).toString();
}

} // namespace

QString ReplyCode::ofSecurityTable(const QJsonObject &table)
{
    // "data" row 0, cell 0 as text; a missing level at any depth yields an empty string rather
    // than failing.
    return table.value(QStringLiteral("data")).toArray().at(0).toArray().at(0).toString();
}

QString ReplyCode::ofJsonTbl(const QJsonValue &jsonTbl)
{
    const QJsonArray rows = jsonTbl.toObject().value(QStringLiteral("data")).toArray();
    // "JsonTbl" → "data"[0][0] is itself a security table, so the code sits one more "data"[0][0]
    // down.
    return ofSecurityTable(rows.at(0).toArray().at(0).toObject());
}

QString ReplyCode::ofIndicators(const QJsonValue &outputs)
{
    return objOfFirst(outputs);
}

QString ReplyCode::ofBlockStats(const QJsonValue &stats)
{
    return objOfFirst(stats);
}

QString ReplyCode::ofData(const QJsonObject &data)
{
    // The keys are tried in order, so a "Data" holding both "JsonTbl" and indicator outputs reads
    // as a table. Anything else falls to block statistics, which gives an empty string when
    // "RepDataTongJiApp" is absent too.
    if (data.contains(QStringLiteral("JsonTbl")))
        return ofJsonTbl(data.value(QStringLiteral("JsonTbl")));
    if (data.contains(QStringLiteral("RepDataZhiBiaoShuChu")))
        return ofIndicators(data.value(QStringLiteral("RepDataZhiBiaoShuChu")));
    return ofBlockStats(data.value(QStringLiteral("RepDataTongJiApp")));
}

QString ReplyCode::ofReply(const QJsonObject &reply)
{
    // A missing or non-object "Data" becomes an empty object, which ofData reads as naming no
    // code.
    return ofData(reply.value(QStringLiteral("Data")).toObject());
}

QString ReplyCode::ofQuotes(const MarketReplyRecord &message)
{
    const QList<StockQuoteRecord> &records = message.data().RepDataStkData;
    // Only the first record is consulted; a reply without rows names no code.
    return records.isEmpty() ? QString() : records.first().Obj();
}

std::optional<MarketReplyRecord> ReplyCode::quotesAmong(const MarketReplyRecord &message, const QStringList &asked)
{
    const QList<StockQuoteRecord> &records = message.data().RepDataStkData;
    // A reply without records names no code, so it passes whole.
    if (records.isEmpty())
        return message;
    const QSet<QString> askedSet(asked.cbegin(), asked.cend());
    // isFor() of one of `asked`, without a walk through them per record.
    const bool askedAny = std::any_of(asked.cbegin(), asked.cend(), [](const QString &code) { return !code.isEmpty(); });
    QList<StockQuoteRecord> kept;
    kept.reserve(records.size());
    for (const StockQuoteRecord &record : records) {
        const QString code = record.Obj();
        // Same rule as isFor() without a loop: a record without a code is kept when any asked code
        // is non-empty. For example, asked {"", "SH600000"} keeps a codeless record and one for
        // SH600000, but drops one for SZ000001.
        if (code.isEmpty() ? askedAny : askedSet.contains(code))
            kept.append(record);
    }
    // None kept: the rows belong to another request on the same id.
    if (kept.isEmpty())
        return std::nullopt;
    // Nothing dropped: the original message is returned without rebuilding it.
    if (kept.size() == records.size())
        return message;
    MarketReplyRecord filtered = message;
    // Only the copy's rows are replaced; `message` keeps all its records.
    filtered.Data->RepDataStkData = kept;
    // What the client compared with the reply before no longer matches these rows.
    filtered.stockRowChanges.reset();
    return filtered;
}

reactive::Signal<MarketReplyRecord> ReplyCode::keepQuotesAmong(reactive::Signal<MarketReplyRecord> replies,
                                                              std::shared_ptr<const QStringList> asked)
{
    // `asked` is dereferenced as each reply arrives, so the codes held at that moment decide. The
    // optional is unwrapped only after the filter has dropped the empty ones.
    return std::move(replies)
        .map([asked = std::move(asked)](const MarketReplyRecord &message) { return quotesAmong(message, *asked); })
        .filter([](const std::optional<MarketReplyRecord> &message) { return message.has_value(); })
        .map([](const std::optional<MarketReplyRecord> &message) { return *message; });
}

} // namespace core::realtime
