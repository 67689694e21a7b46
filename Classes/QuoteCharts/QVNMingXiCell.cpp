/*
 * Lays out one row of the trade-tick list: time, price and volume labels. Time and price each take
 * a third of the width inside 2-point insets. The volume is right-aligned and as wide as its own
 * text, so every setter that changes the volume's text or font lays the row out again. setPrice
 * also picks both fonts from the price text's length. The getters read back the labels' current
 * text and colour.
 */
#include "Classes/QuoteCharts/QVNMingXiCell.h"

#include "Classes/Core/BaseUI/QVNAdaptFont.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <cmath>

namespace {

constexpr int kFontSize = 12;
constexpr qreal kInset = 2;

} // namespace

QVNMingXiCell::QVNMingXiCell(const QRectF &frame, QWidget *parent)
    : QVNBaseView(frame, parent)
{
    using namespace charts::style;
    // All three labels start with the adaptive 12-point font; setPrice later gives price and
    // volume system fonts.
    _timeLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kTickTime, Qt::AlignLeft);
    _priceLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignLeft);
    _volumeLabel = createLabelWithFont(qvnAdaptFontWithSize(kFontSize), kLabel, Qt::AlignRight);
    layoutSubviews();
}

void QVNMingXiCell::layoutSubviews()
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // A 302-point row gives thirds of 99.33: time at x = 2 and price at x = 101.33.
    const float t = float(w - 2 * kInset) / 3;
    _timeLabel->setFrame(kInset, 0, t, h);
    _priceLabel->setFrame(kInset + t, 0, t, h);
    // Whole points and one to spare: a frame rounded below the text's width would cut it.
    const qreal volumeWidth = std::ceil(ui::Label::widthOfText(_volumeLabel->text(), _volumeLabel->font())) + 1;
    _volumeLabel->setFrame(w - kInset - volumeWidth, 0, volumeWidth, h);
}

void QVNMingXiCell::setTime(const QString &time)
{
    _timeLabel->setText(time);
}

void QVNMingXiCell::setPrice(const QString &price, const QColor &textColor)
{
    // "10.25" has 5 characters and keeps 12 and 12. Six characters give 10 and 11. "1234.56" has 7
    // and gives 9 and 10.
    constexpr int kLong = 7;
    constexpr int kMedium = 6;
    const qsizetype length = price.size();
    _priceLabel->setText(price);
    _priceLabel->setTextColor(textColor);
    _priceLabel->setFont(ui::Font::systemFontOfSize(length >= kLong ? 9 : length == kMedium ? 10 : 12));
    _volumeLabel->setFont(ui::Font::systemFontOfSize(length >= kLong ? 10 : length == kMedium ? 11 : 12));
    // The volume font may have changed, so the volume frame is measured again.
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
