/*
 * Shows the latest trade ticks as kRowCount rows, built once in the constructor and found again by
 * tag through rowAt. setupViewWithDatas walks the rows from the bottom up and the ticks from the
 * newest back, so the newest tick lands in the bottom row. Each tick's cumulative volume becomes
 * that tick's own volume in lots. getNewestData reads back the bottom row, resetLabels puts every
 * row to the no-value text, and a tap anywhere on the view comes out of tapSignal.
 */
#include "Classes/QuoteCharts/TradeTicksView.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Classes/QuoteCharts/TradeTickRowView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGesture.h"

namespace quotecharts {

TradeTicksView::TradeTicksView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
{
    // The rows share the height equally: a 300-point frame gives 20 points a row.
    const float h = float(frame.height()) / kRowCount;
    for (int k = 0; k < kRowCount; ++k) {
        auto *row = new TradeTickRowView(QRectF(0, k * h, frame.width(), h), this);
        // The tag is the only link back to the row: rowAt looks it up as kFirstRowTag + k.
        row->setTag(kFirstRowTag + k);
    }
    auto *tap = new ui::TapGesture(this);
    _tapSignal = tap->actions().map([](ui::GestureRecognizer *) { return reactive::Unit(); });
}

TradeTickRowView *TradeTicksView::rowAt(int k) const
{
    // viewWithTag is not const, hence the cast; a view under that tag that is not a
    // TradeTickRowView gives null.
    return qobject_cast<TradeTickRowView *>(const_cast<TradeTicksView *>(this)->viewWithTag(kFirstRowTag + k));
}

void TradeTicksView::setupViewWithDatas(const QList<QJsonArray> &ticks, double lastClose)
{
    const int count = int(ticks.size());
    qint64 previousBefore = 0;
    for (int i = 0; i < kRowCount; ++i) {
        TradeTickRowView *row = rowAt(kRowCount - 1 - i);
        // With fewer ticks than rows, the top rows left over keep whatever they showed before.
        if (!row || i >= count)
            continue;
        const QJsonArray &tick = ticks.at(count - 1 - i);
        const qint64 cumulative = core::baseui::getLongLongAtIndex(tick, 2);
        // The oldest tick of a short list has no tick before it: the previous step's
        // reference stands in (0 in the first step), so it shows 0, and a lone tick
        // its whole cumulative volume.
        const qint64 before =
            count - 2 - i >= 0 ? core::baseui::getLongLongAtIndex(ticks.at(count - 2 - i), 2) : previousBefore;
        previousBefore = before;
        // Cumulative 12000 after 10000 gives 2000 / kSharesPerLot; integer division drops any
        // remainder.
        const qint64 volume = (cumulative - before) / kSharesPerLot;

        const double price = core::baseui::getDoubleAtIndex(tick, 1);
        QString priceText = quotecharts::priceText(float(price));
        QString volumeText = quotecharts::largeNumberText(volume);
        QColor priceColor = quotecharts::priceColor(priceText, lastClose);
        // Only a zero or missing price is no price: a stock may trade below 1.00.
        if (price == 0) {
            priceColor = quotecharts::style::kLabel;
            priceText = QString::fromLatin1(quotecharts::style::kNoValue);
            volumeText = priceText;
        }
        // A non-zero flag at index 5 is drawn in the rise colour, any other value in the fall
        // colour.
        const QColor volumeColor = core::baseui::getIntegerAtIndex(tick, 5) != 0 ? quotecharts::style::kRise : quotecharts::style::kFall;
        row->setTime(quotecharts::beijingTimeText(core::baseui::getLongLongAtIndex(tick, 0)));
        row->setPrice(priceText, priceColor);
        row->setVolume(volumeText, volumeColor);
    }
}

NewestTrade TradeTicksView::getNewestData() const
{
    const TradeTickRowView *bottom = rowAt(kRowCount - 1);
    // Reads the labels, so after resetLabels this returns the no-value texts rather than tick
    // data.
    return NewestTrade{bottom->getPrice(), bottom->getVolume(), bottom->getVolumeColor()};
}

void TradeTicksView::resetLabels()
{
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    for (int k = 0; k < kRowCount; ++k) {
        TradeTickRowView *row = rowAt(k);
        row->setTime(none);
        row->setPrice(none, quotecharts::style::kLabel);
        // The one-argument setVolume keeps each row's last volume colour.
        row->setVolume(none);
    }
}

} // namespace quotecharts
