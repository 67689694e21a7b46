/*
 * Serves a per-login-token watch list of stock codes over HTTP, plus a headline feed built from
 * that list and a plain stock page. The constructor registers four routes whose handlers share the
 * hash of lists and the switches. listOf() creates each list as a copy of the seed the first time
 * its token is seen, and records that token as the last caller for codes(). Codes enter a list
 * only after a market lookup (known() or the POST check). Every add removes the code before
 * prepending it, so a list never holds a code twice.
 */
#include "tools/gateway/FavorStocks.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace gateway {
namespace {

// Offset added to a security's record id to make its iCode, so id 7 gives "100007".
constexpr int kICodeBase = 100000;

// Collects every value sent under the name, form fields first, then query items, so DELETE accepts
// keys in either place or both; duplicates do no harm because removal is by value.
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
    // "*" accepts any method. The checks run login, then the failure switch, then the list lookup,
    // so an unauthorized or failing call never creates or touches a list. GET answers before the
    // message switch, so only adds, deletes and other methods see that switch.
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
            // Removing first makes a repeated add move the code to the top rather than list it
            // twice.
            codes.removeAll(code);
            codes.prepend(code);
        } else if (request.method == "DELETE") {
            // Codes that are not listed are ignored, and the reply is still "ok".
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
        // Unlike the main path, the message switch is checked before listOf(), so a refused
        // set-top does not record the caller as the last token.
        if (_replyMessage != QLatin1String("ok"))
            return Reply::json(QJsonObject{{QStringLiteral("message"), _replyMessage}});
        QStringList &codes = listOf(request.bearerToken());
        const QString code = request.formValue(QStringLiteral("associatedKey"));
        // Only membership in the caller's own list is checked, not the market.
        if (!codes.contains(code))
            return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("stockNotFound")}});
        codes.removeAll(code);
        codes.prepend(code);
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    });
    gateway.route("GET", QString::fromLatin1(kRelatedNewsPath), [this](const Request &request) {
        // The failure switch is checked before the token, so it applies to anonymous callers too.
        if (_relatedNewsFailStatus != 0)
            return Reply::error(_relatedNewsFailStatus, QStringLiteral("serverError"));
        QJsonArray headlines;
        if (_gateway.isLoginToken(request.bearerToken())) {
            // listOf() creates the caller's list from the seed if needed; n counts from 1 in list
            // order.
            const QStringList codes = listOf(request.bearerToken());
            for (int i = 0; i < codes.size(); ++i)
                headlines.append(relatedHeadline(codes.at(i), i + 1));
        }
        Reply reply;
        reply.body = QJsonDocument(headlines).toJson(QJsonDocument::Compact);
        return reply;
    });
    // No token is needed. Both values are HTML-escaped before going into the page, and the code
    // fills both the title and the first paragraph.
    gateway.route("GET", QString::fromLatin1(kStockPagePath), [](const Request &request) {
        const QString code = request.queryValue(QStringLiteral("stockId"));
        const QString cookie = QString::fromUtf8(request.header("Cookie"));
        const QString page = QStringLiteral(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
            "<body><p id=\"stock\">%1</p><p id=\"cookie\">%2</p></body></html>\n")
                                 .arg(code.toHtmlEscaped(), cookie.toHtmlEscaped());
        return Reply::html(page.toUtf8());
    });
}

QJsonObject FavorStocks::relatedHeadline(const QString &code, int n) const
{
    const Security *security = _gateway.market().find(code);
    // An unknown code is used as its own name.
    const QString name = security ? security->name : code;
    // Makes ids unique per code and position, e.g. "SH600000" at position 2 gives "hlSH6000002".
    const QString id = QStringLiteral("hl%1%2").arg(code).arg(n);
    return QJsonObject{
        {QStringLiteral("_id"), id},
        {QStringLiteral("title"), QStringLiteral("%1：机构密集调研，关注度升温").arg(name)},
        {QStringLiteral("summary"), QStringLiteral("%1 近期获多家机构调研。").arg(name)},
        {QStringLiteral("publishTime"), QStringLiteral("2016-05-%1 09:3%2").arg(10 + n).arg(n % 10)},
        {QStringLiteral("publishedAt"), QStringLiteral("2016-05-%1T01:3%2:00.000Z").arg(10 + n).arg(n % 10)},
        {QStringLiteral("source"), QStringLiteral("头条内参")},
        {QStringLiteral("stocks"), QJsonArray{QJsonObject{{QStringLiteral("name"), name},
                                                          {QStringLiteral("eCode"), code},
                                                          {QStringLiteral("code"), code.mid(2)}}}},
        {QStringLiteral("themes"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("机构调研")}}}},
    };
}

// The returned reference points into _lists, and each caller uses it before any other insertion
// that could rehash the table. A token's list is a copy, so later seed changes reach it only
// through setCodes().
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
    // Reads without inserting, so a token that has not called yet reports the current seed.
    return _lists.value(loginToken, _seed);
}

QStringList FavorStocks::known(const QStringList &codes) const
{
    QStringList result;
    for (const QString &code : codes) {
        // Keeps the first of any duplicates and drops codes the market cannot find, so both an
        // unknown code and a repeated one are skipped.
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
    // Empty for a code the market lacks.
    return security ? QString::number(kICodeBase + security->id) : QString();
}

QJsonArray FavorStocks::payload(const QStringList &codes) const
{
    QJsonArray entries;
    // A listed code that the current market no longer finds still gets an entry, with an empty
    // iCode and name.
    for (const QString &code : codes) {
        const Security *security = _gateway.market().find(code);
        entries.append(QJsonObject{{QStringLiteral("eCode"), code},
                                   {QStringLiteral("iCode"), iCodeOf(code)},
                                   {QStringLiteral("name"), security ? security->name : QString()}});
    }
    return entries;
}

void FavorStocks::bulkSync(const QString &loginToken, const QStringList &codes)
{
    QStringList &list = listOf(loginToken);
    const QStringList added = known(codes);
    // Walking backwards and prepending leaves the codes at the top in the given order: [A, B]
    // prepends B, then A, giving A, B, then the older entries. Codes already listed are moved, not
    // repeated.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        list.removeAll(*it);
        list.prepend(*it);
    }
}

} // namespace gateway
