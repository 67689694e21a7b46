#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace gateway {

// The vendor's number for a table reply of the chart services ("Data" → "Id").
inline constexpr int kChartTableKind = 100;

// A table reply of one security: "JsonTbl" → "data"[0][0] is the security's table,
// whose "data"[0] is the security row: [code, {"data": rows}, further cells...].
[[nodiscard]] QJsonObject chartTable(const QJsonArray &securityRow);
// The same with the security row [code, {"data": rows}].
[[nodiscard]] QJsonObject chartTable(const QString &code, const QJsonArray &rows);

} // namespace gateway
