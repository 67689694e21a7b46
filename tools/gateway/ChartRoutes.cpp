/*
 * Answers the chart requests. Intraday minutes, recent trades and candles arrive as WebSocket
 * requests and are wrapped by chartTable(); margin-trading history is an HTTP reply. Each handler
 * finds the security from the "obj" query value and gives no reply when it is unknown, except
 * margin, which then sends an empty list. Past data comes from the market's ChartHistory and
 * today's from the live Security, so daily and one-minute series end with the current day. A push
 * request gets only the newest row.
 */
#include "tools/gateway/ChartRoutes.h"

#include "tools/gateway/CandleRoutes.h"
#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/ChartTable.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/ThemeDetailRoutes.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <memory>

namespace gateway {
namespace {

// The Id the margin reply carries, in place of kChartTableKind.
constexpr int kMarginKind = 200;
constexpr int kDefaultCount = 16;
constexpr int kMostDailyBars = 120;
constexpr int kMostMarginDays = 200;
// The number of minute slots in a day's chart, one more than the last slot index.
constexpr int kMinuteSlots = MarketData::kLastMinuteSlot + 1;
// How far back a one-minute request with a begin time reaches.
constexpr int kMostMinuteDaysBack = 10;

// Row layouts: a minute row is [time, close, volume, amount, average]; a candle row is [time,
// open, high, low, close, volume, amount]; a tick row is [time, price, volume, 0, 0, 1 for a buy
// and 0 otherwise].
QJsonArray minuteRow(const MinuteBar &bar)
{
    return QJsonArray{bar.time, bar.close, bar.volume, bar.amount, bar.average};
}

QJsonArray candleRow(const MinuteBar &bar)
{
    return QJsonArray{bar.time, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount};
}

QJsonArray tickRow(const Trade &trade)
{
    return QJsonArray{trade.time, trade.price, trade.volume, 0, 0, trade.buy ? 1 : 0};
}

QJsonObject series(const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("data"), rows}};
}

const Security *requested(const MarketData &market, const WsRequest &request)
{
    return market.find(request.queryValue(QStringLiteral("obj")));
}

// The day's minutes: the 09:25 auction row, then 09:30 onwards. A push carries the
// current minute alone.
std::optional<QJsonObject> quoteMin(const MarketData &market, const WsRequest &request)
{
    const Security *s = requested(market, request);
    if (!s)
        return std::nullopt;
    QJsonArray rows;
    if (request.push) {
        rows.append(minuteRow(s->minutes.constLast()));
    } else {
        rows.append(minuteRow(s->auction));
        for (const MinuteBar &bar : s->minutes)
            rows.append(minuteRow(bar));
    }
    constexpr int kAuctionRows = 1;
    // The trading day as an integer in yyyyMMdd form.
    const int dayNumber = market.tradingDay().toString(QStringLiteral("yyyyMMdd")).toInt();
    // The security row holds the code, the rows, the day number, the row count, one auction row,
    // the day's slot count and the previous close.
    return chartTable(QJsonArray{s->code, series(rows), dayNumber, int(rows.size()), kAuctionRows,
                                 kMinuteSlots, s->prevClose});
}

// The newest trades ("count=-N"); a push carries the newest one.
std::optional<QJsonObject> quoteTick(const MarketData &market, const WsRequest &request)
{
    const Security *s = requested(market, request);
    if (!s)
        return std::nullopt;
    bool ok = false;
    // The sign of "count" is dropped, so count=-5 and count=5 both ask for 5; zero or a non-number
    // falls back to 16.
    int count = std::abs(request.queryValue(QStringLiteral("count")).toInt(&ok));
    if (!ok || count == 0)
        count = kDefaultCount;
    if (request.push)
        count = 1;
    QJsonArray rows;
    // Takes the last `count` trades. With a tape of 5 and a count of 16, the start clamps to 0 and
    // all 5 are sent.
    for (const Trade &trade : s->tape.mid(std::max<qsizetype>(0, s->tape.size() - count)))
        rows.append(tickRow(trade));
    return chartTable(QJsonArray{s->code, series(rows)});
}

