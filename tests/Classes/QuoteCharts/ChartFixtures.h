#pragma once

#include "Platform/UI/ViewController.h"
#include "tests/support/MarketHostScreen.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace qmtest {

// Beijing 2025-03-03 09:30:00 in seconds since 1970.
constexpr qint64 kOpening = 1740965400;

inline QJsonArray minuteRow(qint64 time, double price, qint64 volume, double amount = 0, double average = 0)
{
    return QJsonArray{time, price, volume, amount, average};
}

// A minute reply's security row: [code, {"data": rows}, _, _, auction count, _, previous close].
inline QJsonArray minuteRecord(const QJsonArray &rows, int auctionCount, double lastClose)
{
    return QJsonArray{"SH600000", QJsonObject{{"data", rows}}, 0, 0, auctionCount, 0, lastClose};
}

// A record without the header cells.
inline QJsonArray rowsOnlyRecord(const QJsonArray &rows)
{
    return QJsonArray{"SH600000", QJsonObject{{"data", rows}}};
}

inline QJsonArray tickRow(qint64 time, double price, qint64 cumulative, int flag)
{
    return QJsonArray{time, price, cumulative, 0, 0, flag};
}


} // namespace qmtest
