// The IPO calendar's data against the gateway: day texts in Beijing time, the day map,
// every record of a day, and the records reaching the NewStocks table.
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Market/IpoCalendarStore.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/WorldLists.h"

#include <QDateTime>
#include <QTimeZone>

#include <sqlite3.h>

namespace {

using DayMap = market::IpoCalendarStore::DayMap;

// A Wednesday: its week runs 2026/12/14 to 2026/12/20.
const QDate kWednesday(2026, 12, 16);

// Reads the NewStocks names, ordered by ID, from the database file DatabaseStore points at, opened
// read-only. If the open fails, the list is empty; the handle is still closed because
// sqlite3_open_v2 may allocate one on failure. A failed prepare leaves the statement null, which
// the loop guard turns into an empty list.
QStringList newStockNames()
{
    QStringList names;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(core::storage::DatabaseStore::shareManager().databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr)
        != SQLITE_OK) {
        sqlite3_close(db);
        return names;
    }
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "select name from NewStocks order by ID", -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return names;
}

class StockCalendarDataTest : public qmtest::MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // Clears the shared store so a map cached by an earlier test cannot answer this one.
        market::IpoCalendarStore::resetShared();
        // Wednesday 10:00 at UTC+8 fixes which weeks the store asks for and which day texts the
        // records get.
        gateway().setNow(QDateTime(kWednesday, QTime(10, 0), QTimeZone(8 * 3600)));
    }
    void TearDown() override
    {
        market::IpoCalendarStore::resetShared();
        MarketTest::TearDown();
    }

    std::optional<DayMap> fetch()
    {
        // Subscribes, waits up to kMarketWaitMs for a map or an error, then disposes. An error or
        // a timeout returns nullopt, and a timeout also fails the wait's expectation.
        std::optional<DayMap> value;
        bool failed = false;
        qmtest::ScopedSubscription d = market::IpoCalendarStore::shared().getNewStocks().subscribe(
            [&](const DayMap &map) { value = map; }, [&](const reactive::Error &) { failed = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return value || failed; }, qmtest::kMarketWaitMs));
        d.dispose();
        return value;
    }
};

TEST(StockCalendarDayText, IsTheBeijingDayOfTheUtcStamp)
{
    struct Case {
        const char *stamp;
        const char *day;
    };
    // A stamp at 16:00Z or later falls on the next Beijing day: 16:30Z on May 3 is 00:30 on May 4,
    // and 16:00Z on Dec 31 is already Jan 1. 15:59:59.999Z stays on May 3. A date without a time,
    // text that is not a date and an empty string all give an empty day.
    const Case cases[] = {
        {"2016-05-03T16:30:00.000Z", "2016/05/04"},
        {"2016-05-03T15:59:59.999Z", "2016/05/03"},
        {"2016-12-31T16:00:00.000Z", "2017/01/01"},
        {"2016-05-03", ""},
        {"not a date", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(market::IpoCalendarStore::dayTextOf(QString::fromLatin1(c.stamp)), QString::fromLatin1(c.day));
    }
}

TEST_F(StockCalendarDataTest, MapsEachDayToItsLastRecordAndKeepsEveryRecordOfADay)
{
    const std::optional<DayMap> map = fetch();
    ASSERT_TRUE(map.has_value());
    // Nine records: one does not parse, two share Wednesday.
    EXPECT_EQ(map->keys(), (QStringList{"2026/12/08", "2026/12/10", "2026/12/14", "2026/12/16", "2026/12/18",
                                        "2026/12/21", "2026/12/24"}));
    // Two records share Wednesday: the day map keeps the later one, 新股乙, while recordsByDate keeps
    // both with 新股甲 first.
    EXPECT_EQ(map->value("2026/12/16").name, "新股乙");
    EXPECT_EQ(map->value("2026/12/16").ipoPurchaseDate, "2026/12/16");
    const market::IpoCalendarStore &model = market::IpoCalendarStore::shared();
    ASSERT_TRUE(model.dictMapToDate().has_value());
    EXPECT_EQ(model.dictMapToDate()->keys(), map->keys());
    const QList<core::models::IpoRecord> wednesday = model.recordsByDate().value("2026/12/16");
    ASSERT_EQ(wednesday.size(), 2);
    EXPECT_EQ(wednesday.at(0).name, "新股甲");
    // Every record reaches the table, in the order currentWeek, lastWeek, nextWeek.
    EXPECT_EQ(newStockNames(), (QStringList{"新股一", "新股甲", "新股乙", "新股五", "旧股二", "旧股四", "下股一",
                                            "下股四", "坏日期"}));
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
}

TEST_F(StockCalendarDataTest, ReplyWithoutLastWeekUsesTheOtherTwo)
{
    // Without the last-week list, 2026/12/08 drops out, while the current week's 12/14 and next
    // week's 12/24 remain.
    gateway().worldLists().setLastWeekMissing(true);
    const std::optional<DayMap> map = fetch();
    ASSERT_TRUE(map.has_value());
    EXPECT_FALSE(map->contains("2026/12/08"));
    EXPECT_TRUE(map->contains("2026/12/14"));
    EXPECT_TRUE(map->contains("2026/12/24"));
}

TEST_F(StockCalendarDataTest, FailedRequestKeepsTheMapAndStoresNothing)
{
    ASSERT_TRUE(fetch().has_value());
    const QStringList before = market::IpoCalendarStore::shared().dictMapToDate()->keys();
    core::storage::DatabaseStore::shareManager().setHasAddToCalendar();
    gateway().worldLists().setNewStocksFailStatus(500);
    // The clock moves 70 days on, so this fetch asks about other weeks than the first one did. The
    // request then fails with status 500.
    gateway().setNow(QDateTime(kWednesday.addDays(70), QTime(10, 0), QTimeZone(8 * 3600)));
    EXPECT_FALSE(fetch().has_value());
    EXPECT_EQ(market::IpoCalendarStore::shared().dictMapToDate()->keys(), before);
    // The flag was set just before the failing fetch and ends up false.
    EXPECT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
}

} // namespace
