#pragma once

#include <QColor>
#include <QString>

namespace quotecharts {

// Texts and colours the quote charts share.

// "HH:mm" (or another pattern) of seconds since 1970 in Beijing time, on any machine
// and without touching the shared date formatter.
[[nodiscard]] QString beijingTimeText(qint64 seconds, const QString &pattern = QStringLiteral("HH:mm"));

// "%0.2f".
[[nodiscard]] QString priceText(double price);

// The colour of a price against the previous close, both compared as their
// two-decimal texts: red above, green below, grey equal.
[[nodiscard]] QColor priceColor(const QString &priceText, double lastClose);

// The large-number text ("万", "亿").
[[nodiscard]] QString largeNumberText(qint64 value);

// Shares in a lot: volumes are shown in lots ("手").
inline constexpr qint64 kSharesPerLot = 100;

} // namespace quotecharts
