#include "Classes/StockDetail/StockDetailListDates.h"

#include "Classes/Core/BaseUI/DateFormatter.h"

QString stockDetailListDate(const QString &stamp, const QString &toFormat)
{
    DateFormatter &formatter = DateFormatter::sharedDateFormatter();
    formatter.setDateFormat(QStringLiteral("yyyyMMddHHmmss"));
    const std::optional<QDateTime> date = formatter.dateFromString(stamp);
    formatter.setDateFormat(toFormat);
    if (!date)
        return QString();
    return formatter.stringFromDate(*date);
}
