/*
 * Tests the SQLite store for followed stocks, followed themes, alert messages and new-stock
 * records, reached through the shared manager in the fixture's documents folder. Each test writes
 * with the save, set-top and delete calls, then checks the returned lists and the raw rows through
 * the fixture's query(), tableSql() and logCount(). The fixture's clock, moved by advance() and
 * setNow(), orders rows by their save time. resetShared() drops the shared instance so that the
 * next shareManager() reopens the file; this is how schema upgrades, rebuilding after corruption
 * and reopening are covered. Further cases cover another connection's lock, a full or failing
 * disk, time zones and saves from several threads.
 */
#include "tests/Classes/Core/Storage/StorageTest.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TimeZoneScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The exact CREATE texts the store must write; they are compared with the text the database keeps,
// so even the spacing matters.
const QString kStocksSql = QStringLiteral(
    "CREATE TABLE PortifolioStocks (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,iCode "
    "TEXT,eCode TEXT,timestamp INTEGER)");
const QString kThemesSql = QStringLiteral(
    "CREATE TABLE PortifolioThemes (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,iCode "
    "TEXT,eCode TEXT,leadStock TEXT,timestamp INTEGER)");
const QString kAlertSql = QStringLiteral(
    "CREATE TABLE AlertMessage (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,sCode TEXT,price "
    "TEXT,policyType INTEGER,messageType INTEGER,time TEXT,pdfUrl TEXT, HasRead "
    "INTEGER,insertTime INTEGER)");
const QString kNewStocksSql = QStringLiteral(
    "CREATE TABLE NewStocks (ID INTEGER PRIMARY KEY AUTOINCREMENT, eCode TEXT,iCode TEXT,ipoCode "
    "TEXT,ipoPrice TEXT,ipoPurchaseDate INTEGER,name TEXT, HasAddToCalendar INTEGER)");

// The inbox table as it was before messages carried a document.
const QString kOldAlertSchema = QStringLiteral(
    "CREATE TABLE AlertMessage (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,sCode TEXT,price "
    "TEXT,policyType INTEGER,messageType INTEGER,time TEXT, HasRead INTEGER,insertTime INTEGER)");
// The log line written when an ALTER fails; tests count it before and after an opening.
const QString kAlterFailed = QStringLiteral("数据库操作数据失败!");

// Only the code and name are set; other fields keep their defaults, which is why a saved row's
// iCode reads back as empty text.
core::CodeMatchRecord stock(const QString &code, const QString &name)
{
    core::CodeMatchRecord row;
    row.DaiMa = code;
    row.MingCheng = name;
    return row;
}

// The lead stock is optional. Without it the entry has no stock, and reading it back gives the
// placeholder name checked in the themes test.
core::FollowedThemeRecord theme(const QString &iCode, const QString &eCode, const QString &name,
                              std::optional<QString> leadStock)
{
    core::FollowedThemeRecord entry;
    entry.theme.emplace();
    entry.theme->iCode = iCode;
    entry.theme->eCode = eCode;
    entry.theme->name = name;
    if (leadStock) {
        core::ThemeLeaderRecord lead;
        lead.name = *leadStock;
        entry.stock = lead;
    }
    return entry;
}

// Code, price, policy type and time are fixed, so only the type, name and read flag vary between
// messages.
core::AlertMessageRecord message(qint64 type, const QString &name, qint64 read = 0)
{
    core::AlertMessageRecord m;
    m.name = name;
    m.sCode = QStringLiteral("SH600000");
    m.price = QStringLiteral("10.50");
    m.messageType = type;
    m.policyType = 3;
    m.time = 1462293000;
    m.hasRead = read;
    return m;
}

// Other fields derive from the code. For SZ002001, iCode is iSZ002001 and ipoCode is 7 followed by
// the last five characters, 702001.
core::IpoRecord ipo(const QString &eCode,
                     const QString &date = QStringLiteral("2016-05-03T16:30:00.000Z"))
{
    core::IpoRecord record;
    record.eCode = eCode;
    record.iCode = QStringLiteral("i") + eCode;
    record.ipoCode = QStringLiteral("7") + eCode.right(5);
    record.ipoPrice = QStringLiteral("9.87");
    record.ipoPurchaseDate = date;
    record.name = QStringLiteral("新股") + eCode;
    return record;
}

QStringList codes(const QList<core::WatchedStockRecord> &stocks)
{
    QStringList list;
    for (const auto &s : stocks)
        list.append(s.eCode);
    return list;
}

// Subscribes once and returns the values sent during subscribe(); the store's signals send at
// once, so the vector already holds them. The completion callback sets *completed when a flag is
// passed.
template <typename T>
std::vector<T> collect(const rx::Signal<T> &signal, bool *completed = nullptr)
{
    std::vector<T> values;
    signal.subscribe([&](const T &v) { values.push_back(v); }, {},
                     [completed] {
                         if (completed)
                             *completed = true;
                     });
    return values;
}

using qmtest::TimeZoneScope;

} // namespace

