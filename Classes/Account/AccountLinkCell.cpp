#include "Classes/Account/AccountLinkCell.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

#include <QUrl>

namespace account {

namespace {

const QColor kGrey(160, 160, 160);
constexpr qreal kFontSize = 16;
constexpr qreal kInset = 10;
constexpr qreal kArrowRight = 12;
constexpr qreal kIconSide = 20;
constexpr qreal kUnderlineHeight = 0.3;
constexpr qreal kUnderlineBottom = 0.5;
constexpr qreal kUnderlineAlpha = 0.2;

} // namespace

AccountLinkCell::AccountLinkCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    _title = new ui::Label(this);
    _title->setFont(ui::Font::systemFontOfSize(kFontSize));
    _title->setTextColor(kGrey);
    _title->setTextAlignment(Qt::AlignLeft);

    _info = new ui::Label(this);
    _info->setFont(ui::Font::systemFontOfSize(kFontSize));
    _info->setTextColor(kGrey);
    _info->setTextAlignment(Qt::AlignLeft);

    _icon = new ui::ImageView(this);
    _arrow = new ui::ImageView(this);
    _arrow->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));

    _underline = new ui::View(this);
    QColor line = kGrey;
    line.setAlphaF(kUnderlineAlpha);
    _underline->setBackgroundColor(line);
}

void AccountLinkCell::configCell(const QVariantMap &row, int index)
{
    Q_UNUSED(index);
    _title->setText(row.value(QStringLiteral("title")).toString());
    _info->setText(row.value(QStringLiteral("info")).toString());
    const QString icon = row.value(QStringLiteral("icon")).toString();
    if (!icon.isEmpty())
        _icon->setImage(ui::Image::named(icon));
    const QString iconUrl = row.value(QStringLiteral("iconUrl")).toString();
    if (!iconUrl.isEmpty())
        _icon->setImageWithUrl(QUrl(iconUrl), ui::Image());
    _arrow->setHidden(_title->text() == QString::fromUtf8(kAccountTitle));
    layoutSubviews();
}

void AccountLinkCell::layoutSubviews()
{
    core::BaseListCell::layoutSubviews();
    const QRectF b = bounds();
    _title->sizeToFit();
    _title->setFrame(kInset, 0, _title->frame().width(), b.height());
    const QSizeF arrow = _arrow->image().isNull() ? QSizeF(8, 13) : _arrow->image().size();
    const qreal arrowLeft = b.width() - kArrowRight - arrow.width();
    _arrow->setFrame(arrowLeft, (b.height() - arrow.height()) / 2, arrow.width(), arrow.height());
    _info->sizeToFit();
    const QSizeF info = _info->frame().size();
    _info->setFrame(arrowLeft - kInset - info.width(), (b.height() - info.height()) / 2, info.width(), info.height());
    _icon->setFrame(arrowLeft - kInset - kIconSide, (b.height() - kIconSide) / 2, kIconSide, kIconSide);
    _underline->setFrame(0, b.height() - kUnderlineBottom - kUnderlineHeight, b.width(), kUnderlineHeight);
}

} // namespace account
