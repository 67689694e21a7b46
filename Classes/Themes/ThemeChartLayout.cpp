/*
 * Turns influence points, index K-line rows and a day-keyed row map into the geometry and texts of
 * three stacked 50-day panes. The constructor fixes an integer x step and three equal panes.
 * setPowerSeries and takeIndexReply store data, and computeIndex must run after either one so the
 * index walk, axis and stroke count match the current rows and influence count. cursorAt reads
 * from the stored influence series and walked rows, so its results follow the most recent calls.
 */
#include "Classes/Themes/ThemeChartLayout.h"

#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/ThemeDetailViewModel.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace themes {

namespace {

constexpr qreal kLeft = 50;
constexpr qreal kTop = 30;
constexpr qreal kPaneGap = 30;
constexpr qreal kSideRoom = 65;
constexpr qreal kVerticalRoom = 110;
constexpr float kHeadroom = 0.2F;
// A K-line row has 7 fields with the close at index 4; closeOf treats a shorter row as a close of
// 0.
constexpr int kRowFields = 7;
constexpr int kCloseIndex = 4;
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

double closeOf(const QJsonArray &row)
{
    return row.size() > kCloseIndex ? row.at(kCloseIndex).toDouble() : 0;
}

QJsonArray zeroRow()
{
    QJsonArray row;
    for (int i = 0; i < kRowFields; ++i)
        row.append(0);
    return row;
}

} // namespace

// For example, a 375 x 530 chart has step int((375 − 65) / 50) = 6 and pane height (530 − 110) / 3
// = 140.
ThemeChartLayout::ThemeChartLayout(const QSizeF &size, const QDate &today)
    : _iXStep(int((size.width() - kSideRoom) / kDays))
    , _paneHeight((size.height() - kVerticalRoom) / 3)
    , _today(today)
{
    // The width uses the truncated step, so the panes may end short of the side room: 50 × 6 = 300
    // wide from x 50. With height 140 the panes span y 30–170, 200–340 and 370–510.
    const qreal width = qreal(kDays * _iXStep);
    _rClientRect = QRectF(kLeft, kTop, width, _paneHeight);
    _indexRect = QRectF(kLeft, _rClientRect.bottom() + kPaneGap, width, _paneHeight);
    _techRect = QRectF(kLeft, _indexRect.bottom() + kPaneGap, width, _paneHeight);
}

QStringList ThemeChartLayout::timeAxisTexts() const
{
    // today − 49 is the first day, so the window holds exactly kDays days; today − 25 labels the
    // middle.
    return {_today.addDays(-(kDays - 1)).toString(kDayFormat), _today.addDays(-(kDays / 2)).toString(kDayFormat),
            _today.toString(kDayFormat)};
}

bool ThemeChartLayout::setPowerSeries(const QList<core::models::InfluenceRecord> &series)
{
    if (series.size() < 2)
        return false;
    _influences = series;
    float max = 0;
    float min = 100;
    for (const core::models::InfluenceRecord &point : series) {
        max = std::max(max, float(point.effect));
        min = std::min(min, float(point.effect));
    }
    // The top adds 20% of the range as headroom, is truncated to hundredths and gets 0.01 more;
    // the bottom truncates the minimum to hundredths. Effects 0.123..0.456: 0.456 + 0.0666 =
    // 0.5226, so 52 + 1 gives 0.53, and the bottom is 0.12.
    _maxPower = (std::trunc((max + (max - min) * kHeadroom) * 100) + 1) / 100;
    _minPower = std::trunc(min * 100) / 100;
    // Because of the extra 0.01 on the top, the range stays above zero even for a flat series, so
    // this division is defined.
    _heightPerPower = float(_paneHeight) / (_maxPower - _minPower);
    return true;
}