using SqlManagerTest = StorageTest;

TEST_F(SqlManagerTest, CreatesTheFourTablesAsWrittenInTheDocumentsFolder)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    EXPECT_EQ(manager.databasePath(), databasePath());
    EXPECT_TRUE(QFile::exists(databasePath()));
    EXPECT_TRUE(manager.isOpen());
    // SQLite keeps each CREATE text without its "IF NOT EXISTS".
    EXPECT_EQ(tableSql(QStringLiteral("PortifolioStocks")), kStocksSql);
    EXPECT_EQ(tableSql(QStringLiteral("PortifolioThemes")), kThemesSql);
    EXPECT_EQ(tableSql(QStringLiteral("AlertMessage")), kAlertSql);
    EXPECT_EQ(tableSql(QStringLiteral("NewStocks")), kNewStocksSql);
    // The database path is logged exactly once per opening.
    EXPECT_EQ(logCount(QStringLiteral("database path:") + databasePath()), 1);
}

TEST_F(SqlManagerTest, SchemaUpgradeFollowsTheStoredVersion)
{
    struct Case {
        const char *name;
        bool oldSchema;
        std::optional<qint64> storedVersion;
        bool wantPdfUrlColumn;
        int wantAlterFailures;
    };
    // The stored version always ends at 1. The pdfUrl column is added only when the stored version
    // is 0 or absent and the table lacks it. A fresh table has the column from its CREATE, so no
    // case logs a failed ALTER.
    const Case cases[] = {
        {"fresh install: the column comes once, with no failed ALTER", false, std::nullopt, true, 0},
        {"fresh install with version 0 stored", false, 0, true, 0},
        {"old schema at version 0 gains the column", true, 0, true, 0},
        {"old schema with no version stored gains the column", true, std::nullopt, true, 0},
        {"version 1 is left alone", true, 1, false, 0},
        {"unknown version is set to 1 without ALTER", true, 7, false, 0},
        {"unknown negative version is set to 1", false, -3, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no shared instance, no file and no stored version, so the opening
        // that follows is a first opening.
        core::DatabaseStore::resetShared();
        QFile::remove(databasePath());
        core::SettingsStore::removeValueForKey(core::SettingsStore::kDBVersionKey);
        // The old table is written straight into the file before the store first opens it.
        if (c.oldSchema)
            execute(kOldAlertSchema);
        if (c.storedVersion)
            core::SettingsStore::setNewDBVersion(*c.storedVersion);
        // Failures are counted as a difference, since the log still holds the lines of earlier
        // cases.
        const int failuresBefore = logCount(kAlterFailed);

        core::DatabaseStore::shareManager();

        EXPECT_EQ(core::SettingsStore::getOldDBVersion(), 1);
        const QString sql = tableSql(QStringLiteral("AlertMessage"));
        EXPECT_EQ(sql.contains(QStringLiteral("pdfUrl")), c.wantPdfUrlColumn) << sql.toStdString();
        EXPECT_EQ(logCount(kAlterFailed) - failuresBefore, c.wantAlterFailures);
        // A duplicate-column error would mean the ALTER ran on a table that already had the
        // column.
        EXPECT_EQ(logCount(QStringLiteral("duplicate column")), 0);
    }
}

TEST_F(SqlManagerTest, UpgradedInboxReadsEveryFieldByName)
{
    execute(kOldAlertSchema);
    execute(
        QStringLiteral("insert into AlertMessage(name,sCode,price,policyType,messageType,time,"
                       "HasRead,insertTime) values('旧消息','SZ000001','1.00',2,11,'100',0,50)"));
    // Version 0 together with the old table makes the store add pdfUrl as the last column, as the
    // next assertion checks.
    core::SettingsStore::setNewDBVersion(0);
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    ASSERT_TRUE(tableSql(QStringLiteral("AlertMessage")).endsWith(QStringLiteral("pdfUrl TEXT)")));

    core::AlertMessageRecord fresh =
        message(core::AlertMessageRecord::kTypePrice, QStringLiteral("新消息"));
    fresh.pdfUrl = QStringLiteral("http://127.0.0.1/doc.pdf");
    // Saved at the fixture's clock time, 1700000000, which comes back as its insertTime.
    manager.saveAlertMessage(fresh);

    const auto messages = manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypePrice);
    ASSERT_EQ(messages.size(), 2);
    // Newest first: the message just saved comes before the old row inserted with time 50.
    EXPECT_EQ(messages[0].name, QStringLiteral("新消息"));
    EXPECT_EQ(messages[0].sCode, QStringLiteral("SH600000"));
    EXPECT_EQ(messages[0].price, QStringLiteral("10.50"));
    EXPECT_EQ(messages[0].policyType, 3);
    EXPECT_EQ(messages[0].messageType, 11);
    EXPECT_EQ(messages[0].time, 1462293000.0);
    EXPECT_EQ(messages[0].pdfUrl, QStringLiteral("http://127.0.0.1/doc.pdf"));
    EXPECT_EQ(messages[0].insertTime, 1700000000.0);
    EXPECT_EQ(messages[1].name, QStringLiteral("旧消息"));
    // The old row has no value in the new column and reads back as empty text.
    EXPECT_EQ(messages[1].pdfUrl, QString());
    EXPECT_EQ(messages[1].insertTime, 50.0);
}

