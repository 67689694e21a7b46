/*
 * Keeps a per-login-token list of followed theme codes and serves it over HTTP, along with made-up
 * influence values for record ids. A theme code is valid when themeOf() finds it, either among the
 * search's themes or as a concept block. setSeed(), follow() and bulkSync() admit only such codes,
 * and every insertion removes the code before prepending it. listOf() copies a list from the seed
 * on a token's first use, while codesOf() reads without creating one. Influence values come from a
 * hash of the id and a day offset, so they repeat across runs without stored state.
 */
#include "tools/gateway/FavorThemes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Reply.h"
#include "tools/gateway/Request.h"
#include "tools/gateway/SearchRoutes.h"

#include <QCryptographicHash>
#include <QDate>

namespace gateway {
namespace {

// Upper bound on the count of a single-id series.
constexpr int kMaxSeriesDays = 400;

bool isConcept(const QString &code)
{
    const Sector *sector = MarketBlocks::findSector(code);
    return sector && sector->isConcept();
}

} // namespace

FavorThemes::FavorThemes(Gateway &gateway)
    : _gateway(gateway)
{
    gateway.route("GET", QString::fromLatin1(kListPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        // Checked after login and failure, so the bare "ok" reply only reaches authorized calls,
        // and no list is created on this path.
        if (_payloadMissing)
            return Reply::ok();
        QJsonArray payload;
        // listOf() gives a new token the seed before its entries are built.
        for (const QString &code : listOf(request.bearerToken()))
            payload.append(entryOf(code));
        return Reply::envelope(payload);
    });
    gateway.route("POST", QString::fromLatin1(kSetTopPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        QStringList &codes = listOf(request.bearerToken());
        QString code = request.formValue(QStringLiteral("associatedKey"));
        // The form field wins; the query is read only when the form field is empty or absent.
        if (code.isEmpty())
            code = request.queryValue(QStringLiteral("associatedKey"));
        // Only codes already in the caller's list can be moved; the theme catalog is not
        // consulted.
        if (!codes.contains(code))
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("themeNotFound")}});
        codes.removeAll(code);
        codes.prepend(code);
        return Reply::ok();
    });
    gateway.route("GET", QString::fromLatin1(kEffectsPath), [this](const Request &request) {
        // No token is needed for the influence values.
        if (_effectsFailStatus != 0)
            return Reply::error(_effectsFailStatus, QStringLiteral("serverError"));
        QJsonArray payload;
        const QDate today = _gateway.beijingToday();
        const QString one = request.queryValue(QStringLiteral("rid"));
        if (!one.isEmpty()) {
            // A missing or non-numeric count reads as 0 and gives an empty payload; larger counts
            // are cut to kMaxSeriesDays.
            const int count = qBound(0, request.queryValue(QStringLiteral("count")).toInt(), kMaxSeriesDays);
            // Counting down to 0 puts the oldest point first: count 3 gives offsets 2, 1 and 0,
            // dated from two days before today up to today.
            for (int back = count - 1; back >= 0; --back) {
                const double effect = effectOf(one, back);
                payload.append(QJsonObject{{QStringLiteral("rid"), one},
                                           {QStringLiteral("effect"), effect},
                                           {QStringLiteral("power"), effect * 1000},
                                           {QStringLiteral("date"), today.addDays(-back).toString(Qt::ISODate)}});
            }
            return Reply::envelope(payload);
        }
        // Every non-empty id gets a point; the ids are not looked up.
        for (const QString &rid : request.queryValue(QStringLiteral("rids")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const double effect = effectOf(rid);
            payload.append(QJsonObject{{QStringLiteral("rid"), rid},
                                       {QStringLiteral("effect"), effect},
                                       {QStringLiteral("effectSum"), effect * 3},
                                       {QStringLiteral("power"), effect * 1000},
                                       {QStringLiteral("date"), today.toString(Qt::ISODate)}});
        }
        return Reply::envelope(payload);
    });
}

double FavorThemes::effectOf(const QString &rid, int daysAgo)
{
    // Hashing the id and the day offset together fixes the value of each (id, offset) pair, so the
    // value shown for a given calendar date changes as today moves on.
    const QByteArray digest = QCryptographicHash::hash((rid + QLatin1Char('#') + QString::number(daysAgo)).toUtf8(),
                                                       QCryptographicHash::Sha1);
    // The first two digest bytes are read as a big-endian 16-bit number; e.g. 1000 gives 1000 %
    // 660 = 340, then (10 + 340) / 10000 = 0.035.
    const auto bits = quint16((quint8(digest.at(0)) << 8) | quint8(digest.at(1)));
    // Between 0.1 % and about 6.7 %, four decimals.
    return double(10 + bits % 660) / 10000.0;
}

