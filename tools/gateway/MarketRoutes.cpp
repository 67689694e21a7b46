/*
 * Answers the market requests: an HTTP GET that checks the app id and secret key before issuing an
 * access token, and two websocket routes that look up the securities named in "obj" and reply with
 * one record each for the asked "field" list. installMarketRoutes registers all three handlers on
 * the gateway. The websocket handlers read g->market() on every request, so each reply reflects
 * the market as it stands at that moment. They return nullopt when a request names no codes.
 */
#include "tools/gateway/MarketRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>

namespace gateway {
namespace {

// The vendor's numbers for the kinds of reply ("Data" → "Id"); the app never reads them.
constexpr int kTokenKind = 0;
constexpr int kQuoteDynaKind = 21;

Reply accessToken(Gateway &gateway, const Request &request)
{
    // Both values must match; if either differs, the reply is a 401 error and no token is issued.
    if (request.queryValue(QStringLiteral("appid")) != gateway.appId()
        || request.queryValue(QStringLiteral("secret_key")) != gateway.secretKey()) {
        return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
    }
    // The token is wrapped in a one-element array of objects, because "RepDataToken" holds a list.
    const QJsonArray tokens{QJsonObject{{QStringLiteral("token"), gateway.issueAccessToken()}}};
    const QJsonObject data{{QStringLiteral("Id"), kTokenKind}, {QStringLiteral("RepDataToken"), tokens}};
    return Reply::marketMessage(QString(), data);
}

// The securities named in "obj" that exist, in the order asked; nullopt when
// the request names none at all.
std::optional<QList<const Security *>> requestedSecurities(const MarketData &market,
                                                           const WsRequest &request)
{
    const QStringList codes = request.listValue(QStringLiteral("obj"));
    // A missing or empty "obj" yields nullopt, which differs from codes that all miss; those yield
    // an empty list.
    if (codes.isEmpty())
        return std::nullopt;
    QList<const Security *> found;
    for (const QString &code : codes) {
        // Unknown codes are dropped silently, so three codes with one unknown give two records.
        if (const Security *security = market.find(code))
            found.append(security);
    }
    return found;
}

std::optional<QJsonObject> stkData(const MarketData &market, const WsRequest &request)
{
    const auto securities = requestedSecurities(market, request);
    if (!securities)
        return std::nullopt;
    const QStringList fields = request.listValue(QStringLiteral("field"));
    QJsonArray records;
    // MarketData::record leaves out any field a security lacks.
    for (const Security *security : *securities)
        records.append(market.record(*security, fields));
    return QJsonObject{{QStringLiteral("Id"), MarketBlocks::kStkDataKind}, {QStringLiteral("RepDataStkData"), records}};
}

// Index quotes: each element wraps its record as {"Obj": code, "Data": record}.
std::optional<QJsonObject> quoteDyna(const MarketData &market, const WsRequest &request)
{
    const auto securities = requestedSecurities(market, request);
    if (!securities)
        return std::nullopt;
    const QStringList fields = request.listValue(QStringLiteral("field"));
    QJsonArray elements;
    for (const Security *security : *securities) {
        elements.append(QJsonObject{{QStringLiteral("Obj"), security->code},
                                    {QStringLiteral("Data"), market.record(*security, fields)}});
    }
    return QJsonObject{{QStringLiteral("Id"), kQuoteDynaKind},
                       {QStringLiteral("RepDataQuoteDynaSingle"), elements}};
}

} // namespace

void installMarketRoutes(Gateway &gateway)
{
    // The lambdas capture this pointer, so the gateway must outlive its routes.
    Gateway *g = &gateway;
    gateway.route("GET", QStringLiteral("/token/access"),
                  [g](const Request &request) { return accessToken(*g, request); });
    gateway.wsRoute(QStringLiteral("/stkdata"),
                    [g](const WsRequest &request) { return stkData(g->market(), request); });
    gateway.wsRoute(QStringLiteral("/quote/dyna"),
                    [g](const WsRequest &request) { return quoteDyna(g->market(), request); });
}

} // namespace gateway
