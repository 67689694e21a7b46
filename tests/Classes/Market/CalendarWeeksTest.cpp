// The IPO calendar's Beijing days: week anchors, day types, the reminders' window, and
// what a day card decides and where it draws, as numbers.
#include "Classes/Market/CalendarWeeks.h"
#include "Classes/Market/IpoCalendarLayout.h"
#include "Platform/Foundation/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace market::calendar_weeks;

QDateTime beijingTime(int y, int m, int d, int h, int min)
{
    // A fixed UTC+8 offset, so the helper's times do not depend on the machine's zone or any
    // daylight-saving rule.
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone(8 * 3600));
}

TEST(CalendarWeeks, AnchorsAreTheMondaysOfTheBeijingWeek)
{
    struct Case {
        const char *name;
        QDateTime now;
        QDate current;
    };
    // 2026/12/16 is a Wednesday; its week's Monday is 2026/12/14.
    const Case cases[] = {
        {"Wednesday", beijingTime(2026, 12, 16, 10, 0), QDate(2026, 12, 14)},
        {"Monday 00:00", beijingTime(2026, 12, 14, 0, 0), QDate(2026, 12, 14)},
        {"Saturday 15:59", beijingTime(2026, 12, 19, 15, 59), QDate(2026, 12, 14)},
        {"Saturday 16:01 keeps the week in Beijing", beijingTime(2026, 12, 19, 16, 1), QDate(2026, 12, 14)},
        {"Saturday 23:59", beijingTime(2026, 12, 19, 23, 59), QDate(2026, 12, 14)},
        {"Sunday 00:00 shows the week beginning the next day", beijingTime(2026, 12, 20, 0, 0), QDate(2026, 12, 21)},
        {"Sunday 00:00 Beijing is Saturday 16:00 UTC", QDateTime(QDate(2026, 12, 19), QTime(16, 0), QTimeZone::utc()),
         QDate(2026, 12, 21)},
        {"across a year", beijingTime(2027, 1, 1, 9, 0), QDate(2026, 12, 28)},
    };
    // The week rolls over at Sunday 00:00 Beijing, not Monday, and the UTC case shows the instant
    // is converted to Beijing before the weekday is read.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarWeeks weeks = weeksFor(c.now);
        // Across a year: 2027/01/01 is a Friday, so its Monday is 2026/12/28 of the previous year.
        EXPECT_EQ(weeks.dateCurrentWeek, c.current);
        EXPECT_EQ(weeks.dateLastWeek, c.current.addDays(-7));
        EXPECT_EQ(weeks.dateNextWeek, c.current.addDays(7));
        // Index 0 is last week's Monday and index 2 next week's.
        EXPECT_EQ(weeks.anchor(0), weeks.dateLastWeek);
        EXPECT_EQ(weeks.anchor(2), weeks.dateNextWeek);
    }
}

TEST(CalendarWeeks, DayTypesAroundToday)
{
    const QDate today(2026, 12, 16);
    struct Case {
        const char *name;
        int week;
        QDate day;
        int type;
    };
    // In week 0 a day after today is still Past and every day of week 2 is ToCome, so only week 1
    // compares the date with today.
    const Case cases[] = {
        {"last week, even after today's date", 0, QDate(2026, 12, 20), Past},
        {"this week before today", 1, QDate(2026, 12, 15), Past},
        {"today", 1, today, Today},
        {"this week after today", 1, QDate(2026, 12, 17), ToCome},
        {"next week", 2, QDate(2026, 12, 21), ToCome},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dayType(c.week, c.day, today), c.type);
    }
}

TEST(CalendarWeeks, RemindersRunFromTodayToNextFriday)
{
    const CalendarWeeks weeks = weeksFor(beijingTime(2026, 12, 16, 9, 0));
    // Wednesday 12/16 through Friday 12/25 of next week, both included, is ten days.
    const QList<QDate> days = reminderDays(weeks, QDate(2026, 12, 16));
    ASSERT_EQ(days.size(), 10);
    EXPECT_EQ(days.first(), QDate(2026, 12, 16));
    EXPECT_EQ(days.last(), QDate(2026, 12, 25));
    // 06:30 UTC is 14:30 in Beijing on the subscription day.
    EXPECT_EQ(subscriptionStart(QDate(2026, 12, 16)), QDateTime(QDate(2026, 12, 16), QTime(6, 30), QTimeZone::utc()));
}

TEST(CalendarWeeks, TodayFollowsTheSettableClock)
{
    // 16:00 UTC on the 15th is 00:00 on the 16th in Beijing, so one minute earlier the text still
    // shows the 15th.
    foundation::Clock::setNow(QDateTime(QDate(2026, 12, 15), QTime(16, 0), QTimeZone::utc()));
    EXPECT_EQ(todayText(), "2026/12/16");
    foundation::Clock::setNow(QDateTime(QDate(2026, 12, 15), QTime(15, 59), QTimeZone::utc()));
    EXPECT_EQ(todayText(), "2026/12/15");
    // nullopt returns the clock to real time, compared through the same +8 conversion.
    foundation::Clock::setNow(std::nullopt);
    EXPECT_EQ(todayText(), dayText(QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(8 * 3600)).date()));
}

