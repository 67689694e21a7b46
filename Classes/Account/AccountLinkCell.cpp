/*
 * Builds a row with a title on the left, an info text or icon on the right and an arrow at the far
 * right, all from a QVariantMap. configCell fills the labels and the icon from the row's keys,
 * hides the arrow when the title matches kAccountTitle, and then calls layoutSubviews.
 * layoutSubviews places everything right of the title relative to the arrow's left edge.
 */
#include "Classes/Account/AccountLinkCell.h"

#include "Classes/Account/AccountStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QUrl>

namespace account {

namespace {

constexpr qreal kLinkFontSize = 16;
constexpr qreal kArrowRight = 12;
constexpr qreal kLinkIconSide = 20;

} // namespace

AccountLinkCell::AccountLinkCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    _title = new ui::Label(this);
    _title->setFont(ui::Font::systemFontOfSize(kLinkFontSize));
    _title->setTextColor(kTextGrey);
    _title->setTextAlignment(Qt::AlignLeft);

    _info = new ui::Label(this);
    _info->setFont(ui::Font::systemFontOfSize(kLinkFontSize));
    _info->setTextColor(kTextGrey);
    _info->setTextAlignment(Qt::AlignLeft);

    _icon = new ui::ImageView(this);
    _arrow = new ui::ImageView(this);
    _arrow->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));

    _underline = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(kCellUnderlineAlpha);
    _underline->setBackgroundColor(line);
}

void AccountLinkCell::configCell(const QVariantMap &row, int index)
{
    Q_UNUSED(index);
    _title->setText(row.value(QStringLiteral("title")).toString());
    _info->setText(row.value(QStringLiteral("info")).toString());
    const QString icon = row.value(QStringLiteral("icon")).toString();
    // An empty "icon" value leaves the icon view's current image untouched.
    if (!icon.isEmpty())
        _icon->setImage(ui::Image::named(icon));
    const QString iconUrl = row.value(QStringLiteral("iconUrl")).toString();
    // When both keys are present, the URL load starts after the named image has been set, with an
    // empty placeholder image.
    if (!iconUrl.isEmpty())
        _icon->setImageWithUrl(QUrl(iconUrl), ui::Image());
    // The title is compared against the same constant AccountTabScreen uses for its account row's
    // title, so only that row loses its arrow.
    _arrow->setHidden(_title->text() == QString::fromUtf8(kAccountTitle));
    layoutSubviews();
}

void AccountLinkCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF b = bounds();
    _title->sizeToFit();
    _title->setFrame(kCellInset, 0, _title->frame().width(), b.height());
    // The 8x13 fallback size keeps the arrow placed even when no image has loaded.
    const QSizeF arrow = _arrow->image().isNull() ? QSizeF(8, 13) : _arrow->image().size();
    // Info and icon are measured from this edge: a width of 375 and an 8-wide arrow give 375 - 12
    // - 8 = 355, so both end at 355 - 10 = 345.
    const qreal arrowLeft = b.width() - kArrowRight - arrow.width();
    _arrow->setFrame(arrowLeft, (b.height() - arrow.height()) / 2, arrow.width(), arrow.height());
    _info->sizeToFit();
    const QSizeF info = _info->frame().size();
    _info->setFrame(arrowLeft - kCellInset - info.width(), (b.height() - info.height()) / 2, info.width(), info.height());
    _icon->setFrame(arrowLeft - kCellInset - kLinkIconSide, (b.height() - kLinkIconSide) / 2, kLinkIconSide, kLinkIconSide);
    _underline->setFrame(0, b.height() - kCellUnderlineBottom - kCellUnderlineHeight, b.width(), kCellUnderlineHeight);
}

} // namespace account
