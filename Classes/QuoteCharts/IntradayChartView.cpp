/*
 * Draws the intraday minute chart: a price line and an average line around the previous close,
 * per-minute volume bars below them, and for A-shares a side panel that swaps between trade ticks
 * and the order book on each tap. refreshDataWithCode clears the state, rebinds the three reply
 * streams and requests minute data (for A-shares also ticks and the five-level book); replies for
 * the current code reach refreshView and the side-panel refreshers. Every data change ends in
 * recompute, which builds an IntradayDrawing, writes the scale and turnover labels from it and
 * asks for a repaint. paint and setCursorPosition only read that stored drawing. Nothing is drawn
 * until a reply brings a header with the previous close and the auction row count.
 */
#include "Classes/QuoteCharts/IntradayChartView.h"

#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/OrderBookView.h"
#include "Classes/QuoteCharts/TradeTicksView.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace quotecharts {

namespace {

constexpr qreal kLeftInset = 10;
constexpr qreal kVolumeBand = 40;
constexpr qreal kTimeBand = 20;
// The height left after the volume and time bands is cut into seven equal units; the price and
// volume unit counts below add up to it.
constexpr int kIntradayUnits = 7;
constexpr int kIntradayPriceUnits = 5;
constexpr int kIntradayVolumeUnits = 2;
constexpr int kIntradayFontSize = 12;
constexpr qreal kLabelWidth = 100;
constexpr qreal kIntradayLabelHeight = 20;
constexpr int kIntradayGridRows = 4;
constexpr int kGridColumns = 4;

using quotecharts::style::kBorder;
using quotecharts::style::kBorderWidth;

} // namespace

IntradayChartView::IntradayChartView(const QRectF &frame, ui::ViewController *parentScreen, QWidget *parent)
    : BaseChartView(frame, parentScreen, parent)
    , QuoteChart(this)
    , _mainRect(frame)
{
    setBackgroundColor(quotecharts::style::kBackground);
    // The drawing is kept in the layer until the data changes; the crosshair moves over it.
    setLayerCached(true);
    const qreal w = frame.width();
    const qreal h = frame.height();
    // A-shares give the right-hand kSidePanelWidth to the side panel, and other markets use the
    // full width for the chart.
    clientRect = isAShare() ? QRectF(0, 0, w - kSidePanelWidth, h) : QRectF(0, 0, w, h);
    mainFrameSetting();

    if (isAShare()) {
        // The side panel starts at the chart's right edge and stops above the time band.
        _RightDataRect = QRectF(clientRect.right(), clientRect.y(), w - clientRect.width(), h - kTimeBand);
        _tradeTicksView = new TradeTicksView(_RightDataRect, this);
        _tradeTicksView->setBackgroundColor(quotecharts::style::kBackground);
        _fiveRangeView = new OrderBookView(_RightDataRect, this);
        _fiveRangeView->setBackgroundColor(quotecharts::style::kBackground);
        // Tapping the visible panel hides it and shows the other one.
        _disposables += _tradeTicksView->tapSignal().subscribe(reactive::guard(this, [this](reactive::Unit) {
            _fiveRangeView->setHidden(false);
            _tradeTicksView->setHidden(true);
        }));
        _disposables += _fiveRangeView->tapSignal().subscribe(reactive::guard(this, [this](reactive::Unit) {
            _tradeTicksView->setHidden(false);
            _fiveRangeView->setHidden(true);
        }));
        // Only A-shares get the session time labels, which is why timeLabels() can return none.
        addTimeLabels();
    }

    // Made here, the crosshair lines stay under the labels made below.
    _crosshairView = new CrosshairView(this, quotecharts::style::kCursor);
    // The horizontal line spans the chart width past the left inset, and the vertical one runs
    // down to the top of the time band.
    _crosshairView->setLineFrame(CrosshairView::Horizontal, QRectF(kLeftInset, 0, clientRect.width() - kLeftInset, 1));
    _crosshairView->setLineFrame(CrosshairView::Vertical, QRectF(0, 0, 1, clientRect.height() - kTimeBand));

    _turnoverLabel = createLabelWithFont(core::baseui::adaptiveFont(kIntradayFontSize), quotecharts::style::kLabel, Qt::AlignLeft);
    // The label sits in the band between the price area and the volume area.
    _turnoverLabel->setFrame(kLeftInset, _MinuteRect.bottom(), clientRect.width() - kLeftInset, kVolumeBand);
    _turnoverLabel->setBackgroundColor(quotecharts::style::kBackground);
    _turnoverLabel->setText(QStringLiteral("成交量0万手"));
    addPriceAndAmplitudeLabels();

    _touchTracker = new ui::TouchTracker(this);
    _disposables += _touchTracker->touches().subscribe(reactive::guard(this, [this](const ui::Touch &t) {
        touch(t);
    }));
}

