/*
 * Answers today's order-statistics request with one made-up row for a known security.
 * todayCapitalFlow seeds an Rng from the gateway's seed and the security id, so one seed and one
 * security always give the same row. It then draws in a fixed order: buy and sell order counts,
 * the buy side's and then the sell side's cumulative shares, and two amounts scaled by the day's
 * turnover. chartTable wraps the row with the code.
 */
#include "tools/gateway/TodayCapitalFlow.h"

#include "tools/gateway/ChartTable.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Rng.h"

#include <QJsonArray>

#include <cmath>

namespace gateway {
namespace {

// The per-mille shares of one side's orders of medium size and larger, large and
// larger, and extra-large: each at least the next.
QJsonArray cumulativeShares(Rng &rng)
{
    // Each level adds a further draw to the one below it. For example, 100, then 100 + 150 = 250,
    // then 250 + 200 = 450 give [450, 250, 100].
    const qint64 extraLarge = qint64(rng.uniform(50, 150));
    const qint64 large = extraLarge + qint64(rng.uniform(100, 200));
    const qint64 medium = large + qint64(rng.uniform(150, 250));
    return QJsonArray{medium, large, extraLarge};
}

} // namespace

bool isTodayCapitalFlowRequest(const WsRequest &request)
{
    return request.listValue(QStringLiteral("field")).contains(QStringLiteral("WeiTuoMaiRu"));
}

std::optional<QJsonObject> todayCapitalFlow(const Gateway &gateway, const WsRequest &request)
{
    const Security *s = gateway.market().find(request.queryValue(QStringLiteral("obj")));
    if (!s)
        return std::nullopt;
    // The draws that follow depend on this order; reordering them changes every later field.
    Rng rng((quint64(gateway.seed()) << 32) ^ (quint64(s->id) << 12) ^ 0x746F64617966ull);
    // At least 1 yuan, so a security with no turnover still gets a positive base for the two
    // amounts.
    const double amount = std::max(1.0, s->amount);
    QJsonArray row{MarketData::beijingSeconds(gateway.market().tradingDay(), QTime(15, 0)), qint64(rng.uniform(2000, 9000)),
                   qint64(rng.uniform(2000, 9000))};
    for (const QJsonValue share : cumulativeShares(rng))
        row.append(share);
    for (const QJsonValue share : cumulativeShares(rng))
        row.append(share);
    row.append(std::round(amount * rng.uniform(0.05, 0.3)));
    row.append(std::round(amount * rng.uniform(0.05, 0.3)));
    return chartTable(s->code, QJsonArray{row});
}

} // namespace gateway
