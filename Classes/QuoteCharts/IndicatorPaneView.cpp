/*
 * Draws the indicator pane under a price chart: volume bars, capital-flow bars, or MACD, KDJ, RSI
 * or BOLL lines, chosen by techLineType. redraw builds an IndicatorDrawing from the current data
 * and sends its scale on _updateLabelSignal. It then repaints the whole pane, or only the strips
 * where bars changed; paint reads only the stored drawing, so data or _kSize changes show only
 * after redraw. Every mode shows the last bars that fit the width at _kSize points each. Taps are
 * forwarded as _tapGestureSignal.
 */
#include "Classes/QuoteCharts/IndicatorPaneView.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TapGesture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quotecharts {

namespace {

// Group capital covers the 50 calendar days ending at _groupEndDay, or today when that day is
// unset.
constexpr int kGroupDays = 50;
// RSI always uses a fixed 0–100 scale with its middle at 50.
constexpr double kRsiTop = 100;
constexpr double kRsiMiddle = 50;
constexpr qreal kMessageHeight = 20;
constexpr qreal kMessageFontSize = 16;
constexpr qreal kZeroLineWidth = 0.5;
// Shown in place of the capital bars when shouldDrawCapital is false.
const QString kDailyOnlyMessage = QStringLiteral("资金趋势指标仅适用于日K线");

QJsonArray values(const QJsonObject &row)
{
    return row.value(QStringLiteral("JieGuo")).toArray();
}

// The dashed line across the pane at y, on a pixel's middle; one on the pane's bottom edge
// takes the pixel above it, inside the pane.
ChartSegment axisLineAt(const QRectF &pane, qreal y)
{
    const qreal middle = std::min(pixelCentre(y), pixelCentre(pane.bottom() - 1));
    return ChartSegment{QLineF(pane.x(), middle, pane.right(), middle), quotecharts::style::kBorder,
                        quotecharts::style::kLineWidth, quotecharts::style::kDash};
}

} // namespace

IndicatorPaneView::IndicatorPaneView(const QRectF &frame, QWidget *parent)
    : BaseChartView(frame, nullptr, parent)
{
    // clientRect is the pane in its own coordinates, starting at 0,0.
    clientRect = QRectF(0, 0, frame.width(), frame.height());
    setBackgroundColor(quotecharts::style::kBackground);
    // Bars, lines and candles are drawn again only when they change: a crosshair line
    // crossing the pane repaints its strip from the cached drawing.
    setLayerCached(true);
    auto *tap = new ui::TapGesture(this);
    _disposables += tap->actions().subscribe([this](ui::GestureRecognizer *) { _tapGestureSignal.sendNext({}); });
}

// Both bar-width fields are kept equal.
void IndicatorPaneView::setKSize(float size)
{
    _kSize = size;
    fKSize = size;
}

qint64 IndicatorPaneView::getGroupDataAtIndex(int index) const
{
    // Indexes outside the 50-day list give 0.
    return index >= 0 && index < _groupCapitalDatas.size() ? _groupCapitalDatas.at(index) : 0;
}

void IndicatorPaneView::changeTechLineType()
{
    // Index securities keep their type. Otherwise Volume and Capital swap; other types stay as
    // they are but are still redrawn.
    if (isIndex)
        return;
    if (techLineType == Volume)
        techLineType = Capital;
    else if (techLineType == Capital)
        techLineType = Volume;
    redraw();
}

std::optional<qint64> IndicatorPaneView::getPreDataFromDate(qint64 seconds) const
{
    const QDate end = _groupEndDay.isValid() ? _groupEndDay : core::marketclock::today();
    const QDate first = end.addDays(-(kGroupDays - 1));
    // Walks back one day at a time from the day of seconds, stopping at the window's first day. A
    // day with no entry is skipped for the one before it; nothing found in the window gives
    // nullopt.
    for (QDate day = core::marketclock::dayOfSeconds(seconds); day.isValid() && day >= first; day = day.addDays(-1)) {
        const auto value = _groupCapital.constFind(day.toString(QStringLiteral("yyyy-MM-dd")));
        if (value != _groupCapital.constEnd())
            return *value;
    }
    return std::nullopt;
}

IndicatorPaneView::MacdExtremes IndicatorPaneView::getMaxMACD(int start) const
{
    MacdExtremes e;
    for (int i = std::max(0, start); i < _techDataSource.size(); ++i) {
        const QJsonArray v = values(_techDataSource.at(i));
        // Each row's largest of its first three values counts: a positive one can raise maxIn, a
        // negative one can lower maxOut, and zero is skipped.
        float rowMax = float(core::baseui::getDoubleAtIndex(v, 0));
        for (int k = 1; k < 3; ++k)
            rowMax = std::max(rowMax, float(core::baseui::getDoubleAtIndex(v, k)));
        if (rowMax > 0)
            e.maxIn = std::max(e.maxIn, rowMax);
        else if (rowMax < 0)
            e.maxOut = std::min(e.maxOut, rowMax);
    }
    return e;
}

