/*
 * Shows one list row from a QVariantMap: configCell copies its "title", "content" and "info"
 * strings into three labels and lays them out at once. layoutSubviews sizes each label to its
 * text, places title and content left to right and info against the right edge, and draws a thin
 * line near the bottom.
 */
#include "Classes/Account/AccountInfoCell.h"

#include "Classes/Account/AccountStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace account {

namespace {

// Horizontal space between the title's right edge and the content's left edge.
constexpr qreal kContentGap = 25;

} // namespace

AccountInfoCell::AccountInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    _title = new ui::Label(this);
    _title->setFont(ui::Font::systemFontOfSize(18));
    _title->setTextColor(kTextGrey);
    _title->setTextAlignment(Qt::AlignLeft);

    _content = new ui::Label(this);
    _content->setFont(ui::Font::systemFontOfSize(15));
    _content->setTextColor(Qt::white);
    _content->setTextAlignment(Qt::AlignLeft);

    _info = new ui::Label(this);
    _info->setFont(ui::Font::systemFontOfSize(15));
    _info->setTextColor(kAccentBlue);
    _info->setTextAlignment(Qt::AlignRight);

    _icon = new ui::ImageView(this);
    _icon->setHidden(true);

    _underline = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(kCellUnderlineAlpha);
    _underline->setBackgroundColor(line);
}

void AccountInfoCell::configCell(const QVariantMap &row)
{
    _title->setText(row.value(QStringLiteral("title")).toString());
    _info->setText(row.value(QStringLiteral("info")).toString());
    _content->setText(row.value(QStringLiteral("content")).toString());
    // Lays out again right away, so the labels are re-sized to the new texts.
    layoutSubviews();
}

void AccountInfoCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const QRectF b = bounds();
    _title->sizeToFit();
    const QSizeF title = _title->frame().size();
    _title->setFrame(kCellInset, (b.height() - title.height()) / 2, title.width(), title.height());
    _content->sizeToFit();
    const QSizeF content = _content->frame().size();
    // Content starts after the title, so a longer title pushes it right; a title ending at 60 puts
    // the content at 85.
    _content->setFrame(_title->frame().right() + kContentGap, (b.height() - content.height()) / 2, content.width(),
                       content.height());
    _info->sizeToFit();
    const qreal infoWidth = _info->frame().width();
    // Info is anchored to the right: with a width of 375 and a 30-wide text, x = 375 - 10 - 30 =
    // 335. It spans the cell's full height.
    _info->setFrame(b.width() - kCellInset - infoWidth, 0, infoWidth, b.height());
    _underline->setFrame(0, b.height() - kCellUnderlineBottom - kCellUnderlineHeight, b.width(), kCellUnderlineHeight);
}

} // namespace account
