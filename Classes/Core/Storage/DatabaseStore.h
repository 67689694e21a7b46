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

namespace core {

// The app's local SQLite database ("edrUser.sqlite" in the documents folder):
// the logged-out watch list and followed themes, the inbox of pushed alert
// messages and the IPO calendar entries.
//
// Every operation holds one lock for its whole run; the lock is recursive
// because some operations call others. No operation reports a failure to its
// caller: a database that could not be opened reads empty and logs its writes'
// failures. Values are always bound as statement parameters.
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
    void savePortfolioStocks(const CodeMatchRecord &stock);
    [[nodiscard]] rx::Signal<QJsonObject> settopPortfolioStocks(const QString &eCode);
    void settopPortfolioStocksWithEcode(const QString &eCode);
    void deletePortfolioStock(const QString &eCode);
    void clearPortfolioStocks();
    [[nodiscard]] QList<WatchedStockRecord> getPortfolioStocksArray();
    [[nodiscard]] rx::Signal<QList<WatchedStockRecord>> getPortfolioStocks();

    // Followed themes of a logged-out user: saved and deleted by the theme's
    // iCode, set on top by its eCode; newest first.
    void savePortfolioThemes(const FollowedThemeRecord &entry);
    [[nodiscard]] rx::Signal<QJsonObject> settopPortfolioThemes(const QString &eCode);
    void settopPortfolioThemesWithEcode(const QString &eCode);
    void deletePortfolioTheme(const QString &iCode);
    void clearPortfolioThemes();
    [[nodiscard]] QList<FollowedThemeRecord> getPortfolioThemesArray();
    [[nodiscard]] rx::Signal<QList<FollowedThemeRecord>> getPortfolioThemes();

    // The inbox of pushed alert messages; newest first by the time of saving.
    void saveAlertMessage(const AlertMessageRecord &message);
    [[nodiscard]] QList<AlertMessageRecord> getAlertMessageArrayByType(qint64 messageType);
    [[nodiscard]] rx::Signal<QList<AlertMessageRecord>>
    getAlertMessagesByType(qint64 messageType);
    [[nodiscard]] qint64 getUnreadMessageCount();
    void setMessageHasRead();
    // `insertTime` is the whole seconds that a read-back message carries.
    void deleteAlertMessage(qint64 insertTime);
    void clearAlertMessage();

    // IPO calendar entries, one per eCode.
    void saveNewStocks(const QList<IpoRecord> &stocks);
    [[nodiscard]] bool didHasNewStocksAddToCalendar();
    void setHasAddToCalendar();
    void deleteNewStocksByDate(qint64 seconds);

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

private:
    DatabaseStore();

    void open();
    void createTables();
    void upgradeSchema();
    [[nodiscard]] bool alertMessageHasPdfUrl();
    bool execSql(const char *sql);
    // True when the look-up statement, bound with `key` when given, returns a row.
    bool hasRow(const char *sql, const QString *key = nullptr);

    sqlite3 *_dataBase = nullptr;
    QString _strDBPath;
    std::recursive_mutex _lock;
    bool _isOpen = false;
};

} // namespace core
