/*
 * Builds a one-line readout: a time label, then four name/value pairs (价, 幅, 额, 量) placed left to
 * right. The constructor creates every label with placeholder text and lays them out once.
 * setupViewWithDatas reads one row, picking its columns by row kind, then sets the texts and
 * colours. It lays the labels out again, because the time label's width follows its text.
 */
#include "Classes/QuoteCharts/IntradayReadoutView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

#include <algorithm>
#include <cmath>

namespace quotecharts {

namespace {

constexpr int kIntradayReadoutFontSize = 14;
constexpr qreal kTimeX = 10;
constexpr qreal kTimeWidth = 40;
constexpr qreal kIntradayReadoutGap = 5;
constexpr int kValueLabels = 5;

} // namespace

IntradayReadoutView::IntradayReadoutView(const QRectF &frame, QWidget *parent)
    : BaseChartView(frame, nullptr, parent)
{
    using namespace quotecharts::style;
    const QFont bold = core::baseui::adaptiveBoldFont(kIntradayReadoutFontSize);
    _timeLabel = createLabelWithFont(ui::Font::systemFontOfSize(kIntradayReadoutFontSize), kWhite, Qt::AlignLeft);
    // A sample time, so the first layout measures the time label at a realistic width.
    _timeLabel->setText(QStringLiteral("11:30"));
    // Each pair is a bold name label in the label colour, followed by a bold value label in white.
    const auto pair = [&](QPointer<ui::Label> &name, QPointer<ui::Label> &value, const char *title) {
        name = createLabelWithFont(bold, kLabel, Qt::AlignLeft);
        name->setText(QString::fromUtf8(title));
        value = createLabelWithFont(bold, kWhite, Qt::AlignLeft);
        // An index's price or a day's amount is wider than its fifth of the bar: it shrinks, keeping every digit.
        value->setAdjustsFontSizeToFitWidth(true);
        value->setText(QStringLiteral("- -"));
    };
    pair(_minutePriceLabel, _minutePriceValueLabel, "价");
    pair(_amplitudeLabel, _amplitudeValueLabel, "幅");
    pair(_turnoverLabel, _turnoverValueLabel, "额");
    pair(_volumeLabel, _volumeValueLabel, "量");
    // Every label exists by now, and layoutSubviews reads each of them.
    layoutSubviews();
}

void IntradayReadoutView::layoutSubviews()
{
    const qreal h = bounds().height();
    // The bar width minus 100 fixed points is split into kValueLabels equal parts. For example, a
    // 600-wide bar gives (600 - 100) / 5 = 100 per value label.
    const float valueWidth = float(bounds().width() - 20 - 20 - 40 - 20) / kValueLabels;
    // At least its design width, and never narrower than "HH:mm" in this platform's font.
    const qreal timeWidth = std::max(kTimeWidth, std::ceil(ui::Label::widthOfText(_timeLabel->text(), _timeLabel->font())) + 1);
    _timeLabel->setFrame(kTimeX, 0, timeWidth, h);
    qreal x = _timeLabel->frame().right();
    // Each label starts kIntradayReadoutGap after the previous label's right edge. Name labels are
    // as wide as their text; value labels take the fixed valueWidth.
    for (ui::Label *label : {_minutePriceLabel.data(), _minutePriceValueLabel.data(), _amplitudeLabel.data(),
                             _amplitudeValueLabel.data(), _turnoverLabel.data(), _turnoverValueLabel.data(),
                             _volumeLabel.data(), _volumeValueLabel.data()}) {
        const bool isValue = label == _minutePriceValueLabel || label == _amplitudeValueLabel
            || label == _turnoverValueLabel || label == _volumeValueLabel;
        const qreal w = isValue ? valueWidth : ui::Label::widthOfText(label->text(), label->font());
        label->setFrame(x + kIntradayReadoutGap, 0, w, h);
        x = label->frame().right();
    }
}

void IntradayReadoutView::setupViewWithDatas(const QJsonArray &row, int dataSourceType)
{
    // A five-day row takes price, volume and amount from columns 4, 5 and 6, and its ratio from
    // the last column. An intraday row uses columns 1, 2, 3 and 5.
    const bool fiveDay = dataSourceType == FiveDay;
    const qint64 time = core::baseui::getLongLongAtIndex(row, 0);
    const double price = core::baseui::getDoubleAtIndex(row, fiveDay ? 4 : 1);
    const qint64 volume = core::baseui::getLongLongAtIndex(row, fiveDay ? 5 : 2);
    const qint64 amount = core::baseui::getLongLongAtIndex(row, fiveDay ? 6 : 3);
    const float ratio = float(core::baseui::getDoubleAtIndex(row, fiveDay ? int(row.size()) - 1 : 5));

    // Times are the exchange's: Beijing time whatever the machine's zone.
    _timeLabel->setText(quotecharts::beijingTimeText(time));
    // Only a negative ratio gets the fall colour; zero counts as a rise.
    const QColor color = ratio < 0 ? quotecharts::style::kFall : quotecharts::style::kRise;
    _minutePriceValueLabel->setTextColor(color);
    _amplitudeValueLabel->setTextColor(color);
    // The price is narrowed to float before printing, so the two decimals come from the float
    // value.
    _minutePriceValueLabel->setText(QString::asprintf("%0.2f", double(float(price))));
    // The ratio is a fraction: -0.0123 prints as "-1.23%".
    _amplitudeValueLabel->setText(QString::asprintf("%0.2f%%", double(ratio * 100)));
    _turnoverValueLabel->setText(quotecharts::largeNumberText(amount));
    // Volume is shown in lots: shares divided by kSharesPerLot.
    _volumeValueLabel->setText(quotecharts::largeNumberText(volume / kSharesPerLot));
    // Lay out again, since the new time text may have a different width.
    layoutSubviews();
}

} // namespace quotecharts