TEST_F(SqlManagerTest, QuotesInValuesAreStoredUnchanged)
{
    // Values with single and double quotes, an SQL fragment and LIKE wildcards must all come back
    // exactly as saved.
    const QStringList names = {QStringLiteral("O'Neil"), QStringLiteral("\"双引号\""),
                               QStringLiteral("x'); DROP TABLE PortifolioStocks; --"),
                               QStringLiteral("100%_%s")};
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    for (int i = 0; i < names.size(); ++i) {
        // The codes end in a quote as well, and the saves are a second apart so that the list
        // order is fixed.
        manager.savePortfolioStocks(stock(QStringLiteral("SH60000%1'").arg(i), names[i]));
        advance(1);
    }
    manager.savePortfolioThemes(
        theme(QStringLiteral("i'1"), QStringLiteral("B$'1"), names[0], names[2]));

    const auto stocks = manager.getPortfolioStocksArray();
    ASSERT_EQ(stocks.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        // The list is newest first, so name i sits at position size - 1 - i; the first name saved
        // comes last.
        EXPECT_EQ(stocks[names.size() - 1 - i].name, names[i]);
        EXPECT_EQ(stocks[names.size() - 1 - i].eCode, QStringLiteral("SH60000%1'").arg(i));
    }
    const auto themes = manager.getPortfolioThemesArray();
    ASSERT_EQ(themes.size(), 1);
    EXPECT_EQ(themes[0].theme->name, names[0]);
    EXPECT_EQ(themes[0].stock->name, names[2]);

    // Keys with quotes find their rows too.
    manager.deletePortfolioStock(QStringLiteral("SH600000'"));
    // Deleting by a theme iCode that contains a quote also finds its row.
    manager.deletePortfolioTheme(QStringLiteral("i'1"));
    // Only the stock keyed SH600000' is gone.
    EXPECT_EQ(manager.getPortfolioStocksArray().size(), names.size() - 1);
    EXPECT_TRUE(manager.getPortfolioThemesArray().isEmpty());
}

TEST_F(SqlManagerTest, WatchListIsNewestFirstAndKeepsOneRowPerCode)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    EXPECT_TRUE(manager.getPortfolioStocksArray().isEmpty());
    manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气")));
    advance(1);
    manager.savePortfolioStocks(stock(QStringLiteral("SZ000001"), QStringLiteral("嘉穗控股")));
    advance(1);
    manager.savePortfolioStocks(stock(QStringLiteral("SH601318"), QStringLiteral("海澄保险")));
    EXPECT_EQ(codes(manager.getPortfolioStocksArray()),
              (QStringList{"SH601318", "SZ000001", "SH600000"}));

    advance(1);
    // Saving a stored code again moves it to the top and replaces its name, without adding a
    // second row.
    manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾")));
    const auto stocks = manager.getPortfolioStocksArray();
    EXPECT_EQ(codes(stocks), (QStringList{"SH600000", "SH601318", "SZ000001"}));
    EXPECT_EQ(stocks[0].name, QStringLiteral("青禾"));
    // iCode was never set, so it reads back as empty text rather than null.
    EXPECT_EQ(stocks[0].iCode, QStringLiteral(""));
    EXPECT_FALSE(stocks[0].iCode.isNull());

    advance(1);
    bool completed = false;
    // Set-top answers through a signal that sends one message object and completes at once.
    const auto replies =
        collect(manager.settopPortfolioStocks(QStringLiteral("SZ000001")), &completed);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (QJsonObject{{"message", "ok"}}));
    EXPECT_TRUE(completed) << "a local answer ends as a request's does";
    EXPECT_EQ(codes(manager.getPortfolioStocksArray()),
              (QStringList{"SZ000001", "SH600000", "SH601318"}));

    advance(1);
    // An unknown code still gets one answer and leaves the order as it was.
    EXPECT_EQ(collect(manager.settopPortfolioStocks(QStringLiteral("SH999999"))).size(), 1u);
    EXPECT_EQ(codes(manager.getPortfolioStocksArray()),
              (QStringList{"SZ000001", "SH600000", "SH601318"}));

    // Deleting an unknown code leaves the list as it was.
    manager.deletePortfolioStock(QStringLiteral("SH999999"));
    manager.deletePortfolioStock(QStringLiteral("SH600000"));
    EXPECT_EQ(codes(manager.getPortfolioStocksArray()), (QStringList{"SZ000001", "SH601318"}));

    // The signal holds the list at the moment it was made and replays it to
    // every subscriber without completing.
    const auto listSignal = manager.getPortfolioStocks();
    // Cleared after the signal was made, yet both subscribers below still receive the two stocks
    // that were stored then.
    manager.clearPortfolioStocks();
    completed = false;
    const auto first = collect(listSignal, &completed);
    const auto second = collect(listSignal);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(codes(first[0]), (QStringList{"SZ000001", "SH601318"}));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(manager.getPortfolioStocksArray().isEmpty());
    // The raw count shows the rows have left the table itself, not only the list.
    EXPECT_EQ(query(QStringLiteral("select count(*) from PortifolioStocks")).value(0).value(0),
              QStringLiteral("0"));
}

