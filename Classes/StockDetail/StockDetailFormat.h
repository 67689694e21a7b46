#pragma once

#include <QColor>
#include <QString>

namespace stockdetail {

// Number texts of the quote header and panel. Record fields are texts; they read
// their leading number as the platform did ("12.5abc" is 12.5, "abc" is 0).

[[nodiscard]] double numberOfText(const QString &text);
// The leading whole number ("123456.78" is 123456).
[[nodiscard]] qint64 wholeNumberOfText(const QString &text);

// "%0.2f" of the field, and "%0.2f%%".
[[nodiscard]] QString quotePriceText(const QString &field);
[[nodiscard]] QString quotePercentText(const QString &field);

// The large-number text (万, 亿) of the field's whole number.
[[nodiscard]] QString quoteLargeNumberText(const QString &field);
// A field in units of 万 (share counts, market values) as the large-number text of
// its whole number times 10000: 123456 gives "12.35亿".
[[nodiscard]] QString tenThousandsText(const QString &field);
// Shares shown in lots of 100, as a large-number text: 123456789 gives "123.5万".
[[nodiscard]] QString lotsText(const QString &field);
// Outer and inner volume: whole lots of the magnitude, "%ld" (never negative);
// 250 and -250 both give "2".
[[nodiscard]] QString signedLotsText(const QString &field);

// Colour of a price against the previous close: rise red, fall green, equal grey.
[[nodiscard]] QColor compareColor(double value, double previousClose);

} // namespace stockdetail
