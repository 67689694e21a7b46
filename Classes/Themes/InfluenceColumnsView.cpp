/*
 * Draws a 30-day influence column chart and, for chart type 1, a second plot of daily net capital
 * flow with a touch-driven crosshair. Two refresh calls feed it. refreshViewWithDatas stores the
 * series and derives the value axis. refreshCapitalChartWithDatas stores the flow map and derives
 * a scale that is symmetric about the middle line. Both reset the shared column width, so
 * whichever runs last decides the slot spacing. The geometry getters turn the stored state into
 * rectangles and texts, paint only draws what they return, and touches reach onTouch, which drives
 * the crosshair and its single-shot hiding timer.
 */
#include "Classes/Themes/InfluenceColumnsView.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/ThemeColors.h"
#include "Platform/UI/DrawText.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchTracker.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

// Painted under the whole view; kColumnBottom is close to it, so columns fade into it toward their
// base.
const QColor kBackdrop(40, 40, 40);
const QColor kFrameGrey(68, 68, 68);
const QColor kOrange(255, 148, 46);
const QColor kColumnTop(254, 148, 46);
const QColor kColumnBottom(41, 40, 40);
// Width of the strip left of both plots that holds the axis labels; the plots also keep 10 on the
// right, hence the width minus 60.
constexpr qreal kChartLeft = 50;
constexpr qreal kAxisLabelHeight = 20;
// Six power labels mark the five equal divisions of the power plot with both edges included; three
// capital labels mark the top edge, middle line and bottom edge of the capital plot.
constexpr int kPowerLabels = 6;
constexpr int kCapitalLabels = 3;
// Height of the strip above the power plot in type 1, which is why that plot starts at y 40.
constexpr qreal kTitleHeight = 40;
constexpr qreal kDotDiameter = 6;

// Callers pass a value already in percent, so an axis top of 0.3 arrives as 30 and prints as
// "30.00%".
QString percentText(float value)
{
    return QString::asprintf("%0.2f%%", double(value));
}

} // namespace

InfluenceColumnsView::InfluenceColumnsView(const QRectF &frame, int chartType, QWidget *parent)
    : core::baseui::BaseView(frame, parent)
    , _chartType(chartType)
{
    // Taken only here, so the slots stay anchored to the day the view was created.
    _today = double(core::marketclock::startOfDay(core::marketclock::today()).toSecsSinceEpoch());
    const qreal w = frame.width();
    const qreal h = frame.height();
    // Type 1 splits what is left after 40 of titles, 20 between the plots and 20 of dates into
    // five parts: three for influence and two for flow. For example, h 580 gives u 100, power y 40
    // to 340 and capital y 360 to 560.
    const float u = (float(h) - 80.0f) / 5.0f;
    if (_chartType == 1) {
        _powerRect = QRectF(kChartLeft, 40, w - 60, 3 * u);
        _capitalRect = QRectF(kChartLeft, 40 + 3 * u + 20, w - 60, 2 * u);
    } else {
        // Type 0 keeps 20 above for the name label and 20 below for the dates.
        _powerRect = QRectF(kChartLeft, 20, w - 60, h - 40);
    }
    // Until the first refresh the slots are those of 30 days.
    _columnWidth = _powerRect.width() / (2 * kDays + 1);
    buildSubviews();
}

InfluenceColumnsView::~InfluenceColumnsView()
{
    _timer->stop();
}

