#pragma once

#include "tools/gateway/WsRequest.h"

#include <QJsonObject>

#include <optional>

namespace gateway {

class Gateway;

// The candlestick chart's services: candles of the nine periods with price
// adjustment ("/quote/kline" with "split"), the moving averages and indicators
// calculated from them ("/indicator/calc") and the daily big-order capital flow
// ("/quote/l2stat").
void installCandleRoutes(Gateway &gateway);

// "/quote/kline?obj=C&period=P&start=-1&count=-N&split=D": the newest N bars; a push
// carries the newest bar alone.
std::optional<QJsonObject> adjustedCandles(const Gateway &gateway, const WsRequest &request);

} // namespace gateway
