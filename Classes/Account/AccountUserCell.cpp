/*
 * Lays out a fixed user row: a round avatar on the left, a name label and a placeholder account
 * label stacked beside it, a right arrow and a faint bottom line. layoutSubviews places all of
 * them from the cell's bounds.
 */
#include "Classes/Account/AccountUserCell.h"

#include "Classes/Account/AccountStyle.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace account {

namespace {

constexpr qreal kAvatarSide = 20;

} // namespace

AccountUserCell::AccountUserCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    _icon = new ui::ImageView(this);
    _icon->setImage(ui::Image::named(QStringLiteral("mine_u.png")));
    // A radius of half the 20-point side turns the clipped avatar into a circle.
    _icon->setCornerRadius(10);
    _icon->setClipsToBounds(true);

    _name = new ui::Label(this);
    _name->setFont(core::baseui::adaptiveFont(12));
    _name->setTextColor(kTextGrey);
    _name->setText(QStringLiteral("昵称"));

    _account = new ui::Label(this);
    _account->setFont(core::baseui::adaptiveFont(12));
    _account->setTextColor(kTextGrey);
    _account->setText(QString::fromLatin1(kPlaceholderAccount));

    _arrow = new ui::ImageView(this);
    _arrow->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));

    _underline = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(0.2);
    _underline->setBackgroundColor(line);
}

void AccountUserCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF b = bounds();
    _icon->setFrame(kCellInset, (b.height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide);
    _name->sizeToFit();
    const qreal left = _icon->frame().right() + kCellInset;
    // The name sits at a fixed 15 from the top rather than being centred, and the account line
    // sits 5 below it, so the pair needs a row tall enough for both.
    _name->setFrame(left, 15, _name->frame().width(), _name->frame().height());
    _account->sizeToFit();
    _account->setFrame(left, _name->frame().bottom() + 5, _account->frame().width(), _account->frame().height());
    const QSizeF arrow = _arrow->image().isNull() ? QSizeF(8, 13) : _arrow->image().size();
    _arrow->setFrame(b.width() - 12 - arrow.width(), (b.height() - arrow.height()) / 2, arrow.width(), arrow.height());
    // Uses the same thickness and gap as the kCellUnderline constants, and the opacity set above
    // matches kCellUnderlineAlpha, all written as literals.
    _underline->setFrame(0, b.height() - 0.5 - 0.3, b.width(), 0.3);
}

} // namespace account