QStringList ThemeChartLayout::powerScaleTexts() const
{
    QStringList texts;
    for (int i = 0; i < 4; ++i) {
        if (_influences.isEmpty()) {
            texts.append(QStringLiteral("--%"));
            continue;
        }
        // Labels step down by thirds of the range: with 0.53 and 0.12 they read 53.00%, 39.33%,
        // 25.67% and 12.00%.
        const float value = (_maxPower - (_maxPower - _minPower) / 3 * float(i)) * 100;
        texts.append(QString::asprintf("%0.2f%%", double(value)));
    }
    return texts;
}

QPolygonF ThemeChartLayout::powerLine() const
{
    QPolygonF line;
    const QRectF r = _rClientRect;
    // Point i is i steps right of the pane's left. y grows downward, so minPower lands on the pane
    // bottom and higher effects are drawn higher.
    for (qsizetype i = 0; i < _influences.size(); ++i)
        line.append(QPointF(r.x() + qreal(_iXStep) * qreal(i),
                            r.y() + r.height() - (float(_influences.at(i).effect) - _minPower) * _heightPerPower));
    return line;
}

QPolygonF ThemeChartLayout::powerArea() const
{
    const QRectF r = _rClientRect;
    QPolygonF area{QPointF(r.x(), r.bottom())};
    area += powerLine();
    // The base returns along the pane's right edge, so the fill reaches that edge even when the
    // series has fewer points than the window.
    area << QPointF(r.right(), r.bottom()) << QPointF(r.x(), r.bottom());
    return area;
}

void ThemeChartLayout::takeIndexReply(const QJsonArray &element0)
{
    // The walked rows are dropped at once and are rebuilt only by the next computeIndex.
    _indexDrawDataSource.clear();
    // element 0 → "data" → element 0 → element 1 → "data"
    const QJsonArray tables = element0.isEmpty() ? QJsonArray()
        : element0.first().toObject().value(QStringLiteral("data")).toArray();
    const QJsonArray security = tables.isEmpty() ? QJsonArray() : tables.first().toArray();
    // A reply without a second entry in the first table leaves the index rows as they are.
    if (security.size() < 2)
        return;
    QList<KlineRow> rows;
    for (const QJsonValue value : security.at(1).toObject().value(QStringLiteral("data")).toArray())
        rows.append(value.toArray());
    quotecharts::series::mergePushedRows(_indexDataSource, rows, quotecharts::series::SeriesPush::LastRow);
}

QString ThemeChartLayout::dayKey(const QDate &day)
{
    return ThemeDetailViewModel::dayKeyOfDate(day);
}

ThemeChartLayout::KlineRow ThemeChartLayout::rowForDay(const QMap<QString, KlineRow> &dayMap, int back,
                                                             const KlineRow &previous) const
{
    const QString key = dayKey(_today.addDays(-back));
    const auto found = dayMap.constFind(key);
    if (found != dayMap.constEnd())
        return *found;
    // A later day without its own row repeats the previous day's row, so gaps carry the last close
    // forward.
    if (!previous.isEmpty())
        return previous;
    // The window's first day without a row of its own starts from the latest row
    // before it, so the line does not begin at 0.
    const qint64 limit = key.toLongLong();
    // Keys compare as integers. best stays −1 when no key is earlier, and the day then gets a row
    // of zeros.
    qint64 best = -1;
    for (auto it = dayMap.constBegin(); it != dayMap.constEnd(); ++it) {
        const qint64 at = it.key().toLongLong();
        if (at < limit && at > best)
            best = at;
    }
    return best >= 0 ? dayMap.value(QString::number(best)) : zeroRow();
}

