#include "Classes/QuoteCharts/TradeTickRowView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/QuoteCharts/QuoteRow.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <cmath>

namespace {

constexpr int kFontSize = 12;

} // namespace

QVNMingXiCell::QVNMingXiCell(const QRectF &frame, QWidget *parent)
    : QVNBaseView(frame, parent)
{
    using namespace charts::style;
    _timeLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kTickTime, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignRight);
    layoutSubviews();
}

void QVNMingXiCell::layoutSubviews()
{
    charts::quoterow::layout(bounds(), _timeLabel, _priceLabel, _volumeLabel);
}

void QVNMingXiCell::setTime(const QString &time)
{
    _timeLabel->setText(time);
}

void QVNMingXiCell::setPrice(const QString &price, const QColor &textColor)
{
    const charts::quoterow::PriceFonts sizes = charts::quoterow::fontsForPrice(price.size());
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(ui::Font::systemFontOfSize(sizes.price));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(sizes.volume));
    layoutSubviews();
}

void QVNMingXiCell::setVolume(const QString &volume)
{
    _volumeLabel->setText(volume);
    layoutSubviews();
}

void QVNMingXiCell::setVolume(const QString &volume, const QColor &color)
{
    _volumeLabel->setTextColor(color);
    setVolume(volume);
}

QString QVNMingXiCell::getPrice() const
{
    return _priceLabel->text();
}

QString QVNMingXiCell::getVolume() const
{
    return _volumeLabel->text();
}

QColor QVNMingXiCell::getVolumeColor() const
{
    return _volumeLabel->textColor();
}
