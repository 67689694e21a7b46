#pragma once

#include <QColor>
#include <QString>

namespace stock {

// Number texts of the quote header and panel. Record fields are texts; they read
// their leading number as the platform did ("12.5abc" is 12.5, "abc" is 0).

[[nodiscard]] double qvnNumberOfText(const QString &text);
// The leading whole number ("123456.78" is 123456).
[[nodiscard]] qint64 qvnWholeNumberOfText(const QString &text);

// "%0.2f" of the field, and "%0.2f%%".
[[nodiscard]] QString qvnPriceText(const QString &field);
[[nodiscard]] QString qvnPercentText(const QString &field);

// The large-number text (万, 亿) of the field's whole number.
[[nodiscard]] QString qvnLargeNumberText(const QString &field);
// A field in units of 万 (share counts, market values) as the large-number text of
// its whole number times 10000: 123456 gives "12.35亿".
[[nodiscard]] QString qvnTenThousandsText(const QString &field);
// Shares shown in lots of 100, as a large-number text: 123456789 gives "123.5万".
[[nodiscard]] QString qvnLotsText(const QString &field);
// Outer and inner volume: whole lots of the magnitude, "%ld" (never negative);
// 250 and -250 both give "2".
[[nodiscard]] QString qvnSignedLotsText(const QString &field);

// Colour of a price against the previous close: rise red, fall green, equal grey.
[[nodiscard]] QColor qvnCompareColor(double value, double previousClose);

} // namespace stock
