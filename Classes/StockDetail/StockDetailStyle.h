#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>

namespace stockdetail {

// Sizes and colours of the stock detail views: quote header, quote panel, readers.
namespace style {

// The palette's colours by their own names: kRise, kFall, kWhite, ...
using namespace core::baseui::palette;

// An unchanged quote.
inline constexpr const QColor &kFlat = kGrey;
// The platform's named colours the quote panel uses.
inline constexpr const QColor &kSystemRed = kRed;
inline const QColor kSystemGreen{0, 255, 0};
inline const QColor kSystemLightGray{170, 170, 170};

// Sizes are given for a 667-point-high design and scaled to the screen.
inline constexpr float kDesignHeight = 667;
inline constexpr float kDesignWidth = 375;

// Quote header
inline constexpr float kHeadPriceTop = 15;
inline constexpr float kHeadPriceHeight = 38;
inline constexpr int kHeadPriceFontSize = 38;
inline constexpr float kHeadChangeTop = 63;
inline constexpr float kHeadChangeHeight = 15;
inline constexpr int kHeadChangeFontSize = 15;
inline constexpr qreal kHeadGridWidthRatio = 0.48;
inline constexpr float kHeadGridTop = 11;
inline constexpr float kHeadGridHeight = 71;
inline constexpr float kHeadGridColumnsWidth = 160;
inline constexpr float kHeadGridFontSize = 13;
inline constexpr float kHeadGridRowGap = 10;
inline constexpr float kHeadGridValueGap = 4;
inline constexpr float kHeadGridShortValueHeight = 12;
inline constexpr qreal kHeadShortTextFontSize = 13;
inline constexpr qreal kHeadLongTextFontSize = 10;
inline constexpr int kHeadLongTextLength = 7;
inline constexpr qreal kHeadMoreWidth = 30;
inline constexpr int kHeadMoreFontSize = 15;
inline constexpr const QColor &kHeadMoreTitleColor = kAccentBlue;

// Quote panel
inline constexpr qreal kPanelDimAlpha = 0.6;
inline constexpr qreal kPanelCardInsetWidth = 75;
inline constexpr qreal kPanelCardInsetHeight = 308;
inline constexpr const QColor &kPanelCardColor = kCardGrey;
inline constexpr qreal kPanelCardRadius = 8;
inline constexpr qreal kPanelMargin = 12.5;
inline constexpr qreal kPanelTitleHeight = 45;
inline constexpr int kPanelFontSize = 15;
inline constexpr qreal kPanelCloseRight = 16;
inline constexpr qreal kPanelCloseWidth = 30;
inline constexpr qreal kPanelCloseSize = 40;
inline constexpr qreal kPanelDividerHeight = 0.3;
inline constexpr qreal kPanelDividerAlpha = 0.2;
inline constexpr float kPanelColumnGap = 20;
inline constexpr float kPanelGridTop = 60;
inline constexpr int kPanelRows = 10;
inline constexpr qreal kPanelValueOverlap = 10;
inline constexpr qreal kPanelRowHeight = 15;

// Readers
inline constexpr const QColor &kReaderBackground = kNight;
inline constexpr qreal kPdfPageMargin = 8;
inline const QColor kPdfMatchColor{255, 255, 0, 110};
// A tile of a page not drawn yet.
inline const QColor kPdfPlaceholderColor{232, 232, 232};
inline constexpr qreal kTextReaderBarsHeight = 64;
inline const QColor kShareBackingColor{51, 51, 51, 128};
inline constexpr qreal kShareSheetHeight = 230;
inline constexpr qreal kShareOpenFirstSeconds = 0.2;
inline constexpr qreal kShareOpenSeconds = 0.3;
inline constexpr qreal kShareCloseSeconds = 0.2;
inline constexpr int kTextDownloadTimeoutMs = 10000;

} // namespace style

} // namespace stockdetail
