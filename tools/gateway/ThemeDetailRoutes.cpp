/*
 * Serves the theme detail screen's data about one sector. The constructor adds the driven-event
 * HTTP route and the WebSocket-only "/blockstat" route, and indexKline answers the K-line requests
 * the gateway passes on. Driven events reuse the gateway's headline feed, with the window's start
 * chosen by a hash of the sector code. K-line rows come from indexBar, which reads the market
 * history, and capital-flow rows from capitalOf, a hash of the block name and the day offset. Both
 * series take trading days newest first from weekdaysBack and walk them backwards so that rows
 * come out oldest first.
 */
#include "tools/gateway/ThemeDetailRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Reply.h"
#include "tools/gateway/Request.h"
#include "tools/gateway/WsRequest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

constexpr int kIndexTableKind = 1;
constexpr int kBlockStatKind = 43;
// Upper bound of any day count read by dayCountOf.
constexpr int kMostSeriesDays = 400;
// Every price of a bar when the flat-index switch is on.
constexpr double kFlatClose = 1000;

// Every sector opens the theme screen: industries, concepts, regions and the maker's themes.
const Sector *sectorOf(const QString &code)
{
    return MarketBlocks::findSector(code);
}

quint32 hashOf(const QString &text, int salt)
{
    // SHA-1 of the text with the salt appended in decimal; the first four digest bytes, read
    // big-endian, make the value. The same text and salt give the same number in every run, which
    // keeps hashed answers stable.
    const QByteArray digest = QCryptographicHash::hash((text + QString::number(salt)).toUtf8(),
                                                       QCryptographicHash::Sha1);
    return (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16)
        | (quint32(quint8(digest[2])) << 8) | quint32(quint8(digest[3]));
}

// The trading days up to `today`, newest first.
QList<QDate> weekdaysBack(const QDate &today, int count)
{
    // back = 0 is tradingDayBefore(today, 0), which the series treat as the market day itself. A
    // count of 0 gives an empty list.
    QList<QDate> days;
    for (int back = 0; back < count; ++back)
        days.append(MarketCalendar::tradingDayBefore(today, back));
    return days;
}

qint64 beijingSeconds(const QDate &day, const QTime &time)
{
    return MarketCalendar::beijingSeconds(day, time);
}

int dayCountOf(const WsRequest &request, const QString &name, int fallback)
{
    bool ok = false;
    // Requests send counts such as "count=-30", so the absolute value is taken: -30 gives 30, a
    // non-number gives the fallback, and -1000 is clamped to 400.
    const int count = std::abs(request.queryValue(name).toInt(&ok));
    return std::clamp(ok ? count : fallback, 0, kMostSeriesDays);
}

} // namespace

ThemeDetailRoutes::ThemeDetailRoutes(Gateway &gateway)
    : _gateway(gateway)
{
    gateway.route("GET", QString::fromLatin1(kDrivenPath), [this](const Request &request) {
        // The failure switch wins over everything else, for every theme.
        if (_drivenFailStatus != 0)
            return Reply::error(_drivenFailStatus, QStringLiteral("serverError"));
        QString theme = request.queryValue(QStringLiteral("theme"));
        QJsonArray payload;
        // Only "<code>.index" naming a known sector gets headlines. Anything else still gets an
        // envelope, but with an empty payload.
        if (theme.endsWith(QLatin1String(".index"))) {
            theme.chop(int(qstrlen(".index")));
            if (sectorOf(theme)) {
                QList<QJsonObject> all;
                // Flattens the feed's days in order into one list, so the window can run across
                // day boundaries.
                for (const QJsonArray &day : _gateway.headlines().days()) {
                    for (const QJsonValue headline : day)
                        all.append(headline.toObject());
                }
                // The start is the hash of the code modulo the headline count, and the window
                // wraps. For example, with 10 headlines and a start of 8, the items are 8, 9, 0
                // and 1. An empty feed gives an empty payload.
                const qsizetype first = all.isEmpty() ? 0 : qsizetype(hashOf(theme, 0) % quint32(all.size()));
                for (qsizetype i = 0; i < std::min<qsizetype>(kDrivenCount, all.size()); ++i)
                    payload.append(all.at((first + i) % all.size()));
            }
        }
        return Reply::envelope(payload);
    });
    gateway.wsRoute(QStringLiteral("/blockstat"), [this](const WsRequest &request) {
        // Always answers, so a name that is not found still gets an empty "RepDataTongJiApp".
        return std::optional<QJsonObject>(blockStat(request));
    }, Gateway::Serve::WebSocketOnly);
}

