#pragma once

#include <QColor>

namespace quotecharts {

// Colours and sizes of the quote charts.
namespace style {

inline const QColor kBackground{0, 0, 0};
inline const QColor kBorder{68, 68, 68};
inline constexpr qreal kBorderWidth = 0.3;
inline constexpr qreal kDash = 2;
inline const QColor kLabel{160, 160, 160};
inline const QColor kRise{255, 0, 0};
inline const QColor kFall{0, 238, 48};
inline const QColor kVolumeFall{0, 160, 0};
inline const QColor kCandleFall{0, 255, 255};
inline const QColor kAccent{90, 150, 255};
inline const QColor kPriceLine{255, 255, 255};
inline const QColor kAverageLine{255, 255, 0};
inline const QColor kCursor{255, 255, 255};
inline const QColor kOrange{255, 148, 46};
inline const QColor kTickTime{138, 218, 218};
inline const QColor kWhite{255, 255, 255};
inline const QColor kDarkText{36, 36, 36};
inline const QColor kMarginPage{241, 241, 241};
inline const QColor kMarginFill{255, 202, 83};
inline constexpr qreal kLineWidth = 1;

// The text of a missing value.
inline constexpr char kNoValue[] = "--";

} // namespace style

} // namespace quotecharts