QJsonObject FavorThemes::themeOf(const QString &eCode) const
{
    // A search theme takes precedence over a concept block with the same code.
    for (const QJsonValue &entry : _gateway.search().themes()) {
        const QJsonObject theme = entry.toObject().value(QStringLiteral("theme")).toObject();
        if (theme.value(QStringLiteral("eCode")).toString() == eCode)
            return theme;
    }
    // A block that is not a concept gives an empty record, which callers treat as unknown.
    if (!isConcept(eCode))
        return {};
    const Sector *sector = MarketBlocks::findSector(eCode);
    if (!sector)
        return {};
    // The ids reuse the code without its two-character prefix, so "B$993001" gets _id "t993001"
    // and iCode "T993001".
    return QJsonObject{{QStringLiteral("_id"), QStringLiteral("t") + eCode.mid(2)},
                       {QStringLiteral("name"), sector->name},
                       {QStringLiteral("pinyinF"), SearchRoutes::initialsOf(sector->name)},
                       {QStringLiteral("iCode"), QStringLiteral("T") + eCode.mid(2)},
                       {QStringLiteral("eCode"), eCode}};
}

QJsonObject FavorThemes::entryOf(const QString &eCode) const
{
    // A search theme's whole entry is returned as the search holds it.
    for (const QJsonValue &entry : _gateway.search().themes()) {
        if (entry.toObject().value(QStringLiteral("theme")).toObject().value(QStringLiteral("eCode")).toString() == eCode)
            return entry.toObject();
    }
    QJsonObject entry{{QStringLiteral("theme"), themeOf(eCode)}};
    const Sector *sector = MarketBlocks::findSector(eCode);
    // The leading stock is the block's first member, added only when the market knows it;
    // otherwise the entry holds only "theme".
    if (sector && !sector->members.isEmpty()) {
        const Security *lead = _gateway.market().find(sector->members.first());
        if (lead)
            entry.insert(QStringLiteral("stock"), QJsonObject{{QStringLiteral("eCode"), lead->code},
                                                              {QStringLiteral("iCode"), QStringLiteral("S") + lead->code},
                                                              {QStringLiteral("name"), lead->name}});
    }
    return entry;
}

QStringList FavorThemes::codesOf(const QString &loginToken) const
{
    return _lists.value(loginToken, _seed);
}

// Unlike FavorStocks::setSeed(), this also replaces every existing list.
void FavorThemes::setSeed(const QStringList &codes)
{
    _seed.clear();
    for (const QString &code : codes) {
        if (!themeOf(code).isEmpty())
            _seed.append(code);
    }
    for (QStringList &list : _lists)
        list = _seed;
}

QStringList &FavorThemes::listOf(const QString &loginToken)
{
    auto it = _lists.find(loginToken);
    if (it == _lists.end())
        it = _lists.insert(loginToken, _seed);
    return *it;
}

void FavorThemes::follow(const Request &request, const QString &eCode)
{
    // Returns without any change for a token the gateway did not issue, or for a code themeOf()
    // does not know.
    if (!_gateway.isLoginToken(request.bearerToken()) || themeOf(eCode).isEmpty())
        return;
    QStringList &codes = listOf(request.bearerToken());
    codes.removeAll(eCode);
    codes.prepend(eCode);
}

void FavorThemes::unfollow(const Request &request, const QStringList &eCodes)
{
    if (!_gateway.isLoginToken(request.bearerToken()))
        return;
    // Unknown codes are ignored. A token's first unfollow creates its list from the seed before
    // removing.
    QStringList &codes = listOf(request.bearerToken());
    for (const QString &code : eCodes)
        codes.removeAll(code);
}

void FavorThemes::bulkSync(const QString &loginToken, const QStringList &eCodes)
{
    QStringList &codes = listOf(loginToken);
    // The reverse walk plus prepend keeps the given order at the top, as in
    // FavorStocks::bulkSync(); unknown themes are skipped.
    for (auto it = eCodes.rbegin(); it != eCodes.rend(); ++it) {
        if (themeOf(*it).isEmpty())
            continue;
        codes.removeAll(*it);
        codes.prepend(*it);
    }
}

} // namespace gateway
