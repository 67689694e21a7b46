/*
 * Serves the chart's WebSocket routes for one security at a time: adjusted candles sent as chart
 * tables, indicator rows that CandleSeries computes over a longer window and trims to the rows
 * asked for, and a daily big-order capital flow drawn from seeded random numbers, so the same
 * security and day always get the same figures. installCandleRoutes registers "/indicator/calc"
 * and "/quote/l2stat" with lambdas holding a const pointer to the gateway, so the gateway must
 * outlive its routes. Requests for today's flow go to todayCapitalFlow; adjustedCandles is
 * declared in the header for the kline route.
 */
#include "tools/gateway/CandleRoutes.h"

#include "tools/gateway/CandleSeries.h"
#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/ChartTable.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/TodayCapitalFlow.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

// The "Id" on every indicator output.
constexpr int kIndicatorKind = 300;
constexpr int kMostBars = 500;
constexpr int kDefaultBars = 160;
// Bars calculated before the first one sent, so that MA120 and the smoothed
// indicators start from a full history.
constexpr int kWarmUpBars = 120;
// One MA column per length, in this order, in each MA row.
const QList<int> kAverageLengths = {5, 10, 20, 30, 60, 120};
const QString kDailyPeriod = QStringLiteral("1day");

// Rounds to four decimals: 12.345678 becomes 123456.78, then 123457, then 12.3457.
double rounded(double value)
{
    constexpr double kPlaces = 10000;
    return std::round(value * kPlaces) / kPlaces;
}

// Clients ask for the newest N as "-N", so the sign is dropped: "-30" gives 30, "-900" is capped
// at 500, and "0", a non-number or a missing key gives 160.
int rowCountOf(const WsRequest &request, const QString &key)
{
    bool ok = false;
    const int count = std::abs(request.queryValue(key).toInt(&ok));
    return ok && count > 0 ? std::min(count, kMostBars) : kDefaultBars;
}

QString periodOf(const WsRequest &request)
{
    const QString period = request.queryValue(QStringLiteral("period"));
    return period.isEmpty() ? kDailyPeriod : period;
}

// {"RepDataZhiBiaoShuChu": [{"Obj": code, "ShuJu": [{"JieGuo": [...]}, ...]}]}: the output
// names its security, as every output of the gateway does, unless `code` is empty (the
// gateway's codeless outputs).
QJsonObject indicatorData(const QString &code, const QList<QList<double>> &rows)
{
    QJsonArray shuJu;
    for (const QList<double> &row : rows) {
        QJsonArray values;
        for (double v : row)
            values.append(rounded(v));
        shuJu.append(QJsonObject{{QStringLiteral("JieGuo"), values}});
    }
    QJsonObject output{{QStringLiteral("ShuJu"), shuJu}};
    if (!code.isEmpty())
        output.insert(QStringLiteral("Obj"), code);
    return QJsonObject{{QStringLiteral("Id"), kIndicatorKind}, {QStringLiteral("RepDataZhiBiaoShuChu"), QJsonArray{output}}};
}

// Unknown security, period or indicator name gives nullopt and no reply. A push needs one row;
// otherwise start=-160 fetches 280 bars so the averages and smoothings have history behind the
// first row sent.
std::optional<QJsonObject> indicatorCalc(const Gateway &gateway, const WsRequest &request)
{
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    const QString period = periodOf(request);
    if (!s || !CandleSeries::isPeriod(period))
        return std::nullopt;
    const int count = request.push ? 1 : rowCountOf(request, QStringLiteral("start"));
    const CandleSeries series(gateway.market(), *s);
    const QList<MinuteBar> bars = series.bars(period, count + kWarmUpBars,
                                              CandleSeries::splitOf(request.queryValue(QStringLiteral("split"))));
    const QString name = request.queryValue(QStringLiteral("name"));
    QList<QList<double>> rows;
    if (name == QLatin1String("MA"))
        rows = CandleSeries::movingAverages(bars, kAverageLengths);
    else if (name == QLatin1String("MACD"))
        rows = CandleSeries::macd(bars);
    else if (name == QLatin1String("KDJ"))
        rows = CandleSeries::kdj(bars);
    else if (name == QLatin1String("RSI"))
        rows = CandleSeries::rsi(bars);
    else if (name == QLatin1String("BOLL"))
        rows = CandleSeries::boll(bars);
    else
        return std::nullopt;
    // Keeps the newest `count` rows; if fewer bars came back, the max with 0 keeps them all.
    return indicatorData(gateway.codelessOutputs() ? QString() : s->code, rows.mid(std::max<qsizetype>(0, rows.size() - count)));
}

