/*
 * Draws a five-day minute chart. The constructor splits the frame into a price band above a volume
 * band, creates tagged label views and a crosshair overlay, and subscribes to touches.
 * refreshDataWithCode clears the rows, subscribes to both reply signals and asks for daily rows.
 * The daily reply sets the previous close and the date labels, then asks for minutes starting at
 * the first day; each minute reply is merged into _dataSource. Every data change goes through
 * recompute, which builds one FiveDayDrawing value, copies its texts into the labels and schedules
 * a paint that reads only that value; setCursorPosition reuses its firstSlot and heightPerPrice,
 * so it depends on recompute having run on the same rows.
 */
#include "Classes/QuoteCharts/FiveDayChartView.h"

#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Classes/QuoteCharts/BaseChartView.h"
#include "Classes/QuoteCharts/ChartFormat.h"
#include "Classes/QuoteCharts/QuoteChartsStyle.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QTimeZone>

#include <cmath>

namespace quotecharts {

namespace {

// Widths of the label bands left and right of the plot, and the height of the date band along the
// bottom.
constexpr qreal kLeftBand = 50;
constexpr qreal kRightBand = 40;
constexpr qreal kDateBand = 20;
// The height above the date band is split into 6 units, 4 for prices and 2 for volume: a 260-point
// frame gives (260 − 20) / 6 = 40, so a 160-point price band and an 80-point volume band.
constexpr int kFiveDayUnits = 6;
constexpr int kFiveDayPriceUnits = 4;
constexpr int kFiveDayVolumeUnits = 2;
constexpr int kFiveDayFontSize = 10;
constexpr qreal kFiveDayScaleLabelWidth = 50;
constexpr qreal kVolumeLabelWidth = 40;
constexpr qreal kFiveDayLabelHeight = 20;
// Five scale labels mark the edges of the four grid rows: the top, the three inner lines and the
// bottom.
constexpr int kFiveDayScaleLabels = 5;
constexpr int kVolumeLabels = 3;
constexpr int kFiveDayGridRows = 4;
// refreshDailyReply drops any reply whose "Qid" is not this value.
constexpr int kDailyQid = core::realtime::qidValue(core::realtime::MarketRequestId::FiveDaysKline);
// The vendor's begin time is written in a zone 8 seconds east of GMT.
constexpr int kVendorZoneSeconds = 8;

// "JsonTbl" → "data"[0][0] → "data"[0]: the security row, or empty.
QJsonArray securityRow(const QJsonValue &jsonTbl)
{
    // Each lookup gives an empty or undefined value on a missing key or index, so a malformed
    // reply ends as an empty array, which callers reject by its size.
    const QJsonArray rows = jsonTbl.toObject().value(QStringLiteral("data")).toArray();
    const QJsonObject table = rows.at(0).toArray().at(0).toObject();
    return table.value(QStringLiteral("data")).toArray().at(0).toArray();
}

// Element 1 of a security row holds an object whose "data" array lists the rows; a non-array entry
// becomes an empty row.
QList<QJsonArray> recordRows(const QJsonArray &record)
{
    QList<QJsonArray> rows;
    for (const QJsonValue &row : record.at(1).toObject().value(QStringLiteral("data")).toArray())
        rows.append(row.toArray());
    return rows;
}

} // namespace

FiveDayChartView::FiveDayChartView(const QRectF &frame, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , QuoteChart(this)
{
    setBackgroundColor(quotecharts::style::kBackground);
    // The drawing is kept in the layer until the data changes; the crosshair moves over it.
    setLayerCached(true);
    const float u = float(frame.height() - kDateBand) / kFiveDayUnits;
    // The price band starts at the top and the volume band directly below it, both between the
    // left and right label bands.
    _MinuteRect = QRectF(kLeftBand, 0, frame.width() - kLeftBand - kRightBand, kFiveDayPriceUnits * u);
    _VolRect = QRectF(kLeftBand, _MinuteRect.bottom(), _MinuteRect.width(), kFiveDayVolumeUnits * u);

    // Made first, the crosshair lines stay under the labels.
    _crosshairView = new CrosshairView(this, quotecharts::style::kCursor);
    // Line frames are in the chart's coordinates: the horizontal line spans the plot's width, the
    // vertical one both bands. moveLine later shifts them and keeps these lengths. Both lines
    // start hidden.
    _crosshairView->setLineFrame(CrosshairView::Horizontal, QRectF(kLeftBand, 0, _MinuteRect.width(), 1));
    _crosshairView->setLineFrame(CrosshairView::Vertical, QRectF(0, 0, 1, _MinuteRect.height() + _VolRect.height()));
    addLeftPriceAndRightChangeLabels();
    addVolumeLabels();
    addTimeLabels();

    _touchTracker = new ui::TouchTracker(this);
    _disposables += _touchTracker->touches().subscribe(reactive::guard(this, [this](const ui::Touch &t) {
        touch(t);
    }));
    // With no rows yet this builds a drawing of borders and grid only, so the first paint has a
    // frame to show.
    recompute();
}

FiveDayChartView::~FiveDayChartView()
{
    // Both reply subscriptions are dropped before the members they call into are destroyed.
    dispose();
}

void FiveDayChartView::addLeftPriceAndRightChangeLabels()
{
    const QFont font = core::baseui::adaptiveFont(kFiveDayFontSize);
    // Labels are one grid row apart and centred on each row edge: with a 160-point band q is 40,
    // so they sit at y −10, 30, 70, 110 and 150.
    const float q = float(_MinuteRect.height()) / kFiveDayGridRows;
    for (int i = 0; i < kFiveDayScaleLabels; ++i) {
        const qreal y = _MinuteRect.top() + i * q - kFiveDayLabelHeight / 2;
        ui::Label *price = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignRight);
        price->setFrame(0, y, kFiveDayScaleLabelWidth, kFiveDayLabelHeight);
        price->setTag(kPriceLabelTag + i);
        ui::Label *percent = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignLeft);
        percent->setFrame(_MinuteRect.right(), y, kFiveDayScaleLabelWidth, kFiveDayLabelHeight);
        percent->setTag(kPercentLabelTag + i);
    }
}

