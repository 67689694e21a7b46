#pragma once

#include "tools/gateway/Rng.h"
#include "tools/gateway/Security.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QDate>
#include <QTime>
#include <QTimeZone>

namespace gw {

// The made-up market: about two hundred A-share stocks and four indexes whose
// prices follow a random walk. Everything, names included, follows from the
// seed and the number of ticks, so two markets with one seed agree.
class MarketData
{
public:
    explicit MarketData(quint32 seed);

    const QList<Security> &securities() const { return _securities; }
    const Security *find(const QString &code) const;
    // One step of the trading day: every security that trades moves.
    void advance();
    int tickCount() const { return _ticks; }
    QString timeText() const;

    // "Obj" plus each of `fields` that this security has; unknown ones are left out.
    QJsonObject record(const Security &security, const QStringList &fields) const;
    // Every field the gateway knows for this security.
    QJsonObject fullRecord(const Security &security) const;

    static const QStringList &indexCodes();

    // Switches for tests: a security's latest price (its change follows from the
    // previous close; high and low widen to it), and its suspension (a suspended
    // stock stops moving). False for an unknown code.
    bool setLast(const QString &code, double price);
    bool setSuspended(const QString &code, bool suspended);

    // The simulated trading day and the zone its wall times are in (Beijing).
    static QDate tradingDay();
    static QTimeZone beijing();
    // Seconds since 1970 of a wall time on `day` in Beijing.
    static qint64 beijingSeconds(const QDate &day, const QTime &time);
    // The minute slots of a day: 0 is 09:30, 120 is 11:30, 121 is 13:01, 240 is 15:00.
    static constexpr int kLastMinuteSlot = 240;
    static QTime slotTime(int slot);
    // How many trades `Security::tape` keeps.
    static constexpr int kTapeLength = 16;
    // A stock that always trades below 1.00 yuan.
    static const QString &pennyStockCode();
    // A stock open for margin trading ("RongZiRongQuanBiaoJi" 1).
    static const QString &marginStockCode();
    // A suspended stock ("ShiFouTingPai" 1), not open for margin trading.
    static const QString &suspendedStockCode();
    // A stock that trades all day at its previous close, not open for margin trading.
    static const QString &flatStockCode();

private:
    void addIndexes();
    void addStocks();
    void addLaterIndexes();
    void addStock(const QString &code, const QString &name, double limitRatio);
    void addOrderBook(const Security &security, QJsonObject &record) const;
    double changeOver(const Security &security, int minutes) const;
    void openChartData(Security &security) const;
    void recordTrade(Security &security, qint64 shares, bool buy) const;

    Rng _rng;
    Rng _laterRng;
    qsizetype _firstLater = 0;
    QList<Security> _securities;
    QHash<QString, qsizetype> _byCode;
    int _ticks = 0;
};

} // namespace gw
