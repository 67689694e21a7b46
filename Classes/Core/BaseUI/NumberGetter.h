#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringView>
#include <QVariantList>

namespace core::baseui {

// Bounds-safe reads of numbers from vendor arrays by position. An index outside the
// array (negative ones included), a null element, or an element that is neither a
// number, a bool nor a text reads 0. Texts read their leading number as the platform
// did: "12.5" reads 12 as an integer and 12.5 as a double, "abc" reads 0.

[[nodiscard]] qint64 getIntegerAtIndex(const QJsonArray &array, int index);
[[nodiscard]] double getDoubleAtIndex(const QJsonArray &array, int index);
[[nodiscard]] qint64 getIntegerAtIndex(const QVariantList &array, int index);
[[nodiscard]] double getDoubleAtIndex(const QVariantList &array, int index);

// The platform's integer and long long reads are one read here: 64 bits either way.
[[nodiscard]] inline qint64 getLongLongAtIndex(const QJsonArray &array, int index)
{
    return getIntegerAtIndex(array, index);
}
[[nodiscard]] inline qint64 getLongLongAtIndex(const QVariantList &array, int index)
{
    return getIntegerAtIndex(array, index);
}

// The leading number of a text as the platform's floatValue read it, in single
// precision: "12.5" reads 12.5, "-3abc" reads -3, "abc", an empty or a null text 0.
[[nodiscard]] float floatValueOfText(const QString &text);

// The number a text holds, exactly as QStringView::toDouble reads it. A plain decimal
// ("-1.23", the quotes' usual form) is read straight from its characters, without
// QString's general reader: long lists read on every push. Any other form (spaces, "+",
// exponents, words) and zero (toDouble drops the sign of "-0") go to toDouble.
[[nodiscard]] double decimalOfText(QStringView text);

} // namespace core::baseui