qint64 IndicatorPaneView::capitalValue(const Row &row) const
{
    // Capital value is column 1 minus column 2.
    return core::baseui::getLongLongAtIndex(row, 1) - core::baseui::getLongLongAtIndex(row, 2);
}

void IndicatorPaneView::rebuildGroupCapital()
{
    const QDate end = _groupEndDay.isValid() ? _groupEndDay : core::marketclock::today();
    _groupCapitalDatas.clear();
    // Fills 50 entries, oldest first. Days with no stored value give 0, so the list has a fixed
    // length whatever _groupCapital holds.
    for (int n = kGroupDays - 1; n >= 0; --n)
        _groupCapitalDatas.append(_groupCapital.value(end.addDays(-n).toString(QStringLiteral("yyyy-MM-dd")), 0));
}

IndicatorDrawing IndicatorPaneView::computeDrawing()
{
    IndicatorDrawing d;
    const QRectF r = clientRect;
    // The pane's first and last rows and columns of pixels.
    const QPointF borderTopLeft(pixelCentre(r.x()), pixelCentre(r.y()));
    const QPointF borderBottomRight(pixelCentre(r.right() - 1), pixelCentre(r.bottom() - 1));
    d.border = ChartFrame{QRectF(borderTopLeft, borderBottomRight), quotecharts::style::kBorder,
                          quotecharts::style::kBorderWidth};
    // Capital mode without shouldDrawCapital draws only the border and the centred message.
    if (!shouldDrawCapital && techLineType == Capital) {
        d.message = kDailyOnlyMessage;
        d.messageRect = QRectF(0, r.height() / 2 - kMessageHeight / 2, r.width(), kMessageHeight);
        return d;
    }
    // For example, 300 points wide at 6 per bar gives 50 visible bars, and barStart is the first
    // of the last 50. A data set longer than that uses its own start; a shorter one uses the bars'
    // start.
    const int visible = _kSize > 0 ? int(r.width() / _kSize) : 0;
    const int bars = int(_dataSource.size());
    const int barStart = bars > visible ? bars - visible : 0;
    const auto startFor = [&](qsizetype rows) { return rows > visible ? int(rows) - visible : barStart; };

    switch (techLineType) {
    case Capital:
        drawCapitalBars(d, startFor(_capitalRows.size()));
        break;
    case MACD:
    case KDJ:
    case RSI:
    case BOLL:
        if (!_techDataSource.isEmpty())
            drawTech(d, startFor(_techDataSource.size()));
        break;
    // Volume and any other type draw volume bars.
    default:
        drawVolumeBars(d, barStart);
        break;
    }
    return d;
}

void IndicatorPaneView::drawCapitalBars(IndicatorDrawing &d, int start)
{
    const QRectF r = clientRect;
    if (_capitalRows.isEmpty())
        return;
    // techCapitalType 1 shows the 50-day group instead of the per-bar rows.
    const bool group = techCapitalType == 1;
    qint64 maxIn = 0;
    qint64 maxOut = 0;
    QList<qint64> shown;
    if (group) {
        rebuildGroupCapital();
        shown = _groupCapitalDatas;
    } else {
        for (int i = start; i < _capitalRows.size(); ++i)
            shown.append(capitalValue(_capitalRows.at(i)));
    }
    // Inflows set maxIn; outflows set maxOut as a magnitude; zeros change neither.
    for (qint64 v : shown) {
        if (v > 0)
            maxIn = std::max(maxIn, v);
        else
            maxOut = std::max(maxOut, -v);
    }
    d.scale = IndicatorScale{double(maxIn), std::nullopt, double(-maxOut), 0};
    const qint64 range = maxIn + maxOut;
    _heightPerCapital = range > 0 ? r.height() / double(range) : 0;
    // The zero line divides the pane as inflow divides the range, so bars of either
    // side stay inside; with no flow at all it sits in the middle.
    const double ratio = range > 0 ? double(maxIn) / double(range) : 0.5;
    // For maxIn 300 and maxOut 100 in an 80-point pane: ratio 0.75, zero line at y 60, 0.2 points
    // per unit. So +300 reaches y 0 and −100 reaches y 80.
    const qreal y0 = r.y() + ratio * r.height();
    d.axisLine = axisLineAt(r, y0);
    for (int i = 0; i < shown.size(); ++i) {
        const qint64 v = shown.at(i);
        const qreal x = r.x() + i * _kSize;
        // A zero value is a thin white line across the bar's width, inset half a point each side.
        if (v == 0) {
            d.segments.append(
                ChartSegment{QLineF(x + 0.5, y0, x + _kSize - 0.5, y0), quotecharts::style::kWhite, kZeroLineWidth});
            continue;
        }
        // Inflows get a negative height, upward from the zero line; normalized turns either sign
        // into a rect of positive size.
        const qreal h = -double(v) * _heightPerCapital;
        d.bars.append(ChartBar{barOutline(x, _kSize, y0, h).normalized(),
                               v > 0 ? quotecharts::style::kRise : quotecharts::style::kCandleFall, true});
    }
}

