#pragma once

#include "Classes/Component/ComponentStyle.h"

#include <QColor>

namespace themes {

// The colours the theme screens share: the grey of secondary texts and lines, and the
// red of a rise and the green of a fall.
using component::style::kTextGrey;
inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 238, 48);

} // namespace themes
