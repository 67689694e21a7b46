#pragma once

#include "Classes/Component/ComponentStyle.h"

#include <QColor>
#include <QtGlobal>

namespace alerts {

// Colours and sizes the alert, message and monitor screens share.

using component::style::kTextGrey;
inline const QColor kWhite{255, 255, 255};
inline const QColor kOrange{255, 148, 46};
// The text of the message rows.
inline const QColor kBodyText{36, 36, 36};

// The line under a row.
inline const QColor kHairline{160, 160, 160, 51}; // 20 % opacity
inline constexpr qreal kHairlineHeight = 0.3;

// The screen height the proportional sizes were drawn for.
inline constexpr qreal kDesignHeight = component::style::kDesignScreen.height();

// The point size of a monitor row's text, which the screen also measures rows with.
inline constexpr int kMonitorContentFontSize = 14;

} // namespace alerts
