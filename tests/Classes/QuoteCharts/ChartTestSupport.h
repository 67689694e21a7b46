#pragma once

#include "tests/support/MarketClientTest.h"
#include "tools/gateway/Gateway.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace qmtest {

constexpr int kChartWaitMs = kMarketWaitMs;

// A chart test: the market-data client connected to the fixture's gateway.
class ChartTest : public MarketClientTest {};

// "JsonTbl" of a minute or tick reply around one security row.
inline QJsonObject jsonTblData(const QJsonArray &securityRow)
{
    const QJsonObject table{{QStringLiteral("data"), QJsonArray{securityRow}}};
    return QJsonObject{
        {QStringLiteral("JsonTbl"), QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonArray{table}}}}}};
}

inline QJsonObject rowsTable(const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("data"), rows}};
}

} // namespace qmtest
