#include "Classes/QuoteCharts/OrderBookRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteRow.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <cmath>

#include <QPainter>

namespace {

constexpr int kFontSize = 12;
constexpr int kLongVolumeFontSize = 10;
constexpr int kShortVolumeLength = 3;

} // namespace

QVNFiveRangeCell::QVNFiveRangeCell(const QRectF &frame, QWidget *parent)
    : QVNBaseView(frame, parent)
{
    using namespace charts::style;
    _titleLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignRight);
    layoutSubviews();
}

void QVNFiveRangeCell::layoutSubviews()
{
    charts::quoterow::layout(bounds(), _titleLabel, _priceLabel, _volumeLabel);
}

void QVNFiveRangeCell::paint(QPainter &painter)
{
    painter.fillRect(rect(), charts::style::kBackground);
    if (!shouldShowBorderLine)
        return;
    painter.setPen(QPen(charts::style::kWhite, 1));
    painter.drawLine(QLineF(0, 0.5, width(), 0.5));
    painter.drawLine(QLineF(0, height() - 0.5, width(), height() - 0.5));
}

void QVNFiveRangeCell::setTitle(const QString &title)
{
    _titleLabel->setText(title);
}

void QVNFiveRangeCell::setPrice(const QString &price, const QColor &textColor)
{
    const charts::quoterow::PriceFonts sizes = charts::quoterow::fontsForPrice(price.size());
    setPrice(price, textColor, ui::Font::systemFontOfSize(sizes.price));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(sizes.volume));
    layoutSubviews();
}

void QVNFiveRangeCell::setPrice(const QString &price, const QColor &textColor, const QFont &font)
{
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(font);
}

void QVNFiveRangeCell::setVolume(const QString &volume)
{
    _volumeLabel->setText(volume);
    if (volume.size() > kShortVolumeLength)
        _volumeLabel->setFont(qvnAdaptFontWithSize(kLongVolumeFontSize));
    layoutSubviews();
}

void QVNFiveRangeCell::setVolume(const QString &volume, const QFont &font)
{
    _volumeLabel->setText(volume);
    _volumeLabel->setFont(font);
    layoutSubviews();
}

void QVNFiveRangeCell::setVolume(const QString &volume, const QFont &font, const QColor &color)
{
    _volumeLabel->setTextColor(color);
    setVolume(volume, font);
}