void InfluenceColumnsView::buildSubviews()
{
    const qreal w = frame().width();
    // Single-shot, and each lift restarts it, so only the count started by the last lift hides the
    // crosshair.
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(kCrosshairMs);
    connect(_timer, &QTimer::timeout, this, [this] { hideCursor(); });
    if (_chartType == 0) {
        _powerNameLabel = createLabelWithFont(core::baseui::adaptiveFont(12), kOrange, Qt::AlignLeft);
        _powerNameLabel->setFrame(kChartLeft, 0, w - kChartLeft, 20);
        _powerNameLabel->setText(QStringLiteral("影响力"));
    } else {
        _mainTitleLabel = createLabelWithFont(ui::Font::systemFontOfSize(18), kTextGrey, Qt::AlignLeft);
        _mainTitleLabel->setText(QStringLiteral("个股全网影响力与资金流向对比"));
        _powerTitleLabel = createLabelWithFont(ui::Font::systemFontOfSize(14), kOrange, Qt::AlignLeft);
        _powerTitleLabel->setText(QStringLiteral("个股全网影响力:--"));
        _powerTitleLabel->setHidden(true);
        _capitalTitleLabel = createLabelWithFont(ui::Font::systemFontOfSize(14), Qt::white, Qt::AlignLeft);
        _capitalTitleLabel->setText(QStringLiteral("资金流向:--"));
        _capitalTitleLabel->setHidden(true);
        _curTimeLabel = createLabelWithFont(ui::Font::systemFontOfSize(10), kTextGrey, Qt::AlignHCenter);
        // The 2000 width is never seen whole: setCursorPosition moves the label's centre under the
        // crosshair, and its text is centred.
        _curTimeLabel->setFrame(0, _capitalRect.bottom(), 2000, 20);
        _curTimeLabel->setHidden(true);
        // Made after the day label, the line stays over it.
        _crosshairView = new quotecharts::CrosshairView(this, Qt::white);
        // One line spans both plots and the 20 gap between them; moveLine sets its x later.
        _crosshairView->setLineFrame(quotecharts::CrosshairView::Vertical,
                                     QRectF(0, _powerRect.y(), 1, _capitalRect.height() + _powerRect.height() + 20));
        _tracker = new ui::TouchTracker(this);
        _disposables += _tracker->touches().subscribe(
            [this](const ui::Touch &touch) { onTouch(int(touch.phase), touch.point); });
    }
    // Made last, the axis labels stand whole above the day label's strip, which covers
    // only the dates under the plot.
    for (int i = 0; i < kPowerLabels; ++i) {
        ui::Label *label = createLabelWithFont(core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignHCenter);
        label->setTag(kPowerLabelTag + i);
        // The -10 puts the middle of the 20-high label on the i-th gridline, so the top and bottom
        // labels stick out by half their height.
        label->setFrame(0, _powerRect.y() + i * _powerRect.height() / 5 - 10, kChartLeft, kAxisLabelHeight);
        _powerAxis.append(label);
    }
    // Type 0 has no capital plot and nothing for layoutSubviews to place.
    if (_chartType == 0)
        return;
    for (int i = 0; i < kCapitalLabels; ++i) {
        ui::Label *label = createLabelWithFont(core::baseui::adaptiveFont(12), kTextGrey, Qt::AlignHCenter);
        // A sum of many digits ("-33.24亿") shrinks to the axis' width rather than lose any.
        label->setAdjustsFontSizeToFitWidth(true);
        label->setTag(kCapitalLabelTag + i);
        label->setFrame(0, _capitalRect.y() + i * _capitalRect.height() / 2 - 10, kChartLeft, kAxisLabelHeight);
        _capitalAxis.append(label);
    }
    layoutSubviews();
}

void InfluenceColumnsView::layoutSubviews()
{
    // Only type 1 has titles whose width follows their text.
    if (_chartType != 1)
        return;
    const auto place = [](ui::Label *label, qreal x) {
        label->setFrame(x, 0, ui::Label::widthOfText(label->text(), label->font()) + 2, kTitleHeight);
    };
    place(_mainTitleLabel, 10);
    // The power title takes the main title's place; setShowCursorVisible shows only one of them at
    // a time.
    place(_powerTitleLabel, 10);
    // Rerun after each cursor move, so the capital title follows the power title's new width.
    place(_capitalTitleLabel, _powerTitleLabel->frame().right() + 20);
}

float InfluenceColumnsView::axisMaximumOf(const QList<core::models::InfluenceRecord> &datas)
{
    // Starting at 0 means a series of only negative values gets the same axis as an empty one.
    float m = 0;
    for (const core::models::InfluenceRecord &point : datas)
        m = std::max(m, float(point.effect));
    // A largest value of 0.237 gives 23.7, truncated to 23, plus 1 is 24, rounded down to 20 and
    // raised by 10 to 30, so 0.30. A value of 0.5 gives 0.60, and an empty list gives 0.10. The
    // result is at least 0.10, so the division below never divides by zero.
    const int v = datas.isEmpty() ? 1 : int(m * 100.0f) + 1;
    return float(v / 10 * 10 + 10) / 100.0f;
}