QJsonObject dailyBars(const ChartHistory &history, const Security &s, const WsRequest &request)
{
    bool ok = false;
    int count = std::abs(request.queryValue(QStringLiteral("count")).toInt(&ok));
    // An unparseable count gives 1, and the result stays within 1..120. E.g. count=3 gives past
    // days 2 and 1, then today, oldest first.
    count = std::clamp(ok ? count : 1, 1, kMostDailyBars);
    if (request.push)
        count = 1;
    QJsonArray rows;
    // Counts down so the rows run oldest first. It stops before 0 because today's bar comes from
    // the live security.
    for (int back = count - 1; back >= 1; --back)
        rows.append(candleRow(history.pastDay(s, back)));
    rows.append(candleRow(history.today(s)));
    return chartTable(QJsonArray{s.code, series(rows)});
}

// "begin_time" is read as Beijing wall time from its leading "yyyyMMdd-HHmmss"; the
// vendor's further "-sss-8" is ignored.
std::optional<qint64> beginTime(const QString &text)
{
    constexpr int kStampLength = 15;
    const QDateTime wall = QDateTime::fromString(text.left(kStampLength), QStringLiteral("yyyyMMdd-HHmmss"));
    if (!wall.isValid())
        return std::nullopt;
    // Reinterprets the parsed wall time in the Beijing zone before converting to epoch seconds, so
    // the server's own zone does not shift it.
    return QDateTime(wall.date(), wall.time(), MarketData::beijing()).toSecsSinceEpoch();
}

std::optional<QJsonObject> minuteBars(const ChartHistory &history, const Security &s, const WsRequest &request)
{
    QJsonArray rows;
    // A push carries only the latest of today's merged minute bars.
    if (request.push) {
        const QList<MinuteBar> today = ChartHistory::todayMinutes(s);
        rows.append(candleRow(today.constLast()));
        return chartTable(QJsonArray{s.code, series(rows)});
    }
    const auto begin = beginTime(request.queryValue(QStringLiteral("begin_time")));
    // A full request without a readable begin_time gets no reply.
    if (!begin)
        return std::nullopt;
    // Walks from ten trading days back toward yesterday, so rows come out oldest first. A day
    // whose 15:00 close falls before the begin time is skipped whole, without generating its
    // minutes.
    for (int back = kMostMinuteDaysBack; back >= 1; --back) {
        if (MarketData::beijingSeconds(history.pastTradingDay(back), QTime(15, 0)) < *begin)
            continue;
        for (const MinuteBar &bar : history.pastMinutes(s, back)) {
            if (bar.time >= *begin)
                rows.append(candleRow(bar));
        }
    }
    // Today's merged minutes follow the past days', filtered by the same begin time.
    for (const MinuteBar &bar : ChartHistory::todayMinutes(s)) {
        if (bar.time >= *begin)
            rows.append(candleRow(bar));
    }
    return chartTable(QJsonArray{s.code, series(rows)});
}

std::optional<QJsonObject> quoteKline(const Gateway &gateway, const MarketData &market,
                                      const ChartHistory &history, const WsRequest &request)
{
    // The candlestick chart's requests name a price adjustment.
    if (request.query.hasQueryItem(QStringLiteral("split")))
        return adjustedCandles(gateway, request);
    // A theme index may claim the request next; only then is it read as a security. Adjusted
    // requests never reach the theme or plain handlers.
    if (auto themeIndex = gateway.themeDetail().indexKline(request))
        return themeIndex;
    const Security *s = requested(market, request);
    if (!s)
        return std::nullopt;
    const QString period = request.queryValue(QStringLiteral("period"));
    if (period == QLatin1String("1day"))
        return dailyBars(history, *s, request);
    if (period == QLatin1String("1min"))
        return minuteBars(history, *s, request);
    // Periods other than 1day and 1min have no handler here and get no reply.
    return std::nullopt;
}

