/*
 * Builds the gainers screen in its five-minute mode.
 */
#include "Classes/Market/FiveMinuteGainersScreen.h"

namespace market {

FiveMinuteGainersScreen::FiveMinuteGainersScreen(QObject *parent)
    : GainersScreen(true, parent)
{
}

} // namespace market
