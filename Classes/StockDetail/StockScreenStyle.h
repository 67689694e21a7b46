#pragma once

#include "Classes/Core/BaseUI/Palette.h"
#include "Classes/StockDetail/StockDetailStyle.h"

#include <QColor>
#include <QtGlobal>

namespace stockdetail {

// Sizes and colours of the stock screen, the stock pager and the index screen (the
// quote colours are stockdetail::style's). Heights were drawn for a 667-point-high
// screen and scale with the screen height H: n/667 × H, in single precision.
namespace screen_style {

[[nodiscard]] inline qreal scaled(int n, qreal screenHeight)
{
    return qreal(float(n) / stockdetail::style::kDesignHeight * float(screenHeight));
}

inline constexpr int kHeadHeight = 93;   // the quote header
inline constexpr int kChartHeight = 442; // the chart container

inline constexpr const QColor &kHeaderContainerColor = core::baseui::palette::kNight;
inline constexpr const QColor &kHeadViewColor = core::baseui::palette::kGrey40;
inline constexpr const QColor &kWatchListColor = core::baseui::palette::kAccentBlue;

} // namespace screen_style

} // namespace stockdetail
