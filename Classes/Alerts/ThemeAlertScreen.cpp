/*
 * Fills the threshold screen with two groups for a theme: three inputs (rise to, fall to, daily
 * gain), then a single sell-point switch.
 */
#include "Classes/Alerts/ThemeAlertScreen.h"

namespace alerts {

ThemeAlertScreen::ThemeAlertScreen(QObject *parent)
    : AlertThresholdScreen(parent)
{
}

void ThemeAlertScreen::loadDataSource()
{
    setDataSource({
        QVariantList{inputRow(QStringLiteral("题材涨至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("题材跌至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("日涨幅超过"), QStringLiteral("%"))},
        QVariantList{switchRow(QStringLiteral("题材卖点预警"), true)},
    });
}

} // namespace alerts
