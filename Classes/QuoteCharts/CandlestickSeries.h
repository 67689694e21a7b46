#pragma once

#include "Classes/QuoteCharts/ChartSeries.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>

namespace quotecharts {

// The rows behind the candlestick chart: the bars of one period, their moving averages
// and the daily capital flow, each merged from replies and pushes by time. It holds no
// widgets; the chart owns one, feeds it its replies and draws from it.
class CandlestickSeries {
public:
    using Row = QJsonArray;
    // MA5, MA10, MA20 and MA30 of one bar.
    using Averages = std::array<double, 4>;

    // Bar rows [time, open, high, low, close, volume, amount] and the same rows as bars.
    [[nodiscard]] const QList<Row> &rows() const { return _rows; }
    [[nodiscard]] const QList<PriceBar> &bars() const { return _bars; }
    // Average rows {"JieGuo": [ma5, ma10, ma20, ma30, ...]} and their first four values.
    [[nodiscard]] const QList<QJsonObject> &averageRows() const { return _averageRows; }
    [[nodiscard]] const QList<Averages> &averages() const { return _averages; }
    // Capital rows [time, inflow, outflow].
    [[nodiscard]] const QList<Row> &capitalRows() const { return _capitalRows; }
    // The averages are drawn only when there is one row of them per bar.
    [[nodiscard]] bool averagesMatchBars() const { return _averages.size() == _bars.size(); }

    // A bar table [{"data": [[code, {"data": rows}]]}] merged into the bars; each row
    // merged is read into a bar once.
    series::SeriesMerge mergeBars(const QJsonArray &part);
    // An averages reply [{"ShuJu": [{"JieGuo": [...]}, ...]}]. The first fills the rows;
    // after that one row follows the bars: it is appended while there are fewer average
    // rows than bars, else it replaces the last. Several rows change nothing.
    void mergeAverages(const QJsonValue &reply);
    // A capital table, shaped as the bar table, merged by time.
    void mergeCapital(const QJsonArray &part);

    // Bars and averages go; the capital rows stay.
    void clearBarsAndAverages();
    void clear();

    // The bar's date "yyyyMMdd" in Beijing time; empty outside the rows.
    [[nodiscard]] QString timeAt(int index) const;
    // The bar at `index` with missing cells read as 0 and its reference price appended:
    // the close before it, or its own open for the first two bars. Empty outside the rows.
    [[nodiscard]] Row cursorRow(int index) const;

private:
    QList<Row> _rows;
    QList<PriceBar> _bars;  // _rows read once, row for row
    QList<QJsonObject> _averageRows;
    QList<Averages> _averages;  // _averageRows read once
    QList<Row> _capitalRows;
};

} // namespace quotecharts
