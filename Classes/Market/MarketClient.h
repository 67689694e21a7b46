#pragma once

#include "Classes/Core/RealTime/MarketDataStore.h"

namespace market {

// The market data connection that the market pages' requests go through.
[[nodiscard]] inline core::MarketDataStore &client()
{
    return core::MarketDataStore::shareManager();
}

} // namespace market
