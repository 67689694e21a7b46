#pragma once

#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/Rng.h"
#include "tools/gateway/Security.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QDate>
#include <QTime>
#include <QTimeZone>

namespace gateway {

// The made-up market: about two hundred A-share stocks and four indexes whose
// prices follow a random walk. Everything, names included, follows from the
// seed, the instant the market was opened at and the number of ticks since, so two
// markets with one seed and one instant agree.
//
// The market trades on the market day of that instant (see MarketCalendar). The
// minutes of its session that were over by then are made up at once: during the
// session the day holds the minutes so far, outside it the whole session. Each tick
// then moves every security one step of three seconds within the current minute
// (after the close, within the last one).
class MarketData
{
public:
    // The stocks it always has.
    static constexpr int kBaseStocks = 200;
    // The most stocks a market can have (the base ones and extraStocks more).
    static constexpr int kMostStocks = 2200;
    // `extraStocks` more stocks ("SH603000" on, names of their own) after the usual
    // securities, drawn from streams of their own, so the others come out as they always
    // did; for sessions that follow or rank many stocks.
    MarketData(quint32 seed, const QDateTime &now, int extraStocks = 0);

    // The market's A-shares and indexes (what its lists and rankings hold).
    const QList<Security> &securities() const { return _securities; }
    // Every other code the gateway names somewhere and quotes: sectors and the maker's
    // themes, Hong Kong, US and global codes, the code lookup's extra stocks and the IPO
    // calendar's new stocks. They move and chart as the market's securities do.
    const QList<Security> &registered() const { return _registered; }
    // A security of either list by code, or by name (the first with that name).
    const Security *find(const QString &code) const;
    const Security *findNamed(const QString &name) const;
    // The code lookup's stocks beyond the market's lists: {code, name}.
    static const QList<QPair<QString, QString>> &lookupExtras();
    // How many ticks of the market day's session are over at `instant` (the clock the
    // program follows): three seconds each within the sessions, none added over lunch
    // or after the close.
    [[nodiscard]] int ticksAt(const QDateTime &instant) const;
    // One step of the trading day: every security that trades moves.
    void advance();
    int tickCount() const { return _ticks; }
    QString timeText() const;

    // "Obj" plus each of `fields` that this security has; unknown ones are left out.
    QJsonObject record(const Security &security, const QStringList &fields) const;
    // Whether a record needs its order book (the five levels of bids and asks, "WeiCha"
    // and "WeiBi") to answer for these fields: the book is most of a record's cost.
    enum class OrderBook { Included, Left };
    static OrderBook orderBookFor(const QStringList &fields);
    // Every field the gateway knows for this security (but the order book's when `book`
    // leaves it).
    QJsonObject fullRecord(const Security &security, OrderBook book = OrderBook::Included) const;

    static const QStringList &indexCodes();
    // The codes of the first `count` stocks (indexes left out), in the market's order.
    [[nodiscard]] QStringList stockCodes(int count) const;

    // Switches for tests: a security's latest price (its change follows from the
    // previous close; high and low widen to it), and its suspension (a suspended
    // stock stops moving). False for an unknown code.
    bool setLast(const QString &code, double price);
    bool setSuspended(const QString &code, bool suspended);

    // The simulated trading day (the market day) and the zone its wall times are in (Beijing).
    QDate tradingDay() const { return _day; }
    static QTimeZone beijing() { return MarketCalendar::beijing(); }
    // Seconds since 1970 of a wall time on `day` in Beijing.
    static qint64 beijingSeconds(const QDate &day, const QTime &time)
    {
        return MarketCalendar::beijingSeconds(day, time);
    }
    // The minute slots of a day: 0 is 09:30, 120 is 11:30, 121 is 13:01, 240 is 15:00.
    static constexpr int kLastMinuteSlot = MarketCalendar::kLastMinuteSlot;
    static QTime slotTime(int slot) { return MarketCalendar::slotTime(slot); }
    // Whether the trading day's session was over when the market opened.
    bool sessionClosed() const { return _closedAtOpening; }
    // The days before the trading day.
    const ChartHistory &history() const { return _history; }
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
    void addExtraStocks(int count);
    void addStock(const QString &code, const QString &name, double limitRatio);
    Security makeStock(const QString &code, const QString &name, double limitRatio);
    void addRegistered();
    Security *findMutable(const QString &code);
    void addOrderBook(const Security &security, QJsonObject &record) const;
    double changeOver(const Security &security, int minutes) const;
    void openChartData(Security &security) const;
    void playMinutes(Security &security, int slotCount) const;
    void recordTrade(Security &security, qint64 shares, bool buy) const;
    void step(Security &security, Rng &rng);
    qint64 tickTime(int ticks) const;

    quint32 _seed;
    Rng _rng;
    Rng _laterRng;
    qsizetype _firstLater = 0;
    Rng _extraRng;
    qsizetype _firstExtra = 0;
    QList<Security> _securities;
    QHash<QString, qsizetype> _byCode;
    Rng _registryRng;
    Rng _listMemberRng;
    qsizetype _firstListMember = 0;
    QList<Security> _registered;
    QHash<QString, qsizetype> _registeredByCode;
    QDate _day;
    bool _closedAtOpening = false;
    ChartHistory _history;
    int _ticks = 0;
};

} // namespace gateway
