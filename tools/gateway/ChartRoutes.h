#pragma once

namespace gateway {

class Gateway;

// The chart services: intraday minutes ("/quote/min"), trade ticks
// ("/quote/tick"), candles ("/quote/kline") over the WebSocket, and the
// margin-trading history ("/f10/dstx/rzrq") over HTTP.
void installChartRoutes(Gateway &gateway);

} // namespace gateway