void InfluenceColumnsView::refreshViewWithDatas(const QList<core::models::InfluenceRecord> &datas)
{
    _dataSource = datas;
    // n points take n columns and n+1 equal gaps, so 610 wide with 30 points gives 10, and an
    // empty list gives the whole width.
    _columnWidth = _powerRect.width() / double(2 * datas.size() + 1);
    _axisMaximum = axisMaximumOf(datas);
    _heightPerPower = _powerRect.height() / double(_axisMaximum);
    // Labels step down from the axis top to 0 in fifths: with a top of 0.30 they read 30.00% at
    // the top, 6.00% less at each step, and 0.00% at the bottom.
    for (int i = 0; i < _powerAxis.size(); ++i)
        _powerAxis.at(i)->setText(percentText((_axisMaximum - _axisMaximum / 5.0f * float(i)) * 100.0f));
    setNeedsDisplay();
}

qint64 InfluenceColumnsView::netOfDay(double daySeconds, bool *found) const
{
    // The key is the day's midnight in milliseconds as decimal text, so 1700000000 seconds looks
    // up "1700000000000".
    const auto it = _mapCapitalData.constFind(QString::number(qint64(daySeconds * 1000)));
    // An empty row counts as no entry: it leaves the maxima alone and draws a zero line instead of
    // a bar.
    const bool has = it != _mapCapitalData.cend() && !it->isEmpty();
    if (found)
        *found = has;
    // Index 1 is inflow and index 2 is outflow; index 0 is not read.
    return has ? core::baseui::getLongLongAtIndex(*it, 1) - core::baseui::getLongLongAtIndex(*it, 2) : 0;
}

void InfluenceColumnsView::refreshCapitalChartWithDatas(const CapitalMap &map)
{
    _mapCapitalData = map;
    _maxInflow = 0;
    _maxOutflow = 0;
    // Only the 30 days ending today are scanned; entries for other days stay in the map but never
    // affect the scale.
    for (int k = kDays - 1; k >= 0; --k) {
        bool found = false;
        const qint64 net = netOfDay(_today - k * kDayLength, &found);
        if (!found)
            continue;
        // A net of 0 takes the outflow branch and adds 0, so it changes neither maximum.
        if (net >= 1)
            _maxInflow = std::max(_maxInflow, net);
        else
            _maxOutflow = std::max(_maxOutflow, -net);
    }
    _columnWidth = _powerRect.width() / (2 * kDays + 1);
    // Twice the larger side keeps the middle line at zero and lets the larger side reach its edge:
    // an inflow of 500 and an outflow of 200 give a span of 1000, and a 500 bar fills exactly half
    // the plot.
    const qint64 span = 2 * std::max(_maxInflow, _maxOutflow);
    // With every day at 0 the scale is never used.
    _heightPerCapital = span > 0 ? _capitalRect.height() / double(span) : 0;
    const qint64 values[kCapitalLabels] = {_maxInflow, 0, -_maxOutflow};
    for (int i = 0; i < _capitalAxis.size(); ++i)
        _capitalAxis.at(i)->setText(core::storage::SettingsStore::getFormatStringByValue(values[i]));
    setNeedsDisplay();
}

QList<ui::Label *> InfluenceColumnsView::powerAxisLabels() const
{
    QList<ui::Label *> out;
    for (const auto &label : _powerAxis)
        out.append(label);
    return out;
}

QList<ui::Label *> InfluenceColumnsView::capitalAxisLabels() const
{
    QList<ui::Label *> out;
    for (const auto &label : _capitalAxis)
        out.append(label);
    return out;
}

QList<QRectF> InfluenceColumnsView::columnRects() const
{
    QList<QRectF> out;
    for (int i = 0; i < _dataSource.size(); ++i) {
        // Point i goes in slot i whatever its date; a negative value gives a negative height,
        // which paint skips.
        const double height = double(float(_dataSource.at(i).effect)) * _heightPerPower;
        out.append(QRectF(slotX(i), _powerRect.bottom() - height, _columnWidth, height));
    }
    return out;
}

QList<QPointF> InfluenceColumnsView::columnTops() const
{
    QList<QPointF> out;
    for (const QRectF &rect : columnRects())
        out.append(QPointF(rect.x() + _columnWidth / 2, rect.y()));
    return out;
}