void FiveDayChartView::addVolumeLabels()
{
    const QFont font = core::baseui::adaptiveFont(kFiveDayFontSize);
    for (int i = 0; i < kVolumeLabels; ++i) {
        ui::Label *label = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignLeft);
        // Millions of lots are wider than the band right of the chart: they shrink, keeping every digit.
        label->setAdjustsFontSizeToFitWidth(true);
        // Top, middle and bottom of the volume band: with an 80-point band the labels sit 0, 30
        // and 60 below its top, the last ending on its bottom edge.
        label->setFrame(_VolRect.right(), _VolRect.top() + i * (_VolRect.height() - kFiveDayLabelHeight) / 2,
                        kVolumeLabelWidth, kFiveDayLabelHeight);
        label->setTag(kVolumeLabelTag + i);
    }
}

void FiveDayChartView::addTimeLabels()
{
    const QFont font = core::baseui::adaptiveFont(kFiveDayFontSize);
    // One date label per day slot, each a fifth of the plot's width.
    const float d = float(_MinuteRect.width()) / kDays;
    for (int i = 0; i < kDays; ++i) {
        ui::Label *label = createLabelWithFont(font, quotecharts::style::kLabel, Qt::AlignHCenter);
        label->setFrame(_MinuteRect.left() + i * d, _VolRect.bottom(), d, kDateBand);
        label->setTag(kDateLabelTag + i);
    }
}

ui::Label *FiveDayChartView::labelWithTag(int tag) const
{
    // viewWithTag is not const, so the cast lets const callers look labels up. The result is null
    // when the tagged view is not a label, and callers do not check it.
    return qobject_cast<ui::Label *>(const_cast<FiveDayChartView *>(this)->viewWithTag(tag));
}

