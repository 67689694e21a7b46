#pragma once

#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>

namespace watchlist {

// The colours the search keyboards share: the letter keyboard and the number pad.
namespace keyboard {

inline constexpr const QColor &kBackgroundColor = core::baseui::palette::kNight;
inline const QColor kKeyColor{52, 54, 70}; // letters and digits
inline const QColor kFunctionKeyColor{40, 42, 56};

} // namespace keyboard

} // namespace watchlist