IntradayChartView::~IntradayChartView()
{
    // A chart that never asked has nothing to cancel; past the application's end
    // there is no client left to cancel with.
    if (!_sCode.isEmpty() && !QCoreApplication::closingDown())
        _viewModel.cancelOwnedSubscribes();
}

void IntradayChartView::mainFrameSetting()
{
    // Example: a client height of 340 leaves 280, so u is 40. The price area is then 200 high from
    // y 0, and the volume area starts at 240 and is 80 high. It ends at 320, where the 20-point
    // time band begins.
    const float u = float(clientRect.height() - kVolumeBand - kTimeBand) / kIntradayUnits;
    _MinuteRect = QRectF(kLeftInset, 0, clientRect.width() - kLeftInset, kIntradayPriceUnits * u);
    _VolRect = QRectF(kLeftInset, _MinuteRect.bottom() + kVolumeBand, _MinuteRect.width(), kIntradayVolumeUnits * u);
}

void IntradayChartView::addTimeLabels()
{
    // The three time labels share one frame and differ only in alignment, so they sit at the left,
    // centre and right of the band.
    const QRectF frame(kLeftInset, _VolRect.bottom(), _VolRect.width(), kTimeBand);
    const QFont font = core::baseui::adaptiveFont(kIntradayFontSize);
    _startTimeLabel = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignLeft);
    _middleTimeLabel = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignHCenter);
    _endTimeLabel = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignRight);
    _startTimeLabel->setText(QStringLiteral("09:30"));
    _middleTimeLabel->setText(QStringLiteral("11:30"));
    _endTimeLabel->setText(QStringLiteral("15:00"));
    for (ui::Label *label : {_startTimeLabel.data(), _middleTimeLabel.data(), _endTimeLabel.data()})
        label->setFrame(frame);
}

void IntradayChartView::addPriceAndAmplitudeLabels()
{
    const QFont font = core::baseui::adaptiveFont(kIntradayFontSize);
    const qreal x0 = _MinuteRect.x();
    const qreal y0 = _MinuteRect.y();
    const qreal w = _MinuteRect.width();
    const qreal h = _MinuteRect.height();
    const auto make = [&](const QColor &color, Qt::Alignment alignment, qreal x, qreal y) {
        ui::Label *label = createLabelWithFont(font, color, alignment);
        label->setFrame(x, y, kLabelWidth, kIntradayLabelHeight);
        return label;
    };
    using namespace quotecharts::style;
    _highestPriceLabel = make(kRise, Qt::AlignLeft, x0, y0);
    // The close label is centred on the price area's middle line, where the previous close is
    // plotted.
    _lastClosePriceLabel = make(kLabel, Qt::AlignLeft, x0, y0 + h / 2 - kIntradayLabelHeight / 2);
    _lowestPriceLabel = make(kFall, Qt::AlignLeft, x0, y0 + h - kIntradayLabelHeight);
    _highestAmplitudeLabel = make(kRise, Qt::AlignRight, x0 + w - kLabelWidth, y0);
    _lowestAmplitudeLabel = make(kFall, Qt::AlignRight, x0 + w - kLabelWidth, y0 + h - kIntradayLabelHeight);
}

