#include "Classes/StockDetail/StockTitleView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/UI/Image.h"

#include <cmath>

namespace stockdetail {

namespace {

const QColor kPriceLineColor{160, 160, 160};
const QString kMarginImageName = QStringLiteral("rzrq.png");
const QString kNoName = QStringLiteral("--");
constexpr qreal kCodeSlack = 2;

} // namespace

StockTitleView::StockTitleView(qreal screenWidth, QWidget *parent)
    : ui::Button(parent)
{
    const qreal width = screenWidth - 2 * kSideInset;
    setFrame(kSideInset, 0, width, kHeight);

    _titleLabel = new ui::Label(this);
    _titleLabel->setFrame(0, 0, width, kRowHeight);
    _titleLabel->setFont(core::baseui::adaptiveFont(kNameFontSize));
    _titleLabel->setTextColor(kNameColor);
    _titleLabel->setTextAlignment(Qt::AlignCenter);
    _titleLabel->setText(kNoName);

    _titleScrollView = new ui::ScrollView(this);
    _titleScrollView->setFrame(0, kRowHeight, width, kRowHeight);
    _titleScrollView->setContentSize(QSizeF(width, 2 * kRowHeight));
    _titleScrollView->setScrollEnabled(false);
    _titleScrollView->setUserInteractionEnabled(false);

    _codeLabel = new ui::Label(_titleScrollView);
    _codeLabel->setFont(core::baseui::adaptiveFont(kLineFontSize));
    _codeLabel->setTextColor(kCodeColor);
    _codeLabel->setTextAlignment(Qt::AlignCenter);

    _latestLabel = new ui::Label(_titleScrollView);
    _latestLabel->setFrame(0, kRowHeight, width, kRowHeight);
    _latestLabel->setFont(core::baseui::adaptiveFont(kLineFontSize));
    _latestLabel->setTextColor(kPriceLineColor);
    _latestLabel->setTextAlignment(Qt::AlignCenter);
    _latestLabel->setText(kNoPriceLine);

    _marginIconIV = new ui::ImageView(ui::Image::named(kMarginImageName), _titleScrollView);
    _marginIconIV->setHidden(true);
    setNeedsLayout();
}

QString StockTitleView::codeWithoutMarket(const QString &code)
{
    for (const QLatin1StringView market : {QLatin1StringView("SH"), QLatin1StringView("SZ")}) {
        const qsizetype at = code.indexOf(market);
        if (at >= 0)
            return code.mid(at + market.size());
    }
    return code;
}

void StockTitleView::setName(const QString &name)
{
    _titleLabel->setText(name);
}

void StockTitleView::setCode(const QString &code)
{
    _codeLabel->setText(codeWithoutMarket(code));
    setNeedsLayout();
    layoutIfNeeded();
}

void StockTitleView::setPriceLine(const QString &text, const QColor &color)
{
    _latestLabel->setTextColor(color);
    _latestLabel->setText(text);
}

void StockTitleView::setShouldShowMarginButton(bool show)
{
    _marginIconIV->setHidden(!show);
}

void StockTitleView::layoutSubviews()
{
    ui::Button::layoutSubviews();
    // The code is as wide as its text and centred under the name; the icon sits
    // kIconGap points left of it, in the same row.
    const qreal width = bounds().width();
    // Rounded up with a point to spare: a label cut to its exact advance elides the last digit.
    const qreal codeWidth =
        qMin(width, std::ceil(ui::Label::widthOfText(_codeLabel->text(), _codeLabel->font())) + kCodeSlack);
    const qreal codeX = (width - codeWidth) / 2;
    _codeLabel->setFrame(codeX, 0, codeWidth, kRowHeight);
    const QSizeF icon = _marginIconIV->image().size();
    _marginIconIV->setFrame(codeX - kIconGap - icon.width(), 0, icon.width(), qMin(icon.height(), kRowHeight));
}

} // namespace stockdetail
