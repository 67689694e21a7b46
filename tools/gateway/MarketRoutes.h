#pragma once

namespace gateway {

class Gateway;

// The market-data gateway: "/token/access" and the quote requests
// "/stkdata" and "/quote/dyna".
void installMarketRoutes(Gateway &gateway);

} // namespace gateway