QList<ui::Label *> IntradayChartView::scaleLabels() const
{
    // These are the labels that resetLabels blanks together.
    return {_highestPriceLabel, _lastClosePriceLabel, _lowestPriceLabel, _highestAmplitudeLabel,
            _lowestAmplitudeLabel};
}

QList<ui::Label *> IntradayChartView::timeLabels() const
{
    if (!_startTimeLabel)
        return {};
    return {_startTimeLabel, _middleTimeLabel, _endTimeLabel};
}

void IntradayChartView::refreshDataWithCode(const QString &code)
{
    _sCode = code;
    _dataSource.clear();
    _tradeTicks.clear();
    _fiveRangeData.clear();
    // A close of -1 keeps the side-panel refreshers idle until a header brings the new previous
    // close.
    _lastClosePrice = -1;
    _hasHeader = false;
    // All earlier requests are dropped before this code's requests are made.
    _viewModel.cancelAllSubscribes();
    bindSubscribers();
    if (isAShare()) {
        _viewModel.getQuoteTickWithCode(code);
        _viewModel.getFiveRangeWithCode(code);
        _viewModel.getQuoteMinWithCode(code, false);
    } else {
        _viewModel.getQuoteMinWithCode(code, true);
    }
    // _hasHeader is false here, so this draws nothing and clears the previous code's picture.
    recompute();
}

void IntradayChartView::bindSubscribers()
{
    // Disposing first means a rebind never leaves two handlers on the same stream.
    dispose();
    // Replies of another code are dropped: a push or an answer still on its way when this
    // chart took the id goes to this chart (ReplyCode).
    _quoteMinDispose.set(_viewModel.getQuoteMinSignal().subscribe(
        reactive::guard(this, [this](const std::optional<QJsonObject> &t) {
            if (t && core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofSecurityTable(*t), _sCode))
                refreshView(t->value(QStringLiteral("data")).toArray().at(0).toArray());
        })));
    _quoteTickDispose.set(_viewModel.getQuoteTickSignal().subscribe(
        reactive::guard(this, [this](const std::optional<QJsonObject> &t) {
            if (t && core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofSecurityTable(*t), _sCode))
                refreshTradeTicksView(t->value(QStringLiteral("data")).toArray().at(0).toArray());
        })));
    _fiveRangeDispose.set(_viewModel.getFiveRangeSignal().subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            // An empty book is ignored, so the last non-empty book for this code stays in
            // _fiveRangeData for refreshView to replay.
            if (message.data().RepDataStkData.isEmpty()
                || !core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofQuotes(message), _sCode))
                return;
            _fiveRangeData = message.data().RepDataStkData;
            refreshFiveRangeView(_fiveRangeData);
        })));
}

void IntradayChartView::dispose()
{
    _quoteMinDispose.dispose();
    _quoteTickDispose.dispose();
    _fiveRangeDispose.dispose();
}

void IntradayChartView::endRefreshData()
{
    // Stops the requests and handlers, then clears the rows so recompute draws nothing.
    _viewModel.cancelOwnedSubscribes();
    dispose();
    _dataSource.clear();
    _tradeTicks.clear();
    _hasHeader = false;
    resetLabels();
    recompute();
}

void IntradayChartView::resetLabels()
{
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    for (ui::Label *label : scaleLabels())
        label->setText(none);
    _turnoverLabel->setText(none);
    // Only A-shares have the side panels, and they go back to showing the order book.
    if (_fiveRangeView) {
        _fiveRangeView->resetLabels();
        _tradeTicksView->resetLabels();
        _tradeTicksView->setHidden(true);
        _fiveRangeView->setHidden(false);
    }
}

