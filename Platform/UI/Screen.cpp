/*
 * Holds one process-wide screen size, starting at the style default, which Window updates through
 * setSize.
 */
#include "Platform/UI/Screen.h"

#include "Platform/UI/Style.h"

namespace ui {

namespace {
QSizeF &screenSize()
{
    static QSizeF size(style::kDefaultScreenSize);
    return size;
}
} // namespace

QRectF Screen::bounds()
{
    return {QPointF(), screenSize()};
}

void Screen::setSize(const QSizeF &size)
{
    screenSize() = size;
}

} // namespace ui
