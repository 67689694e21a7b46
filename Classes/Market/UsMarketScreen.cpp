/*
 * Passes MarketPageScreen the page key and the three index codes with their titles. It also passes
 * the three list titles paired with the keys CN, TECH and DJ, which the header's accessors read
 * back through recordsForKey.
 */
#include "Classes/Market/UsMarketScreen.h"

namespace market {

UsMarketScreen::UsMarketScreen(QObject *parent)
    : MarketPageScreen({QStringLiteral("US"),
                        {QStringLiteral("IXDJIA"), QStringLiteral("IXNDX"), QStringLiteral("IXSPX")},
                        {QStringLiteral("道琼斯"), QStringLiteral("纳斯达克"), QStringLiteral("标普50")},
                        {{QStringLiteral("中概股"), QStringLiteral("CN")},
                         {QStringLiteral("美股科技股"), QStringLiteral("TECH")},
                         {QStringLiteral("道指成份股"), QStringLiteral("DJ")}},
                        2},
                       parent)
{
}

} // namespace market
