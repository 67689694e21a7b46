/*
 * A tappable image: the image view is centred at the image's own size, and the tap recogniser's
 * actions are handed out as the button signal. The title argument is accepted and not used.
 */
#include "Classes/Component/DashedBorderButton.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TapGesture.h"

namespace component {

DashedBorderButton::DashedBorderButton(const ui::Image &image, const QString &, QWidget *parent)
    : ui::View(parent)
{
    _imageView = new ui::ImageView(image, this);
    _tap = new ui::TapGesture(this);
}

reactive::Signal<ui::GestureRecognizer *> DashedBorderButton::buttonActionSignal() const
{
    return _tap->actions();
}

void DashedBorderButton::layoutSubviews()
{
    const QSizeF size = _imageView->image().size();
    const QRectF b = bounds();
    // The image keeps its own size, not the button's. Example: bounds 60 by 40 and a 20 by 20
    // image give a frame of (20, 10, 20, 20).
    _imageView->setFrame(b.center().x() - size.width() / 2, b.center().y() - size.height() / 2,
                         size.width(), size.height());
}

} // namespace component
