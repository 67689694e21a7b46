/*
 * Turns server texts into the display strings of the F10 pages. Every number is read by
 * floatValueOfText into a float. scaled chooses between a small and a large unit by the length of
 * its "%.2f" text, and signColor makes negatives green.
 */
#include "Classes/StockDetail/F10Text.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/BaseUI/NumberGetter.h"

#include <QStringList>

namespace stockdetail {

namespace f10 {
namespace {

// Example: 1234.56 prints as "1234.56" (7 characters), so it is short. 12345.67 is 8 characters,
// so it shows as "1.23" in the large unit. -1234.56 is also 8 characters, because the sign counts.
constexpr qsizetype kShortLength = 8;
constexpr float kTenThousand = 10000.0f;
const QString kMissing = QStringLiteral("--");
const QString kServerDate = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString twoDecimals(float x)
{
    return QString::asprintf("%.2f", double(x));
}

bool isShort(float x)
{
    return twoDecimals(x).size() < kShortLength;
}

// The division stays in single precision, as the figures were read.
QString scaled(float x, const QString &smallUnit, const QString &largeUnit)
{
    if (isShort(x))
        return twoDecimals(x) + smallUnit;
    return twoDecimals(x / kTenThousand) + largeUnit;
}

QColor signColor(float x)
{
    return x < 0 ? kFallGreen : kWhite;
}

} // namespace

F10Figure plainNumber(const QString &value)
{
    // Only a null string counts as missing; any other text is read as a number and coloured.
    if (value.isNull())
        return {kMissing, std::nullopt};
    const float x = core::baseui::floatValueOfText(value);
    return {twoDecimals(x), signColor(x)};
}

F10Figure statementAmount(const QString &value, const QString &unit)
{
    if (value.isNull())
        return {kMissing, std::nullopt};
    const float x = core::baseui::floatValueOfText(value);
    // An amount already in 元 scales to 万; any other unit is taken as 万 and scales to 亿.
    if (unit == QStringLiteral("元"))
        return {scaled(x, QStringLiteral("元"), QStringLiteral("万")), signColor(x)};
    return {scaled(x, QStringLiteral("万"), QStringLiteral("亿")), signColor(x)};
}

QString tenThousandsAmount(const QString &value, const QString &suffix)
{
    const float x = core::baseui::floatValueOfText(value);
    // Unlike shareCount, a value reading 0 gives "--" rather than "0.00万".
    if (value.isNull() || x == 0)
        return kMissing;
    return scaled(x, QStringLiteral("万") + suffix, QStringLiteral("亿") + suffix);
}

QString planPeriod(const QString &date)
{
    if (date.isNull())
        return kMissing;
    // Example: "2015-12-31 00:00:00" becomes "2015-12", then "2015末". Text without exactly one '-'
    // after formatting is returned as the formatter gave it.
    const QString month = reportDate(date, QStringLiteral("yyyy-MM"));
    const QStringList parts = month.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return month;
    if (parts[1] == QLatin1String("12"))
        return parts[0] + QStringLiteral("末");
    if (parts[1] == QLatin1String("06"))
        return parts[0] + QStringLiteral("中");
    return month;
}

QString shareCount(const QString &value)
{
    return scaled(core::baseui::floatValueOfText(value), QStringLiteral("万股"), QStringLiteral("亿股"));
}

QString holdingChange(const QString &value)
{
    const float x = core::baseui::floatValueOfText(value);
    if (x == 0)
        return value;
    return scaled(x, QStringLiteral("万"), QStringLiteral("亿"));
}

QString percent(const QString &value)
{
    return QString::asprintf("%.2f%%", double(core::baseui::floatValueOfText(value)));
}

QString reportDate(const QString &date, const QString &toFormat)
{
    return core::baseui::DateFormatter::formatStringWithDateString(date, kServerDate, toFormat);
}

} // namespace f10

} // namespace stockdetail
