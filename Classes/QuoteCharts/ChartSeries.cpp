#include "Classes/QuoteCharts/ChartSeries.h"

#include "Classes/Core/BaseUI/NumberGetter.h"

QVNBar QVNBar::fromRow(const QJsonArray &row)
{
    return QVNBar{getLongLongAtIndex(row, 0), getDoubleAtIndex(row, 1), getDoubleAtIndex(row, 2),
                  getDoubleAtIndex(row, 3),   getDoubleAtIndex(row, 4), getLongLongAtIndex(row, 5),
                  getDoubleAtIndex(row, 6)};
}

QList<QVNBar> barsOfRows(const QList<QJsonArray> &rows)
{
    QList<QVNBar> bars;
    bars.reserve(rows.size());
    for (const QJsonArray &row : rows)
        bars.append(QVNBar::fromRow(row));
    return bars;
}

namespace chart_series {

std::optional<qint64> timeOf(const QJsonArray &row)
{
    const QJsonValue cell = row.at(0);
    if (!cell.isDouble() && !cell.isString())
        return std::nullopt;
    bool ok = true;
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

} // namespace chart_series