void IntradayChartView::refreshView(const QJsonArray &record)
{
    // A record longer than five cells carries the header: the previous close in cell 6 and the
    // auction row count in cell 4.
    constexpr int kHeaderCells = 5;
    const QJsonValue series = record.at(1);
    if (series.isObject()) {
        QList<Row> rows;
        for (const QJsonValue &row : series.toObject().value(QStringLiteral("data")).toArray())
            rows.append(row.toArray());
        // A pushed minute replaces the current minute or starts the next one.
        series::mergePushedRows(_dataSource, rows);
    }
    if (record.size() > kHeaderCells) {
        _lastClosePrice = float(core::baseui::getDoubleAtIndex(record, 6));
        _JiHeJingJiaDianShu = int(core::baseui::getIntegerAtIndex(record, 4));
        _hasHeader = true;
        // The side panels ignore data while the close is not positive, so the book and ticks that
        // arrived earlier are replayed now.
        refreshFiveRangeView(_fiveRangeData);
        refreshTradeTicksView();
    }
    recompute();
}

void IntradayChartView::refreshTradeTicksView(const QJsonArray &record)
{
    const QJsonArray ticks = record.at(1).toObject().value(QStringLiteral("data")).toArray();
    // The first batch sets the window size and later batches keep it. Example: with 20 ticks held,
    // a batch of 3 is appended and the 3 oldest are dropped, leaving 20.
    if (_tradeTicks.isEmpty()) {
        for (const QJsonValue &tick : ticks)
            _tradeTicks.append(tick.toArray());
    } else {
        // A sliding window: each new tick pushes the oldest out.
        for (const QJsonValue &tick : ticks) {
            _tradeTicks.append(tick.toArray());
            _tradeTicks.removeFirst();
        }
    }
    refreshTradeTicksView();
}

void IntradayChartView::refreshTradeTicksView()
{
    // This needs a positive close and the A-share panels; otherwise the ticks are only kept.
    if (_lastClosePrice <= 0 || !_tradeTicksView)
        return;
    _tradeTicksView->setupViewWithDatas(_tradeTicks, _lastClosePrice);
    // The order book also shows the newest trade, taken from the tick panel once it has been set
    // up.
    _fiveRangeView->setupNewestTradeWithInfo(_tradeTicksView->getNewestData(), _lastClosePrice);
}

void IntradayChartView::refreshFiveRangeView(const QList<core::realtime::StockQuoteRecord> &records)
{
    if (_lastClosePrice <= 0 || !_fiveRangeView)
        return;
    _fiveRangeView->setupViewWithDatas(records, _lastClosePrice);
}

void IntradayChartView::recompute()
{
    _drawing = computeDrawing();
    applyLabels(_drawing);
    setNeedsDisplay();
}

