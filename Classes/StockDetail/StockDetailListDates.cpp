/*
 * Re-formats a gateway stamp through the shared formatter, changing only its format.
 */
#include "Classes/StockDetail/StockDetailListDates.h"

#include "Classes/Core/BaseUI/DateFormatter.h"

namespace stockdetail {

QString stockDetailListDate(const QString &stamp, const QString &toFormat)
{
    core::baseui::DateFormatter &formatter = core::baseui::DateFormatter::sharedDateFormatter();
    formatter.setDateFormat(QStringLiteral("yyyyMMddHHmmss"));
    const std::optional<QDateTime> date = formatter.dateFromString(stamp);
    // The output format is set before the null check, so the shared formatter is left in toFormat
    // even when parsing fails.
    formatter.setDateFormat(toFormat);
    if (!date)
        return QString();
    return formatter.stringFromDate(*date);
}

} // namespace stockdetail