TEST(CalendarWeeks, WeekdayNames)
{
    // Index 1 is Sunday through 7 for Saturday; 0 and 8 fall outside and give an empty string.
    const QStringList names = {"", "周日", "周一", "周二", "周三", "周四", "周五", "周六", ""};
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(getWeekdayStringFrom(i), names.at(i)) << i;
}

core::models::IpoRecord ipo()
{
    // Only name and ipoCode are filled; they become the two tags' values on the card.
    core::models::IpoRecord record;
    record.name = "新股甲";
    record.ipoCode = "730002";
    return record;
}

TEST(CalendarCard, DecisionsByDayTypeRecordAndWeekday)
{
    using namespace market::calendar_card;
    struct Case {
        const char *name;
        const char *day;
        int type;
        bool record;
        QString clock;
        bool enabled;
        bool hidden;
        QColor block;
    };
    // A live clock needs both an IPO and a day that is not Past; a weekend day hides the clock and
    // greys the block even with an IPO, and weekend is expected to equal clockHidden in every
    // case.
    const Case cases[] = {
        {"today with an IPO", "2026/12/16", Today, true, "clock.png", true, false, kTodayOrange},
        {"to come with an IPO", "2026/12/17", ToCome, true, "clock.png", true, false, kToComeGreen},
        {"past with an IPO", "2026/12/15", Past, true, "clock-grey.png", false, false, kGrey},
        {"today without an IPO", "2026/12/16", Today, false, "clock-grey.png", false, false, kGrey},
        {"Saturday to come", "2026/12/19", ToCome, true, "clock.png", true, true, kGrey},
        {"Sunday", "2026/12/20", ToCome, false, "clock-grey.png", false, true, kGrey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarCardLayout card = cardFor(QSizeF(355, 100), QString::fromLatin1(c.day), c.type,
                                  c.record ? std::optional(ipo()) : std::nullopt);
        EXPECT_EQ(card.clockImage, c.clock);
        EXPECT_EQ(card.clockEnabled, c.enabled);
        EXPECT_EQ(card.clockHidden, c.hidden);
        EXPECT_EQ(card.blockColor, c.block);
        EXPECT_EQ(card.weekend, c.hidden);
    }
}

TEST(CalendarCard, GeometryOfAWeekdayAndAWeekendCard)
{
    using namespace market::calendar_card;
    const CalendarCardLayout day = cardFor(QSizeF(355, 100), "2026/12/16", Today, ipo());
    EXPECT_EQ(day.weekdayText, "周三");
    EXPECT_EQ(day.block, QRectF(0, 0, 118, 100));
    EXPECT_EQ(day.dateRect, QRectF(10, 5, 355, 24));
    EXPECT_EQ(day.weekdayRect, QRectF(0, 70, 108, 22));
    ASSERT_EQ(day.tags.size(), 2);
    // Tags are itemHeight(100) = 20 high, one fifth of the card, at y 20 and 60, starting 10 right
    // of the 118-wide block.
    EXPECT_EQ(day.tags[0].rect, QRectF(128, 20, 50, 20));
    EXPECT_EQ(day.tags[1].rect, QRectF(128, 60, 50, 20));
    // The second tag is an arrow pointing right: tip at x 178 (128 + 50) on its middle line y 70,
    // shoulders 6 back at 172.
    EXPECT_EQ(day.tags[1].shape,
              QPolygonF({{128, 60}, {172, 60}, {178, 70}, {172, 80}, {128, 80}}));
    EXPECT_EQ(day.tags[0].textRect, QRectF(128, 22, 50, 20));
    // The value starts 10 right of the tag (188) and is 23 high at y 18.5, centred on the first
    // tag's middle line y 30.
    EXPECT_EQ(day.tags[0].valueRect, QRectF(188, 18.5, 355, 23));
    EXPECT_EQ((QStringList{day.tags[0].text, day.tags[0].value, day.tags[1].text, day.tags[1].value}),
              (QStringList{"申购", "新股甲", "申购码", "730002"}));
    EXPECT_EQ(day.tags[0].valueColor, kInk);

    const CalendarCardLayout none = cardFor(QSizeF(355, 100), "2026/12/16", Today, std::nullopt);
    // Without an IPO the values read 无 and --, drawn grey instead of kInk.
    EXPECT_EQ(none.tags[0].value, "无");
    EXPECT_EQ(none.tags[1].value, "--");
    EXPECT_EQ(none.tags[0].valueColor, kGrey);

    const CalendarCardLayout weekend = cardFor(QSizeF(355, 100), "2026/12/19", ToCome, std::nullopt);
    EXPECT_EQ(weekend.weekdayText, "周六");
    EXPECT_TRUE(weekend.tags.isEmpty());
    // The 35 × 35 cup is centred vertically (32.5 + 17.5 = 50), and the rest text starts 10 after
    // it at 173, filling the 182 left up to 355.
    EXPECT_EQ(weekend.cupRect, QRectF(128, 32.5, 35, 35));
    EXPECT_EQ(weekend.restRect, QRectF(173, 37, 182, 36));
    // A height that a fifth cannot hold exactly: taken in single precision.
    EXPECT_FLOAT_EQ(itemHeight(97), 19.4F);
}

} // namespace
