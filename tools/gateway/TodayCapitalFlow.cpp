#include "tools/gateway/TodayCapitalFlow.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/Rng.h"

#include <QJsonArray>

#include <cmath>

namespace gw {
namespace {

constexpr int kTableKind = 100;

double share(Rng &rng, double low, double high)
{
    constexpr double kPlaces = 10000;
    return std::round(rng.uniform(low, high) * kPlaces) / kPlaces;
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
    Rng rng((quint64(gateway.seed()) << 32) ^ (quint64(s->id) << 12) ^ 0x746F64617966ull);
    const double amount = std::max(1.0, s->amount);
    const QJsonArray row{
        MarketData::beijingSeconds(MarketData::tradingDay(), QTime(15, 0)),
        qint64(rng.uniform(2000, 9000)),
        qint64(rng.uniform(2000, 9000)),
        share(rng, 0.2, 0.3), share(rng, 0.1, 0.2), share(rng, 0.02, 0.1),
        share(rng, 0.2, 0.3), share(rng, 0.1, 0.2), share(rng, 0.02, 0.1),
        std::round(amount * rng.uniform(0.05, 0.3)),
        std::round(amount * rng.uniform(0.05, 0.3)),
    };
    const QJsonObject securityTable{
        {QStringLiteral("data"), QJsonArray{QJsonArray{s->code, QJsonObject{{QStringLiteral("data"), QJsonArray{row}}}}}}};
    const QJsonObject jsonTbl{{QStringLiteral("data"), QJsonArray{QJsonArray{securityTable}}}};
    return QJsonObject{{QStringLiteral("Id"), kTableKind}, {QStringLiteral("JsonTbl"), jsonTbl}};
}

} // namespace gw