TEST_F(SqlManagerTest, ThemesAreKeyedByICodeAndSetOnTopByECode)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    manager.savePortfolioThemes(theme("991001", "B$991001", "锂电池", QStringLiteral("天齐锂业")));
    advance(1);
    manager.savePortfolioThemes(theme("993002", "B$993002", "无人机", std::nullopt));
    advance(1);
    // The same iCode rewrites its row with the new name and code.
    manager.savePortfolioThemes(theme("991001", "B$991009", "锂电", QStringLiteral("赣锋锂业")));

    auto themes = manager.getPortfolioThemesArray();
    ASSERT_EQ(themes.size(), 2);
    EXPECT_EQ(themes[0].theme->iCode, QStringLiteral("991001"));
    EXPECT_EQ(themes[0].theme->eCode, QStringLiteral("B$991009"));
    EXPECT_EQ(themes[0].theme->name, QStringLiteral("锂电"));
    ASSERT_TRUE(themes[0].stock.has_value());
    EXPECT_EQ(themes[0].stock->name, QStringLiteral("赣锋锂业"));
    EXPECT_EQ(themes[1].theme->name, QStringLiteral("无人机"));
    ASSERT_TRUE(themes[1].stock.has_value());
    // A theme saved without a lead stock reads back with a stock named by the placeholder --.
    EXPECT_EQ(themes[1].stock->name, QStringLiteral("--"));

    advance(1);
    // Set-top by iCode finds nothing; by eCode it moves the theme up.
    manager.settopPortfolioThemesWithEcode(QStringLiteral("993002"));
    // Still first: 991001 was saved last, and a set-top by the iCode 993002 matched no row.
    EXPECT_EQ(manager.getPortfolioThemesArray()[0].theme->iCode, QStringLiteral("991001"));
    const auto replies = collect(manager.settopPortfolioThemes(QStringLiteral("B$993002")));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].value(QStringLiteral("message")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(manager.getPortfolioThemesArray()[0].theme->iCode, QStringLiteral("993002"));

    // Delete goes by iCode only.
    manager.deletePortfolioTheme(QStringLiteral("B$993002"));
    // Deleting by the eCode matched nothing, so both themes remain.
    EXPECT_EQ(manager.getPortfolioThemesArray().size(), 2);
    manager.deletePortfolioTheme(QStringLiteral("993002"));
    // The signal form gives the same list as its single value.
    themes = collect(manager.getPortfolioThemes()).at(0);
    ASSERT_EQ(themes.size(), 1);
    EXPECT_EQ(themes[0].theme->iCode, QStringLiteral("991001"));

    manager.clearPortfolioThemes();
    EXPECT_TRUE(manager.getPortfolioThemesArray().isEmpty());
}

TEST_F(SqlManagerTest, InboxIsNewestFirstPerTypeAndCountsUnread)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    EXPECT_EQ(manager.getUnreadMessageCount(), 0);
    // Marking read on an empty inbox changes nothing.
    manager.setMessageHasRead();

    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "first"));
    // The saves fall at .0, .5, .75 and 1.0 seconds past 1700000000.
    advance(0.5);
    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypeAnnouncement, "notice"));
    advance(0.25);
    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "second", 1));
    advance(0.25);
    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypeStrategy, "third"));
    // Three are unread, because the second price message was saved already read.
    EXPECT_EQ(manager.getUnreadMessageCount(), 3);

    const auto prices =
        collect(manager.getAlertMessagesByType(core::AlertMessageRecord::kTypePrice)).at(0);
    ASSERT_EQ(prices.size(), 2);
    EXPECT_EQ(prices[0].name, QStringLiteral("second"));
    EXPECT_EQ(prices[1].name, QStringLiteral("first"));
    // The read flag is not read back.
    EXPECT_FALSE(prices[0].hasRead.has_value());
    // The saving time comes back in whole seconds.
    EXPECT_EQ(prices[0].insertTime, 1700000001.0);
    EXPECT_EQ(prices[1].insertTime, 1700000000.0);

    // A message without a document is stored with the "(null)" marker.
    const auto notices =
        manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypeAnnouncement);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].pdfUrl, QStringLiteral("(null)"));
    EXPECT_TRUE(manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypeMessage).isEmpty());

    manager.setMessageHasRead();
    EXPECT_EQ(manager.getUnreadMessageCount(), 0);
    // All four rows, the one saved as read among them, now hold HasRead = 1.
    EXPECT_EQ(query(QStringLiteral("select count(*) from AlertMessage where HasRead = 1"))
                  .value(0)
                  .value(0),
              QStringLiteral("4"));
}

