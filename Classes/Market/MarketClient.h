#pragma once

#include "Classes/Core/RealTime/MarketDataStore.h"

namespace market {

// The market data connection that the market pages' requests go through.
[[nodiscard]] inline core::realtime::MarketDataStore &client()
{
    return core::realtime::MarketDataStore::shareManager();
}

} // namespace market