void IndicatorPaneView::drawVolumeBars(IndicatorDrawing &d, int start)
{
    const QRectF r = clientRect;
    if (_bars.isEmpty())
        return;
    qint64 maxVolume = 0;
    // The maximum is taken over the shown bars only, so the tallest visible bar fills the pane.
    for (qsizetype i = start; i < _bars.size(); ++i)
        maxVolume = std::max(maxVolume, _bars.at(i).volume);
    d.scale = IndicatorScale{double(maxVolume), std::nullopt, 0, 0};
    _heightPerVolume = maxVolume > 0 ? float(r.height() / double(maxVolume)) : 0;
    const qreal mid = r.y() + r.height() / 2;
    d.axisLine = axisLineAt(r, mid);
    if (maxVolume <= 0)
        return;
    for (qsizetype row = start; row < _bars.size(); ++row) {
        const PriceBar &bar = _bars.at(row);
        // The first two bars have no close before them to compare with.
        const double lastClose = row < 2 ? -1 : _bars.at(row - 1).close;
        // A bar is falling when its close is below the previous close, or for the first two bars,
        // below its own open. Falling bars are filled; rising ones are outlined.
        const bool falling = lastClose > 0 ? bar.close < lastClose : bar.close < bar.open;
        const qreal h = double(bar.volume) * _heightPerVolume;
        // x counts from start, so the first shown bar sits at the pane's left edge.
        const qreal x = r.x() + qreal(row - start) * _kSize;
        d.bars.append(ChartBar{barOutline(x, _kSize, r.bottom() - h, h),
                               falling ? quotecharts::style::kCandleFall : quotecharts::style::kRise, falling});
    }
}

void IndicatorPaneView::drawTech(IndicatorDrawing &d, int start)
{
    const QRectF r = clientRect;
    double max = 0;
    double min = 0;
    bool seen = false;
    // RSI skips the scan, since its scale is fixed.
    if (techLineType != RSI) {
        // The minimum starts from the data: a fixed start would squeeze values above it.
        for (int i = start; i < _techDataSource.size(); ++i) {
            const QJsonArray v = values(_techDataSource.at(i));
            for (int k = 0; k < 3; ++k) {
                const double x = core::baseui::getDoubleAtIndex(v, k);
                // min starts from the first value seen; max starts at 0, so the top of the scale
                // is never below 0.
                min = seen ? std::min(min, x) : x;
                max = std::max(max, x);
                seen = true;
            }
        }
        if (seen)
            max = std::max(max, min);
    }
    const double range = max - min;
    double per = range > 0 ? r.height() / range : 0;
    double mid = (max + min) / 2;
    const int count = techLineType == BOLL ? 2 : 3;
    if (techLineType == RSI) {
        per = r.height() / kRsiTop;
        mid = kRsiMiddle;
        d.scale = IndicatorScale{kRsiTop, kRsiMiddle, 0, 0};
    } else {
        d.scale = IndicatorScale{max, mid, min, count};
    }
    _heightPerCapital = per;
    if (techLineType == BOLL)
        heightPerPrice = float(per);
    const qreal middle = r.y() + r.height() / 2;
    d.axisLine = axisLineAt(r, middle);

    // MACD is centred on mid at the pane's middle; RSI runs from the bottom, where 70 in a
    // 100-point pane gives y 30. KDJ and BOLL put min on the bottom edge.
    const auto yOf = [&](double v) -> qreal {
        if (techLineType != RSI && range <= 0)
            return middle;  // equal extremes: a flat middle line
        switch (techLineType) {
        case MACD:
            return middle - per * (v - mid);
        case RSI:
            return r.bottom() - per * v;
        default:
            return r.bottom() - per * (v - min);
        }
    };
    QPolygonF lines[3];
    for (int row = start; row < _techDataSource.size(); ++row) {
        const int i = row - start;
        const QJsonArray v = values(_techDataSource.at(row));
        // The bar's middle column: the MACD bar is a one-point line down it, and the lines
        // pass through it.
        const qreal x = pixelCentre(r.x() + i * _kSize + _kSize / 2);
        for (int k = 0; k < 3; ++k)
            lines[k].append(QPointF(x, yOf(core::baseui::getDoubleAtIndex(v, k))));
        // The third value is drawn as a bar from the middle line: up in the rise colour when
        // positive, down otherwise.
        if (techLineType == MACD) {
            const double c = core::baseui::getDoubleAtIndex(v, 2);
            d.segments.append(ChartSegment{QLineF(x, middle, x, middle - c * per),
                                           c > 0 ? quotecharts::style::kRise : quotecharts::style::kCandleFall,
                                           quotecharts::style::kLineWidth});
        } else if (techLineType == BOLL && row < _bars.size() && range > 0) {
            d.candles.append(kLineShape(r, float(max), _bars.at(row), i));
        }
    }
    d.lines.append(ChartPolyline{lines[0], quotecharts::style::kWhite, quotecharts::style::kLineWidth});
    d.lines.append(ChartPolyline{lines[1], quotecharts::style::kOrange, quotecharts::style::kLineWidth});
    // MACD draws two lines, since its third value is the bar.
    if (techLineType != MACD)
        d.lines.append(ChartPolyline{lines[2], quotecharts::style::kPurple, quotecharts::style::kLineWidth});
}