QList<InfluenceColumnsView::CapitalBar> InfluenceColumnsView::capitalBars() const
{
    QList<CapitalBar> out;
    // Gives no bars for type 0 or before any flow data, so no zero lines are painted either.
    if (_chartType != 1 || _mapCapitalData.isEmpty())
        return out;
    const double middle = _capitalRect.y() + _capitalRect.height() / 2;
    for (int n = 0; n < kDays; ++n) {
        const qint64 net = netOfDay(daySeconds(n));
        const double x = slotX(n);
        // A missing day and a day with equal flows both arrive here as 0 and become a flat white
        // line at the middle.
        if (net == 0) {
            out.append(CapitalBar{QRectF(x, middle, _columnWidth, 0), Qt::white, true});
            continue;
        }
        // Negated because y grows downward: inflow rises above the middle in red and outflow falls
        // below it in cyan, while normalized() turns a negative height positive.
        const double height = -double(net) * _heightPerCapital;
        out.append(CapitalBar{QRectF(x, middle, _columnWidth, height).normalized(),
                              net > 0 ? QColor(255, 0, 0) : QColor(0, 255, 255), false});
    }
    return out;
}

QList<InfluenceColumnsView::DateText> InfluenceColumnsView::dateTexts() const
{
    QList<DateText> out;
    const double y = (_chartType == 1 ? _capitalRect.bottom() : _powerRect.bottom()) + 5;
    for (int slot : {0, 15, kDays - 1}) {
        out.append(DateText{core::marketclock::textOfSeconds(qint64(daySeconds(slot)), QStringLiteral("MM/dd")),
                            QRectF(slotX(slot) - _columnWidth / 2 - 10, y, 40, 20)});
    }
    return out;
}

QString InfluenceColumnsView::dayTextOfSlot(int slot) const
{
    // Gives the same day as daySeconds: slot 29 is today and slot 0 is 29 days back.
    const auto day = qint64(_today - (kDays - 1 - slot) * kDayLength);
    const QDateTime date = core::marketclock::fromSeconds(day);
    if (date.date().dayOfWeek() == Qt::Saturday)
        return QStringLiteral("周六");
    if (date.date().dayOfWeek() == Qt::Sunday)
        return QStringLiteral("周日");
    return date.toString(QStringLiteral("MM/dd"));
}

void InfluenceColumnsView::setBackgroundColor(const QColor &color)
{
    if (_chartType == 1 && _curTimeLabel)
        _curTimeLabel->setBackgroundColor(color);
}

void InfluenceColumnsView::setShowCursorVisible(bool show)
{
    if (_chartType != 1)
        return;
    _crosshairView->setLineHidden(quotecharts::CrosshairView::Vertical, !show);
    _curTimeLabel->setHidden(!show);
    _powerTitleLabel->setHidden(!show);
    _capitalTitleLabel->setHidden(!show);
    _mainTitleLabel->setHidden(show);
}

void InfluenceColumnsView::setCursorPosition(const QPointF &point)
{
    // A zero width would divide by zero below.
    if (_chartType != 1 || _columnWidth <= 0)
        return;
    // Each slot covers its leading gap and its column: with a width of 10, an x 25 past the left
    // edge gives 2, so slot 1, whose column spans 30 to 40.
    int slot = int((point.x() - _powerRect.x()) / _columnWidth) / 2;
    const core::models::InfluenceRecord *model = nullptr;
    if (!_dataSource.isEmpty()) {
        if (slot >= 0 && slot < _dataSource.size()) {
            model = &_dataSource.at(slot);
        } else if (slot >= _dataSource.size()) {
            slot = int(_dataSource.size()) - 1;
            model = &_dataSource.last();
        }
    }
    const auto day = qint64(_today - (kDays - 1 - slot) * kDayLength);
    if (model)
        _powerTitleLabel->setText(QString::asprintf("个股全网影响力：%0.2f%%", model->effect * 100));
    _curTimeLabel->setText(dayTextOfSlot(slot));
    if (!_mapCapitalData.isEmpty()) {
        const QJsonArray row = _mapCapitalData.value(QString::number(day * 1000));
        const qint64 in = core::baseui::getLongLongAtIndex(row, 1);
        const qint64 out = core::baseui::getLongLongAtIndex(row, 2);
        // Shows "--" for a missing day or equal flows; with no flow data at all, the title keeps
        // its last text.
        _capitalTitleLabel->setText(!row.isEmpty() && in != out
                                        ? QStringLiteral("资金流向：%1元").arg(core::storage::SettingsStore::getFormatStringByValue(in - out))
                                        : QStringLiteral("资金流向：--"));
    }
    // This is the centre of the slot's column: slot 1 with a width of 10 lands 35 past the left
    // edge.
    const int x = int(_columnWidth / 2 + (2 * slot + 1) * _columnWidth + _powerRect.x());
    _crosshairView->moveLine(quotecharts::CrosshairView::Vertical, x);
    QRectF time = _curTimeLabel->frame();
    time.moveCenter(QPointF(x, time.center().y()));
    _curTimeLabel->setFrame(time);
    layoutSubviews();
}

