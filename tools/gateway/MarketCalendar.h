#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace gateway {

// The made-up market's calendar, which every dated series of the gateway follows:
// trading days are Monday to Friday, in Beijing time (UTC+8), with a morning session
// from 09:30 to 11:30 and an afternoon one from 13:00 to 15:00. The minute slots of a
// day: 0 is 09:30, 120 is 11:30, 121 is 13:01, 240 is 15:00.
//
// The market day of an instant is the latest trading day whose session had opened by
// then: a weekday from 09:30 on, else the trading day before. Before the open, at night
// and on weekends the market day's whole session lies in the past.
class MarketCalendar
{
public:
    MarketCalendar() = delete;

    static constexpr int kLastMinuteSlot = 240;
    static constexpr int kMinuteSlots = kLastMinuteSlot + 1;
    static constexpr int kMorningSlots = 120;
    static constexpr int kSecondsPerMinute = 60;
    // The sessions' bounds, in Beijing wall time.
    static inline const QTime kOpeningTime{9, 30};
    static inline const QTime kMorningCloseTime{11, 30};
    static inline const QTime kAfternoonOpeningTime{13, 0};
    static inline const QTime kClosingTime{15, 0};

    [[nodiscard]] static QTimeZone beijing();
    // Seconds since 1970 of a wall time on `day` in Beijing.
    [[nodiscard]] static qint64 beijingSeconds(const QDate &day, const QTime &time);
    // The Beijing date of an instant.
    [[nodiscard]] static QDate beijingDate(const QDateTime &instant);
    // The same for seconds since 1970.
    [[nodiscard]] static QDate beijingDate(qint64 seconds);

    [[nodiscard]] static bool isTradingDay(const QDate &day);
    // The trading day `back` trading days before `day` (0: `day` itself when it is a
    // trading day, else the one before it).
    [[nodiscard]] static QDate tradingDayBefore(const QDate &day, int back);
    [[nodiscard]] static QDate marketDay(const QDateTime &instant);

    // The wall time a slot's minute bar is stamped with.
    [[nodiscard]] static QTime slotTime(int slot);
    // How many minute slots of the session of `day` (a trading day) are over at
    // `instant`: 0 in its first minute, kMinuteSlots once it has closed (and for a day
    // before the instant's). The lunch break holds the whole morning (121 slots).
    [[nodiscard]] static int slotsOver(const QDate &day, const QDateTime &instant);
};

} // namespace gateway
