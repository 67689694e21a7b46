/*
 * Turns quote record text fields into display texts and colours. Each reader wraps the text in a
 * one-element list for the shared number getters. The formatters then either round to two decimals
 * or scale the whole number (×10000, ÷100) before the settings store's large-number formatting.
 */
#include "Classes/StockDetail/StockDetailFormat.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/StockDetailStyle.h"

#include <QVariantList>

#include <limits>

namespace stockdetail {

namespace {

constexpr qint64 kTenThousand = 10000;
constexpr qint64 kLot = 100;

// Multiplication that stops at the 64-bit range instead of wrapping.
qint64 saturatingTimes(qint64 value, qint64 factor)
{
    qint64 result = 0;
    if (!__builtin_mul_overflow(value, factor, &result))
        return result;
    // With the positive factor used here, the sign of value decides which end an overflow clamps
    // to.
    return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace

double numberOfText(const QString &text)
{
    return core::baseui::getDoubleAtIndex(QVariantList{text}, 0);
}

qint64 wholeNumberOfText(const QString &text)
{
    return core::baseui::getLongLongAtIndex(QVariantList{text}, 0);
}

QString quotePriceText(const QString &field)
{
    return QString::asprintf("%0.2f", numberOfText(field));
}

QString quotePercentText(const QString &field)
{
    return QString::asprintf("%0.2f%%", numberOfText(field));
}

QString quoteLargeNumberText(const QString &field)
{
    return core::storage::SettingsStore::getFormatStringByValue(wholeNumberOfText(field));
}

QString tenThousandsText(const QString &field)
{
    // A field of 123456 becomes 1234560000 before formatting.
    return core::storage::SettingsStore::getFormatStringByValue(saturatingTimes(wholeNumberOfText(field), kTenThousand));
}

QString lotsText(const QString &field)
{
    // Division truncates toward zero: 123456789 gives 1234567 lots, and 99 gives 0.
    return core::storage::SettingsStore::getFormatStringByValue(wholeNumberOfText(field) / kLot);
}

QString signedLotsText(const QString &field)
{
    const qint64 value = wholeNumberOfText(field);
    // Division truncates toward zero, so the lots of a negative value are -(value / 100).
    const qint64 lots = value <= 0 ? -(value / kLot) : value / kLot;
    return QString::number(lots);
}

QColor compareColor(double value, double previousClose)
{
    // Equal prices fall through to the flat colour.
    if (value < previousClose)
        return stockdetail::style::kFall;
    if (value > previousClose)
        return stockdetail::style::kRise;
    return stockdetail::style::kFlat;
}

} // namespace stockdetail
