// The market clock gives every device the same Beijing days and texts, whatever its zone.
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Platform/Foundation/Clock.h"
#include "tests/support/TimeZoneScope.h"

#include <gtest/gtest.h>

namespace {

using qmtest::TimeZoneScope;

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

class MarketClockTest : public ::testing::TestWithParam<const char *> {
protected:
    void TearDown() override { foundation::Clock::setNow(std::nullopt); }

    TimeZoneScope _zone{GetParam()};
};

TEST_P(MarketClockTest, TheZoneIsBeijingAllYear)
{
    EXPECT_EQ(core::marketclock::zone().id(), QByteArray("Asia/Shanghai"));
    for (const QDateTime &at : {utc(2026, 1, 15, 12, 0), utc(2026, 7, 15, 12, 0)})
        EXPECT_EQ(core::marketclock::zone().offsetFromUtc(at), 8 * 3600) << at.toString(Qt::ISODate).toStdString();
}

TEST_P(MarketClockTest, AMarketDayRunsFromBeijingMidnightToMidnight)
{
    struct Case {
        const char *name;
        QDateTime instant;
        QDate day;
    };
    const Case cases[] = {
        {"a second before Beijing midnight", utc(2026, 12, 13, 15, 59, 59), QDate(2026, 12, 13)},
        {"Beijing midnight", utc(2026, 12, 13, 16, 0), QDate(2026, 12, 14)},
        {"the afternoon in Beijing", utc(2026, 12, 14, 7, 0), QDate(2026, 12, 14)},
        {"the night of a daylight-saving change in the west", utc(2026, 3, 8, 10, 30), QDate(2026, 3, 8)},
        {"a year's turn", utc(2026, 12, 31, 16, 5), QDate(2027, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::marketclock::dayOf(c.instant), c.day);
        EXPECT_EQ(core::marketclock::dayOf(c.instant.toLocalTime()), c.day) << "the instant's own zone does not matter";
        EXPECT_EQ(core::marketclock::dayOfSeconds(c.instant.toSecsSinceEpoch()), c.day);
        EXPECT_EQ(core::marketclock::startOfDay(c.day).toUTC(), QDateTime(c.day.addDays(-1), QTime(16, 0), QTimeZone::utc()));
    }
    EXPECT_FALSE(core::marketclock::dayOf(QDateTime()).isValid());
    EXPECT_FALSE(core::marketclock::startOfDay(QDate()).isValid());
}

TEST_P(MarketClockTest, TodayIsTheMarketDayOfTheAppsClock)
{
    // 00:30 in Beijing is still the day before west of it.
    foundation::Clock::setNow(utc(2026, 12, 13, 16, 30));
    EXPECT_EQ(core::marketclock::today(), QDate(2026, 12, 14));
    foundation::Clock::setNow(utc(2026, 12, 13, 15, 30));
    EXPECT_EQ(core::marketclock::today(), QDate(2026, 12, 13));
}

TEST_P(MarketClockTest, TextsAreBeijingWallTimes)
{
    const QDateTime at = utc(2026, 12, 13, 16, 5, 9);
    EXPECT_EQ(core::marketclock::text(at, QStringLiteral("yyyy-MM-dd HH:mm:ss")), "2026-12-14 00:05:09");
    EXPECT_EQ(core::marketclock::textOfSeconds(at.toSecsSinceEpoch(), QStringLiteral("MM/dd HH:mm")), "12/14 00:05");
    EXPECT_EQ(core::marketclock::fromMSecs(at.toMSecsSinceEpoch()).time(), QTime(0, 5, 9));
    EXPECT_EQ(core::marketclock::fromSeconds(at.toSecsSinceEpoch()), at);
    EXPECT_TRUE(core::marketclock::text(QDateTime(), QStringLiteral("HH:mm")).isNull());
}

INSTANTIATE_TEST_SUITE_P(Zones, MarketClockTest, ::testing::ValuesIn(qmtest::kMarketTestZones), qmtest::zoneTestName);

} // namespace