void InfluenceColumnsView::hideCursor()
{
    _timer->stop();
    setShowCursorVisible(false);
}

bool InfluenceColumnsView::inPlots(const QPointF &point) const
{
    return _powerRect.contains(point) || _capitalRect.contains(point);
}

void InfluenceColumnsView::onTouch(int phase, const QPointF &point)
{
    switch (ui::Touch::Phase(phase)) {
    case ui::Touch::Phase::Began:
        // A touch while the crosshair shows only hides it.
        if (cursorVerLine()->isHidden()) {
            _timer->stop();
            if (inPlots(point)) {
                _showCursor.set(true);
                setShowCursorVisible(true);
                setCursorPosition(point);
            }
        } else {
            setShowCursorVisible(false);
            _timer->stop();
        }
        break;
    case ui::Touch::Phase::Moved:
        // Only a touch that began by showing the crosshair moves it; moves outside the plots leave
        // it where it was.
        if (_showCursor.current() && inPlots(point))
            setCursorPosition(point);
        break;
    case ui::Touch::Phase::Ended:
    case ui::Touch::Phase::Cancelled:
        _showCursor.set(false);
        _timer->stop();
        // Stopping and then starting restarts the 5 s count from this lift.
        _timer->start();
        break;
    }
}

void InfluenceColumnsView::paint(QPainter &painter)
{
    painter.fillRect(bounds(), kBackdrop);
    painter.setPen(QPen(kFrameGrey, 0.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(_powerRect);
    if (_chartType == 1) {
        painter.drawRect(_capitalRect);
        QPen dashed(kFrameGrey, 0.3);
        // Dash lengths are in pen widths, so 2 / 0.3 gives dashes and gaps of about 2 pixels.
        dashed.setDashPattern({2 / 0.3, 2 / 0.3});
        painter.setPen(dashed);
        const double middle = _capitalRect.y() + _capitalRect.height() / 2;
        painter.drawLine(QPointF(_capitalRect.left(), middle), QPointF(_capitalRect.right(), middle));
    }
    const QList<QRectF> columns = columnRects();
    painter.setPen(Qt::NoPen);
    for (const QRectF &rect : columns) {
        if (rect.height() <= 0)
            continue;
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, kColumnTop);
        gradient.setColorAt(1, kColumnBottom);
        painter.fillRect(rect, gradient);
    }
    const QList<QPointF> tops = columnTops();
    if (!tops.isEmpty()) {
        painter.setPen(QPen(QColor(255, 255, 0), 1));
        painter.drawPolyline(tops.constData(), int(tops.size()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 0));
        for (const QPointF &top : tops)
            painter.drawEllipse(top, kDotDiameter / 2, kDotDiameter / 2);
    }
    for (const CapitalBar &bar : capitalBars()) {
        // A zero-height rectangle fills nothing, so its top edge is stroked instead.
        if (bar.zeroLine) {
            painter.setPen(QPen(Qt::white, 0.5));
            painter.drawLine(bar.rect.topLeft(), bar.rect.topRight());
        } else {
            painter.fillRect(bar.rect, bar.color);
        }
    }
    painter.setFont(core::baseui::adaptiveFont(10));
    painter.setPen(kTextGrey);
    for (const DateText &date : dateTexts())
        ui::drawText(painter, date.rect, Qt::AlignLeft | Qt::AlignVCenter, date.text);
    const QList<DateText> titles = plotTitles();
    painter.setFont(ui::Font::systemFontOfSize(12));
    for (int i = 0; i < titles.size(); ++i) {
        // The influence title is orange like its columns, and the flow title is grey.
        painter.setPen(i == 0 ? kOrange : kTextGrey);
        ui::drawText(painter, titles.at(i).rect, Qt::AlignLeft | Qt::AlignVCenter, titles.at(i).text);
    }
}

QList<InfluenceColumnsView::DateText> InfluenceColumnsView::plotTitles() const
{
    if (_chartType != 1)
        return {};
    return {DateText{QStringLiteral("全网影响力（%）"), QRectF(_powerRect.x(), _powerRect.y(), _powerRect.width(), 20)},
            DateText{QStringLiteral("资金流向（元）"), QRectF(_capitalRect.x(), _capitalRect.y(), _capitalRect.width(), 20)}};
}

} // namespace themes
