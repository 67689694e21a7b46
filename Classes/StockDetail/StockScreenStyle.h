#pragma once

#include <QColor>
#include <QtGlobal>

// Sizes and colours shared by the stock screen, the stock pager and the index screen.
// Heights were drawn for a 667-point-high screen and scale with the screen height H:
// n/667 × H, taken in single precision.
namespace stockscreen {

[[nodiscard]] inline qreal scaled(int n, qreal screenHeight)
{
    return qreal(float(n) / 667.0f * float(screenHeight));
}

inline constexpr int kHeadHeight = 93;   // the quote header
inline constexpr int kChartHeight = 442; // the chart container

inline const QColor kHeaderContainerColor{30, 31, 43};
inline const QColor kHeadViewColor{40, 40, 40};
inline const QColor kRise{255, 0, 0};
inline const QColor kFall{0, 238, 48};
inline const QColor kFlat{160, 160, 160};
inline const QColor kWatchListColor{90, 150, 255};

} // namespace stockscreen
