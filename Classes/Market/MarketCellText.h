#pragma once

#include "Classes/Core/BaseUI/Palette.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"

#include <QColor>
#include <QString>

namespace market {

// What the market rows and the index tile show for a quote record: texts and colours
// as values, so the cells only copy them and tests read them without a screen.
namespace cell_text {

// The palette's colours by their own names (kRed, kGreen, kGrey, kFlatGrey, ...), and the
// index tile's own.
using namespace core::baseui::palette;
inline constexpr QColor kTileRed{208, 48, 49};
inline constexpr const QColor &kTileGreen = kDarkGreen;

// The market row: price in 2, 3 or 4 decimals (type 3, 4; any other 2), the rate in
// single precision with a sign; both red from zero up, green below.
struct MarketRowTexts {
    QString price;
    QString rate;
    QColor colour;
};
[[nodiscard]] MarketRowTexts marketRow(const core::realtime::StockQuoteRecord &record, int formatType, double rateValue);

// The sector row: its change, and its leading stock's name, change and price.
struct SectorRowTexts {
    QString rate;
    QColor rateColour;
    QString leadName;
    QString leadRate;
    QString leadPrice;
    QColor leadColour;
};
[[nodiscard]] SectorRowTexts sectorRow(const core::realtime::StockQuoteRecord &record);

// The index tile: level, then change and change in percent three spaces apart, signed
// and coloured by the change alone.
struct IndexTileTexts {
    QString index;
    QString change;
    QColor colour;
};
[[nodiscard]] IndexTileTexts indexTile(const core::realtime::StockQuoteRecord &record);
// The tile's name of one of the six indexes; empty for any other code.
[[nodiscard]] QString indexName(const QString &code);

// The ranking row: price in 3 decimals, change and change in percent unsigned,
// coloured by the change (grey when flat); a suspended stock shows "--", "停牌", "--".
struct RankingRowTexts {
    QString name;
    QString price;
    QString change;
    QString rate;
    QColor colour;
};
[[nodiscard]] RankingRowTexts rankingRow(const core::realtime::StockQuoteRecord &record);

// The five-minute row: price in 2 decimals, coloured by the change in percent; the
// five-minute column has its own colour (red from zero up), suspended rows too.
struct FiveMinuteRowTexts {
    QString name;
    QString price;
    QString fiveMin;
    QString rate;
    QColor colour;
    QColor fiveMinColour;
};
[[nodiscard]] FiveMinuteRowTexts fiveMinRow(const core::realtime::StockQuoteRecord &record);

} // namespace cell_text

} // namespace market
