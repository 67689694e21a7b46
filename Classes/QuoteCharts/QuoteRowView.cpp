#include "Classes/QuoteCharts/QuoteRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"

#include <algorithm>
#include <cmath>

namespace quotecharts {

namespace {

constexpr int kRowFontSize = 12;
constexpr qreal kInset = 2;

struct PriceFonts {
    int price;
    int volume;
};

PriceFonts fontsForPrice(qsizetype length)
{
    constexpr int kLong = 7;
    constexpr int kMedium = 6;
    if (length >= kLong)
        return {9, 10};
    if (length == kMedium)
        return {10, 11};
    return {12, 12};
}

} // namespace

QuoteRowView::QuoteRowView(const QRectF &frame, const QColor &firstColumnColor, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    _firstLabel = createLabelWithFont(core::baseui::adaptiveFont(kRowFontSize), firstColumnColor, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(core::baseui::adaptiveFont(kRowFontSize), style::kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(core::baseui::adaptiveFont(kRowFontSize), style::kLabel, Qt::AlignRight);
    // A price too wide for its third at the size its length picked shrinks further rather
    // than lose digits; the volume's label is as wide as its text.
    _priceLabel->setAdjustsFontSizeToFitWidth(true);
    layoutSubviews();
}

void QuoteRowView::layoutSubviews()
{
    const qreal w = width();
    const qreal h = height();
    const float third = float(w - 2 * kInset) / 3;
    _firstLabel->setFrame(kInset, 0, third, h);
    // Whole points and one to spare: a frame rounded below the text's width would cut it.
    const qreal volumeWidth = std::ceil(ui::Label::widthOfText(_volumeLabel->text(), _volumeLabel->font())) + 1;
    const qreal volumeLeft = w - kInset - volumeWidth;
    _volumeLabel->setFrame(volumeLeft, 0, volumeWidth, h);
    // A long volume reaches into the price's third: the price stops short of it (and
    // shrinks to fit) rather than be drawn under it.
    const qreal priceLeft = kInset + third;
    _priceLabel->setFrame(priceLeft, 0, std::max<qreal>(0, std::min<qreal>(third, volumeLeft - kInset - priceLeft)), h);
}

void QuoteRowView::setPrice(const QString &price, const QColor &textColor)
{
    const PriceFonts sizes = fontsForPrice(price.size());
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(ui::Font::systemFontOfSize(sizes.price));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(sizes.volume));
    layoutSubviews();
}

} // namespace quotecharts
