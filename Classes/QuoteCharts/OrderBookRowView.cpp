#include "Classes/QuoteCharts/OrderBookRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Classes/QuoteCharts/QuoteRow.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <cmath>

#include <QPainter>

namespace quotecharts {

namespace {

constexpr int kOrderBookRowFontSize = 12;
constexpr int kLongVolumeFontSize = 10;
constexpr int kShortVolumeLength = 3;

} // namespace

OrderBookRowView::OrderBookRowView(const QRectF &frame, QWidget *parent)
    : core::BaseView(frame, parent)
{
    using namespace quotecharts::style;
    _titleLabel = createLabelWithFont(core::adaptiveFont(kOrderBookRowFontSize), kLabel, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(core::adaptiveFont(kOrderBookRowFontSize), kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(core::adaptiveFont(kOrderBookRowFontSize), kLabel, Qt::AlignRight);
    layoutSubviews();
}

void OrderBookRowView::layoutSubviews()
{
    quotecharts::quoterow::layout(bounds(), _titleLabel, _priceLabel, _volumeLabel);
}

void OrderBookRowView::paint(QPainter &painter)
{
    painter.fillRect(rect(), quotecharts::style::kBackground);
    if (!shouldShowBorderLine)
        return;
    painter.setPen(QPen(quotecharts::style::kWhite, 1));
    painter.drawLine(QLineF(0, 0.5, width(), 0.5));
    painter.drawLine(QLineF(0, height() - 0.5, width(), height() - 0.5));
}

void OrderBookRowView::setTitle(const QString &title)
{
    _titleLabel->setText(title);
}

void OrderBookRowView::setPrice(const QString &price, const QColor &textColor)
{
    const quotecharts::quoterow::PriceFonts sizes = quotecharts::quoterow::fontsForPrice(price.size());
    setPrice(price, textColor, ui::Font::systemFontOfSize(sizes.price));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(sizes.volume));
    layoutSubviews();
}

void OrderBookRowView::setPrice(const QString &price, const QColor &textColor, const QFont &font)
{
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(font);
}

void OrderBookRowView::setVolume(const QString &volume)
{
    _volumeLabel->setText(volume);
    if (volume.size() > kShortVolumeLength)
        _volumeLabel->setFont(core::adaptiveFont(kLongVolumeFontSize));
    layoutSubviews();
}

void OrderBookRowView::setVolume(const QString &volume, const QFont &font)
{
    _volumeLabel->setText(volume);
    _volumeLabel->setFont(font);
    layoutSubviews();
}

void OrderBookRowView::setVolume(const QString &volume, const QFont &font, const QColor &color)
{
    _volumeLabel->setTextColor(color);
    setVolume(volume, font);
}

} // namespace quotecharts
