#pragma once

#include <QtGlobal>

namespace ui {

// The toolkit counts time in seconds; Qt's timers and animations count milliseconds.
inline constexpr qreal kMsPerSecond = 1000;
// One notch of a mouse wheel in QWheelEvent::angleDelta() (eighths of a degree).
inline constexpr qreal kWheelNotch = 120;

} // namespace ui
