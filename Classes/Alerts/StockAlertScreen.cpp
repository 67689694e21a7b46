/*
 * Fills the shared threshold screen with the rows for one stock: price and rise inputs, then fall
 * and volume inputs, then four push switches.
 */
#include "Classes/Alerts/StockAlertScreen.h"

namespace alerts {

StockAlertScreen::StockAlertScreen(QObject *parent)
    : AlertThresholdScreen(parent)
{
}

void StockAlertScreen::loadDataSource()
{
    // Each inner QVariantList is one group of the grouped table, in this order: 3, 2 and then 4
    // rows. The rows are built by the base class's inputRow(name, unit) and switchRow(name, flag).
    setDataSource({
        QVariantList{inputRow(QStringLiteral("股票涨至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("股票跌至"), QStringLiteral("元")),
                     inputRow(QStringLiteral("日涨幅超过"), QStringLiteral("%"))},
        QVariantList{inputRow(QStringLiteral("日跌幅超过"), QStringLiteral("%")),
                     inputRow(QStringLiteral("日成交量超过"), QStringLiteral("万手"))},
        QVariantList{switchRow(QStringLiteral("卖点预警推送"), true), switchRow(QStringLiteral("推送公告"), false),
                     switchRow(QStringLiteral("推送研报"), true), switchRow(QStringLiteral("新闻推送"), false)},
    });
}

} // namespace alerts
