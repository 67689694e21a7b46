#pragma once

#include "Classes/Component/ComponentStyle.h"
#include "Classes/Core/BaseUI/Palette.h"

#include <QColor>

namespace themes {

// The colours the theme screens share: the grey of secondary texts and lines, and the
// red of a rise and the green of a fall.
using component::style::kTextGrey;
using core::baseui::palette::kRed;
using core::baseui::palette::kGreen;

} // namespace themes