TEST_F(SqlManagerTest, MessageDeletedByTheTimeItWasReadBackWith)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    // A fractional clock, so the deletion key must be the whole-second value the read gives back,
    // not the clock's own time.
    setNow(1700000000.75);
    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "gone"));
    advance(1);
    manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "kept"));

    const auto before = manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypePrice);
    ASSERT_EQ(before.size(), 2);
    // before[1] is the older message, "gone", because the list is newest first.
    manager.deleteAlertMessage(qint64(*before[1].insertTime));

    const auto after = manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypePrice);
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].name, QStringLiteral("kept"));

    manager.clearAlertMessage();
    EXPECT_TRUE(manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypePrice).isEmpty());
}

TEST_F(SqlManagerTest, MessagesStoredAtTheSameInstantAreAllKept)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    // One clock time for all three saves. insertTime need not be unique, and the last save is
    // still listed first.
    setNow(1700000000.5);
    for (const char *name : {"one", "two", "three"})
        manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, name));

    const auto messages = manager.getAlertMessageArrayByType(core::AlertMessageRecord::kTypePrice);
    QStringList names;
    for (const core::AlertMessageRecord &stored : messages)
        names.append(stored.name);
    EXPECT_EQ(names, (QStringList{"three", "two", "one"}));
    EXPECT_EQ(manager.getUnreadMessageCount(), 3);
}

TEST_F(SqlManagerTest, IpoSaveSkipsStoredRecordsAndKeepsTheRest)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    // With no rows, nothing is waiting to be added to the calendar.
    EXPECT_FALSE(manager.didHasNewStocksAddToCalendar());
    manager.saveNewStocks({ipo("SH732001")});
    // A new row starts with HasAddToCalendar 0, which the check reports.
    EXPECT_TRUE(manager.didHasNewStocksAddToCalendar());
    manager.setHasAddToCalendar();
    EXPECT_FALSE(manager.didHasNewStocksAddToCalendar());

    // The first record is stored already; the new ones behind it are still saved.
    manager.saveNewStocks({ipo("SH732001"), ipo("SZ002001"), ipo("SZ300001")});
    const auto rows = query(QStringLiteral("select eCode, iCode, ipoCode, ipoPrice, name, "
                                           "HasAddToCalendar from NewStocks order by ID"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
              (QStringList{"SH732001", "iSH732001", "732001", "9.87", "新股SH732001", "1"}));
    EXPECT_EQ(rows[1],
              (QStringList{"SZ002001", "iSZ002001", "702001", "9.87", "新股SZ002001", "0"}));
    EXPECT_EQ(rows[2].value(0), QStringLiteral("SZ300001"));
    // The two new rows are not yet in the calendar.
    EXPECT_TRUE(manager.didHasNewStocksAddToCalendar());
}

TEST_F(SqlManagerTest, IpoBatchIsStoredWholeOrNotAtAll)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    // The third record of the batch is refused by the database itself.
    execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON NewStocks WHEN NEW.eCode = 'SZ300002' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QList<core::IpoRecord> batch{ipo("SH732001"), ipo("SZ300001"), ipo("SZ300002"), ipo("SZ300003")};

    // The batch is stored as one unit, so the trigger's abort on the third record also removes the
    // two records inserted before it.
    manager.saveNewStocks(batch);

    EXPECT_EQ(query(QStringLiteral("select count(*) from NewStocks")).value(0).value(0), QStringLiteral("0"))
        << "the records before the failure went with it";
    EXPECT_EQ(logCount(QStringLiteral("save NewStocks table failed")), 1);
    // Nothing was stored, so nothing waits for the calendar.
    EXPECT_FALSE(manager.didHasNewStocksAddToCalendar());

    execute(QStringLiteral("DROP TRIGGER refuse"));
    // Once the trigger is gone, the same batch is stored whole and in batch order.
    manager.saveNewStocks(batch);
    EXPECT_EQ(query(QStringLiteral("select eCode from NewStocks order by ID")),
              (QList<QStringList>{{"SH732001"}, {"SZ300001"}, {"SZ300002"}, {"SZ300003"}}));
}

TEST_F(SqlManagerTest, AWriteWaitsForAnotherConnectionsLock)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    constexpr auto kHeldFor = std::chrono::milliseconds(400);
    std::atomic<bool> locked{false};
    // Another process on the same file (a second copy of the app) holding the write lock.
    std::thread other([&] {
        sqlite3 *connection = nullptr;
        sqlite3_open_v2(databasePath().toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock at once; it is held for 400 ms and then committed.
        sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked = true;
        std::this_thread::sleep_for(kHeldFor);
        sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(connection);
    });
    // Spins until the lock is held, so that both writes below start while it is still taken.
    while (!locked)
        std::this_thread::yield();

    // Both writes must wait out the lock rather than fail as busy.
    manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气")));
    manager.saveNewStocks({ipo("SH732001"), ipo("SZ300001")});
    other.join();

    EXPECT_EQ(codes(manager.getPortfolioStocksArray()), QStringList{"SH600000"});
    EXPECT_EQ(query(QStringLiteral("select count(*) from NewStocks")).value(0).value(0), QStringLiteral("2"));
    // Neither write logged a failure.
    EXPECT_EQ(logCount(QStringLiteral("failed")), 0);
}

