#include "tools/gateway/MarketCalendar.h"

namespace gateway {
namespace {

constexpr int kBeijingOffsetSeconds = 8 * 3600;
constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qint64 kSecondsPerDay = 86400;

} // namespace

QTimeZone MarketCalendar::beijing()
{
    // Made once: a zone of a fixed offset formats its name as it is made, and the charts
    // ask for it for every made-up bar.
    static const QTimeZone zone(kBeijingOffsetSeconds);
    return zone;
}

qint64 MarketCalendar::beijingSeconds(const QDate &day, const QTime &time)
{
    // A fixed offset: plain arithmetic, which the chart history calls for every
    // made-up minute, instead of a QDateTime for each.
    return (day.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000
        - kBeijingOffsetSeconds;
}

QDate MarketCalendar::beijingDate(const QDateTime &instant)
{
    return instant.toTimeZone(beijing()).date();
}

QDate MarketCalendar::beijingDate(qint64 seconds)
{
    // Whole days of the zone's wall clock since the epoch, rounded down (before 1970 too).
    const qint64 wall = seconds + kBeijingOffsetSeconds;
    const qint64 days = wall / kSecondsPerDay - (wall % kSecondsPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(kUnixEpochJulianDay + days);
}

bool MarketCalendar::isTradingDay(const QDate &day)
{
    return day.isValid() && day.dayOfWeek() <= Qt::Friday;
}

QDate MarketCalendar::tradingDayBefore(const QDate &day, int back)
{
    QDate d = day;
    while (!isTradingDay(d))
        d = d.addDays(-1);
    // Five trading days back from a weekday is the same weekday a week earlier.
    d = d.addDays(-7 * (back / 5));
    for (int i = 0; i < back % 5; ++i) {
        do {
            d = d.addDays(-1);
        } while (!isTradingDay(d));
    }
    return d;
}

QDate MarketCalendar::marketDay(const QDateTime &instant)
{
    const QDateTime wall = instant.toTimeZone(beijing());
    const QDate day = wall.date();
    if (isTradingDay(day) && wall.time() >= kOpeningTime)
        return day;
    return tradingDayBefore(day.addDays(-1), 0);
}

QTime MarketCalendar::slotTime(int slot)
{
    return slot <= kMorningSlots ? kOpeningTime.addSecs(qint64(slot) * kSecondsPerMinute)
                                 : kAfternoonOpeningTime.addSecs(qint64(slot - kMorningSlots) * kSecondsPerMinute);
}

int MarketCalendar::slotsOver(const QDate &day, const QDateTime &instant)
{
    const QDateTime wall = instant.toTimeZone(beijing());
    if (wall.date() != day)
        return wall.date() > day ? kMinuteSlots : 0;
    const QTime time = wall.time();
    if (time < kOpeningTime)
        return 0;
    if (time < kMorningCloseTime)
        return int(kOpeningTime.secsTo(time) / kSecondsPerMinute);
    if (time < kAfternoonOpeningTime)
        return kMorningSlots + 1;
    if (time < kClosingTime)
        return kMorningSlots + 1 + int(kAfternoonOpeningTime.secsTo(time) / kSecondsPerMinute);
    return kMinuteSlots;
}

} // namespace gateway
