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
    const QString path = QString::fromLatin1(kPath);
    gateway.route("*", path, [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_failStatus != 0)
            return Reply::error(_failStatus, QStringLiteral("serverError"));
        if (request.method == "GET")
            return Reply::envelope(payload());
        if (_replyMessage != QLatin1String("ok"))
            return Reply::json(QJsonObject{{QStringLiteral("message"), _replyMessage}});
        if (request.method == "POST") {
            const QString code = request.formValue(QStringLiteral("associatedKey"));
            if (!_gateway.market().find(code))
                return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("stockNotFound")}});
            _codes.removeAll(code);
            _codes.prepend(code);
        } else if (request.method == "DELETE") {
            for (const QString &code : keysOf(request, QStringLiteral("associatedKeys[]")))
                _codes.removeAll(code);
        } else {
            return Reply::error(405, QStringLiteral("methodNotAllowed"));
        }
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    });
}

QStringList FavorStocks::codes() const
{
    return _codes;
}

void FavorStocks::setCodes(const QStringList &codes)
{
    _codes.clear();
    for (const QString &code : codes) {
        if (_gateway.market().find(code) && !_codes.contains(code))
            _codes.append(code);
    }
}

QString FavorStocks::iCodeOf(const QString &code) const
{
    const Security *security = _gateway.market().find(code);
    return security ? QString::number(kICodeBase + security->id) : QString();
}

QJsonArray FavorStocks::payload() const
{
    QJsonArray entries;
    for (const QString &code : _codes) {
        const Security *security = _gateway.market().find(code);
        entries.append(QJsonObject{{QStringLiteral("eCode"), code},
                                   {QStringLiteral("iCode"), iCodeOf(code)},
                                   {QStringLiteral("name"), security ? security->name : QString()}});
    }
    return entries;
}

} // namespace gw