TEST_F(SqlManagerTest, IpoPurchaseDateIsStoredInSeconds)
{
    // The server's UTC stamp at its true instant, whatever the device's zone.
    struct Case {
        const char *name;
        const char *date;
        qint64 want;
    };
    // Only stamps with a fraction parse: one without milliseconds, a bare day or empty text stores
    // 0. The last stamp lands on its UTC instant in both zones.
    const Case cases[] = {
        {"ISO stamp", "2016-05-03T16:30:00.000Z", 1462293000},
        {"milliseconds are dropped", "2016-05-03T16:30:00.999Z", 1462293000},
        {"no fraction does not parse", "2016-05-03T16:30:00Z", 0},
        {"day only does not parse", "2016-05-03", 0},
        {"empty", "", 0},
        // 02:30 on this day does not exist on a Los Angeles clock.
        {"a time the west's daylight saving skips", "2026-03-08T02:30:00.000Z", 1772937000},
    };
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    int index = 0;
    for (const char *zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        const TimeZoneScope scope(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << zone << ": " << c.name);
            // The index keeps codes unique across both zones: the first case is SZ300001, and the
            // twelfth is SZ300012.
            const QString code = QStringLiteral("SZ30%1").arg(++index, 4, 10, QLatin1Char('0'));
            manager.saveNewStocks({ipo(code, QString::fromLatin1(c.date))});
            const auto rows = query(
                QStringLiteral("select ipoPurchaseDate from NewStocks where eCode = '%1'").arg(code));
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].value(0).toLongLong(), c.want);
        }
    }

    // Three of each zone's six rows are at or after the instant.
    manager.deleteNewStocksByDate(1462293000);
    // In each zone, the three rows stored as 0 lie before the instant and go, so 12 - 6 = 6
    // remain.
    EXPECT_EQ(query(QStringLiteral("select count(*) from NewStocks")).value(0).value(0),
              QStringLiteral("6"));
}

TEST_F(SqlManagerTest, AnUnreadableDatabaseIsMovedAsideAndRebuiltEmpty)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> spoil;
    };
    // Overwrites bytes in place from the offset and leaves the rest of the file as it was.
    const auto writeBytes = [](const QString &path, qint64 offset, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(offset));
        file.write(bytes);
    };
    // A database of the app's that held a followed stock, before it was spoiled.
    const auto madeByTheApp = [this] {
        // Stores one stock, then drops the instance so the file is closed before it is spoiled.
        core::DatabaseStore::shareManager().savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气")));
        core::DatabaseStore::resetShared();
        ASSERT_EQ(query(QStringLiteral("select eCode from PortifolioStocks")).size(), 1);
    };
    // Four unreadable files: random bytes, a folder at the path, a damaged table page, and a file
    // cut short.
    const Case cases[] = {
        {"garbage in the file", [&](const QString &path) { writeBytes(path, 0, QByteArray(4096, 'x')); }},
        {"the path is a folder", [](const QString &path) { QDir().mkpath(path); }},
        {"a damaged table page",
         [&](const QString &path) {
             madeByTheApp();
             // The first table's page: its header and cell pointers become nonsense.
             writeBytes(path, 4096, QByteArray(64, '\xff'));
         }},
        {"a file cut short",
         [&](const QString &path) {
             madeByTheApp();
             // Cutting the file to 5000 bytes drops every page beyond that point.
             QFile::resize(path, 5000);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the instance, whatever lies at the path and any earlier set-aside
        // copies, so the only copy found is this case's own.
        core::DatabaseStore::resetShared();
        QDir(databasePath()).removeRecursively();
        QFile::remove(databasePath());
        const QDir folder = QFileInfo(databasePath()).dir();
        for (const QString &name : folder.entryList({QStringLiteral("*.corrupt-*")}, QDir::AllEntries))
            QFileInfo(folder.filePath(name)).isDir() ? QDir(folder.filePath(name)).removeRecursively()
                                                     : QFile::remove(folder.filePath(name));
        c.spoil(databasePath());
        // The spoiled bytes are read now to compare with the set-aside copy. For the folder case
        // nothing is read, and that comparison is skipped.
        QByteArray before;
        if (QFile spoiled(databasePath()); spoiled.open(QIODevice::ReadOnly))
            before = spoiled.readAll();

        core::DatabaseStore &manager = core::DatabaseStore::shareManager();
        EXPECT_TRUE(manager.isOpen());
        // The store opens a new empty file once the old one has been moved aside.
        ASSERT_TRUE(manager.wasRebuilt());
        const QFileInfo aside(manager.setAsidePath());
        EXPECT_TRUE(aside.exists());
        EXPECT_EQ(aside.dir(), folder) << "kept beside the database";
        EXPECT_TRUE(aside.fileName().startsWith(QStringLiteral("edrUser.sqlite.corrupt-")));
        if (!before.isEmpty()) {
            QFile kept(aside.filePath());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), before) << "the old bytes are kept as they were";
        }
        EXPECT_TRUE(manager.getPortfolioStocksArray().isEmpty()) << "starts again empty";
        EXPECT_TRUE(manager.savePortfolioStocks(stock(QStringLiteral("SZ000001"), QStringLiteral("嘉穗控股"))));
        EXPECT_EQ(codes(manager.getPortfolioStocksArray()), QStringList{QStringLiteral("SZ000001")});
        EXPECT_TRUE(manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "m")));
        EXPECT_EQ(manager.getUnreadMessageCount(), 1);

        // The next start finds a sound file and keeps it.
        core::DatabaseStore::resetShared();
        // A sound file is not rebuilt when it is opened again.
        EXPECT_FALSE(core::DatabaseStore::shareManager().wasRebuilt());
        EXPECT_EQ(codes(core::DatabaseStore::shareManager().getPortfolioStocksArray()),
                  QStringList{QStringLiteral("SZ000001")});
    }
    // At least one log line for each of the four cases.
    EXPECT_GE(logCount(QStringLiteral("unreadable database")), 4);
}