// Daily big-order inflow and outflow in yuan, timed as the daily bars; the trading
// day's row grows with its turnover.
std::optional<QJsonObject> capitalFlow(const Gateway &gateway, const WsRequest &request)
{
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    if (!s)
        return std::nullopt;
    constexpr double kLeastShare = 0.05;
    constexpr double kMostShare = 0.3;
    // Twenty ticks for each minute of the trading day.
    constexpr int kTicksPerDay = 20 * ChartHistory::kMinutesPerDay;
    const int count = request.push ? 1 : rowCountOf(request, QStringLiteral("count"));
    QJsonArray rows;
    // A rough day's turnover in yuan: previous close times typical tick volume times ticks per
    // day.
    const double typicalAmount = s->prevClose * double(s->typicalTickVolume) * kTicksPerDay;
    // Past days run oldest first down to yesterday, then today's row follows; count 1 (a push)
    // gives today alone.
    for (int back = count - 1; back >= 1; --back) {
        // The seed depends on the gateway seed, the security and `back` only, so a past day's row
        // is the same whatever count was asked. The draw order (amount, inflow, outflow) fixes the
        // values, and reordering it changes them all.
        Rng rng((quint64(gateway.seed()) << 32) ^ (quint64(s->id) << 12) ^ quint64(back) ^ 0x6361706974616Cull);
        const double amount = typicalAmount * rng.uniform(0.5, 1.5);
        rows.append(QJsonArray{MarketData::beijingSeconds(gateway.market().history().pastTradingDay(back), QTime(15, 0)),
                               std::round(amount * rng.uniform(kLeastShare, kMostShare)),
                               std::round(amount * rng.uniform(kLeastShare, kMostShare))});
    }
    // Today uses the security's live turnover, so the row grows through the session, with its own
    // seed that has no day offset.
    Rng today((quint64(gateway.seed()) << 32) ^ (quint64(s->id) << 12) ^ 0x746F646179ull);
    rows.append(QJsonArray{MarketData::beijingSeconds(gateway.market().tradingDay(), QTime(15, 0)),
                           std::round(s->amount * today.uniform(kLeastShare, kMostShare)),
                           std::round(s->amount * today.uniform(kLeastShare, kMostShare))});
    return chartTable(s->code, rows);
}

} // namespace

// Each row is [time, open, high, low, close, volume, amount]; a push sends the newest bar alone.
std::optional<QJsonObject> adjustedCandles(const Gateway &gateway, const WsRequest &request)
{
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    const QString period = periodOf(request);
    if (!s || !CandleSeries::isPeriod(period))
        return std::nullopt;
    const int count = request.push ? 1 : rowCountOf(request, QStringLiteral("count"));
    const CandleSeries series(gateway.market(), *s);
    QJsonArray rows;
    for (const MinuteBar &bar :
         series.bars(period, count, CandleSeries::splitOf(request.queryValue(QStringLiteral("split")))))
        rows.append(QJsonArray{bar.time, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount});
    return chartTable(s->code, rows);
}

void installCandleRoutes(Gateway &gateway)
{
    const Gateway *g = &gateway;
    gateway.wsRoute(QStringLiteral("/indicator/calc"),
                    [g](const WsRequest &request) { return indicatorCalc(*g, request); },
                    Gateway::Serve::WebSocketOnly);
    gateway.wsRoute(QStringLiteral("/quote/l2stat"),
                    [g](const WsRequest &request) {
                        // Today's flow and the daily history share one path and are told apart by
                        // the request.
                        return isTodayCapitalFlowRequest(request) ? todayCapitalFlow(*g, request) : capitalFlow(*g, request);
                    },
                    Gateway::Serve::WebSocketOnly);
}

} // namespace gateway
