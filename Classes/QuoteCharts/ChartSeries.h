#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// One price bar as the charts draw it, read once from a reply row
// [time, open, high, low, close, volume, amount]; a missing or non-numeric cell reads 0.
struct QVNBar {
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
    double amount = 0;

    [[nodiscard]] static QVNBar fromRow(const QJsonArray &row);
    bool operator==(const QVNBar &) const = default;
};

[[nodiscard]] QList<QVNBar> barsOfRows(const QList<QJsonArray> &rows);

namespace chart_series {

// What a merge did to the rows.
enum class Merge { Filled, Replaced, Appended, Ignored };

// What a pushed row does once rows are held. ByTime: of the last row's time it
// replaces the last row, of a newer time it is appended, anything else is ignored.
// LastRow: it replaces the last row whatever its time (a series of a fixed number of
// slots, such as the theme chart's days, which finds its rows by their day).
enum class Push { ByTime, LastRow };

// The time of a row: cell 0 of an array row, "ShiJian" of an object row; none when
// it is missing or not a number.
[[nodiscard]] std::optional<qint64> timeOf(const QJsonArray &row);
[[nodiscard]] std::optional<qint64> timeOf(const QJsonObject &row);

// The one merge of a live series. A reply reaching empty rows fills them. After that
// only a push of one row counts, as `push` says; several rows (a repeated first reply)
// change nothing.
template <typename Row>
Merge mergePushedRows(QList<Row> &rows, const QList<Row> &incoming, Push push = Push::ByTime)
{
    if (rows.isEmpty()) {
        if (incoming.isEmpty())
            return Merge::Ignored;
        rows = incoming;
        return Merge::Filled;
    }
    if (incoming.size() != 1)
        return Merge::Ignored;
    if (push == Push::LastRow) {
        rows.last() = incoming.constFirst();
        return Merge::Replaced;
    }
    const std::optional<qint64> time = timeOf(incoming.constFirst());
    const std::optional<qint64> last = timeOf(rows.constLast());
    if (!time)
        return Merge::Ignored;
    if (last && *time == *last) {
        rows.last() = incoming.constFirst();
        return Merge::Replaced;
    }
    if (!last || *time > *last) {
        rows.append(incoming.constFirst());
        return Merge::Appended;
    }
    return Merge::Ignored;
}

} // namespace chart_series
