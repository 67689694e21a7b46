#include "Classes/WatchList/StockSearchCell.h"

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"

namespace watchlist {

namespace {
constexpr qreal kSideMargin = 10;
constexpr qreal kNameFontSize = 17;
constexpr qreal kCodeFontSize = 15;
constexpr qreal kAddedGap = 5;
constexpr qreal kLineHeight = 0.3;
constexpr qreal kLineBottom = 0.5;
constexpr qreal kLineAlpha = 0.2;
const QColor kGrey(160, 160, 160);
} // namespace

StockSearchCell::StockSearchCell(const QString &reuseIdentifier, QWidget *parent)
    : core::BaseListCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::black);
    _nameLabel = createLabelWithFont(ui::Font::systemFontOfSize(kNameFontSize), Qt::white, Qt::AlignLeft);
    _codeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kCodeFontSize), Qt::white, Qt::AlignHCenter);
    _hasAddedLabel = createLabelWithFont(ui::Font::systemFontOfSize(kCodeFontSize), kGrey, Qt::AlignRight);
    _hasAddedLabel->setText(QStringLiteral("已加入"));
    _addButton = new ui::Button(this);
    _underLineView = new ui::View(this);
    QColor line = kGrey;
    line.setAlphaF(kLineAlpha);
    _underLineView->setBackgroundColor(line);
}

QString StockSearchCell::displayCode(const QString &daiMa)
{
    for (const QString &market : {QStringLiteral("SH"), QStringLiteral("SZ")}) {
        const qsizetype at = daiMa.indexOf(market);
        if (at >= 0)
            return daiMa.mid(at + market.size());
    }
    return daiMa;
}

reactive::Signal<reactive::Unit> StockSearchCell::addSignal() const
{
    return _addButton->clicks();
}

void StockSearchCell::configureCell(const QVariant &model)
{
    const auto stock = model.value<core::CodeMatchRecord>();
    _nameLabel->setText(stock.MingCheng);
    _codeLabel->setText(displayCode(stock.DaiMa));
    _hasAddedLabel->setHidden(!stock.hasAdd);
    _addButton->setImage(ui::Image::named(stock.hasAdd ? QStringLiteral("search_del.png")
                                                       : QStringLiteral("search_add.png")));
    setNeedsLayout();
}

void StockSearchCell::layoutSubviews()
{
    core::BaseListCell::layoutSubviews();
    const qreal w = width();
    const qreal h = height();
    _nameLabel->setFrame(kSideMargin, (h - kNameFontSize * 1.2) / 2, w - 2 * kSideMargin, kNameFontSize * 1.2);
    _codeLabel->setFrame(0, (h - kCodeFontSize * 1.2) / 2, w, kCodeFontSize * 1.2);
    _addButton->setFrame(w - h, 0, h, h);
    const qreal addedWidth = ui::Label::widthOfText(_hasAddedLabel->text(), _hasAddedLabel->font());
    _hasAddedLabel->setFrame(w - h - kAddedGap - addedWidth, (h - kCodeFontSize * 1.2) / 2, addedWidth,
                             kCodeFontSize * 1.2);
    _underLineView->setFrame(0, h - kLineBottom - kLineHeight, w, kLineHeight);
}

} // namespace watchlist
