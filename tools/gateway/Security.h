#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace gateway {

// One minute of the trading day so far; `time` in seconds since 1970.
struct MinuteBar
{
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;  // shares traded in this minute
    double amount = 0;  // yuan traded in this minute
    double average = 0; // the day's average price up to this minute
};

// One trade; `volume` is the day's cumulative volume after it.
struct Trade
{
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
    bool buy = false;   // buy-initiated
};

// One made-up security and its state in the simulated trading day.
struct Security
{
    int id = 0;               // the vendor record id
    QString code;             // market-prefixed, such as "SH600000"
    QString name;             // Chinese short name
    bool index = false;        // an index or any other level without an order book
    bool sector = false;       // a sector or theme (an index of its members)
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
    QStringList members;       // a sector's stocks
    double exact = 0;          // the walk's unrounded price, of which `last` is the quote

    MinuteBar auction;         // the 09:25 call auction
    QList<MinuteBar> minutes;  // 09:30 onwards, one per minute slot so far
    QList<Trade> tape;         // the newest trades, oldest first
};

} // namespace gateway
