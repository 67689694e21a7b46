// The headline card's texts: the influence read-out with its one-time scaling and its
// ticks, the ribbon and time in China time whatever the phone's zone, the stock code,
// and the read-out's larger leading digits.
#include "Classes/Headlines/CardText.h"
#include "Platform/Foundation/Clock.h"
#include "tests/support/TimeZoneScope.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>

namespace {

using qmtest::TimeZoneScope;

// A map with one entry, keyed by the same rid as the record.
core::models::InfluenceMap mapWith(const QString &rid, double effect)
{
    core::models::InfluenceRecord record;
    record.rid = rid;
    record.effect = effect;
    return {{rid, record}};
}

TEST(CardTextCases, TheFirstDisplayScalesOnceAndTheSecondShowsTheSameValue)
{
    core::models::InfluenceMap map = mapWith(QStringLiteral("a"), 0.0123456789);
    // The first display scales the stored effect by 0.9, giving 0.0123456789 × 0.9 =
    // 0.01111111101. As a percentage with eight decimals, that reads 1.11111110%.
    EXPECT_EQ(headlines::card_text::configureInfluence(map, QStringLiteral("a")), QStringLiteral("1.11111110%"));
    EXPECT_NEAR(map.value(QStringLiteral("a")).effect, 0.01111111101, 1e-15);
    // The record is marked once shown, so the second call below reads the same value and does not
    // scale it again.
    EXPECT_TRUE(map.value(QStringLiteral("a")).first);
    EXPECT_EQ(headlines::card_text::configureInfluence(map, QStringLiteral("a")), QStringLiteral("1.11111110%"));
    EXPECT_NEAR(map.value(QStringLiteral("a")).effect, 0.01111111101, 1e-15);
}

TEST(CardTextCases, ValuesTooSmallOrAbsentReadDashesAndDoNotTick)
{
    struct Case {
        const char *name;
        core::models::InfluenceMap map;
        std::optional<QString> readOut;
    };
    // An effect below 1e-10 and a map without the rid both read "--". An empty map gives no
    // read-out at all.
    const Case cases[] = {
        {"below 10^-10", mapWith(QStringLiteral("a"), 5e-11), QStringLiteral("--")},
        {"no entry", mapWith(QStringLiteral("other"), 0.5), QStringLiteral("--")},
        {"empty map", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::models::InfluenceMap map = c.map;
        EXPECT_EQ(headlines::card_text::configureInfluence(map, QStringLiteral("a")), c.readOut);
        // No case ticks, whatever the tick's number.
        EXPECT_EQ(headlines::card_text::tickInfluence(map, QStringLiteral("a"), 7), std::nullopt);
        EXPECT_EQ(map.value(QStringLiteral("a")).effect, c.map.value(QStringLiteral("a")).effect);
        // Reading a missing rid must not add an entry for it.
        EXPECT_FALSE(map.contains(QStringLiteral("a")) && !c.map.contains(QStringLiteral("a")));
    }
}

TEST(CardTextCases, ATickRaisesTheEighthDecimalByItsNumber)
{
    core::models::InfluenceMap map = mapWith(QStringLiteral("a"), 0.0123456789);
    (void)headlines::card_text::configureInfluence(map, QStringLiteral("a"));
    // A tick of 0 leaves the value as it is.
    EXPECT_EQ(headlines::card_text::tickInfluence(map, QStringLiteral("a"), 0), QStringLiteral("1.11111110%"));
    // A tick of n adds n × 1e-10 to the effect, one unit in the read-out's eighth decimal.
    // 0.01111111101 + 7e-10 reads 1.11111117%.
    EXPECT_EQ(headlines::card_text::tickInfluence(map, QStringLiteral("a"), 7), QStringLiteral("1.11111117%"));
    EXPECT_NEAR(map.value(QStringLiteral("a")).effect, 0.01111111101 + 7e-10, 1e-16);
}

TEST(CardTextCases, TimesAreChinaTimeWhateverTheZoneAndTodayReadsToday)
{
    for (const char *zone : {"Asia/Shanghai", "UTC", "America/New_York", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        TimeZoneScope scope(zone);
        // Whatever zone the process runs in, 15:30 UTC becomes 23:30 in China time, UTC+8, on the
        // same date, 03-05.
        const auto times = headlines::card_text::timesOf(QStringLiteral("2016-03-05T15:30:00.000Z"));
        EXPECT_EQ(times.ribbon, QStringLiteral("03月05日"));
        EXPECT_EQ(times.time, QStringLiteral("2016-03-05 23:30"));

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The current UTC time, written in the same ISO form the headlines use.
        const auto today = headlines::card_text::timesOf(now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")));
        EXPECT_EQ(today.ribbon, QStringLiteral("今日"));
        EXPECT_EQ(today.time, now.addSecs(8 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm")));

        // "Today" is the market day of the app's clock: at 00:30 in Beijing, a headline of
        // 23:50 the evening before is not today's, though it is on the same day west of it.
        foundation::Clock::setNow(QDateTime(QDate(2026, 12, 13), QTime(16, 30), QTimeZone::utc()));
        // The app clock is set to 16:30 UTC, which is 00:30 on 12-14 in Beijing. A headline at
        // 15:50 UTC is 23:50 on 12-13 there, so it shows its date; one at 16:10 UTC is 00:10 on
        // 12-14 and reads as today.
        EXPECT_EQ(headlines::card_text::timesOf(QStringLiteral("2026-12-13T15:50:00.000Z")).ribbon, QStringLiteral("12月13日"));
        EXPECT_EQ(headlines::card_text::timesOf(QStringLiteral("2026-12-13T16:10:00.000Z")).ribbon, QStringLiteral("今日"));
        // The override is cleared so the next zone's "today" check uses the real clock again.
        foundation::Clock::setNow(std::nullopt);
    }
    // An empty string, a time without the ISO "T" and "Z" form, and a word all give empty ribbon
    // and time.
    for (const QString &bad : {QString(), QStringLiteral("2016-03-05 15:30"), QStringLiteral("yesterday")}) {
        const auto times = headlines::card_text::timesOf(bad);
        EXPECT_TRUE(times.ribbon.isEmpty());
        EXPECT_TRUE(times.time.isEmpty());
    }
}

TEST(CardTextCases, StockCodes)
{
    // Each pair is a code and what the card shows for it, exactly as listed. An all-letter code is
    // kept whole, and an empty code stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"SH600000", "600000"}, {"SZ000001", "000001"}, {"HKHSI", "HKHSI"}, {"XSH1", "1"}, {"", ""},
    };
    for (const auto &[code, shown] : cases)
        EXPECT_EQ(headlines::card_text::stockCodeOf(QString::fromLatin1(code)), QString::fromLatin1(shown)) << code;
}

TEST(CardTextCases, TheLeadingDigitsTwoDecimalsAndThePointAreLarger)
{
    QFont big;
    big.setPixelSize(20);
    const struct {
        QString text;
        int lead;
    } cases[] = {{QStringLiteral("1.23456789%"), 4}, {QStringLiteral("12.34567890%"), 5}, {QStringLiteral("7%"), 2}};
    for (const auto &c : cases) {
        const auto ranges = headlines::card_text::restyleRanges(c.text, big);
        // Exactly one range is returned, starting at 0 and carrying the font passed in.
        ASSERT_EQ(ranges.size(), 1);
        EXPECT_EQ(ranges.first().start, 0);
        EXPECT_EQ(ranges.first().length, c.lead) << c.text.toStdString();
        EXPECT_EQ(ranges.first().font, big);
    }
}

} // namespace
