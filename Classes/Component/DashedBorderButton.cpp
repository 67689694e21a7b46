#include "Classes/Component/DashedBorderButton.h"

#include "Platform/UI/ImageView.h"

#include <QMouseEvent>

namespace component {

DashedBorderButton::DashedBorderButton(const ui::Image &image, const QString &, QWidget *parent)
    : ui::View(parent)
{
    _imageView = new ui::ImageView(image, this);
}

void DashedBorderButton::layoutSubviews()
{
    const QSizeF size = _imageView->image().size();
    const QRectF b = bounds();
    _imageView->setFrame(b.center().x() - size.width() / 2, b.center().y() - size.height() / 2,
                         size.width(), size.height());
}

void DashedBorderButton::mousePressEvent(QMouseEvent *event)
{
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DashedBorderButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = _pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    _pressed = false;
    event->accept();
    if (tapped)
        _buttonActionSignal.sendNext({});
}

} // namespace component
