#pragma once

#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/IpoRecord.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <mutex>

struct sqlite3;

namespace core::storage {

// The app's local SQLite database ("edrUser.sqlite" in the documents folder):
// the logged-out watch list and followed themes, the inbox of pushed alert
// messages and the IPO calendar entries.
//
// Every operation holds one lock for its whole run; the lock is recursive
// because some operations call others. Values are always bound as statement
// parameters.
//
// Every write tells whether it reached the file (true) or failed (false, and its
// failure is logged): a full disk, a read-only file or a database that could not
// be opened. A caller that shows the change to the user checks it first, so that a
// failure is never shown as a success. A write that has nothing to do (deleting an
// absent row) succeeds. Reads of a database that could not be opened give empty
// results.
//
// A file that is not a database, or whose pages are damaged, is moved aside with a
// time stamp when the database opens (the same rule as the settings file) and the
// database starts again empty; `wasRebuilt()` tells the launch so that it can tell
// the user.
class DatabaseStore {
public:
    // Opens the database on first call: creates the tables and upgrades the schema.
    static DatabaseStore &shareManager();
    // Test support: closes the shared instance, so that the next shareManager()
    // opens the database again from the current documents folder.
    static void resetShared();
    // Test support: the clock that "now" is read from, in seconds since 1970;
    // an empty function restores the system clock.
    static void setClock(std::function<double()> now);

    ~DatabaseStore();
    DatabaseStore(const DatabaseStore &) = delete;
    DatabaseStore &operator=(const DatabaseStore &) = delete;

    // The watch list of a logged-out user, keyed by eCode; newest first.
    bool savePortfolioStocks(const core::models::CodeMatchRecord &stock);
    // {"message":"ok"}, or when the write failed {"message": kWriteFailedText}.
    [[nodiscard]] reactive::Signal<QJsonObject> settopPortfolioStocks(const QString &eCode);
    bool settopPortfolioStocksWithEcode(const QString &eCode);
    bool deletePortfolioStock(const QString &eCode);
    bool clearPortfolioStocks();
    [[nodiscard]] QList<core::models::WatchedStockRecord> getPortfolioStocksArray();
    [[nodiscard]] reactive::Signal<QList<core::models::WatchedStockRecord>> getPortfolioStocks();

    // Followed themes of a logged-out user: saved and deleted by the theme's
    // iCode, set on top by its eCode; newest first.
    bool savePortfolioThemes(const core::models::FollowedThemeRecord &entry);
    // As settopPortfolioStocks.
    [[nodiscard]] reactive::Signal<QJsonObject> settopPortfolioThemes(const QString &eCode);
    bool settopPortfolioThemesWithEcode(const QString &eCode);
    bool deletePortfolioTheme(const QString &iCode);
    bool clearPortfolioThemes();
    [[nodiscard]] QList<core::models::FollowedThemeRecord> getPortfolioThemesArray();
    [[nodiscard]] reactive::Signal<QList<core::models::FollowedThemeRecord>> getPortfolioThemes();

    // The inbox of pushed alert messages; newest first by the time of saving.
    bool saveAlertMessage(const core::models::AlertMessageRecord &message);
    [[nodiscard]] QList<core::models::AlertMessageRecord> getAlertMessageArrayByType(qint64 messageType);
    [[nodiscard]] reactive::Signal<QList<core::models::AlertMessageRecord>>
    getAlertMessagesByType(qint64 messageType);
    [[nodiscard]] qint64 getUnreadMessageCount();
    bool setMessageHasRead();
    // `insertTime` is the whole seconds that a read-back message carries.
    bool deleteAlertMessage(qint64 insertTime);
    bool clearAlertMessage();

    // IPO calendar entries, one per eCode.
    bool saveNewStocks(const QList<core::models::IpoRecord> &stocks);
    [[nodiscard]] bool didHasNewStocksAddToCalendar();
    bool setHasAddToCalendar();
    bool deleteNewStocksByDate(qint64 seconds);

    // Profile values kept in the settings store, not in the database.
    void setSecodeUpdateTime(const QString &time);
    [[nodiscard]] QString getSecodeUpdateTime() const;
    void updateHeadImageUrl(const QString &url);
    [[nodiscard]] QString getHeadImageUrl() const;
    void updateAccount(const QString &account);
    [[nodiscard]] QString getAccount() const;

    // A text column value; none gives the empty text.
    [[nodiscard]] static QString charToString(const char *text);

    [[nodiscard]] QString databasePath() const { return _strDBPath; }
    [[nodiscard]] bool isOpen() const { return _isOpen; }
    // True when the file found at opening could not be read as a database and was
    // moved aside (to `setAsidePath()`); the database was then made anew, empty.
    [[nodiscard]] bool wasRebuilt() const { return !_setAsidePath.isEmpty(); }
    [[nodiscard]] QString setAsidePath() const { return _setAsidePath; }

    // The reply text of a set-top whose write failed, and the short message that the
    // screens show when a change of the user's lists could not be saved.
    static constexpr char kWriteFailedText[] = "保存失败";
    // What the launch tells a logged-out user when the local lists were rebuilt empty.
    static constexpr char kRebuiltText[] = "本地自选数据无法读取，已重置为空";

private:
    DatabaseStore();

    void open();
    enum class Opening { Open, Unreadable, Failed };
    // Opens the file as it is: Unreadable when it is no database or a damaged one (or
    // no file at all), Failed when the open or the check met a fault that may pass.
    Opening openFile();
    void closeFile();
    void createTables();
    void upgradeSchema();
    [[nodiscard]] bool alertMessageHasPdfUrl();
    bool execSql(const char *sql);
    enum class Lookup { Found, Absent, Failed };
    // Whether the look-up statement, bound with `key` when given, returns a row.
    Lookup lookUp(const char *sql, const QString *key = nullptr);
    // Found, for reads that only need a yes or no.
    bool hasRow(const char *sql, const QString *key = nullptr) { return lookUp(sql, key) == Lookup::Found; }

    sqlite3 *_dataBase = nullptr;
    QString _strDBPath;
    std::recursive_mutex _lock;
    bool _isOpen = false;
    QString _setAsidePath;
};

} // namespace core::storage