// A read error at opening may pass: the file is kept where it is, nothing is rebuilt, the
// database stays closed for the run (its writes say so), and the next start reads it whole.
TEST_F(SqlManagerTest, AReadErrorAtOpeningLeavesTheFileAlone)
{
    // The scope lets a test make disk reads fail on demand for the second opening.
    qmtest::FullDiskScope disk;
    ASSERT_TRUE(core::DatabaseStore::shareManager().savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气"))));
    core::DatabaseStore::resetShared();

    disk.setReadsFail(true);
    core::DatabaseStore &failing = core::DatabaseStore::shareManager();
    // Closed and not rebuilt, with no set-aside copy: a read error is not treated as a damaged
    // file.
    EXPECT_FALSE(failing.isOpen());
    EXPECT_FALSE(failing.wasRebuilt());
    EXPECT_TRUE(QFileInfo(databasePath()).dir().entryList({QStringLiteral("*.corrupt-*")}).isEmpty());
    EXPECT_FALSE(failing.savePortfolioStocks(stock(QStringLiteral("SZ000001"), QStringLiteral("嘉穗控股"))));
    EXPECT_TRUE(failing.getPortfolioStocksArray().isEmpty());

    disk.setReadsFail(false);
    core::DatabaseStore::resetShared();
    // With reads working again, the stock saved before the failure is still there.
    EXPECT_EQ(codes(core::DatabaseStore::shareManager().getPortfolioStocksArray()), QStringList{QStringLiteral("SH600000")});
}

TEST_F(SqlManagerTest, TheDatabaseFileIsReadableByItsOwnerOnly)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    ASSERT_TRUE(manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气"))));
    // The group and other read and write bits must all be clear.
    EXPECT_EQ(QFileInfo(databasePath()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // A file made by an older build with the usual mode is narrowed when it is opened.
    core::DatabaseStore::resetShared();
    // Widens the mode so group and others may read; opening again must clear those bits.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    (void)core::DatabaseStore::shareManager();
    EXPECT_EQ(QFileInfo(databasePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(SqlManagerTest, EveryWriteOnAFullDiskReportsItsFailureAndKeepsWhatWasStored)
{
    qmtest::FullDiskScope disk;
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    ASSERT_TRUE(manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气"))));
    ASSERT_TRUE(manager.savePortfolioThemes(theme("1", "B$1", "题材", std::nullopt)));
    ASSERT_TRUE(manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "m")));
    ASSERT_TRUE(manager.saveNewStocks({ipo("SH732001")}));
    // Takes every row of all four tables, so the state before and after the failed writes can be
    // compared.
    const auto snapshot = [this] {
        QList<QList<QStringList>> tables;
        for (const char *table : {"PortifolioStocks", "PortifolioThemes", "AlertMessage", "NewStocks"})
            tables.append(query(QStringLiteral("select * from %1").arg(QLatin1String(table))));
        return tables;
    };
    const auto stored = snapshot();

    disk.setFull(true);
    // The clock moves on, so any write that did land would carry a new timestamp.
    advance(10);
    struct Case {
        const char *name;
        std::function<bool()> write;
    };
    const Case writes[] = {
        {"follow a new stock", [&] { return manager.savePortfolioStocks(stock(QStringLiteral("SZ000001"), QStringLiteral("嘉穗控股"))); }},
        {"follow a stored stock again", [&] { return manager.savePortfolioStocks(stock(QStringLiteral("SH600000"), QStringLiteral("青禾电气"))); }},
        {"unfollow a stock", [&] { return manager.deletePortfolioStock(QStringLiteral("SH600000")); }},
        {"stock on top", [&] { return manager.settopPortfolioStocksWithEcode(QStringLiteral("SH600000")); }},
        {"clear the stocks", [&] { return manager.clearPortfolioStocks(); }},
        {"follow a new theme", [&] { return manager.savePortfolioThemes(theme("2", "B$2", "另一个", std::nullopt)); }},
        {"unfollow a theme", [&] { return manager.deletePortfolioTheme(QStringLiteral("1")); }},
        {"theme on top", [&] { return manager.settopPortfolioThemesWithEcode(QStringLiteral("B$1")); }},
        {"clear the themes", [&] { return manager.clearPortfolioThemes(); }},
        {"save a message", [&] { return manager.saveAlertMessage(message(core::AlertMessageRecord::kTypePrice, "n")); }},
        {"mark messages read", [&] { return manager.setMessageHasRead(); }},
        {"clear the messages", [&] { return manager.clearAlertMessage(); }},
        {"save new stocks", [&] { return manager.saveNewStocks({ipo("SH732002")}); }},
        {"mark new stocks in the calendar", [&] { return manager.setHasAddToCalendar(); }},
        {"delete old new stocks", [&] { return manager.deleteNewStocksByDate(std::numeric_limits<qint32>::max()); }},
    };
    // Every write reports false while the disk is full.
    for (const Case &c : writes) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write());
    }
    const QString failed = QString::fromUtf8(core::DatabaseStore::kWriteFailedText);
    // The signal forms answer with the store's failure text instead of ok.
    for (const auto &reply : {manager.settopPortfolioStocks(QStringLiteral("SH600000")),
                              manager.settopPortfolioThemes(QStringLiteral("B$1"))}) {
        const auto replies = collect(reply);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].value(QStringLiteral("message")).toString(), failed);
    }
    // Writes with nothing to do need no room.
    EXPECT_TRUE(manager.deletePortfolioStock(QStringLiteral("SZ399001")));
    // A set-top on an unknown theme code has nothing to write, so it also reports success.
    EXPECT_TRUE(manager.settopPortfolioThemesWithEcode(QStringLiteral("B$404")));

    disk.setFull(false);
    EXPECT_EQ(snapshot(), stored) << "nothing stored before was lost or changed";
    EXPECT_TRUE(manager.savePortfolioStocks(stock(QStringLiteral("SZ000001"), QStringLiteral("嘉穗控股"))));
    // SZ000001, saved 10 seconds after SH600000, comes first.
    EXPECT_EQ(codes(manager.getPortfolioStocksArray()), (QStringList{QStringLiteral("SZ000001"), QStringLiteral("SH600000")}));
    EXPECT_EQ(collect(manager.settopPortfolioStocks(QStringLiteral("SH600000")))[0].value(QStringLiteral("message")).toString(),
              QStringLiteral("ok"));
}

TEST_F(SqlManagerTest, SavesFromSeveralThreadsAllLand)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 40;
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&manager, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Codes are unique per thread and index; thread 2, index 7 gives SH620007.
                const QString code =
                    QStringLiteral("SH6%1%2").arg(t).arg(i, 4, 10, QLatin1Char('0'));
                manager.savePortfolioStocks(stock(code, code));
                (void)manager.settopPortfolioStocks(code);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    // 4 * 40 = 160 rows, so no thread's save was lost.
    EXPECT_EQ(manager.getPortfolioStocksArray().size(), kThreads * kPerThread);
}