// Old rows are dropped before subscribing, so a redraw never mixes two codes' minutes. The
// recompute shows the empty frame until replies arrive.
void FiveDayChartView::refreshDataWithCode(const QString &code)
{
    _sCode = code;
    _dataSource.clear();
    bindSubscribers();
    _viewModel.getFiveDaysKLineWithCode(code);
    recompute();
}

void FiveDayChartView::endRefreshData()
{
    // applyLabels leaves the texts alone when there are no rows, so resetLabels is needed here to
    // clear them.
    _viewModel.cancelOwnedSubscribes();
    dispose();
    _dataSource.clear();
    recompute();
    resetLabels();
}

void FiveDayChartView::bindSubscribers()
{
    // Subscribing again first drops the previous subscriptions, so each signal reaches this view
    // once.
    dispose();
    _fiveDaysKLineDispose.set(_viewModel.getFiveDaysKLineSignal().subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            // Id 31 is also the one-minute candles' id: a bar pushed for the chart that held
            // it before must not make this chart ask for that code's minutes.
            if (core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofReply(reply), _sCode))
                refreshDailyReply(reply);
        })));
    _fiveDaysMLineDispose.set(_viewModel.getFiveDaysMLineSignal().subscribe(
        reactive::guard(this, [this](const QJsonValue &jsonTbl) {
            // Minute replies are filtered the same way, by the code read from their JsonTbl.
            if (core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofJsonTbl(jsonTbl), _sCode))
                refreshMinuteReply(jsonTbl);
        })));
}

void FiveDayChartView::dispose()
{
    _fiveDaysKLineDispose.dispose();
    _fiveDaysMLineDispose.dispose();
}

void FiveDayChartView::resetLabels()
{
    // The date labels are reset in the same loop: there are five of them, as there are scale
    // labels.
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    for (int i = 0; i < kFiveDayScaleLabels; ++i) {
        labelWithTag(kPriceLabelTag + i)->setText(none);
        labelWithTag(kPercentLabelTag + i)->setText(none);
        labelWithTag(kDateLabelTag + i)->setText(none);
    }
    for (int i = 0; i < kVolumeLabels; ++i)
        labelWithTag(kVolumeLabelTag + i)->setText(none);
}

QString FiveDayChartView::beginTimeText(qint64 seconds)
{
    // For seconds 0 the time is 00:00:08 on 1970-01-01 in that zone, giving
    // "19700101-000008-008-8": the seconds appear twice, the second time padded to three digits.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone(kVendorZoneSeconds));
    return t.toString(QStringLiteral("yyyyMMdd-HHmmss-")) + QStringLiteral("%1").arg(t.time().second(), 3, 10, QLatin1Char('0'))
        + QStringLiteral("-8");
}

void FiveDayChartView::refreshDailyReply(const QJsonObject &reply)
{
    // Other ids arriving on this signal are ignored.
    if (reply.value(QStringLiteral("Qid")).toVariant().toInt() != kDailyQid)
        return;
    const QJsonArray record = securityRow(reply.value(QStringLiteral("Data")).toObject().value(QStringLiteral("JsonTbl")));
    // Element 0 (the code) and element 1 (the rows) are both needed.
    if (record.size() < 2)
        return;
    const QList<Row> days = recordRows(record);
    if (days.isEmpty())
        return;
    _fiveDaysKlineDatas = days;
    // The previous close is column 4 of the second-to-last daily row, the day before the newest;
    // with five rows that is row 3. With a single row its own close is used.
    _lastClosePrice = float(core::baseui::getDoubleAtIndex(days.size() > 1 ? days.at(days.size() - 2) : days.first(), 4));
    // Minutes are asked for from the first daily row's time (column 0), under the code in the
    // record's element 0.
    _viewModel.getFiveDaysMLineWithCode(record.at(0).toString(), beginTimeText(core::baseui::getLongLongAtIndex(days.first(), 0)));
    refreshTimeLabel(days);
}