void ThemeChartLayout::computeIndex(const QMap<QString, KlineRow> &dayMap, int powerCount)
{
    if (_indexDataSource.size() < 2)
        return;
    // Axis: past the first rows when there are enough, over every row otherwise.
    const qsizetype from = _indexDataSource.size() > kSkippedIndexRows ? kSkippedIndexRows : 0;
    float max = 0;
    float min = 100000;
    for (qsizetype i = from; i < _indexDataSource.size(); ++i) {
        max = std::max(max, float(closeOf(_indexDataSource.at(i))));
        min = std::min(min, float(closeOf(_indexDataSource.at(i))));
    }
    // Only the top gets 20% headroom: closes from 1000 to 1500 give an axis from 1000 to 1600.
    _maxValue = max + (max - min) * kHeadroom;
    _minValue = min;

    _indexDrawDataSource.clear();
    _indexPoints.clear();
    // Without a day map the axis is kept but no points are made, so hasIndex() is false.
    if (dayMap.isEmpty())
        return;
    const QRectF r = _indexRect;
    // The line's base sits 2 above the pane bottom, the same base indexArea closes on.
    const qreal h = r.height() - 2;
    const float range = _maxValue - _minValue;
    KlineRow previous;
    // back runs from 49 down to 0, so slot 0 is the oldest day and x grows with time.
    for (int back = kDays - 1; back >= 0; --back) {
        previous = rowForDay(dayMap, back, previous);
        _indexDrawDataSource.append(previous);
        const qreal x = r.x() + qreal(_iXStep) * qreal(kDays - 1 - back);
        // A flat index has no range to scale: its line runs along the middle.
        const qreal y = range > 0 ? std::trunc(r.y() + h - (h / range) * (closeOf(previous) - _minValue))
                                  : std::trunc(r.y() + h / 2);
        _indexPoints.append(QPointF(x, y));
    }
    // Only the first powerCount points are stroked, limited to 0..50.
    _indexStrokeCount = std::clamp(powerCount, 0, kDays);
}

QStringList ThemeChartLayout::indexScaleTexts() const
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts.append(QString::asprintf("%d", int(std::trunc(_maxValue - (_maxValue - _minValue) / 3 * float(i)))));
    return texts;
}

QPolygonF ThemeChartLayout::indexArea() const
{
    const QRectF r = _indexRect;
    const qreal bottom = r.y() + r.height() - 2;
    QPolygonF area{QPointF(r.x(), bottom)};
    area += _indexPoints;
    area << QPointF(r.right(), bottom) << QPointF(r.x(), bottom);
    return area;
}

bool ThemeChartLayout::inPanes(const QPointF &point) const
{
    return _rClientRect.contains(point) || _indexRect.contains(point) || _techRect.contains(point);
}

ThemeCursorReadout ThemeChartLayout::cursorAt(qreal x, const std::function<qint64(int)> &capitalOfDay) const
{
    ThemeCursorReadout out;
    // The slot comes from x by the integer step: with step 6 and a pane left of 50, x 95 gives
    // floor(45 / 6) = 7.
    int e = _iXStep > 0 ? int(std::floor((x - _rClientRect.x()) / _iXStep)) : 0;
    double effect = 0;
    if (!_influences.isEmpty()) {
        // A slot outside the influence series reads the series' last point, and the cursor line
        // moves to that slot too.
        if (e < 0 || e >= _influences.size())
            e = int(_influences.size()) - 1;
        effect = _influences.at(e).effect;
    }
    // Without influences the slot is only clamped to the window, and the power read-out shows
    // 0.00%.
    e = std::clamp(e, 0, kDays - 1);
    out.slot = e;
    out.lineX = _rClientRect.x() + qreal(e) * _iXStep;
    out.power = QString::asprintf("全网影响力：%0.2f%%", effect * 100);
    out.capital = QStringLiteral("资金流向：%1元").arg(core::storage::SettingsStore::getFormatStringByValue(capitalOfDay(e)));
    // The index text stays empty when the walk has no row for the slot.
    if (e < _indexDrawDataSource.size())
        out.index = QStringLiteral("题材点数：%1").arg(int(std::trunc(closeOf(_indexDrawDataSource.at(e)))));
    // Slot 49 is today and slot 0 is today − 49.
    out.date = _today.addDays(e - (kDays - 1)).toString(kDayFormat);
    return out;
}

} // namespace themes
