#include "Classes/Core/BaseUI/AdaptFont.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Screen.h"

#include <cmath>

namespace core::baseui {

namespace {
constexpr float kDesignScreenHeight = 667.0f;
} // namespace

int adaptiveFontSize(int size, double screenHeight)
{
    // The ratio is rounded to single precision first: that rounding decides the
    // truncation at the edges (14 on 667 must stay 14), so it must not be skipped.
    const float ratio = float(size) / kDesignScreenHeight;
    return int(std::trunc(double(ratio) * screenHeight));
}

QFont adaptiveFont(int size)
{
    return ui::Font::systemFontOfSize(adaptiveFontSize(size, ui::Screen::height()));
}

QFont adaptiveBoldFont(int size)
{
    return ui::Font::boldSystemFontOfSize(adaptiveFontSize(size, ui::Screen::height()));
}

} // namespace core::baseui
