#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>
#include <QtGlobal>

namespace stockdetail {

// The look that the news rows and the announcement and report rows share: a title of up
// to two lines at the top, smaller text below it, a faint hairline rule.
namespace list_row {

inline constexpr qreal kInset = 10;
inline constexpr qreal kTitleTop = 15;
inline constexpr int kTitleLines = 2;
inline constexpr int kTitleFontSize = 15;
inline constexpr int kSmallFontSize = 12;
inline constexpr const QColor &kTextColor = core::baseui::palette::kWhite;
inline constexpr qreal kLineHeight = 0.3;
inline constexpr const QColor &kLineColor = core::baseui::palette::kGrey;
inline constexpr qreal kLineOpacity = 0.2;

} // namespace list_row

} // namespace stockdetail
