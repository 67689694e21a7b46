/*
 * Formats times, prices and large numbers for the charts, and picks a price's colour against the
 * previous close. The time and large-number texts are handed to the market clock and the settings
 * store.
 */
#include "Classes/QuoteCharts/ChartFormat.h"

#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"

#include <QDateTime>
#include <QTimeZone>

namespace quotecharts {

QString beijingTimeText(qint64 seconds, const QString &pattern)
{
    return core::marketclock::textOfSeconds(seconds, pattern);
}

QString priceText(double price)
{
    return QString::asprintf("%0.2f", price);
}

QColor priceColor(const QString &text, double lastClose)
{
    bool ok = false;
    const double price = text.toDouble(&ok);
    if (!ok)
        return style::kLabel;
    // Rounding the close through its two-decimal text makes a close of 10.004 compare equal to a
    // price shown as "10.00".
    const double close = priceText(lastClose).toDouble();
    if (price > close)
        return style::kRise;
    if (price < close)
        return style::kFall;
    return style::kLabel;
}

QString largeNumberText(qint64 value)
{
    return core::storage::SettingsStore::getFormatStringByValue(value);
}

} // namespace quotecharts
