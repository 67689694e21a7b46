/*
 * A white list row that does not highlight when tapped, showing an icon, a title and a right
 * arrow. configureCell reads the image name and text from a map model under "icon" and "title",
 * then requests a layout. layoutSubviews sizes the icon and arrow from their images' own sizes and
 * gives the title whatever width lies between them. A hairline at the foot separates rows.
 */
#include "Classes/Alerts/MessageCategoryCell.h"

#include "Classes/Alerts/AlertsStyle.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QVariantMap>

namespace alerts {

namespace {

constexpr qreal kCategoryCellEdge = 10;
constexpr qreal kArrowInset = 20;

} // namespace

MessageCategoryCell::MessageCategoryCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    createSubviews();
}

void MessageCategoryCell::createSubviews()
{
    ui::View *content = contentView();
    _iconImageView = new ui::ImageView(content);
    _titleLabel = new ui::Label(content);
    _titleLabel->setFont(core::baseui::adaptiveFont(18));
    _titleLabel->setTextColor(kBodyText);
    _titleLabel->setTextAlignment(Qt::AlignLeft);
    _rightArrowImageView = new ui::ImageView(ui::Image::named(QStringLiteral("rightArrow.png")), content);
    _underline = new ui::View(content);
    _underline->setBackgroundColor(kHairline);
}

// Example: with width 320, a 24-wide icon and an 8-wide arrow, the arrow starts at x 292 and the
// title at x 44. The title is then 238 wide; the clamp keeps that width from going negative on
// narrow rows.
void MessageCategoryCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    const QSizeF icon = _iconImageView->image().size();
    _iconImageView->setFrame(kCategoryCellEdge, (h - icon.height()) / 2, icon.width(), icon.height());
    const QSizeF arrow = _rightArrowImageView->image().size();
    const qreal arrowX = w - kArrowInset - arrow.width();
    _rightArrowImageView->setFrame(arrowX, (h - arrow.height()) / 2, arrow.width(), arrow.height());
    const qreal titleX = kCategoryCellEdge + icon.width() + kCategoryCellEdge;
    _titleLabel->setFrame(titleX, 0, qMax<qreal>(0, arrowX - titleX - kCategoryCellEdge), h);
    // At the row's foot, between this row and the next.
    _underline->setFrame(kCategoryCellEdge, h - kHairlineHeight, w - 2 * kCategoryCellEdge, kHairlineHeight);
}

void MessageCategoryCell::configureCell(const QVariant &model)
{
    // A missing key yields an empty string, so the row shows no icon or no title rather than
    // failing.
    const QVariantMap row = model.toMap();
    _iconImageView->setImage(ui::Image::named(row.value(QStringLiteral("icon")).toString()));
    _titleLabel->setText(row.value(QStringLiteral("title")).toString());
    // A relayout is needed because the icon's frame depends on the size of the newly set image.
    setNeedsLayout();
}

} // namespace alerts