// Financing and securities-lending balances of the days before the trading day,
// oldest first; empty for a stock that is not open for margin trading.
Reply margin(Gateway &gateway, const ChartHistory &history, const Request &request)
{
    // A bad or missing token is refused as unauthorized before the security is looked up.
    if (!gateway.isAccessToken(request.queryValue(QStringLiteral("token"))))
        return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    QJsonArray output;
    // Unknown securities, indexes and stocks without margin trading still get a reply, with an
    // empty output array.
    if (s && s->marginTrading && !s->index) {
        bool ok = false;
        int count = std::abs(request.queryValue(QStringLiteral("count")).toInt(&ok));
        // An invalid count gives 1; the range is 1..200 days.
        count = std::clamp(ok ? count : 1, 1, kMostMarginDays);
        constexpr double kFinancedShare = 0.04;
        constexpr double kLentShare = 0.002;
        constexpr double kDailyChange = 0.03;
        const double value = s->prevClose * s->floatShares;
        // Starting balances for the day before the trading day: financing is 4% of float market
        // value, and lent shares are 0.2% of float shares rounded to hundreds. E.g. 1,000,000
        // float shares give 2,000 shares lent.
        double rzje = std::round(value * kFinancedShare);
        double rqyl = std::round(s->floatShares * kLentShare / 100) * 100;
        // Seeded from the gateway seed and the security id, so the same request always yields the
        // same history.
        Rng rng((quint64(gateway.seed()) << 32) ^ quint64(s->id) ^ 0x6D617267696Eull);
        QList<QJsonObject> days;
        for (int back = 1; back <= count; ++back) {
            const MinuteBar day = history.pastDay(*s, back);
            // Daily financed purchases are drawn between 0 and 6% of that day's balance.
            const double purchases = std::round(rzje * rng.uniform(0, kDailyChange * 2));
            // Prepending makes the list oldest first while the loop walks back from yesterday.
            days.prepend(QJsonObject{
                {QStringLiteral("date"), history.pastTradingDay(back).toString(QStringLiteral("yyyy-MM-dd"))
                                             + QStringLiteral(" 00:00:00")},
                {QStringLiteral("rzje"), rzje},
                {QStringLiteral("rzmre"), purchases},
                {QStringLiteral("rqyl"), rqyl},
                {QStringLiteral("rqye"), std::round(rqyl * day.close)},
            });
            // Balances for the next older day move up to 3% either way; lent shares stay whole
            // hundreds and never go negative.
            rzje = std::round(rzje * (1 + rng.uniform(-kDailyChange, kDailyChange)));
            rqyl = std::max(0.0, std::round(rqyl * (1 + rng.uniform(-kDailyChange, kDailyChange)) / 100) * 100);
        }
        QJsonArray rows;
        for (const QJsonObject &day : days)
            rows.append(day);
        output.append(QJsonObject{{QStringLiteral("Data"), rows}});
    }
    return Reply::marketMessage(QString(), QJsonObject{{QStringLiteral("Id"), kMarginKind},
                                                       {QStringLiteral("RepDataF10DstxRzrqOutput"), output}});
}

} // namespace

// Each handler captures the gateway by pointer and asks it for the market and history at request
// time. installCandleRoutes() adds the remaining candle services.
void installChartRoutes(Gateway &gateway)
{
    Gateway *g = &gateway;
    gateway.wsRoute(QStringLiteral("/quote/min"),
                    [g](const WsRequest &request) { return quoteMin(g->market(), request); },
                    Gateway::Serve::WebSocketOnly);
    gateway.wsRoute(QStringLiteral("/quote/tick"),
                    [g](const WsRequest &request) { return quoteTick(g->market(), request); },
                    Gateway::Serve::WebSocketOnly);
    gateway.wsRoute(QStringLiteral("/quote/kline"),
                    [g](const WsRequest &request) {
                        return quoteKline(*g, g->market(), g->market().history(), request);
                    },
                    Gateway::Serve::WebSocketOnly);
    gateway.route("GET", QStringLiteral("/f10/dstx/rzrq"),
                  [g](const Request &request) { return margin(*g, g->market().history(), request); });
    installCandleRoutes(gateway);
}

} // namespace gateway
