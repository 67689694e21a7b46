// The candlestick chart's drawing: the price area computed as plain data from the rows,
// painted from that data, and the texts of the labels and read-out line.
#include "Classes/QuoteCharts/CandlestickChartView.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/QuoteChartsKLineStyle.h"
#include "Platform/UI/Label.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace quotecharts {

namespace {

namespace st = quotecharts::style;
namespace kl = quotecharts::style::kline;

const QColor kAverageColors[] = {st::kMa5, st::kMa10, st::kMa20, st::kMa30};

} // namespace

CandlestickDrawing CandlestickChartView::computeDrawing()
{
    CandlestickDrawing d;
    const QRectF r = clientRect;
    d.border = outerBorder(r);
    d.grid.outline = ChartFrame{QRectF(std::floor(r.x()) - 0.5, pixelCentre(r.y()), r.width(),
                                       std::floor(r.height()) - 1),
                                st::kBorder, st::kBorderWidth};
    for (int i = 1; i < kl::kPriceRows; ++i) {
        const qreal y = pixelCentre(r.y() + r.height() * i / kl::kPriceRows);
        d.grid.lines.append(ChartSegment{QLineF(r.x(), y, r.right(), y), st::kBorder, st::kBorderWidth, st::kDash});
    }
    _iKLineCanShowCount = fKSize > 0 ? int(r.width() / fKSize) : 0;
    const int start = windowStart();
    if (_series.rows().isEmpty())
        return d;

    const Extremes e = getMaxPrice();
    _maxPrice = e.maxPrice;
    _minPrice = e.minPrice;
    _lMaxVolume = e.maxVolume;
    // Flat prices give no scale: every price then sits on the middle line.
    const float range = _maxPrice - _minPrice;
    heightPerPrice = range > 0 ? float(r.height() / range) : 0;
    for (int i = 0; i <= kl::kPriceRows; ++i)
        d.priceTexts.append(QString::number(double(_maxPrice - range / kl::kPriceRows * i), 'f', 2));
    d.startTime = getTimeAtIndex(start);
    d.endTime = getTimeAtIndex(int(_series.rows().size()) - 1);

    const bool averages = _series.averagesMatchBars();
    QPolygonF points[4];
    const PriceScale scale = priceScale();
    const float top = scale.top;
    const float perPrice = scale.perPrice;
    const float savedPer = heightPerPrice;
    heightPerPrice = perPrice;
    d.candles.reserve(_series.bars().size() - start);
    const QList<PriceBar> &bars = _series.bars();
    for (qsizetype row = start; row < bars.size(); ++row) {
        const int i = int(row - start);
        d.candles.append(kLineShape(r, top, bars.at(row), i));
        if (!averages)
            continue;
        const CandlestickSeries::Averages &values = _series.averages().at(row);
        // Through the candle's wick.
        const qreal x = pixelCentre(r.x() + i * fKSize + fKSize / 2);
        for (int k = 0; k < 4; ++k)
            points[k].append(QPointF(x, r.y() + (top - values[k]) * perPrice));
    }
    heightPerPrice = savedPer;
    if (averages) {
        for (int k = 0; k < 4; ++k)
            d.averages.append(ChartPolyline{points[k], kAverageColors[k], st::kLineWidth});
    }
    return d;
}

CandlestickChartView::PriceScale CandlestickChartView::priceScale() const
{
    if (_maxPrice - _minPrice > 0)
        return {_maxPrice, heightPerPrice};
    return {_maxPrice + float(clientRect.height() / 2), 1};
}

void CandlestickChartView::redraw()
{
    CandlestickDrawing next = computeDrawing();
    const std::optional<QRectF> strip = changedStrip(_drawing, next);
    _drawing = std::move(next);
    if (!strip)
        setNeedsDisplay();
    else if (!strip->isEmpty())
        setNeedsDisplayInRect(*strip);
    for (int i = 0; i < _drawing.priceTexts.size() && i < _priceLabels.size(); ++i)
        _priceLabels.at(i)->setText(_drawing.priceTexts.at(i));
    if (!_series.rows().isEmpty()) {
        _startTimeLabel->setText(_drawing.startTime);
        _endTimeLabel->setText(_drawing.endTime);
    }
}

