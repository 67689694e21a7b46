#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace gw {

// One made-up security and its state in the simulated trading day.
struct Security
{
    int id = 0;               // the vendor record id
    QString code;             // market-prefixed, such as "SH600000"
    QString name;             // Chinese short name
    bool index = false;
    bool suspended = false;
    bool marginTrading = false;
    double limitRatio = 0.1;  // daily price limit as a ratio of the previous close

    double prevClose = 0;
    double open = 0;
    double last = 0;
    double high = 0;
    double low = 0;

    qint64 volume = 0;         // shares
    qint64 outerVolume = 0;    // buy-initiated shares
    qint64 lastVolume = 0;     // shares of the last trade
    qint64 trades = 0;
    qint64 typicalTickVolume = 0;
    double amount = 0;         // yuan

    double totalShares = 0;
    double floatShares = 0;
    double earningsPerShare = 0;
    double bookPerShare = 0;

    QList<double> history;     // latest prices, one per tick, newest last
};

} // namespace gw
