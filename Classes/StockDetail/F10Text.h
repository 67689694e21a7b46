#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace stockdetail {

// The number and date texts of the F10 pages. Numbers are read from their text in
// single precision (a text that is no number reads 0); "short" below means that
// "%.2f" of the value, its sign included, has fewer than 8 characters.
namespace f10 {

// A text and the colour its label takes; no colour leaves the label's own.
struct F10Figure {
    QString text;
    std::optional<QColor> color;
};

inline const QColor kFallGreen{13, 218, 20};
inline const QColor kWhite{255, 255, 255};

// A per-share figure or ratio: "%.2f", green below 0 and white otherwise; a missing
// value "--" with no colour.
[[nodiscard]] F10Figure plainNumber(const QString &value);

// A statement amount in `unit`. Unit "元": short "%.2f元", else "%.2f万" of a
// ten-thousandth; any other unit (amounts in 万): short "%.2f万", else "%.2f亿" of a
// ten-thousandth. Colours as plainNumber; a missing value "--" with no colour.
[[nodiscard]] F10Figure statementAmount(const QString &value, const QString &unit);

// An amount in 万 followed by `suffix`: short "%.2f万<suffix>", else
// "%.2f亿<suffix>" of a ten-thousandth; "--" for a missing value or 0.
[[nodiscard]] QString tenThousandsAmount(const QString &value, const QString &suffix);

// The period name of a dividend plan from its "yyyy-MM-dd HH:mm:ss" date:
// December "2015末", June "2015中", any other month "2015-03"; "--" when missing.
[[nodiscard]] QString planPeriod(const QString &date);

// A share count in 万: short "%.2f万股", else "%.2f亿股" of a ten-thousandth; a
// missing or non-numeric value reads 0 ("0.00万股").
[[nodiscard]] QString shareCount(const QString &value);

// A change of holding in 万 shares: a value reading 0 (a word, a missing value)
// comes back as it came; otherwise short "%.2f万", else "%.2f亿" of a ten-thousandth.
[[nodiscard]] QString holdingChange(const QString &value);

// "%.2f%%".
[[nodiscard]] QString percent(const QString &value);

// "yyyy-MM-dd HH:mm:ss" rewritten with `toFormat` by the shared date formatter.
[[nodiscard]] QString reportDate(const QString &date, const QString &toFormat = QStringLiteral("yyyy-MM-dd"));

} // namespace f10

} // namespace stockdetail
