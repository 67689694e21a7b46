#pragma once

#include "tools/gateway/WsRequest.h"

#include <QJsonObject>

#include <optional>

namespace gateway {

class Gateway;

// "/quote/l2stat" asking for today's order statistics (the field list holds
// "WeiTuoMaiRu"): one row of the fields in request order, the newest, whatever the
// count: time, buy and sell order counts, the buy and then the sell side's per-mille
// shares of medium-and-larger, large-and-larger and extra-large orders, big-order
// inflow and outflow in yuan. None for an
// unknown code. Other "/quote/l2stat" requests are the daily capital flow's.
[[nodiscard]] bool isTodayCapitalFlowRequest(const WsRequest &request);
[[nodiscard]] std::optional<QJsonObject> todayCapitalFlow(const Gateway &gateway, const WsRequest &request);

} // namespace gateway
