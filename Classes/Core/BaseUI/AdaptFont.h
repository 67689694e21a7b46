#pragma once

#include <QFont>

namespace core::baseui {

// Fonts scaled from a 667-point-high design to the phone's screen height.

// The point size that the design size `size` gets on a screen `screenHeight` points
// high: size / 667 in single precision, times the height in double precision,
// truncated toward zero. 14 gives 11 on 568, 14 on 667 and 15 on 736.
[[nodiscard]] int adaptiveFontSize(int size, double screenHeight);

// The system font (and its bold face) at adaptiveFontSize for the current screen.
[[nodiscard]] QFont adaptiveFont(int size);
[[nodiscard]] QFont adaptiveBoldFont(int size);

} // namespace core::baseui
