/*
 * Wraps one security row in the chart services' nested table reply, two "data" levels deep under
 * "JsonTbl", tagged with kChartTableKind.
 */
#include "tools/gateway/ChartTable.h"

namespace gateway {

QJsonObject chartTable(const QJsonArray &securityRow)
{
    const QJsonObject securityTable{{QStringLiteral("data"), QJsonArray{securityRow}}};
    const QJsonObject jsonTbl{{QStringLiteral("data"), QJsonArray{QJsonArray{securityTable}}}};
    return QJsonObject{{QStringLiteral("Id"), kChartTableKind}, {QStringLiteral("JsonTbl"), jsonTbl}};
}

QJsonObject chartTable(const QString &code, const QJsonArray &rows)
{
    return chartTable(QJsonArray{code, QJsonObject{{QStringLiteral("data"), rows}}});
}

} // namespace gateway
