#pragma once

#include <QRect>
#include <QRectF>

namespace ui {

// A frame rounded to whole pixels as a view's frame is placed on screen; anything with
// a size keeps at least one pixel, so hairlines stay visible.
[[nodiscard]] QRect pixelRect(const QRectF &r);

} // namespace ui