void FiveDayChartView::refreshTimeLabel(const QList<Row> &days)
{
    const int count = int(days.size());
    for (int i = 0; i < kDays; ++i) {
        ui::Label *label = labelWithTag(kDateLabelTag + i);
        // Days are right-aligned. With 3 days, slots 0 and 1 stay blank and slots 2–4 show days
        // 0–2 (i + 3 − 5). With more than five days, only the last five are shown.
        if (i < kDays - count) {
            label->setText(QString());
            continue;
        }
        label->setText(core::marketclock::textOfSeconds(core::baseui::getLongLongAtIndex(days.at(i + count - kDays), 0), QStringLiteral("MM-dd")));
    }
}

void FiveDayChartView::refreshMinuteReply(const QJsonValue &jsonTbl)
{
    const QJsonArray record = securityRow(jsonTbl);
    if (record.size() < 2)
        return;
    // Pushed rows merge into the held ones by the LastRow rule, then the whole drawing is rebuilt.
    series::mergePushedRows(_dataSource, recordRows(record), series::SeriesPush::LastRow);
    recompute();
}

void FiveDayChartView::recompute()
{
    // The drawing is stored before the paint is scheduled, because paint reads only _drawing.
    _drawing = computeDrawing();
    applyLabels(_drawing);
    setNeedsDisplay();
}

FiveDayDrawing FiveDayChartView::computeDrawing() const
{
    FiveDayDrawing d;
    d.borders = {BaseChartView::outerBorder(_MinuteRect), BaseChartView::outerBorder(_VolRect)};
    d.grid = minuteGrid(_MinuteRect, _VolRect, kFiveDayGridRows, kDays);
    if (_dataSource.isEmpty())
        return d;
    d.hasRows = true;

    const float reference = _lastClosePrice;
    // D is the largest distance of any close (column 4) from the previous close; Vmax is the
    // largest volume (column 5).
    for (const Row &row : _dataSource) {
        d.deviation = std::max(d.deviation, std::fabs(float(core::baseui::getDoubleAtIndex(row, 4)) - reference));
        d.maxVolume = std::max(d.maxVolume, core::baseui::getLongLongAtIndex(row, 5));
    }

    // Scale texts, top to bottom; without a reference close there is no percentage.
    const float D = d.deviation;
    const float percent = reference > 0 ? D / reference * 100 : 0;
    const QString none = QString::fromLatin1(quotecharts::style::kNoValue);
    // The scale is symmetric about the previous close. A reference of 10 with D 0.4 gives 10.40,
    // 10.20, 10.00, 9.80 and 9.60, with 4%, 2%, 0%, -2% and -4%.
    const float prices[kFiveDayScaleLabels] = {reference + D, reference + D / 2, reference, reference - D / 2, reference - D};
    const float percents[kFiveDayScaleLabels] = {percent, percent / 2, 0, percent / 2, percent};
    for (int i = 0; i < kFiveDayScaleLabels; ++i) {
        d.priceTexts.append(QString::asprintf("%0.2f", double(prices[i])));
        if (i == 2)
            d.percentTexts.append(QStringLiteral("0%"));
        else if (reference <= 0)
            d.percentTexts.append(none);
        else
            d.percentTexts.append(QString::asprintf(i < 2 ? "%0.2f%%" : "-%0.2f%%", double(percents[i])));
        // Rise colour above the reference, label colour on it, fall colour below.
        d.scaleColors.append(i < 2 ? quotecharts::style::kRise : i == 2 ? quotecharts::style::kLabel : quotecharts::style::kFall);
    }
    const qint64 half = d.maxVolume / 2;
    // The texts are Vmax, Vmax − half and Vmax − 2·half, in lots. An odd Vmax of 1001 gives 1001,
    // 501 and 1 shares before the division.
    for (int i = 0; i < kVolumeLabels; ++i)
        d.volumeTexts.append(QString::number((d.maxVolume - i * half) / kSharesPerLot));

    const float A = float(_MinuteRect.height() - 2);
    // Closes D above the reference reach y 0 and those D below reach y A, two points above the
    // band's bottom. When D is 0 every point sits at A / 2.
    d.heightPerPrice = D > 0 ? A / (2 * D) : 0;
    // At most 1200 rows (five days of 240 minutes) are drawn, taken from the start of _dataSource.
    const int n = std::min(int(_dataSource.size()), lineCount);
    // The data are right-aligned by whole days. For n = 300, (299) / 240 = 1, so they start in
    // slot 3; 240 rows give slot 4 and 1200 rows give slot 0.
    d.firstSlot = kDays - 1 - (n - 1) / kMinutesPerDay;
    // Each minute takes one of the 240 columns of its day's slot.
    const float step = float(_MinuteRect.width()) / lineCount;
    float x = float(_MinuteRect.x()) + d.firstSlot * float(_MinuteRect.width()) / kDays;
    const qreal bottom = _VolRect.y() + _VolRect.height();
    const float barFactor = d.maxVolume > 0 ? float(_VolRect.height()) / float(d.maxVolume) : 0;

    ChartPolyline mean{{}, quotecharts::style::kAverageLine, quotecharts::style::kLineWidth};
    ChartPolyline closes{{}, quotecharts::style::kPriceLine, quotecharts::style::kLineWidth};
    double daySum = 0;
    for (int i = 0; i < n; ++i) {
        const Row &row = _dataSource.at(i);
        // Rows are split into days purely by index: rows 0–239 are one day, 240–479 the next, and
        // so on. The mean is the running average of closes since that day's first row.
        const int position = i % kMinutesPerDay;
        const float close = float(core::baseui::getDoubleAtIndex(row, 4));
        const float open = float(core::baseui::getDoubleAtIndex(row, 1));
        if (position == 0)
            daySum = 0;
        daySum += close;
        const float m = float(daySum / (position + 1));
        // Points are truncated to whole points on y.
        closes.points.append(QPointF(x, std::trunc(A / 2 - (close - reference) * d.heightPerPrice)));
        mean.points.append(QPointF(x, std::trunc(A / 2 - (m - reference) * d.heightPerPrice)));
        if (d.maxVolume > 0) {
            const qreal top = std::trunc(bottom - double(core::baseui::getLongLongAtIndex(row, 5)) * barFactor);
            // The bar runs from the volume band's bottom up by volume × barFactor; its colour
            // comes from the close against the row's own open.
            d.volumeBars.append(ChartSegment{QLineF(x, bottom, x, top),
                                             close >= open ? quotecharts::style::kRise : quotecharts::style::kVolumeFall,
                                             quotecharts::style::kLineWidth, 0});
        }
        // Each day's points become separate polylines, so the lines break between days; the last,
        // partial day is flushed at i == n − 1.
        if (position == kMinutesPerDay - 1 || i == n - 1) {
            d.meanLines.append(mean);
            d.closeLines.append(closes);
            mean.points.clear();
            closes.points.clear();
        }
        x += step;
    }
    return d;
}

