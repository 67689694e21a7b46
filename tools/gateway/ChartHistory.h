#pragma once

#include "tools/gateway/Security.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>

namespace gateway {

// The days before the simulated trading day, made up from the seed and the
// security alone, so every request sees the same past. The day before the
// trading day closes at the security's previous close, and each day's daily
// bar is built from its 240 one-minute bars.
class ChartHistory
{
public:
    static constexpr int kMinutesPerDay = 240;

    ChartHistory(quint32 seed, const QDate &tradingDay) : _seed(seed), _day(tradingDay) {}

    [[nodiscard]] QDate tradingDay() const { return _day; }
    // The trading day `back` days before the simulated one (1: the day before),
    // skipping weekends.
    [[nodiscard]] QDate pastTradingDay(int back) const;
    // The one-minute bars of that day, 09:31 to 11:30 and 13:01 to 15:00; each
    // bar's `time` is its closing minute.
    QList<MinuteBar> pastMinutes(const Security &security, int back) const;
    // That day's bar, timed at 15:00 Beijing time.
    MinuteBar pastDay(const Security &security, int back) const;
    // The trading day's bar so far, timed at 15:00 Beijing time.
    [[nodiscard]] MinuteBar today(const Security &security) const;
    // The trading day's one-minute bars so far as the past days' are, at most
    // kMinutesPerDay: the opening minute (09:30) counts into the 09:31 bar.
    static QList<MinuteBar> todayMinutes(const Security &security);
    // The `days` days before the trading day, oldest first, in one pass: open and
    // close as pastDay() gives them, high, low, volume and amount drawn without the
    // minutes (for long periods, where building every minute would be slow).
    QList<MinuteBar> roughPastDays(const Security &security, int days) const;

private:
    // Open and close of the day `back` days ago. Each day follows from the one
    // after it, so the walk is kept per security and grown as far back as asked:
    // a history of n days costs n steps, not n squared.
    QPair<double, double> openClose(const Security &security, int back) const;

    quint32 _seed;
    QDate _day;
    // Security id -> open and close of the days 1, 2, ... back. The gateway serves
    // from one thread, so the cache needs no lock.
    mutable QHash<int, QList<QPair<double, double>>> _walks;
    // (security id, back) -> that day's bar.
    mutable QHash<quint64, MinuteBar> _days;
};

} // namespace gateway