IntradayDrawing IntradayChartView::computeDrawing() const
{
    IntradayDrawing d;
    // n counts the auction rows at the start of _dataSource, so plotted rows begin at index n.
    const int n = _JiHeJingJiaDianShu;
    const int rows = int(_dataSource.size());
    // Only the waiting state (no header since the last refresh or end) draws nothing,
    // so the labels keep "--" rather than the scale of a stale count and the previous
    // close of -1; a count of 0 draws from row 0.
    if (!_hasHeader || n < 0 || rows < n)
        return d;
    d.drawn = true;

    d.borders = {outerBorder(_MinuteRect), outerBorder(_VolRect)};
    if (!_RightDataRect.isEmpty()) {
        const QRectF &r = _RightDataRect;
        // The side panel's outline is set on a whole-point x less a half and is one point shorter
        // than the floored panel height.
        d.panelOutline = ChartFrame{QRectF(std::floor(r.x()) - 0.5, pixelCentre(r.y()), r.width(),
                                           std::floor(r.height()) - 1),
                                    kBorder, kBorderWidth};
    }
    d.grid = minuteGrid(_MinuteRect, _VolRect, kIntradayGridRows, kGridColumns);

    const float close = _lastClosePrice;
    // The scan: auction rows add their volume only; a first plotted row without a
    // price is skipped. A price under 1.00 is a price.
    for (int i = 0; i < rows; ++i) {
        const Row &row = _dataSource.at(i);
        if (i < n) {
            d.totalVolume += core::baseui::getLongLongAtIndex(row, 2);
            continue;
        }
        const double price = core::baseui::getDoubleAtIndex(row, 1);
        if (i == n && price == 0)
            continue;
        d.deviation = std::max(d.deviation, std::fabs(float(price) - close));
        d.totalVolume += core::baseui::getLongLongAtIndex(row, 2);
    }
    // The volume maximum covers every row from n, including a first row that was skipped for
    // having no price.
    for (int i = n; i < rows; ++i)
        d.maxVolume = std::max(d.maxVolume, core::baseui::getLongLongAtIndex(_dataSource.at(i), 2));

    // c caps the plotted rows at lineCount columns; any rows beyond it still count in the totals.
    const int c = std::min(lineCount, rows - n);
    const float A = float(_MinuteRect.height());
    // A flat day (D = 0) lies on the middle line.
    d.heightForPrice = d.deviation > 0 ? A / (2 * d.deviation) : 0;
    const float p = float(_MinuteRect.width()) / lineCount;
    const qreal averageFloor = _MinuteRect.y() + 1 + A;
    d.priceLine = ChartPolyline{{}, quotecharts::style::kPriceLine, quotecharts::style::kLineWidth};
    d.averageLine = ChartPolyline{{}, quotecharts::style::kAverageLine, quotecharts::style::kLineWidth};
    d.priceLine.points.reserve(c);
    d.averageLine.points.reserve(c);
    float x = float(_MinuteRect.x());
    for (int k = 0; k < c; ++k) {
        const Row &row = _dataSource.at(n + k);
        float price = float(core::baseui::getDoubleAtIndex(row, 1));
        float average = float(core::baseui::getDoubleAtIndex(row, 4));
        // A first row without a price draws both lines from the previous close, which is the
        // middle line.
        if (k == 0 && price == 0)
            price = average = close;
        const float nextX = x + p;
        // Example: close 10.00, D 0.50 and A 200 give 200 points per yuan, so a price of 10.25
        // plots at y 100 − 0.25 × 200 = 50, and 9.50 plots at 200.
        d.priceLine.points.append(QPointF(x, std::trunc(A / 2 - (price - close) * d.heightForPrice)));
        // The average point sits one pitch to the right of its price point.
        QPointF averagePoint(nextX, std::trunc(A / 2 - (average - close) * d.heightForPrice));
        // An average that would fall more than one point below the price area is pulled to the
        // area's left edge at that floor.
        if (averagePoint.y() > averageFloor)
            averagePoint = QPointF(_MinuteRect.x(), averageFloor);
        d.averageLine.points.append(averagePoint);
        x = nextX;
    }

    // No bars are drawn when every plotted volume is 0, which also keeps the division below away
    // from zero.
    if (d.maxVolume > 0 && c > 0) {
        const qreal vx = _VolRect.x(), vy = _VolRect.y(), vh = _VolRect.height();
        const float q = float(_VolRect.width() - 1) / lineCount;
        // A bar is red when its price is at or above the reference. The reference is the previous
        // close for the first bar, then the price of the nearest earlier row that had volume.
        double reference = close;
        for (int k = 0; k < c; ++k) {
            const Row &row = _dataSource.at(n + k);
            if (k > 0) {
                const Row &before = _dataSource.at(n + k - 1);
                if (core::baseui::getLongLongAtIndex(before, 2) != 0)
                    reference = core::baseui::getDoubleAtIndex(before, 1);
            }
            // Not on pixel middles: a pitch a hair over a point would leave an empty pixel
            // column every eighty bars or so.
            const qreal bx = vx + 1 + k * q;
            const qreal bottom = vy + vh + 1;
            // Heights scale to the largest volume: with maxVolume 1000 and a volume area 80 high,
            // a volume of 250 rises 20 points from one below the area's bottom edge.
            const qreal top = std::trunc(bottom - double(core::baseui::getLongLongAtIndex(row, 2)) * vh / double(d.maxVolume));
            const QColor color =
                core::baseui::getDoubleAtIndex(row, 1) >= reference ? quotecharts::style::kRise : quotecharts::style::kVolumeFall;
            d.volumeBars.append(ChartSegment{QLineF(bx, bottom, bx, top), color, quotecharts::style::kLineWidth, 0});
        }
    }
    return d;
}

