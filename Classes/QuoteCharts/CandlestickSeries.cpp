/*
 * Keeps the candlestick chart's data as parsed JSON. Bar tables are unwrapped from their nested
 * shape and merged by time, and the bar list is updated only as far as the merge result requires.
 * Average replies carry no time, so they are matched to bars by count. Capital rows merge
 * separately and survive clearBarsAndAverages. timeAt and cursorRow read one bar for the
 * crosshair.
 */
#include "Classes/QuoteCharts/CandlestickSeries.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/MarketClock/MarketClock.h"

namespace quotecharts {

namespace {

// The rows of a nested chart table: part[0].data[0][1].data.
QJsonArray nestedTableRows(const QJsonArray &part)
{
    // A missing level reads as an empty array, so a malformed table yields no rows.
    const QJsonArray security = part.at(0).toObject().value(QStringLiteral("data")).toArray().at(0).toArray();
    if (security.size() < 2)
        return {};
    return security.at(1).toObject().value(QStringLiteral("data")).toArray();
}

QList<QJsonArray> arrays(const QJsonArray &rows)
{
    QList<QJsonArray> out;
    out.reserve(rows.size());
    // A row that is not an array becomes an empty array.
    for (const QJsonValue &row : rows)
        out.append(row.toArray());
    return out;
}

// The four averages of an average row.
CandlestickSeries::Averages averagesOf(const QJsonObject &row)
{
    const QJsonArray values = row.value(QStringLiteral("JieGuo")).toArray();
    return {core::baseui::getDoubleAtIndex(values, 0), core::baseui::getDoubleAtIndex(values, 1), core::baseui::getDoubleAtIndex(values, 2),
            core::baseui::getDoubleAtIndex(values, 3)};
}

} // namespace

series::SeriesMerge CandlestickSeries::mergeBars(const QJsonArray &part)
{
    const series::SeriesMerge merge = series::mergePushedRows(_rows, arrays(nestedTableRows(part)));
    // Filled rebuilds every bar. Replaced rewrites only the last bar, and Appended adds one, so an
    // ordinary push parses a single row.
    switch (merge) {
    case series::SeriesMerge::Filled:
        _bars = barsOfRows(_rows);
        break;
    case series::SeriesMerge::Replaced:
        _bars.last() = PriceBar::fromRow(_rows.constLast());
        break;
    case series::SeriesMerge::Appended:
        _bars.append(PriceBar::fromRow(_rows.constLast()));
        break;
    case series::SeriesMerge::Ignored:
        break;
    }
    return merge;
}

void CandlestickSeries::mergeAverages(const QJsonValue &reply)
{
    const QJsonArray shuJu = reply.toArray().at(0).toObject().value(QStringLiteral("ShuJu")).toArray();
    QList<QJsonObject> rows;
    for (const QJsonValue &row : shuJu)
        rows.append(row.toObject());
    // An empty list takes the whole reply. An empty reply leaves it empty, so the next reply is
    // treated as the first again.
    if (_averageRows.isEmpty()) {
        _averageRows = rows;
        _averages.clear();
        for (const QJsonObject &row : std::as_const(rows))
            _averages.append(averagesOf(row));
    } else if (rows.size() == 1) {
        // The averages have no time of their own: they follow the bars, so a push
        // after a new bar appends and one of the same bar replaces.
        if (_averageRows.size() < _rows.size()) {
            _averageRows.append(rows.constFirst());
            _averages.append(averagesOf(rows.constFirst()));
        } else {
            _averageRows.last() = rows.constFirst();
            _averages.last() = averagesOf(rows.constFirst());
        }
    }
}

void CandlestickSeries::mergeCapital(const QJsonArray &part)
{
    series::mergePushedRows(_capitalRows, arrays(nestedTableRows(part)));
}

void CandlestickSeries::clearBarsAndAverages()
{
    _averageRows.clear();
    _averages.clear();
    _rows.clear();
    _bars.clear();
}

void CandlestickSeries::clear()
{
    clearBarsAndAverages();
    _capitalRows.clear();
}

QString CandlestickSeries::timeAt(int index) const
{
    if (index < 0 || index >= _rows.size())
        return QString();
    // Bar dates are Beijing dates on any machine.
    return core::marketclock::textOfSeconds(core::baseui::getLongLongAtIndex(_rows.at(index), 0), QStringLiteral("yyyyMMdd"));
}

CandlestickSeries::Row CandlestickSeries::cursorRow(int index) const
{
    if (index < 0 || index >= _rows.size())
        return {};
    const Row &bar = _rows.at(index);
    // The first two bars have no close before them: their own open is the reference.
    const double reference = index < 2 ? core::baseui::getDoubleAtIndex(bar, 1) : core::baseui::getDoubleAtIndex(_rows.at(index - 1), 4);
    Row row;
    // QJsonArray::at beyond the end yields Undefined, so a short row is padded with 0 and the
    // result always has eight cells, with the reference at index 7.
    for (int k = 0; k < 7; ++k)
        row.append(bar.at(k).isUndefined() ? QJsonValue(0) : bar.at(k));
    row.append(reference);
    return row;
}

} // namespace quotecharts