std::optional<QRectF> CandlestickChartView::changedStrip(const CandlestickDrawing &before, const CandlestickDrawing &after) const
{
    // Only candles and average points that moved under the same scale stay within a strip.
    if (!(before.border == after.border) || !(before.grid == after.grid) || before.priceTexts != after.priceTexts
        || before.candles.size() != after.candles.size() || before.averages.size() != after.averages.size())
        return std::nullopt;
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    const auto take = [&](qreal l, qreal r) {
        left = std::min(left, l);
        right = std::max(right, r);
    };
    for (qsizetype i = 0; i < after.candles.size(); ++i) {
        const ChartCandle &a = before.candles.at(i);
        const ChartCandle &b = after.candles.at(i);
        if (!(a == b))
            take(std::min(a.body.left(), b.body.left()) - 1, std::max(a.body.right(), b.body.right()) + 1);
    }
    for (qsizetype k = 0; k < after.averages.size(); ++k) {
        const QPolygonF &a = before.averages.at(k).points;
        const QPolygonF &b = after.averages.at(k).points;
        if (a.size() != b.size() || before.averages.at(k).color != after.averages.at(k).color)
            return std::nullopt;
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (a.at(i) == b.at(i))
                continue;
            // The segments to both neighbours move with the point.
            take(b.at(std::max<qsizetype>(0, i - 1)).x(), b.at(std::min<qsizetype>(b.size() - 1, i + 1)).x());
        }
    }
    if (left > right)
        return QRectF();
    // Pens and antialiasing reach past the shapes; the grid's outline bounds the strip.
    const QRectF area = after.grid.outline.rect.adjusted(-2, -2, 2, 2);
    return QRectF(left - 2, area.top(), right - left + 4, area.height()) & area;
}

void CandlestickChartView::paint(QPainter &painter)
{
    const CandlestickDrawing &d = _drawing;
    quotecharts::paint(painter, d.border);
    quotecharts::paint(painter, d.grid);
    // A strip painted again draws only what reaches it.
    for (const ChartCandle &candle : d.candles) {
        if (quotecharts::reachesClip(painter, candle.body.left(), candle.body.right()))
            quotecharts::paint(painter, candle);
    }
    for (const ChartPolyline &line : d.averages)
        quotecharts::paintClipped(painter, line);
}

QString CandlestickChartView::volumeText(const Row &bar)
{
    return QStringLiteral("成交量%1手").arg(core::storage::SettingsStore::getFormatStringByValue(core::baseui::getLongLongAtIndex(bar, 5) / kSharesPerLot));
}

QString CandlestickChartView::capitalText(const Row &row)
{
    return QStringLiteral("%1元").arg(
        core::storage::SettingsStore::getFormatStringByValue(core::baseui::getLongLongAtIndex(row, 1) - core::baseui::getLongLongAtIndex(row, 2)));
}

void CandlestickChartView::resetLabels()
{
    const QString none = QString::fromLatin1(st::kNoValue);
    for (const auto &label : std::as_const(_priceLabels))
        label->setText(none);
    for (const auto &label : std::as_const(_techScaleLabels))
        label->setText(none);
    _startTimeLabel->setText(none);
    _endTimeLabel->setText(none);
    _turnoverLabel->setText(none);
}

void CandlestickChartView::updateTechLabel(const IndicatorScale &scale)
{
    const auto text = [&](double v) {
        if (scale.count == 0)
            return core::storage::SettingsStore::getFormatStringByValue(qint64(v));
        return QString::number(v, 'f', scale.count == 2 ? 2 : 3);
    };
    _techScaleLabels.at(0)->setText(text(scale.maxIn));
    _techScaleLabels.at(1)->setText(scale.mid ? text(*scale.mid) : QString());
    _techScaleLabels.at(2)->setText(text(scale.maxOut));
}

void CandlestickChartView::updateTechButtonText()
{
    updateTechButtonTextAtIndex(int(_series.rows().size()) - 1);
}

void CandlestickChartView::updateTechButtonTextAtIndex(int index)
{
    const bool capitalHidden = !_techLineView->shouldDrawCapital && _techLineView->techLineType == IndicatorPaneView::Capital;
    if (_currentTechType == Volume || _currentTechType == Capital) {
        setTechButtonTitle(techTitles().at(_currentTechType));
        QString text;
        if (_currentTechType == Volume && index >= 0 && index < _series.rows().size())
            text = volumeText(_series.rows().at(index));
        else if (_currentTechType == Capital && !_series.capitalRows().isEmpty())
            text = capitalText(_series.capitalRows().at(std::clamp<qsizetype>(index, 0, _series.capitalRows().size() - 1)));
        _turnoverLabel->setText(capitalHidden ? QString() : text);
        return;
    }
    static const char *const kParts[][3] = {
        {"DIF:", "DEA:", "MACD:"}, {"K:", "D:", "J:"}, {"RSI:", "RSI:", "RSI:"}, {"MID:", "UP:", "LOW:"}};
    const QJsonArray values = getTechValueAtIndex(index);
    QStringList parts;
    for (int k = 0; k < 3; ++k)
        parts.append(QString::fromLatin1(kParts[_currentTechType - MACD][k])
                     + QString::number(core::baseui::getDoubleAtIndex(values, k), 'f', 3));
    // Each part takes its colour by its place: parts that read alike keep their own.
    const QColor colors[] = {st::kWhite, st::kOrange, st::kPurple};
    QList<ui::TextRange> ranges;
    int start = 0;
    for (int k = 0; k < 3; ++k) {
        ranges.append(ui::TextRange{start, int(parts.at(k).size()), colors[k], std::nullopt});
        start += int(parts.at(k).size()) + 1;
    }
    _turnoverLabel->setText(parts.join(QLatin1Char(' ')), ranges);
}

} // namespace quotecharts
