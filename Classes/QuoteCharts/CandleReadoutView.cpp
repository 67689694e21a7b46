/*
 * Shows one crosshair candle in six labels: open, high and change in the top row, close, low and
 * amount below. setupViewWithDatas fills them from the row, and layoutSubviews lays them out in
 * two rows of three equal columns. The view is built with no hosting screen.
 */
#include "Classes/QuoteCharts/CandleReadoutView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/Label.h"

#include <cmath>

namespace quotecharts {

namespace {

constexpr qreal kCandleReadoutGap = 10;
constexpr int kReferenceIndex = 7;

// Prices always show two decimals, so 10.5 reads as 10.50.
QString price(const char *prefix, double value)
{
    return QString::fromUtf8(prefix) + QString::number(value, 'f', 2);
}

} // namespace

CandleReadoutView::CandleReadoutView(const QRectF &frame, QWidget *parent)
    : BaseChartView(frame, nullptr, parent)
{
    // The labels exist from construction onward; layoutSubviews returns early until they do.
    createSubviews();
}

void CandleReadoutView::createSubviews()
{
    const QFont font = core::baseui::adaptiveBoldFont(quotecharts::style::kline::kHeadFont);
    const auto make = [&](const char *first) {
        ui::Label *label = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignLeft);
        label->setText(QString::fromUtf8(first));
        return label;
    };
    _openLabel = make("开 - -");
    _highestLabel = make("高 - -");
    _amplitudeLabel = make("幅 - -");
    _closeLabel = make("收 - -");
    _lowestLabel = make("低 - -");
    _turnoverLabel = make("额 - -");
    layoutSubviews();
}

void CandleReadoutView::setupViewWithDatas(const QJsonArray &row)
{
    _row = row;
    // Row indices: 1 open, 2 high, 3 low, 4 close, 6 amount, and 7 the appended reference price.
    _openLabel->setText(price("开 ", core::baseui::getDoubleAtIndex(row, 1)));
    _highestLabel->setText(price("高 ", core::baseui::getDoubleAtIndex(row, 2)));
    _closeLabel->setText(price("收 ", core::baseui::getDoubleAtIndex(row, 4)));
    _lowestLabel->setText(price("低 ", core::baseui::getDoubleAtIndex(row, 3)));
    const float close = float(core::baseui::getDoubleAtIndex(row, 4));
    const float reference = float(core::baseui::getDoubleAtIndex(row, kReferenceIndex));
    // Without a reference price there is no change to show.
    const float change = reference != 0 ? (close - reference) * 100 / reference : NAN;
    _amplitudeLabel->setText(std::isfinite(change)
                                 ? QStringLiteral("幅 %1%").arg(double(change), 0, 'f', 2)
                                 : QStringLiteral("幅 - -"));
    _turnoverLabel->setText(QStringLiteral("额 ")
                            + core::storage::SettingsStore::getFormatStringByValue(core::baseui::getLongLongAtIndex(row, 6)));
}

void CandleReadoutView::layoutSubviews()
{
    if (!_openLabel)
        return;
    // Each label takes a third of the width left after two gaps, and half the height; the second
    // row sits at the bottom.
    const qreal b = (width() - 2 * kCandleReadoutGap) / 3;
    const qreal h = height() / 2;
    const auto row = [&](ui::Label *a, ui::Label *m, ui::Label *z, qreal y) {
        a->setFrame(kCandleReadoutGap, y, b, h);
        m->setFrame(a->frame().right() + kCandleReadoutGap, y, b, h);
        z->setFrame(m->frame().right() + kCandleReadoutGap, y, b, h);
    };
    row(_openLabel, _highestLabel, _amplitudeLabel, 0);
    row(_closeLabel, _lowestLabel, _turnoverLabel, height() - h);
}

} // namespace quotecharts
