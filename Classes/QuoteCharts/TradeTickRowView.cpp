#include "Classes/QuoteCharts/TradeTickRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Classes/QuoteCharts/QuoteRow.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <cmath>

namespace quotecharts {

namespace {

constexpr int kTradeTickFontSize = 12;

} // namespace

TradeTickRowView::TradeTickRowView(const QRectF &frame, QWidget *parent)
    : core::BaseView(frame, parent)
{
    using namespace quotecharts::style;
    _timeLabel = createLabelWithFont(core::adaptiveFont(kTradeTickFontSize), kTickTime, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(core::adaptiveFont(kTradeTickFontSize), kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(core::adaptiveFont(kTradeTickFontSize), kLabel, Qt::AlignRight);
    layoutSubviews();
}

void TradeTickRowView::layoutSubviews()
{
    quotecharts::quoterow::layout(bounds(), _timeLabel, _priceLabel, _volumeLabel);
}

void TradeTickRowView::setTime(const QString &time)
{
    _timeLabel->setText(time);
}

void TradeTickRowView::setPrice(const QString &price, const QColor &textColor)
{
    const quotecharts::quoterow::PriceFonts sizes = quotecharts::quoterow::fontsForPrice(price.size());
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(ui::Font::systemFontOfSize(sizes.price));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(sizes.volume));
    layoutSubviews();
}

void TradeTickRowView::setVolume(const QString &volume)
{
    _volumeLabel->setText(volume);
    layoutSubviews();
}

void TradeTickRowView::setVolume(const QString &volume, const QColor &color)
{
    _volumeLabel->setTextColor(color);
    setVolume(volume);
}

QString TradeTickRowView::getPrice() const
{
    return _priceLabel->text();
}

QString TradeTickRowView::getVolume() const
{
    return _volumeLabel->text();
}

QColor TradeTickRowView::getVolumeColor() const
{
    return _volumeLabel->textColor();
}

} // namespace quotecharts
