#pragma once

#include "tests/support/MarketClientTest.h"

namespace qmtest {

constexpr int kStockDetailWaitMs = kMarketWaitMs;

// A stock-screen test: the market-data client connected to the fixture's gateway,
// with the gateway's access token stored; the gateway's log starts empty.
class StockDetailTest : public MarketClientTest {};

} // namespace qmtest
