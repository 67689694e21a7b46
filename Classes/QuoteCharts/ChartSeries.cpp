/*
 * Reads reply rows into price bars, and gives the row times that the series merge compares. A bar
 * takes each cell by position through the base UI number getters. timeOf accepts an array row
 * whose first cell is a number or a numeric string, and an object row only when its "ShiJian" is a
 * number.
 */
#include "Classes/QuoteCharts/ChartSeries.h"

#include "Classes/Core/BaseUI/NumberGetter.h"

namespace quotecharts {

PriceBar PriceBar::fromRow(const QJsonArray &row)
{
    return PriceBar{core::baseui::getLongLongAtIndex(row, 0), core::baseui::getDoubleAtIndex(row, 1), core::baseui::getDoubleAtIndex(row, 2),
                  core::baseui::getDoubleAtIndex(row, 3),   core::baseui::getDoubleAtIndex(row, 4), core::baseui::getLongLongAtIndex(row, 5),
                  core::baseui::getDoubleAtIndex(row, 6)};
}

QList<PriceBar> barsOfRows(const QList<QJsonArray> &rows)
{
    QList<PriceBar> bars;
    bars.reserve(rows.size());
    for (const QJsonArray &row : rows)
        bars.append(PriceBar::fromRow(row));
    return bars;
}

namespace series {

std::optional<qint64> timeOf(const QJsonArray &row)
{
    const QJsonValue cell = row.at(0);
    if (!cell.isDouble() && !cell.isString())
        return std::nullopt;
    bool ok = true;
    // A string such as "1700" parses, "12a" fails toLongLong and gives none, and a double is
    // truncated toward zero.
    const qint64 time = cell.isDouble() ? qint64(cell.toDouble()) : cell.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(time) : std::nullopt;
}

std::optional<qint64> timeOf(const QJsonObject &row)
{
    const QJsonValue cell = row.value(QStringLiteral("ShiJian"));
    if (!cell.isDouble())
        return std::nullopt;
    return qint64(cell.toDouble());
}

} // namespace series

} // namespace quotecharts
