/*
 * Makes solid-color pictures: imageWithColor fixes the size at one point square and passes it to
 * createImageWithColor, which fills a single image.
 */
#include "Classes/Core/BaseUI/UIImageColor.h"

#include <QImage>

#include <cmath>

namespace core::baseui {

namespace {
constexpr QSizeF kUnitSize{1, 1};
} // namespace

ui::Image imageWithColor(const QColor &color)
{
    return createImageWithColor(color, kUnitSize);
}

ui::Image createImageWithColor(const QColor &color, const QSizeF &size)
{
    // Rounds each side up to whole pixels, so 1.2 x 0.5 points gives 2 x 1 pixels; a side of 0 or
    // less gives a null picture.
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // An invalid color fills with transparent.
    image.fill(color.isValid() ? color : QColor(Qt::transparent));
    return ui::Image(image, 1);
}

} // namespace core::baseui