void FiveDayChartView::applyLabels(const FiveDayDrawing &d)
{
    // Without rows the labels keep their texts; resetLabels is what clears them.
    if (!d.hasRows)
        return;
    for (int i = 0; i < kFiveDayScaleLabels; ++i) {
        ui::Label *price = labelWithTag(kPriceLabelTag + i);
        ui::Label *percent = labelWithTag(kPercentLabelTag + i);
        price->setText(d.priceTexts.at(i));
        percent->setText(d.percentTexts.at(i));
        price->setTextColor(d.scaleColors.at(i));
        percent->setTextColor(d.scaleColors.at(i));
    }
    for (int i = 0; i < kVolumeLabels; ++i)
        labelWithTag(kVolumeLabelTag + i)->setText(d.volumeTexts.at(i));
}

void FiveDayChartView::paint(QPainter &painter)
{
    painter.fillRect(rect(), quotecharts::style::kBackground);
    for (const ChartFrame &border : _drawing.borders)
        quotecharts::paint(painter, border);
    quotecharts::paint(painter, _drawing.grid);
    quotecharts::paint(painter, _drawing.volumeBars);
    // meanLines and closeLines are appended together in computeDrawing, so they always have the
    // same count.
    for (int i = 0; i < _drawing.meanLines.size(); ++i) {
        quotecharts::paint(painter, _drawing.meanLines.at(i));
        quotecharts::paint(painter, _drawing.closeLines.at(i));
    }
}

