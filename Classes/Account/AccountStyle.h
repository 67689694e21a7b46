#pragma once

#include "Classes/Component/ComponentStyle.h"
#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>
#include <QtGlobal>

namespace account {

// Colours and sizes the account screens and their cells share.

using component::style::kAccentBlue;
using component::style::kTextGrey;
using core::baseui::palette::kSystemGrey;

// The space between a cell's edge and its content.
inline constexpr qreal kCellInset = 10;
// The grey line under a cell: its thickness, its gap above the cell's bottom and its opacity.
inline constexpr qreal kCellUnderlineHeight = 0.3;
inline constexpr qreal kCellUnderlineBottom = 0.5;
inline constexpr qreal kCellUnderlineAlpha = 0.2;

} // namespace account