QDate ThemeDetailRoutes::today() const
{
    return _gateway.marketDay();
}

MinuteBar ThemeDetailRoutes::indexBar(const QString &eCode, int back) const
{
    // An unknown code gives a default bar, all zeros.
    const MarketData &market = _gateway.market();
    const Security *s = market.find(eCode);
    if (!s)
        return {};
    MinuteBar bar = back == 0 ? market.history().today(*s) : market.history().pastDay(*s, back);
    // Flattening replaces only the four prices; volume and amount stay those of the history.
    if (_flatIndex)
        bar.open = bar.high = bar.low = bar.close = kFlatClose;
    return bar;
}

double ThemeDetailRoutes::indexClose(const QString &eCode, int back) const
{
    return indexBar(eCode, back).close;
}

qint64 ThemeDetailRoutes::capitalOf(const QString &name, int back)
{
    // Between -2亿 and +2亿, in whole yuan.
    return (qint64(hashOf(name, back + 1000) % 40001) - 20000) * 10000;
}

std::optional<QJsonObject> ThemeDetailRoutes::indexKline(const WsRequest &request) const
{
    const QString code = request.queryValue(QStringLiteral("obj"));
    // Returns none for a code that is not a sector or a period other than daily, which leaves the
    // request to the gateway's other K-line answers.
    if (!sectorOf(code) || request.queryValue(QStringLiteral("period")) != QLatin1String("1day"))
        return std::nullopt;
    // A missing count gives one row, then the row-limit switch may cut it further.
    int count = dayCountOf(request, QStringLiteral("count"), 1);
    if (_klineRowLimit >= 0)
        count = std::min(count, _klineRowLimit);
    const QList<QDate> days = weekdaysBack(today(), count);
    // Row times take turns by `back` % 3: back 0 at 15:00, back 1 at 00:00, back 2 at 09:30, back
    // 3 at 15:00 again.
    static const QTime kTimes[] = {QTime(15, 0), QTime(0, 0), QTime(9, 30)};
    QJsonArray rows;
    // From the oldest day down to back 0, so the market day's row is last.
    for (qsizetype back = days.size() - 1; back >= 0; --back) {
        const MinuteBar bar = indexBar(code, int(back));
        rows.append(QJsonArray{beijingSeconds(days.at(back), kTimes[back % 3]), bar.open, bar.high, bar.low,
                               bar.close, bar.volume, bar.amount});
    }
    // The rows sit at JsonTbl.data[0][0].data[0][1].data, next to the code.
    const QJsonObject securityTable{
        {QStringLiteral("data"), QJsonArray{QJsonArray{code, QJsonObject{{QStringLiteral("data"), rows}}}}}};
    const QJsonObject jsonTbl{{QStringLiteral("data"), QJsonArray{QJsonArray{securityTable}}}};
    return QJsonObject{{QStringLiteral("Id"), kIndexTableKind}, {QStringLiteral("JsonTbl"), jsonTbl}};
}

QJsonObject ThemeDetailRoutes::blockStat(const WsRequest &request) const
{
    const QString gql = request.queryValue(QStringLiteral("gql"));
    const QString folder = QStringLiteral("block=") + MarketBlocks::indexBlockFolder();
    QJsonArray output;
    // A sector's, an index's or a stock's name: the index screen asks by name for each.
    const Security *sector = gql.startsWith(folder) ? _gateway.market().findNamed(gql.mid(folder.size())) : nullptr;
    if (sector) {
        // cfdays works like count: its absolute value, clamped to 0..400, and 1 when it is
        // missing.
        const QList<QDate> days = weekdaysBack(today(), dayCountOf(request, QStringLiteral("cfdays"), 1));
        QJsonArray rows;
        for (qsizetype back = days.size() - 1; back >= 0; --back)
            rows.append(QJsonObject{{QStringLiteral("ShiJian"), beijingSeconds(days.at(back), QTime(15, 0))},
                                    {QStringLiteral("ZiJinJingE"), capitalOf(sector->name, int(back))}});
        QJsonObject stats{{QStringLiteral("ZiJinLiuXiang"), rows}};
        // The codeless switch drops "Obj" and leaves the rows as they are.
        if (!_gateway.codelessOutputs())
            stats.insert(QStringLiteral("Obj"), sector->code);
        output.append(stats);
    }
    return QJsonObject{{QStringLiteral("Id"), kBlockStatKind}, {QStringLiteral("RepDataTongJiApp"), output}};
}

} // namespace gateway
