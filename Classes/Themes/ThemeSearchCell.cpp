#include "Classes/Themes/ThemeSearchCell.h"

#include "Classes/Core/Models/ThemeRecord.h"
#include "Classes/Themes/ThemeColors.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"

namespace themes {

namespace {
constexpr qreal kNameTop = 11;
constexpr qreal kNameLeft = 23;
constexpr qreal kNameHeight = 17;
constexpr qreal kCodeHeight = 15;
constexpr qreal kNameFontSize = 17;
constexpr qreal kCodeFontSize = 15;
constexpr qreal kAddedGap = 5;
constexpr qreal kLineHeight = 0.3;
constexpr qreal kLineBottom = 0.5;
constexpr qreal kLineAlpha = 0.2;
} // namespace

ThemeSearchCell::ThemeSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    _nameLabel = createLabelWithFont(ui::Font::systemFontOfSize(kNameFontSize), Qt::white, Qt::AlignLeft);
    _codeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kCodeFontSize), Qt::white, Qt::AlignHCenter);
    _hasAddedLabel = createLabelWithFont(ui::Font::systemFontOfSize(kCodeFontSize), kTextGrey, Qt::AlignRight);
    _hasAddedLabel->setText(QStringLiteral("已加入"));
    _addButton = new ui::Button(this);
    _underLineView = new ui::View(this);
    QColor line = kTextGrey;
    line.setAlphaF(kLineAlpha);
    _underLineView->setBackgroundColor(line);
}

QString ThemeSearchCell::displayCode(const QString &eCode)
{
    const qsizetype at = eCode.indexOf(QStringLiteral("B$"));
    return at < 0 ? eCode : eCode.mid(at + 2);
}

reactive::Signal<reactive::Unit> ThemeSearchCell::addSignal() const
{
    return _addButton->clicks();
}

void ThemeSearchCell::configureCell(const QVariant &model)
{
    const auto theme = model.value<core::ThemeRecord>();
    _nameLabel->setText(theme.name);
    _codeLabel->setText(displayCode(theme.eCode));
    _hasAddedLabel->setHidden(!theme.hasAdd);
    _addButton->setImage(ui::Image::named(theme.hasAdd ? QStringLiteral("search_del.png")
                                                       : QStringLiteral("search_add.png")));
    setNeedsLayout();
}

void ThemeSearchCell::layoutSubviews()
{
    core::BaseListCell::layoutSubviews();
    const qreal w = width();
    const qreal h = height();
    _nameLabel->setFrame(kNameLeft, kNameTop, w - h - kNameLeft, kNameHeight);
    _codeLabel->setFrame(0, kNameTop + (kNameHeight - kCodeHeight) / 2, w, kCodeHeight);
    _addButton->setFrame(w - h, 0, h, h);
    const qreal addedWidth = ui::Label::widthOfText(_hasAddedLabel->text(), _hasAddedLabel->font());
    _hasAddedLabel->setFrame(w - h - kAddedGap - addedWidth, (h - kCodeHeight) / 2, addedWidth, kCodeHeight);
    _underLineView->setFrame(0, h - kLineBottom - kLineHeight, w, kLineHeight);
}

} // namespace themes
