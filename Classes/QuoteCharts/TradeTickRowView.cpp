/*
 * A trade-tick row built on QuoteRowView: the time goes in the first column in the tick-time
 * colour, and volume writes run the shared layout again. The getters read back what the labels
 * currently show.
 */
#include "Classes/QuoteCharts/TradeTickRowView.h"

#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"

namespace quotecharts {

TradeTickRowView::TradeTickRowView(const QRectF &frame, QWidget *parent)
    : QuoteRowView(frame, style::kTickTime, parent)
{
}

void TradeTickRowView::setTime(const QString &time)
{
    _firstLabel->setText(time);
}

void TradeTickRowView::setVolume(const QString &volume)
{
    // Layout runs after the text is set because the volume frame, and so the width left to the
    // price, is measured from this text.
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
