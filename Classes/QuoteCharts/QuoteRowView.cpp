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
    // A price or volume too wide for its place at the size its length picked shrinks further
    // rather than lose digits.
    _priceLabel->setAdjustsFontSizeToFitWidth(true);
    _volumeLabel->setAdjustsFontSizeToFitWidth(true);
    layoutSubviews();
}

void QuoteRowView::layoutSubviews()
{
    const qreal w = width();
    const qreal h = height();
    const float third = float(w - 2 * kInset) / 3;
    _firstLabel->setFrame(kInset, 0, third, h);
    // Whole points and one to spare: a frame rounded below the text's width would cut it.
    const auto widthOf = [](const ui::Label *label) {
        return std::ceil(ui::Label::widthOfText(label->text(), label->font())) + 1;
    };
    const qreal priceLeft = kInset + third;
    const qreal room = std::max<qreal>(0, w - kInset - priceLeft);
    qreal volumeWidth = widthOf(_volumeLabel);
    qreal priceWidth = third;
    const qreal priceText = widthOf(_priceLabel);
    if (priceText + kInset + volumeWidth > room) {
        // The two do not fit side by side at their sizes: each gets its share of the row by
        // its text's width and shrinks to fit it, so neither shrinks alone to a size nobody
        // reads, nor runs under the other.
        const qreal scale = std::max<qreal>(0, room - kInset) / (priceText + volumeWidth);
        volumeWidth = std::floor(volumeWidth * scale);
        priceWidth = std::floor(priceText * scale);
    } else {
        // A long volume reaches into the price's third: the price stops short of it.
        priceWidth = std::min<qreal>(third, room - kInset - volumeWidth);
    }
    _volumeLabel->setFrame(w - kInset - volumeWidth, 0, volumeWidth, h);
    _priceLabel->setFrame(priceLeft, 0, std::max<qreal>(0, priceWidth), h);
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
