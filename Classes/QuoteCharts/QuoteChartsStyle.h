#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>

namespace quotecharts {

// Colours and sizes of the quote charts.
namespace style {

// The palette's colours by their own names (kRise, kFall, kOrange, kWhite, ...), and the
// charts' roles below.
using namespace core::baseui::palette;

inline constexpr const QColor &kBackground = kBlack;
inline constexpr const QColor &kBorder = kCardGrey;
inline constexpr qreal kBorderWidth = 0.3;
inline constexpr qreal kDash = 2;
inline constexpr const QColor &kLabel = kGrey;
inline constexpr const QColor &kVolumeFall = kDarkGreen;
inline constexpr QColor kCandleFall{0, 255, 255};
inline constexpr const QColor &kAccent = kAccentBlue;
inline constexpr const QColor &kPriceLine = kWhite;
inline constexpr QColor kAverageLine{255, 255, 0};
inline constexpr const QColor &kCursor = kWhite;
inline constexpr QColor kTickTime{138, 218, 218};
inline constexpr const QColor &kDarkText = kInk;
inline constexpr const QColor &kMarginPage = kPageGrey;
inline constexpr QColor kMarginFill{255, 202, 83};
inline constexpr qreal kLineWidth = 1;
// The pen a drawing starts with, before any colour or width is set.
inline constexpr const QColor &kStartStroke = kBlack;
inline constexpr qreal kStartStrokeWidth = 1;

// The text of a missing value.
inline constexpr char kNoValue[] = "--";

} // namespace style

} // namespace quotecharts
