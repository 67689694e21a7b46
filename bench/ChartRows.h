#pragma once

// Reply rows for the chart benches, in the form the candlestick reply carries them.
#include <QJsonArray>
#include <QJsonObject>

namespace qmbench {

// Day bars start at a Beijing midnight (2 January 2025), one a day.
constexpr qint64 kFirstDay = 1735747200;
constexpr qint64 kDay = 86400;

// `rows` as the candlestick reply's part: "data" → [security, {"data": rows}].
inline QJsonArray chartPart(const QJsonArray &rows)
{
    return QJsonArray{QJsonObject{{QStringLiteral("data"),
                                   QJsonArray{QJsonArray{QStringLiteral("SH600000"),
                                                         QJsonObject{{QStringLiteral("data"), rows}}}}}}};
}

} // namespace qmbench
