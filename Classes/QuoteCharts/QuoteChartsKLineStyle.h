/*
 * Names the candlestick chart's moving-average colours as references to palette colours, and gives
 * the sizes for its layout, zoom and fonts.
 */
#pragma once

#include "Classes/QuoteCharts/QuoteChartsStyle.h"

#include <QColor>
#include <QtGlobal>

namespace quotecharts {

// Colours and sizes of the candlestick chart, its indicator pane and read-out bars.
namespace style {

// These are references, so any change to a palette colour carries over to its line.
inline constexpr const QColor &kMa5 = kGrey;
inline constexpr const QColor &kMa10 = kOrange;
inline constexpr const QColor &kMa20 = kPurple;
inline constexpr const QColor &kMa30 = kDarkGreen;

namespace kline {
inline constexpr qreal kMaBarHeight = 32;
inline constexpr qreal kTechGap = 40;
inline constexpr qreal kTimeHeight = 20;
inline constexpr qreal kRightMargin = 55;
inline constexpr qreal kLeftMargin = 10;
inline constexpr int kPriceRows = 5;
inline constexpr int kTechRows = 2;
// The starting size of 6 lies between kLeastKSize 2 and kMostKSize 10, a range of 16 steps of
// kKSizeStep 0.5.
inline constexpr float kInitialKSize = 6;
inline constexpr float kMostKSize = 10;
inline constexpr float kLeastKSize = 2;
inline constexpr float kKSizeStep = 0.5f;
inline constexpr int kZoomThrottleMs = 50;
inline constexpr qreal kButtonWidth = 60;
// MovingAverageBarView centres the button vertically; in a bar of kMaBarHeight 32 the button's top
// lands at y = 7.
inline constexpr qreal kButtonHeight = 18;
inline constexpr qreal kButtonRadius = 2;
inline constexpr qreal kButtonBorder = 1;
inline constexpr qreal kLabelWidth = 45;
inline constexpr qreal kLabelHeight = 20;
inline constexpr qreal kMenuArrowX = 30;
inline constexpr qreal kMenuGap = 10;
// The point size MovingAverageBarView uses for its labels and its button title.
inline constexpr int kReadoutFont = 12;
inline constexpr int kScaleFont = 10;
inline constexpr int kHeadFont = 14;
} // namespace kline

} // namespace style

} // namespace quotecharts
