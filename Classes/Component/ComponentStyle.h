#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>
#include <QSizeF>

namespace component {

// Sizes, colours and timings of the app's shared widgets, in points.
namespace style {

// Colours shared by bars and menus.
using core::baseui::palette::kAccentBlue;
inline constexpr const QColor &kTextGrey = core::baseui::palette::kGrey;
inline constexpr const QColor &kMenuBoxColor = core::baseui::palette::kBlack;

// The screen the app's proportional sizes are drawn for.
inline constexpr QSizeF kDesignScreen{375, 667};

// Segmented bar
inline constexpr qreal kSegmentSideInset = 10;        // items start 10 points in, end 10 before the edge
inline constexpr qreal kSegmentTitleImageGap = 5;     // between an item's title and its image
inline constexpr qreal kSegmentButtonFontSize = 15;   // adaptive, until the bar sets its own
inline constexpr qreal kSegmentSeparatorWidth = 0.3;
inline constexpr qreal kSegmentLineThickness = 1;     // underline and indicator
inline constexpr qreal kIndicatorSlideSeconds = 0.3;

// Drop-down menu
inline constexpr qreal kMenuArrowSize = 10;           // on the design screen's width
inline constexpr qreal kMenuItemHeight = 32;          // on the design screen's height
inline constexpr qreal kMenuItemWidth = 80;           // on the design screen's width
inline constexpr qreal kMenuCornerRadius = 4;
inline constexpr qreal kMenuOutlineWidth = 0.6;
inline constexpr qreal kMenuSeparatorHeight = 0.5;
inline constexpr qreal kMenuItemFontSize = 14;        // adaptive
inline constexpr int kMenuItemTagBase = 99999;

// Share sheet
inline constexpr qreal kShareHeaderHeight = 50;
inline constexpr qreal kShareRowHeight = 90;
inline constexpr int kShareColumns = 3;
inline constexpr qreal kShareHeaderFontSize = 15;
inline constexpr qreal kShareTargetFontSize = 13;
inline constexpr const QColor &kShareTextColor = core::baseui::palette::kCardGrey;

} // namespace style

} // namespace component
