#include "tools/gateway/FavorStocks.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QJsonObject>

namespace gw {
namespace {

constexpr int kUnauthorized = 401;
constexpr int kICodeBase = 100000;

QStringList keysOf(const Request &request, const QString &name)
{
    QStringList keys = request.formValues(name);
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (key == name)
            keys.append(value);
    }
    return keys;
}

} // namespace

FavorStocks::FavorStocks(Gateway &gateway)
    : _gateway(gateway)
{
    gateway.route("*", QString::fromLatin1(kPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        QStringList &codes = listOf(request.bearerToken());
        if (request.method == "GET")
            return Reply::envelope(payload(codes));
        if (_replyMessage != QLatin1String("ok"))
            return Reply::json(QJsonObject{{QStringLiteral("message"), _replyMessage}});
        if (request.method == "POST") {
            const QString code = request.formValue(QStringLiteral("associatedKey"));
            if (!_gateway.market().find(code))
                return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("stockNotFound")}});
            codes.removeAll(code);
            codes.prepend(code);
        } else if (request.method == "DELETE") {
            for (const QString &code : keysOf(request, QStringLiteral("associatedKeys[]")))
                codes.removeAll(code);
        } else {
            return Reply::error(405, QStringLiteral("methodNotAllowed"));
        }
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    });
    gateway.route("POST", QString::fromLatin1(kSetTopPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        if (_replyMessage != QLatin1String("ok"))
            return Reply::json(QJsonObject{{QStringLiteral("message"), _replyMessage}});
        QStringList &codes = listOf(request.bearerToken());
        const QString code = request.formValue(QStringLiteral("associatedKey"));
        if (!codes.contains(code))
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("stockNotFound")}});
        codes.removeAll(code);
        codes.prepend(code);
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    });
}

QStringList &FavorStocks::listOf(const QString &loginToken)
{
    _lastToken = loginToken;
    auto it = _lists.find(loginToken);
    if (it == _lists.end())
        it = _lists.insert(loginToken, _seed);
    return *it;
}

QStringList FavorStocks::codes() const
{
    return codesOf(_lastToken);
}

QStringList FavorStocks::codesOf(const QString &loginToken) const
{
    return _lists.value(loginToken, _seed);
}

QStringList FavorStocks::known(const QStringList &codes) const
{
    QStringList result;
    for (const QString &code : codes) {
        if (_gateway.market().find(code) && !result.contains(code))
            result.append(code);
    }
    return result;
}

void FavorStocks::setCodes(const QStringList &codes)
{
    _seed = known(codes);
    for (QStringList &list : _lists)
        list = _seed;
}

void FavorStocks::setSeed(const QStringList &codes)
{
    _seed = known(codes);
}

QStringList FavorStocks::defaultSeed()
{
    return {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SZ300001"),
            QStringLiteral("SH000001"), MarketData::suspendedStockCode()};
}

QString FavorStocks::iCodeOf(const QString &code) const
{
    const Security *security = _gateway.market().find(code);
    return security ? QString::number(kICodeBase + security->id) : QString();
}

QJsonArray FavorStocks::payload(const QStringList &codes) const
{
    QJsonArray entries;
    for (const QString &code : codes) {
        const Security *security = _gateway.market().find(code);
        entries.append(QJsonObject{{QStringLiteral("eCode"), code},
                                   {QStringLiteral("iCode"), iCodeOf(code)},
                                   {QStringLiteral("name"), security ? security->name : QString()}});
    }
    return entries;
}

} // namespace gw