void FiveDayChartView::setCursorPosition(const QPointF &point)
{
    if (_dataSource.isEmpty())
        return;
    const int count = int(_dataSource.size());
    // o is one minute's width and m the x where the data start. A point left of m shows the first
    // row. Past the last row, t becomes count: with 300 rows, a point 400 minutes in shows row 299
    // with t = 300.
    const float o = float(_MinuteRect.width()) / lineCount;
    const float m = float(_MinuteRect.x()) + _drawing.firstSlot * float(_MinuteRect.width()) / kDays;
    int t = 0;
    Row row = _dataSource.first();
    if (point.x() >= m) {
        t = int(std::trunc((float(point.x()) - m) / o));
        if (t < count) {
            row = _dataSource.at(t);
        } else {
            row = _dataSource.constLast();
            t = count;
        }
    }
    const float reference = _lastClosePrice;
    const float close = float(core::baseui::getDoubleAtIndex(row, 4));
    QJsonArray published = row;
    // The published row gets an extra element, the fractional change from the previous close: a
    // close of 10.2 over 10 gives 0.02. Without a reference it is 0.
    published.append(double(reference > 0 ? (close - reference) / reference : 0.0f));
    _crosshair.publish(published);

    // The vertical line goes to the middle of minute t's column, truncated to whole points.
    _crosshairView->moveLine(CrosshairView::Vertical, std::trunc(m + o * t + o / 2));
    _crosshairView->moveLine(CrosshairView::Horizontal,
                             std::trunc(_MinuteRect.height() / 2 - (close - reference) * _drawing.heightPerPrice));
}

void FiveDayChartView::refreshView(const QJsonArray &record)
{
    const QList<Row> rows = recordRows(record);
    // A single pushed row whose time equals the held last row's replaces that row. Several rows,
    // or a new time, are appended.
    if (!_dataSource.isEmpty() && rows.size() == 1 && series::timeOf(rows.constFirst()) == series::timeOf(_dataSource.constLast()))
        _dataSource.removeLast();
    _dataSource += rows;
    recompute();
}

QList<ChartSegment> FiveDayChartView::volumeShapes(const QRectF &rect, qint64 mx, const QList<Row> &datas)
{
    QList<ChartSegment> bars;
    if (mx <= 0)
        return bars;
    // Bars are (width − 1) / 1200 apart, starting at the rect's left edge, one per row in order.
    const qreal pitch = (rect.width() - 1) / lineCount;
    const qreal bottom = rect.y() + rect.height();
    for (int i = 0; i < datas.size(); ++i) {
        const Row &row = datas.at(i);
        const qreal x = rect.x() + i * pitch;
        // A bar's height is its volume's share of mx times the rect's height, so the largest
        // volume fills the rect.
        const qreal top = bottom - double(core::baseui::getLongLongAtIndex(row, 5)) * rect.height() / double(mx);
        const bool rising = core::baseui::getDoubleAtIndex(row, 4) >= core::baseui::getDoubleAtIndex(row, 1);
        bars.append(ChartSegment{QLineF(x, bottom, x, top),
                                 rising ? quotecharts::style::kRise : quotecharts::style::kCandleFall,
                                 quotecharts::style::kLineWidth, 0});
    }
    return bars;
}

void FiveDayChartView::drawVolume(QPainter &painter, const QRectF &rect, qint64 mx, const QList<Row> &datas)
{
    quotecharts::paint(painter, volumeShapes(rect, mx, datas));
}

void FiveDayChartView::touch(const ui::Touch &t)
{
    // Touches are tracked over the minute band, widened by one point on the right.
    _crosshair.track(*this, t, _MinuteRect, _MinuteRect.adjusted(0, 0, 1, 0));
}

} // namespace quotecharts
