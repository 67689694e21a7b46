#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace quotecharts {

// One price bar as the charts draw it, read once from a reply row
// [time, open, high, low, close, volume, amount]; a missing or non-numeric cell reads 0.
struct PriceBar {
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
    double amount = 0;

    [[nodiscard]] static PriceBar fromRow(const QJsonArray &row);
    bool operator==(const PriceBar &) const = default;
};

[[nodiscard]] QList<PriceBar> barsOfRows(const QList<QJsonArray> &rows);

namespace series {

// What a merge did to the rows.
enum class SeriesMerge { Filled, Replaced, Appended, Ignored };

// What a pushed row does once rows are held. ByTime: of the last row's time it
// replaces the last row, of a newer time it is appended, anything else is ignored.
// LastRow: it replaces the last row whatever its time (a series of a fixed number of
// slots, such as the theme chart's days, which finds its rows by their day).
enum class SeriesPush { ByTime, LastRow };

// The time of a row: cell 0 of an array row, "ShiJian" of an object row; none when
// it is missing or not a number.
[[nodiscard]] std::optional<qint64> timeOf(const QJsonArray &row);
[[nodiscard]] std::optional<qint64> timeOf(const QJsonObject &row);

// The one merge of a live series. A reply reaching empty rows fills them. After that
// only a push of one row counts, as `push` says; several rows (a repeated first reply)
// change nothing.
template <typename Row>
SeriesMerge mergePushedRows(QList<Row> &rows, const QList<Row> &incoming, SeriesPush push = SeriesPush::ByTime)
{
    if (rows.isEmpty()) {
        if (incoming.isEmpty())
            return SeriesMerge::Ignored;
        rows = incoming;
        return SeriesMerge::Filled;
    }
    if (incoming.size() != 1)
        return SeriesMerge::Ignored;
    if (push == SeriesPush::LastRow) {
        rows.last() = incoming.constFirst();
        return SeriesMerge::Replaced;
    }
    const std::optional<qint64> time = timeOf(incoming.constFirst());
    const std::optional<qint64> last = timeOf(rows.constLast());
    if (!time)
        return SeriesMerge::Ignored;
    if (last && *time == *last) {
        rows.last() = incoming.constFirst();
        return SeriesMerge::Replaced;
    }
    if (!last || *time > *last) {
        rows.append(incoming.constFirst());
        return SeriesMerge::Appended;
    }
    return SeriesMerge::Ignored;
}

} // namespace series

} // namespace quotecharts
