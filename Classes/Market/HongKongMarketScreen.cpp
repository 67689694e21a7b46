/*
 * Configures the Hong Kong market page wholly through the base page's constructor; nothing else is
 * defined here.
 */
#include "Classes/Market/HongKongMarketScreen.h"

namespace market {

// The three index codes and titles pair by position, and "HSI" and "AH" are the keys the header's
// accessors read back through recordsForKey.
HongKongMarketScreen::HongKongMarketScreen(QObject *parent)
    : MarketPageScreen({QStringLiteral("HK"),
                        {QStringLiteral("HKHSI"), QStringLiteral("HKHSCEI"), QStringLiteral("HKHSCCI")},
                        {QStringLiteral("恒生指数"), QStringLiteral("国企指数"), QStringLiteral("红筹指数")},
                        {{QStringLiteral("恒指成份"), QStringLiteral("HSI")}, {QStringLiteral("AH 股"), QStringLiteral("AH")}},
                        3},
                       parent)
{
}

} // namespace market
