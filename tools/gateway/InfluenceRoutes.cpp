/*
 * Registers the handler for per-source-type counts and produces its rows. Each rid asked is
 * recorded first, then the fail-status and missing-payload switches are applied, and otherwise the
 * counts come from the SHA-1 of the rid, so a given rid always gets the same numbers. quotedTheme
 * picks a quoted concept block from MarketBlocks for headlines.
 */
#include "tools/gateway/InfluenceRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/Reply.h"
#include "tools/gateway/Request.h"

#include <QCryptographicHash>
#include <QStringList>

namespace gateway {
namespace {

// There are nine names; rows take them by index, the first six or all nine.
const QStringList kNames = {QStringLiteral("微博"), QStringLiteral("微信"), QStringLiteral("新闻"),
                            QStringLiteral("论坛"), QStringLiteral("博客"), QStringLiteral("问答"),
                            QStringLiteral("视频"), QStringLiteral("贴吧"), QStringLiteral("客户端")};

} // namespace

InfluenceRoutes::InfluenceRoutes(Gateway &gateway)
{
    const QString prefix = QString::fromLatin1(kEffectsPrefix);
    const QString tail = QString::fromLatin1(kSourceTypeTail);
    // The handler captures this, so the switches and the list of asked rids it uses are this
    // object's.
    gateway.route("GET", prefix + QLatin1Char('*'), [this, prefix, tail](const Request &request) {
        // The path arrives decoded: everything between the prefix and the tail is the rid.
        const QString raw = request.path;
        // At least one character must lie between prefix and tail, so
        // "/influence/effects//sourceTypeCount" gives 404.
        if (!raw.endsWith(tail) || raw.size() <= prefix.size() + tail.size())
            return Reply::error(404, QStringLiteral("notFound"));
        const QString rid = raw.mid(prefix.size(), raw.size() - prefix.size() - tail.size());
        // The rid is recorded before the switches are checked, so failed and payload-less replies
        // still appear in askedRids().
        _asked.append(rid);
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        if (_payloadMissing)
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
        return Reply::envelope(sourceTypesOf(rid));
    });
}

QJsonArray InfluenceRoutes::sourceTypesOf(const QString &rid) const
{
    const QByteArray digest = QCryptographicHash::hash(rid.toUtf8(), QCryptographicHash::Sha1);
    QJsonArray rows;
    const int count = _nine ? kManySourceTypes : kSourceTypes;
    for (int i = 0; i < count; ++i) {
        // Each count is one byte of the 20-byte digest mapped to 1..200. For example, byte 0xFF
        // gives 255 % 200 + 1 = 56.
        const int items = 1 + quint8(digest.at(i)) % 200;
        const QString code = QStringLiteral("s%1").arg(i + 1);
        rows.append(QJsonObject{{QStringLiteral("source_type"), code},
                                {QStringLiteral("sourceType"), code},
                                {QStringLiteral("name"), kNames.at(i)},
                                {QStringLiteral("count"), QString::number(items)}});
    }
    return rows;
}

QJsonObject InfluenceRoutes::quotedTheme(int index, bool withICode)
{
    QList<const Sector *> concepts;
    for (const Sector &sector : MarketBlocks::sectors()) {
        // Only "B$993" blocks that have members are taken. In MarketBlocks' table that leaves
        // five, because "空壳概念" is empty.
        if (sector.code.startsWith(QLatin1String("B$993")) && !sector.members.isEmpty())
            concepts.append(&sector);
    }
    if (concepts.isEmpty())
        return {};
    // The index wraps around, and the ids reuse the block code without its "B$": "B$993001" gives
    // "t993001" and "T993001".
    const Sector *sector = concepts.at(index % concepts.size());
    QJsonObject theme{{QStringLiteral("_id"), QStringLiteral("t") + sector->code.mid(2)},
                      {QStringLiteral("name"), sector->name},
                      {QStringLiteral("eCode"), sector->code}};
    if (withICode)
        theme.insert(QStringLiteral("iCode"), QStringLiteral("T") + sector->code.mid(2));
    return theme;
}

} // namespace gateway