void IntradayChartView::applyLabels(const IntradayDrawing &d)
{
    // Before the first header, the labels keep what creation or resetLabels gave them.
    if (!d.drawn)
        return;
    const float close = _lastClosePrice;
    const float D = d.deviation;
    // The scale is symmetric around the close: close 10.00 and D 0.50 show 10.50, 10.00, 9.50 and
    // ±5.00%.
    _highestPriceLabel->setText(QString::asprintf("%0.2f", close + D));
    _lastClosePriceLabel->setText(QString::asprintf("%0.2f", close));
    _lowestPriceLabel->setText(QString::asprintf("%0.2f", close - D));
    // Without a positive close there is no amplitude to divide out, so the no-value text is shown.
    if (close > 0) {
        const float percent = D * 100 / close;
        _highestAmplitudeLabel->setText(QString::asprintf("%0.2f%%", percent));
        _lowestAmplitudeLabel->setText(QString::asprintf("-%0.2f%%", percent));
    } else {
        _highestAmplitudeLabel->setText(QString::fromLatin1(quotecharts::style::kNoValue));
        _lowestAmplitudeLabel->setText(QString::fromLatin1(quotecharts::style::kNoValue));
    }
    // Volume is summed in shares and shown in lots.
    _turnoverLabel->setText(QStringLiteral("成交量%1手").arg(quotecharts::largeNumberText(d.totalVolume / kSharesPerLot)));
}

void IntradayChartView::paint(QPainter &painter)
{
    // The whole background is refilled every time, so a drawing that is not yet drawn leaves a
    // blank chart.
    painter.fillRect(rect(), quotecharts::style::kBackground);
    const IntradayDrawing &d = _drawing;
    if (!d.drawn)
        return;
    for (const ChartFrame &border : d.borders)
        quotecharts::paint(painter, border);
    if (d.panelOutline)
        quotecharts::paint(painter, *d.panelOutline);
    quotecharts::paint(painter, d.grid);
    // The average line is painted first so the price line lies over it.
    quotecharts::paint(painter, d.averageLine);
    quotecharts::paint(painter, d.priceLine);
    quotecharts::paint(painter, d.volumeBars);
}

void IntradayChartView::setCursorPosition(const QPointF &point)
{
    const int n = _JiHeJingJiaDianShu;
    const int rows = int(_dataSource.size());
    // At least one row past the auction rows is needed.
    if (n < 0 || rows <= n)
        return;
    // The pitch here uses the width less one, like the volume bars, rather than the price line's
    // pitch.
    const float g = float(_MinuteRect.width() - 1) / lineCount;
    int k = int(std::trunc(float(point.x() - _MinuteRect.x()) / g));
    k = std::max(0, k);
    Row row;
    // Past the last row, the crosshair shows the last row's data and k becomes one column past it.
    if (n + k < rows) {
        row = _dataSource.at(n + k);
    } else {
        row = _dataSource.constLast();
        k = rows - n;
    }
    const float close = _lastClosePrice;
    const float price = float(core::baseui::getDoubleAtIndex(row, 1));
    // The published row gains one cell: the change from the previous close as a fraction, so 10.25
    // against 10.00 gives 0.025. It is 0 when no close is known.
    const float ratio = close > 0 ? (price - close) / close : 0;
    QJsonArray published = row;
    published.append(double(ratio));
    _crosshair.publish(published);

    // The vertical line is centred in column k: with g 1.5 and k 10 it sits at trunc(0.75 + 15 +
    // x).
    _crosshairView->moveLine(CrosshairView::Vertical, std::trunc(g / 2 + g * k + float(_MinuteRect.x())));
    // The horizontal line uses the drawing's height per yuan, so it meets the price line at the
    // chosen minute.
    _crosshairView->moveLine(CrosshairView::Horizontal,
                             std::trunc(_MinuteRect.height() / 2 - (price - close) * _drawing.heightForPrice));
}

void IntradayChartView::touch(const ui::Touch &t)
{
    // The price area is passed as both rectangles that track takes.
    _crosshair.track(*this, t, _MinuteRect, _MinuteRect);
}

} // namespace quotecharts
