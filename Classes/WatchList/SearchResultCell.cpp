/*
 * Builds the parts every follow/unfollow result row shares and places those that do not depend on
 * the subclass. The add button is a square as tall as the row at the right end, "已加入" sits just
 * left of it, and a hairline runs along the bottom. showResult() fills the texts, the added state
 * and the button image, then asks for a new layout.
 */
#include "Classes/WatchList/SearchResultCell.h"

#include "Classes/Component/ComponentStyle.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace watchlist {

namespace {
constexpr qreal kResultNameFontSize = 17;
constexpr qreal kResultCodeFontSize = 15;
constexpr qreal kAddedGap = 5;
constexpr qreal kResultLineHeight = 0.3;
constexpr qreal kResultLineBottom = 0.5;
constexpr qreal kResultLineAlpha = 0.2;
} // namespace

SearchResultCell::SearchResultCell(const QString &reuseIdentifier, QWidget *parent)
    : core::baseui::BaseListCell(reuseIdentifier, parent)
{
    using component::style::kTextGrey;
    setBackgroundColor(Qt::black);
    _nameLabel = createLabelWithFont(ui::Font::systemFontOfSize(kResultNameFontSize), Qt::white, Qt::AlignLeft);
    _codeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kResultCodeFontSize), Qt::white, Qt::AlignHCenter);
    _hasAddedLabel = createLabelWithFont(ui::Font::systemFontOfSize(kResultCodeFontSize), kTextGrey, Qt::AlignRight);
    _hasAddedLabel->setText(QStringLiteral("已加入"));
    _addButton = new ui::Button(this);
    _underLineView = new ui::View(this);
    QColor line = kTextGrey;
    // The copy takes the alpha, so the shared kTextGrey constant stays opaque for the "已加入" text.
    line.setAlphaF(kResultLineAlpha);
    _underLineView->setBackgroundColor(line);
}

reactive::Signal<reactive::Unit> SearchResultCell::addSignal() const
{
    return _addButton->clicks();
}

void SearchResultCell::showResult(const QString &name, const QString &shownCode, bool hasAdd)
{
    _nameLabel->setText(name);
    _codeLabel->setText(shownCode);
    // When hasAdd is true the entry is already followed: "已加入" shows and the button gets the
    // delete image, so a tap unfollows.
    _hasAddedLabel->setHidden(!hasAdd);
    const QString addImage = hasAdd ? QStringLiteral("search_del.png") : QStringLiteral("search_add.png");
    _addButton->setImage(ui::Image::named(addImage));
    setNeedsLayout();
}

void SearchResultCell::layoutSubviews()
{
    core::baseui::BaseListCell::layoutSubviews();
    const qreal w = width();
    const qreal h = height();
    // The subclass places the name and code first, because "已加入" below takes its height from the
    // code label's frame.
    layoutTexts(w, h);
    _addButton->setFrame(w - h, 0, h, h);
    // "已加入" stands left of the button, as high as the code's line.
    const qreal lineHeight = _codeLabel->frame().height();
    const qreal addedWidth = ui::Label::widthOfText(_hasAddedLabel->text(), _hasAddedLabel->font());
    // Example: w = 375, h = 55 and a text 45 wide give a button at x = 320 and the label at x =
    // 375 - 55 - 5 - 45 = 270.
    _hasAddedLabel->setFrame(w - h - kAddedGap - addedWidth, (h - lineHeight) / 2, addedWidth, lineHeight);
    _underLineView->setFrame(0, h - kResultLineBottom - kResultLineHeight, w, kResultLineHeight);
}

} // namespace watchlist
