/*
 * Date helpers for the IPO calendar, all taken on the market clock: text forms of days, the three
 * week anchors around an instant, each day's past, today or to-come class, the days open for
 * reminders, and their 14:30 start.
 */
#include "Classes/Market/CalendarWeeks.h"

#include "Classes/Core/MarketClock/MarketClock.h"

namespace market {

namespace calendar_weeks {
namespace {

constexpr int kReminderDayCount = 12;

} // namespace

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString todayText()
{
    return dayText(core::marketclock::today());
}

int sundayFirstWeekday(const QDate &day)
{
    // QDate::dayOfWeek runs from Monday 1 to Sunday 7; % 7 + 1 turns Sunday into 1, Monday into 2
    // and Saturday into 7.
    return day.dayOfWeek() % 7 + 1;
}

QDate CalendarWeeks::anchor(int weekIndex) const
{
    switch (weekIndex) {
    case 0: return dateLastWeek;
    case 2: return dateNextWeek;
    default: return dateCurrentWeek;
    }
}

CalendarWeeks weeksFor(const QDateTime &instant)
{
    const QDate day = core::marketclock::dayOf(instant);
    // Subtracting the Sunday-first weekday from 2 steps to the week's Monday. A Wednesday (4)
    // moves -2 days, a Saturday (7) moves -5, and a Sunday (1) moves +1, to the next day's Monday.
    const QDate monday = day.addDays(2 - sundayFirstWeekday(day));
    return {monday.addDays(-7), monday, monday.addDays(7)};
}

int dayType(int weekIndex, const QDate &day, const QDate &today)
{
    if (weekIndex == 0)
        return Past;
    if (weekIndex == 2)
        return ToCome;
    if (day > today)
        return ToCome;
    return day == today ? Today : Past;
}

QList<QDate> reminderDays(const CalendarWeeks &weeks, const QDate &today)
{
    QList<QDate> days;
    // Offsets 0 to 11 from this Monday end on next week's Friday; days before today are dropped.
    for (int k = 0; k < kReminderDayCount; ++k) {
        const QDate day = weeks.dateCurrentWeek.addDays(k);
        if (day >= today)
            days.append(day);
    }
    return days;
}

QDateTime subscriptionStart(const QDate &day)
{
    return QDateTime(day, QTime(14, 30), core::marketclock::zone());
}

QString getWeekdayStringFrom(int weekday)
{
    static const char *const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromUtf8(names[weekday - 1]);
}

} // namespace calendar_weeks

} // namespace market
