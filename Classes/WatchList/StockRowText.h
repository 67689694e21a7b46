#pragma once

#include "Classes/Core/BaseUI/Palette.h"
#include "Classes/Core/RealTime/CodeQuoteRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QColor>
#include <QString>

namespace watchlist {

// What a watch-list row and an index tile show for a quote: texts and colours,
// apart from the views that draw them.
namespace row_text {

using core::baseui::palette::kRise;
using core::baseui::palette::kFall;
inline constexpr const QColor &kFlat = core::baseui::palette::kFlatGrey;

// The code as a row shows it: the text after the first "SH", else after the first
// "SZ", else the whole code (SH600000 -> 600000, HKHSI stays whole).
[[nodiscard]] QString shownCode(const QString &code);

struct StockRowTexts {
    QString name;
    QString code;
    QString price;
    QString change;
    QColor colour; // of both the price and the change
};
// A row filled from a quote record: the change narrowed to a 32-bit float, "+"
// and red above zero, green below, grey at zero; a suspended stock shows "停牌"
// in grey and price "--".
[[nodiscard]] StockRowTexts row(const core::realtime::StockQuoteRecord &record);

struct WatchIndexTileTexts {
    QString shortName; // "上证", "创业", "沪深300" by code, else empty
    QString value;
    QString change;
    QColor colour; // of the value and the change
};
// A tile filled from one index-quote element: the sign and colour follow the change
// in points (ZhangDie), zero counting as a rise; the number printed is ZhangFu.
[[nodiscard]] WatchIndexTileTexts tile(const core::realtime::CodeQuoteRecord &element);

} // namespace row_text

} // namespace watchlist