TEST_F(SqlManagerTest, ProfileValuesLiveInTheSettingsStore)
{
    core::DatabaseStore &manager = core::DatabaseStore::shareManager();
    EXPECT_TRUE(manager.getAccount().isEmpty());
    manager.updateAccount(QStringLiteral("13800000000"));
    manager.updateHeadImageUrl(QStringLiteral("http://127.0.0.1/head.png"));
    manager.setSecodeUpdateTime(QStringLiteral("2016-05-03"));
    // Reloads the standard defaults, so the values must have been written through, not only held
    // in memory.
    fnd::UserDefaults::resetStandard();
    EXPECT_EQ(manager.getAccount(), QStringLiteral("13800000000"));
    EXPECT_EQ(manager.getHeadImageUrl(), QStringLiteral("http://127.0.0.1/head.png"));
    EXPECT_EQ(manager.getSecodeUpdateTime(), QStringLiteral("2016-05-03"));
    EXPECT_EQ(fnd::UserDefaults::standard().value(QStringLiteral("account")).toString(),
              QStringLiteral("13800000000"));
}

TEST(SqlManagerText, CharToStringGivesEmptyTextForNone)
{
    // A null pointer gives empty text that is not null.
    EXPECT_EQ(core::DatabaseStore::charToString(nullptr), QStringLiteral(""));
    EXPECT_FALSE(core::DatabaseStore::charToString(nullptr).isNull());
    EXPECT_EQ(core::DatabaseStore::charToString("青禾"), QStringLiteral("青禾"));
}