void IndicatorPaneView::redraw()
{
    // The new drawing replaces the old before any repaint. A nullopt strip repaints the whole
    // pane; an empty strip means nothing changed, so nothing is repainted.
    IndicatorDrawing next = computeDrawing();
    const std::optional<QRectF> strip = changedStrip(_drawing, next);
    _drawing = std::move(next);
    if (_drawing.scale)
        _updateLabelSignal.sendNext(*_drawing.scale);
    if (!strip)
        setNeedsDisplay();
    else if (!strip->isEmpty())
        setNeedsDisplayInRect(*strip);
}

std::optional<QRectF> IndicatorPaneView::changedStrip(const IndicatorDrawing &before, const IndicatorDrawing &after) const
{
    // Only a change of bars under the same scale and lines stays within a strip.
    if (!(before.border == after.border) || before.message != after.message || before.messageRect != after.messageRect
        || before.axisLine != after.axisLine || before.segments != after.segments || before.lines != after.lines
        || before.candles != after.candles || before.scale != after.scale || before.bars.size() != after.bars.size())
        return std::nullopt;
    QRectF strip;
    // before and after have the same bar count here, so the indexes match.
    for (qsizetype i = 0; i < after.bars.size(); ++i) {
        const ChartBar &a = before.bars.at(i);
        const ChartBar &b = after.bars.at(i);
        if (a.rect == b.rect && a.color == b.color && a.filled == b.filled)
            continue;
        const QRectF area = a.rect.united(b.rect);
        // Strips span the full height and reach 2 points past each side of a changed bar, so pen
        // edges repaint too. A bar over x 10–16 gives a strip from 8 to 18.
        strip = strip.united(QRectF(area.left() - 2, 0, area.width() + 4, height()));
    }
    return strip;
}

void IndicatorPaneView::drawOuterBorder(QPainter &painter, const QRectF &rect)
{
    quotecharts::paint(painter, ChartFrame{rect, quotecharts::style::kBorder, quotecharts::style::kBorderWidth});
}

void IndicatorPaneView::paint(QPainter &painter)
{
    const IndicatorDrawing &d = _drawing;
    quotecharts::paint(painter, d.border);
    if (!d.message.isEmpty()) {
        painter.setPen(quotecharts::style::kWhite);
        painter.setFont(ui::Font::boldSystemFontOfSize(kMessageFontSize));
        ui::drawText(painter, d.messageRect, Qt::AlignCenter, d.message);
        return;
    }
    if (d.axisLine)
        quotecharts::paint(painter, *d.axisLine);
    for (const ChartBar &bar : d.bars) {
        // Bars outside the clip are skipped, so a strip repaint draws only the few bars under it.
        if (!quotecharts::reachesClip(painter, bar.rect.left(), bar.rect.right()))
            continue;
        painter.setPen(QPen(bar.color, quotecharts::style::kLineWidth));
        painter.setBrush(bar.filled ? QBrush(bar.color) : QBrush(Qt::NoBrush));
        painter.drawRect(bar.rect);
    }
    // The brush is cleared so the segments, candles and lines after it are not filled with the
    // last bar's colour.
    painter.setBrush(Qt::NoBrush);
    quotecharts::paint(painter, d.segments);
    for (const ChartCandle &candle : d.candles)
        quotecharts::paint(painter, candle);
    for (const ChartPolyline &line : d.lines)
        quotecharts::paint(painter, line);
}

} // namespace quotecharts
