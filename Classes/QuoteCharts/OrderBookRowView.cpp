#include "Classes/QuoteCharts/OrderBookRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/ChartDrawing.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Label.h"

#include <QPainter>

namespace quotecharts {

namespace {

constexpr int kLongVolumeFontSize = 10;
constexpr int kShortVolumeLength = 3;

} // namespace

OrderBookRowView::OrderBookRowView(const QRectF &frame, QWidget *parent)
    : QuoteRowView(frame, style::kLabel, parent)
{
}

void OrderBookRowView::paint(QPainter &painter)
{
    painter.fillRect(rect(), style::kBackground);
    if (!shouldShowBorderLine)
        return;
    // Each border fills the row's first or last pixel row on screen: the frame's height is
    // a fraction of the book's, and a line half a point above it would fall across two.
    const qreal top = pixelCentre(0);
    const qreal bottom = pixelCentre(rect().height() - 1);
    painter.setPen(QPen(style::kWhite, 1));
    painter.drawLine(QLineF(0, top, width(), top));
    painter.drawLine(QLineF(0, bottom, width(), bottom));
}

void OrderBookRowView::setTitle(const QString &title)
{
    _firstLabel->setText(title);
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
        _volumeLabel->setFont(core::baseui::adaptiveFont(kLongVolumeFontSize));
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
