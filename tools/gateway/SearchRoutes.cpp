/*
 * Builds the maker's themes once, in the constructor, from MarketBlocks::makerThemes and the
 * gateway's market. install() then registers the search routes. The WebSocket code lookup reads
 * the market plus MarketData::lookupExtras. The HTTP routes are each wrapped by guarded, which
 * reads _failingPath at request time, so the switches take effect without reinstalling. Headlines
 * and words take securities from the market list at positions just past the count of index codes,
 * and take analysts from a name list built once.
 */
#include "tools/gateway/SearchRoutes.h"

#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MadeUpNames.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace gateway {
namespace {

// The "Id" that the lookup reply carries.
constexpr int kLookupKind = 37;
constexpr int kHeadlineCount = 6;
constexpr int kWordCount = 6;

// The analysts' names, made up by the gateway (analyst i is "a" + i + 1).
QStringList makeAnalystNames()
{
    QStringList names;
    // Tries person keys from 0 upward and skips any name already taken, until kAnalystCount
    // distinct names are collected.
    for (quint64 key = 0; names.size() < SearchRoutes::kAnalystCount; ++key) {
        const QString name = MadeUpNames::person(key);
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

const QStringList &madeUpAnalystNames()
{
    // Built on first use; later calls return the same list, so an analyst's id always maps to the
    // same name.
    static const QStringList names = makeAnalystNames();
    return names;
}

} // namespace

SearchRoutes::SearchRoutes(Gateway &gateway)
    : _gateway(gateway)
{
    // The maker's themes are sectors the market quotes, under the same code and name.
    const QList<const Sector *> sectors = MarketBlocks::makerThemes();
    // Stops at kThemeCount or at the number of sectors, whichever is smaller.
    for (int i = 0; i < kThemeCount && i < sectors.size(); ++i) {
        const QString name = sectors.at(i)->name;
        // Drops the first two characters of the sector code; a code ending "1001" gives "t1001",
        // "T1001" and "B$1001".
        const QString code = sectors.at(i)->code.mid(2);
        QJsonObject theme{
            {QStringLiteral("_id"), QStringLiteral("t%1").arg(code)},
            {QStringLiteral("name"), name},
            {QStringLiteral("pinyinF"), initialsOf(name)},
            {QStringLiteral("iCode"), QStringLiteral("T%1").arg(code)},
            {QStringLiteral("eCode"), QStringLiteral("B$") + code},
        };
        QJsonObject entry{{QStringLiteral("theme"), theme}};
        // Every seventh theme has no leading stock.
        if (i % 7 != 6) {
            // Dereferences the lookup of the sector's first member, so each such sector needs
            // members, and the first must be a security the market knows.
            const Security &lead = *gateway.market().find(sectors.at(i)->members.first());
            entry.insert(QStringLiteral("stock"), QJsonObject{{QStringLiteral("eCode"), lead.code},
                                                              {QStringLiteral("iCode"), QStringLiteral("S") + lead.code},
                                                              {QStringLiteral("name"), lead.name}});
        }
        _themes.append(entry);
    }
    install();
}

QString SearchRoutes::initialsOf(const QString &name)
{
    // Not real pinyin: each character gives a letter of its own, the same one every time.
    QString initials;
    for (const QChar c : name)
        initials += c.unicode() < 128 ? c.toLower() : QChar(u'a' + c.unicode() % 26);
    return initials;
}

QJsonArray SearchRoutes::lookupRows(const QString &input, int count) const
{
    QJsonArray rows;
    if (input.isEmpty())
        return rows;
    const QString upper = input.toUpper();
    const QString lower = input.toLower();
    // Digits match the code without its two-character prefix, and "sz0" matches "SZ000001" through
    // the upper-cased form. Any substring of the name also matches, as does a prefix of the
    // made-up initials.
    const auto matches = [&](const QString &code, const QString &name) {
        return code.mid(2).startsWith(input) || code.startsWith(upper) || name.contains(input)
            || initialsOf(name).startsWith(lower);
    };
    // The requested count is clamped to [0, 20]; a count of zero or below gives no rows.
    const int most = qBound(0, count, kMaxLookupRows);
    const auto add = [&](const QString &code, const QString &name, bool index) {
        if (rows.size() < most && matches(code, name)) {
            rows.append(QJsonObject{{QStringLiteral("DaiMa"), code},
                                    {QStringLiteral("MingCheng"), name},
                                    {QStringLiteral("ShuXing"), index ? QStringLiteral("指数") : QStringLiteral("A股")}});
        }
    };
    // Market securities are tried first, so the extras only fill rows the market left over.
    for (const Security &security : _gateway.market().securities())
        add(security.code, security.name, security.index);
    for (const auto &[code, name] : MarketData::lookupExtras())
        add(code, name, false);
    return rows;
}

QJsonArray SearchRoutes::headlines(const QString &keyword) const
{
    QJsonArray list;
    const QDate day = _gateway.marketDay();
    // An empty keyword yields an empty list.
    for (int i = 0; i < kHeadlineCount && !keyword.isEmpty(); ++i) {
        // Headline i is dated on the market day at hour i UTC and carries stock i and theme i.
        const QDateTime at(day, QTime(i, 0), QTimeZone::utc());
        const Security &stock = _gateway.market().securities().at(MarketData::indexCodes().size() + i);
        const QJsonObject theme = _themes.at(i).toObject().value(QStringLiteral("theme")).toObject();
        list.append(QJsonObject{
            {QStringLiteral("_id"), QStringLiteral("n%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("title"), QStringLiteral("%1：第%2条相关头条").arg(keyword).arg(i + 1)},
            {QStringLiteral("summary"), QStringLiteral("关于%1的摘要").arg(keyword)},
            {QStringLiteral("publishedAt"), at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"))},
            {QStringLiteral("publishTime"), at.toString(QStringLiteral("MM-dd HH:mm"))},
            {QStringLiteral("source"), QStringLiteral("财经快讯")},
            {QStringLiteral("stocks"), QJsonArray{QJsonObject{{QStringLiteral("name"), stock.name},
                                                              {QStringLiteral("code"), stock.code.mid(2)},
                                                              {QStringLiteral("eCode"), stock.code}}}},
            {QStringLiteral("themes"), QJsonArray{theme}},
        });
    }
    return list;
}

QJsonArray SearchRoutes::analysts(const QString &keyword) const
{
    QJsonArray list;
    for (int i = 0; i < kAnalystCount; ++i) {
        const QString &name = madeUpAnalystNames().at(i);
        // An empty keyword keeps every analyst.
        if (!keyword.isEmpty() && !name.contains(keyword))
            continue;
        // Three-digit ids "a001" to "a012", matching analystNames() order.
        list.append(QJsonObject{{QStringLiteral("_id"), QStringLiteral("a%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                                {QStringLiteral("name"), name}});
    }
    return list;
}

QJsonArray SearchRoutes::words() const
{
    QJsonArray list;
    for (int i = 0; i < kWordCount; ++i) {
        // Even positions show analysts 0, 2 and 4 (ids a001, a003, a005); odd positions show
        // securities.
        if (i % 2 == 0) {
            list.append(QJsonObject{{QStringLiteral("word"), madeUpAnalystNames().at(i)},
                                    {QStringLiteral("rtype"), QStringLiteral("analyst")},
                                    {QStringLiteral("rid"), QStringLiteral("a%1").arg(i + 1, 3, 10, QLatin1Char('0'))}});
        } else {
            const Security &stock = _gateway.market().securities().at(MarketData::indexCodes().size() + i);
            list.append(QJsonObject{{QStringLiteral("word"), stock.name},
                                    {QStringLiteral("rtype"), QStringLiteral("stock")},
                                    {QStringLiteral("rid"), stock.code.mid(2)}});
        }
    }
    return list;
}

const QStringList &SearchRoutes::analystNames()
{
    return madeUpAnalystNames();
}

void SearchRoutes::setLookupDelay(const QString &input, int ms)
{
    // A zero or negative delay removes the entry, so lookupDelay() returns 0 again.
    if (ms <= 0)
        _lookupDelays.remove(input);
    else
        _lookupDelays.insert(input, ms);
}

void SearchRoutes::install()
{
    SearchRoutes *self = this;
    const auto guarded = [self](Gateway::HttpHandler handler) {
        return [self, handler](const Request &request) {
            // The prefix is read per request; an empty prefix disables the failure.
            if (!self->_failingPath.isEmpty() && request.path.startsWith(self->_failingPath))
                return Reply::serverError();
            return handler(request);
        };
    };
    // The WebSocket lookup is not wrapped by guarded, so a failing path never affects it.
    _gateway.wsRoute(QStringLiteral("/kbspirit"), [self](const WsRequest &request) -> std::optional<QJsonObject> {
        const QString input = request.queryValue(QStringLiteral("input"));
        bool ok = false;
        int count = request.queryValue(QStringLiteral("count")).toInt(&ok);
        // A missing or non-numeric count falls back to the maximum of 20 rows.
        if (!ok)
            count = kMaxLookupRows;
        const QJsonObject group{{QStringLiteral("LeiXing"), 1}, {QStringLiteral("ShuJu"), self->lookupRows(input, count)}};
        const QJsonObject response{{QStringLiteral("GuanJianZi"), input}, {QStringLiteral("JieGuo"), QJsonArray{group}}};
        return QJsonObject{{QStringLiteral("Id"), kLookupKind},
                           {QStringLiteral("RepDataJianPanBaoShuChu"), QJsonArray{response}}};
    });
    _gateway.route("GET", QStringLiteral("/main/themes"),
                   guarded([self](const Request &) { return Reply::envelope(self->_themes); }));
    const auto follow = [self](const Request &request) {
        // Any other message answers with status 200 and that message, and leaves the log and the
        // favourites untouched.
        if (self->_replyMessage != QLatin1String("ok"))
            return Reply::json(QJsonObject{{QStringLiteral("message"), self->_replyMessage}});
        if (request.method == "POST") {
            // The form field wins; the query is read only when the form has no value.
            QString code = request.formValue(QStringLiteral("associatedKey"));
            if (code.isEmpty())
                code = request.queryValue(QStringLiteral("associatedKey"));
            // Logged even when the code is empty.
            self->_followLog.append(QLatin1Char('+') + code);
            self->_gateway.favorThemes().follow(request, code);
        } else {
            // DELETE gathers every "associatedKeys[]" value, from the form first and then the
            // query, and logs each as a removal.
            QStringList codes = request.formValues(QStringLiteral("associatedKeys[]"));
            for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                if (key == QLatin1String("associatedKeys[]"))
                    codes.append(value);
            }
            for (const QString &code : std::as_const(codes))
                self->_followLog.append(QLatin1Char('-') + code);
            self->_gateway.favorThemes().unfollow(request, codes);
        }
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    };
    _gateway.route("POST", QStringLiteral("/main/users/favorTheme"), guarded(follow));
    _gateway.route("DELETE", QStringLiteral("/main/users/favorTheme"), guarded(follow));
    _gateway.route("GET", QStringLiteral("/main/api/news/search/*"), guarded([self](const Request &request) {
        const QString keyword = request.path.mid(QStringLiteral("/main/api/news/search/").size());
        // Aggregate order: status, content type, body, headers, delayMs. The body is a bare array,
        // which Reply::json cannot build.
        return Reply{200, "application/json", QJsonDocument(self->headlines(keyword)).toJson(QJsonDocument::Compact), {}, 0};
    }));
    _gateway.route("GET", QStringLiteral("/main/webPower"), guarded([](const Request &request) {
        // Escaped before it goes into both the title and the paragraph.
        const QString id = request.queryValue(QStringLiteral("newsId")).toHtmlEscaped();
        return Reply::html(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                          "<body><p id=\"news\">%1</p></body></html>").arg(id).toUtf8());
    }));
    _gateway.route("GET", QStringLiteral("/analyst/words"),
                   guarded([self](const Request &) { return Reply::envelope(self->words()); }));
    _gateway.route("GET", QStringLiteral("/analyst/analysts"), guarded([self](const Request &request) {
        const QString keyword = request.queryValue(QStringLiteral("keyword"));
        Reply reply = Reply::envelope(self->analysts(keyword));
        // Searches with no delay entry get 0, which adds no delay.
        reply.delayMs = self->lookupDelay(keyword);
        return reply;
    }));
}

} // namespace gateway
