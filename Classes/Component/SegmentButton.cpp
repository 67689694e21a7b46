/*
 * Implements the segment item. build creates the title label and the image view. Each setter that
 * can change a size calls setNeedsLayout, and layoutSubviews then places the title and the image
 * as one group by the alignment. Press and release are tracked so that a click is sent only for a
 * left press released inside the item.
 */
#include "Classes/Component/SegmentButton.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Component/ComponentStyle.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QMouseEvent>

#include <cmath>

namespace component {

SegmentButton::SegmentButton(QWidget *parent)
    : ui::View(parent)
{
    build();
}

SegmentButton::SegmentButton(const QRectF &frame, const QString &title,
                                   const QString &imageName, QWidget *parent)
    : ui::View(parent)
{
    // The frame is set before the subviews exist; the alignment is set after build and before the
    // title, so the first layout is centred.
    setFrame(frame);
    build();
    _segmentAlignment = AlignmentCenter;
    setTitle(title);
    setTitleFont(core::baseui::adaptiveFont(component::style::kSegmentButtonFontSize));
    // With an empty name the image view stays empty, and layout treats the image as zero wide.
    if (!imageName.isEmpty())
        setImage(ui::Image::named(imageName));
}

void SegmentButton::build()
{
    _titleLabel = new ui::Label(this);
    _titleLabel->setTextAlignment(Qt::AlignRight);
    _imageView = new ui::ImageView(this);
}

void SegmentButton::setSegmentAlignment(int alignment)
{
    _segmentAlignment = alignment;
    setNeedsLayout();
}

void SegmentButton::setTitle(const QString &title)
{
    _titleLabel->setText(title);
    setNeedsLayout();
}

QString SegmentButton::getTitle() const
{
    return _titleLabel->text();
}

void SegmentButton::setImage(const ui::Image &image)
{
    _imageView->setImage(image);
    setNeedsLayout();
}

void SegmentButton::setTitleColor(const QColor &color)
{
    // A colour changes no size, so no layout is requested.
    _titleLabel->setTextColor(color);
}

void SegmentButton::setTitleFont(const QFont &font)
{
    _titleLabel->setFont(font);
    setNeedsLayout();
}

void SegmentButton::layoutSubviews()
{
    using component::style::kSegmentTitleImageGap;
    const QSizeF size = bounds().size();
    const ui::Image image = _imageView->image();
    // Whole points, so the label never comes out a pixel short and elides its text.
    const qreal titleWidth = std::ceil(ui::Label::widthOfText(_titleLabel->text(), _titleLabel->font()));
    const qreal imageWidth = image.isNull() ? 0 : image.size().width();

    qreal titleX = 0;
    // Left alignment falls to default and keeps titleX at 0. Centred example: a 100-wide item with
    // a 40-wide title, a 12-wide image and a 4-point gap gives (100−4−40−12)/2 = 22. The gap is
    // subtracted even when there is no image.
    switch (_segmentAlignment) {
    case AlignmentCenter:
        titleX = (size.width() - kSegmentTitleImageGap - titleWidth - imageWidth) / 2;
        break;
    case AlignmentRight:
        // Leaves exactly the image and the gap to the right of the title.
        titleX = size.width() - (imageWidth + kSegmentTitleImageGap) - titleWidth;
        break;
    default:
        break;
    }
    _titleLabel->setFrame(titleX, 0, titleWidth, size.height());

    if (image.isNull()) {
        // With no image, the image view collapses to a zero-size frame at the title's end, halfway
        // down.
        _imageView->setFrame(QRectF(titleX + titleWidth, size.height() / 2, 0, 0));
        return;
    }
    const QSizeF imageSize = image.size();
    // Right-aligned, the image is flush with the right edge, which matches titleX above, so the
    // gap sits between them. Otherwise it follows the title after the gap.
    const qreal imageX = _segmentAlignment == AlignmentRight
        ? size.width() - imageSize.width()
        : titleX + titleWidth + kSegmentTitleImageGap;
    _imageView->setFrame(imageX, (size.height() - imageSize.height()) / 2, imageSize.width(),
                         imageSize.height());
}

void SegmentButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click. Accepting the press makes this widget receive the matching
    // release.
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SegmentButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must also fall inside the item's own rect, so dragging off before letting go
    // cancels the click.
    const bool tapped = _pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    // Cleared on every release, so the next click needs a new press.
    _pressed = false;
    event->accept();
    if (tapped)
        _clicks.sendNext(this);
}

} // namespace component
