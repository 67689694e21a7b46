#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace market {

// The IPO calendar's days. Every day here is a market day (a Beijing day, see
// core::marketclock), whatever the phone's zone: the records' days, "today", the weeks and
// the reminders' 14:30.
namespace calendar_weeks {

// "yyyy/MM/dd".
[[nodiscard]] QString dayText(const QDate &day);
// Today's market day as text.
[[nodiscard]] QString todayText();

// The Mondays of last, this and next week. A week runs Monday to Sunday, but a Sunday
// already shows the week that begins the next day.
struct CalendarWeeks {
    QDate dateLastWeek;
    QDate dateCurrentWeek;
    QDate dateNextWeek;
    [[nodiscard]] QDate anchor(int weekIndex) const;
};
[[nodiscard]] CalendarWeeks weeksFor(const QDateTime &instant);

// 0 past, 1 today, 2 to come: every day of last week is past, every day of next week
// to come, and the current week's days compare with today.
enum CalendarDayType { Past = 0, Today = 1, ToCome = 2 };
[[nodiscard]] int dayType(int weekIndex, const QDate &day, const QDate &today);

// This week's Monday to next week's Friday, from today on.
[[nodiscard]] QList<QDate> reminderDays(const CalendarWeeks &weeks, const QDate &today);
// 14:30 Beijing time of a day.
[[nodiscard]] QDateTime subscriptionStart(const QDate &day);

// 1 (Sunday) … 7 (Saturday) → "周日" … "周六"; anything else empty.
[[nodiscard]] QString getWeekdayStringFrom(int weekday);
// The Sunday-first weekday (1 Sunday … 7 Saturday) of a day.
[[nodiscard]] int sundayFirstWeekday(const QDate &day);

} // namespace calendar_weeks

} // namespace market
