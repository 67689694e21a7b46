#pragma once

#include "Classes/Component/ComponentStyle.h"
#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>
#include <QtGlobal>

namespace alerts {

// Colours and sizes the alert, message and monitor screens share.

using component::style::kTextGrey;
using core::baseui::palette::kWhite;
using core::baseui::palette::kOrange;
// The text of the message rows.
inline constexpr const QColor &kBodyText = core::baseui::palette::kInk;

// The line under a row.
inline const QColor kHairline{160, 160, 160, 51}; // 20 % opacity
inline constexpr qreal kHairlineHeight = 0.3;

// The screen height the proportional sizes were drawn for.
inline constexpr qreal kDesignHeight = component::style::kDesignScreen.height();

// The point size of a monitor row's text, which the screen also measures rows with.
inline constexpr int kMonitorContentFontSize = 14;

} // namespace alerts
