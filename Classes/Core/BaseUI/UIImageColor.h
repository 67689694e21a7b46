#pragma once

#include "Platform/UI/Image.h"

#include <QColor>
#include <QSizeF>

namespace core::baseui {

// Solid pictures, such as the navigation bar's background.

// A 1 x 1 picture of `color`.
[[nodiscard]] ui::Image imageWithColor(const QColor &color);
// A picture of `size` points (one pixel per point) filled entirely with `color`.
// An empty size gives a null picture.
[[nodiscard]] ui::Image createImageWithColor(const QColor &color, const QSizeF &size);

} // namespace core::baseui
