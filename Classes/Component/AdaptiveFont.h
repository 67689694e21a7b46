#pragma once

#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"

#include <QFont>

#include <cmath>

namespace component {

// The app's adaptive font: the system font of `size` scaled by the screen height over
// the 667-point design screen, truncated to a whole size.
// TODO(BaseUI): use the shared adaptive-font helper once Classes/Core/BaseUI has it.
[[nodiscard]] inline QFont adaptFontWithSize(int size)
{
    constexpr qreal kDesignHeight = 667;
    return ui::Font::systemFontOfSize(std::trunc(size * ui::Screen::height() / kDesignHeight));
}

} // namespace component
