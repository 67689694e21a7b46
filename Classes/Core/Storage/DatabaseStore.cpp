#include "Classes/Core/Storage/DatabaseStore.h"

#include "Classes/Core/Storage/DatabaseStoreStatements.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/SqliteStatement.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/MoveAside.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Subject.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sqlite3.h>

namespace core::storage {

using namespace database_sql;

namespace {

Q_LOGGING_CATEGORY(lcSql, "qm.storage.sql")

constexpr char kDatabaseFileName[] = "edrUser.sqlite";
constexpr int kBusyTimeoutMs = 5000;
// A text the model does not carry is stored as this marker, as the app always has.
constexpr char kMissingText[] = "(null)";
constexpr char kNoLeadStock[] = "--";
constexpr qint64 kCurrentSchemaVersion = 1;
// The time after the "T" of an IPO record's "yyyy-MM-dd'T'HH:mm:ss.zzz'Z'" stamp.
constexpr char kIpoTimeFormat[] = "HH:mm:ss.zzz'Z'";

constexpr char kSecodeUpdateTimeKey[] = "SecodeUpdateTime";
constexpr char kHeadImageKey[] = "headImage";
constexpr char kAccountKey[] = "account";

constexpr char kLogExecFailed[] = "数据库操作数据失败!";

constexpr char kJournalSuffix[] = "-journal";
constexpr char kWalSuffix[] = "-wal";
constexpr char kSharedMemorySuffix[] = "-shm";
// What the file's group and everyone else may do with it: nothing.
constexpr QFile::Permissions kOthersPermissions = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
// Reads every page of the small file once: a damaged one fails here, at the start.
constexpr char kQuickCheck[] = "PRAGMA quick_check";
// The primary result code in an extended one.
constexpr int kPrimaryResultCode = 0xff;
constexpr char kLogUpdateFailed[] = "USERTABLE update failed";

// Faults of the moment or of the machine, not of the file: it is left where it is. "Out of
// memory" is not among them: SQLite says it for a damaged schema, and on this system an
// allocation that fails ends the process before SQLite could say anything.
bool isPassingFault(int primaryCode)
{
    switch (primaryCode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_INTERRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

void warn(const QString &text)
{
    qCWarning(lcSql).noquote() << text;
}

std::unique_ptr<DatabaseStore> &sharedInstance()
{
    static std::unique_ptr<DatabaseStore> instance;
    return instance;
}

std::mutex &sharedInstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<double()> &clockOverride()
{
    static std::function<double()> now;
    return now;
}

// One millisecond, the clock's own step.
constexpr double kInsertTimeStep = 0.001;

double nowSeconds()
{
    if (const auto &now = clockOverride())
        return now();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

qint64 nowWholeSeconds()
{
    return qint64(std::trunc(nowSeconds()));
}

// Whole seconds of a time that came from outside; out-of-range values clamp
// instead of overflowing.
qint64 wholeSeconds(double seconds)
{
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(seconds))
        return 0;
    return qint64(std::trunc(std::clamp(seconds, -kLimit, kLimit)));
}

QString storedText(const QString &text)
{
    return text.isNull() ? QString::fromLatin1(kMissingText) : text;
}

// The subscription day of an IPO record as the calendar keeps it: the instant of the
// server's UTC stamp, whatever the device's zone; 0 when it does not parse.
qint64 ipoPurchaseSeconds(const QString &text)
{
    // Date and time are read apart: read as one they would be a local time, which a
    // zone's daylight-saving gap can lack.
    const qsizetype t = text.indexOf(u'T');
    if (t < 0)
        return 0;
    const QDate date = QDate::fromString(text.left(t), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(t + 1), QString::fromLatin1(kIpoTimeFormat));
    if (!date.isValid() || !time.isValid())
        return 0;
    return QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch();
}

// The set-tops answer as the server's set-top does: "ok", or the failure's text.
reactive::Signal<QJsonObject> writeReply(bool written)
{
    reactive::ReplaySubject<QJsonObject> reply;
    const QString message =
        written ? QStringLiteral("ok") : QString::fromUtf8(DatabaseStore::kWriteFailedText);
    reply.sendNext(QJsonObject{{QStringLiteral("message"), message}});
    reply.sendCompleted();
    return reply.signal();
}

template <typename T>
reactive::Signal<T> replayOnce(const T &value)
{
    reactive::ReplaySubject<T> subject;
    subject.sendNext(value);
    subject.sendCompleted();
    return subject.signal();
}

} // namespace

DatabaseStore &DatabaseStore::shareManager()
{
    std::lock_guard guard(sharedInstanceMutex());
    auto &instance = sharedInstance();
    if (!instance)
        instance.reset(new DatabaseStore());
    return *instance;
}

void DatabaseStore::resetShared()
{
    std::lock_guard guard(sharedInstanceMutex());
    sharedInstance().reset();
}

void DatabaseStore::setClock(std::function<double()> now)
{
    clockOverride() = std::move(now);
}

DatabaseStore::DatabaseStore()
{
    std::lock_guard guard(_lock);
    _strDBPath =
        QDir(foundation::Config::documentsPath()).filePath(QString::fromLatin1(kDatabaseFileName));
    qCInfo(lcSql).noquote() << "database path:" + _strDBPath;
    open();
}

DatabaseStore::~DatabaseStore()
{
    std::lock_guard guard(_lock);
    sqlite3_close_v2(_dataBase);
}

void DatabaseStore::open()
{
    _isOpen = false;
    if (const Opening opening = openFile(); opening != Opening::Open) {
        closeFile();
        // A passing fault (a read error, a lock held too long, no file and no folder to
        // make it in) leaves the file as it is: the database stays closed for this run and
        // every write reports its failure.
        if (opening == Opening::Failed) {
            qCWarning(lcSql) << "can not open database";
            return;
        }
        // A file that is no database, or a damaged one, would leave the lists empty for
        // good: it is kept aside and the database starts again. One that cannot be moved
        // (a read-only folder) is left as it is.
        const QString aside = foundation::moveAside(_strDBPath, {QString::fromLatin1(kJournalSuffix),
                                                          QString::fromLatin1(kWalSuffix),
                                                          QString::fromLatin1(kSharedMemorySuffix)});
        if (aside.isEmpty()) {
            qCWarning(lcSql).noquote() << "can not open database; the unreadable file" << _strDBPath
                                       << "cannot be moved aside";
            return;
        }
        qCWarning(lcSql).noquote() << "unreadable database" << _strDBPath
                                   << "- starting empty, the file is kept as" << aside;
        _setAsidePath = aside;
        if (openFile() != Opening::Open) {
            closeFile();
            qCWarning(lcSql) << "can not open database";
            return;
        }
    }
    qCInfo(lcSql) << "create database";
    createTables();
    _isOpen = true;
    upgradeSchema();
}

DatabaseStore::Opening DatabaseStore::openFile()
{
    sqlite3 *connection = nullptr;
    const QByteArray path = _strDBPath.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int opened = sqlite3_open_v2(path.constData(), &connection, flags, nullptr);
    // Even a failed open hands back a handle that must be closed.
    _dataBase = connection;
    if (opened != SQLITE_OK) {
        // Something that is there but is no file (a folder) can never be opened.
        const QFileInfo found(_strDBPath);
        return found.exists() && !found.isFile() ? Opening::Unreadable : Opening::Failed;
    }
    // The lists are the user's own: the file, and the journal that SQLite makes with
    // the file's mode, are readable by their owner only.
    if (const QFile::Permissions mode = QFileInfo(_strDBPath).permissions(); mode & kOthersPermissions)
        QFile::setPermissions(_strDBPath, mode & ~kOthersPermissions);
    // Another process on the same file (a second copy of the app, a backup) holds
    // its lock only briefly: wait for it rather than fail the statement.
    sqlite3_busy_timeout(_dataBase, kBusyTimeoutMs);
    // SQLite reads a file only when a statement needs it: check it now, so that a
    // damaged file is found at the start and not by a later read that returns nothing.
    SqliteStatement check(_dataBase, kQuickCheck);
    const bool answered = check.nextRow();
    if (answered && check.text(0) == QLatin1String("ok"))
        return Opening::Open;
    const int error = sqlite3_errcode(_dataBase) & kPrimaryResultCode;
    qCWarning(lcSql).noquote() << "database check failed:"
                               << (answered ? check.text(0) : check.errorMessage());
    // Reading, locking, memory and the folder's rights may pass; anything else the check
    // says ("not a database", "malformed", "unsupported file format") is the file's own.
    return answered || !isPassingFault(error) ? Opening::Unreadable : Opening::Failed;
}

void DatabaseStore::closeFile()
{
    sqlite3_close_v2(_dataBase);
    _dataBase = nullptr;
}

void DatabaseStore::createTables()
{
    for (const char *sql :
         {kCreatePortfolioStocks, kCreatePortfolioThemes, kCreateAlertMessage, kCreateNewStocks})
        execSql(sql);
}

void DatabaseStore::upgradeSchema()
{
    const qint64 version = SettingsStore::getOldDBVersion();
    if (version == kCurrentSchemaVersion)
        return;
    // Version 0 is the schema before messages carried a document. A table made by this
    // version already has the column: only an older one gets it added.
    if (version == 0 && !alertMessageHasPdfUrl())
        execSql(kAddPdfUrlColumn);
    SettingsStore::setNewDBVersion(kCurrentSchemaVersion);
}

bool DatabaseStore::alertMessageHasPdfUrl()
{
    std::lock_guard guard(_lock);
    const SqliteStatement columns(_dataBase, kAlertMessageColumns);
    return columns.columnIndex(QStringLiteral("pdfUrl")) >= 0;
}

bool DatabaseStore::execSql(const char *sql)
{
    std::lock_guard guard(_lock);
    SqliteStatement statement(_dataBase, sql);
    if (!statement.run()) {
        qCWarning(lcSql).noquote() << kLogExecFailed << statement.errorMessage();
        return false;
    }
    return true;
}

DatabaseStore::Lookup DatabaseStore::lookUp(const char *sql, const QString *key)
{
    SqliteStatement statement(_dataBase, sql);
    if (key)
        statement.bind(1, *key);
    if (statement.nextRow())
        return Lookup::Found;
    if (statement.failed()) {
        warn(QStringLiteral("look-up failed: %1").arg(statement.errorMessage()));
        return Lookup::Failed;
    }
    return Lookup::Absent;
}

QString DatabaseStore::charToString(const char *text)
{
    return text ? QString::fromUtf8(text) : QString(QLatin1String(""));
}

// --- watch list -----------------------------------------------------------------------

bool DatabaseStore::savePortfolioStocks(const core::models::CodeMatchRecord &stock)
{
    std::lock_guard guard(_lock);
    const QString name = storedText(stock.MingCheng);
    const QString eCode = storedText(stock.DaiMa);
    const QString iCode = QString(QLatin1String(""));
    const qint64 now = nowWholeSeconds();
    const Lookup found = lookUp(kFindStock, &eCode);
    if (found == Lookup::Failed)
        return false;
    if (found == Lookup::Found) {
        SqliteStatement update(_dataBase, kUpdateStock);
        update.bind(1, name).bind(2, iCode).bind(3, now).bind(4, eCode);
        if (!update.run()) {
            qCWarning(lcSql) << kLogUpdateFailed;
            return false;
        }
        return true;
    }
    SqliteStatement insert(_dataBase, kInsertStock);
    insert.bind(1, name).bind(2, iCode).bind(3, eCode).bind(4, now);
    if (!insert.run()) {
        warn(QStringLiteral("save user table failed,error strsql:%1,name:%2,eCode:%3")
                 .arg(QLatin1String(kInsertStock), name, eCode));
        return false;
    }
    return true;
}

reactive::Signal<QJsonObject> DatabaseStore::settopPortfolioStocks(const QString &eCode)
{
    std::lock_guard guard(_lock);
    return writeReply(settopPortfolioStocksWithEcode(eCode));
}

bool DatabaseStore::settopPortfolioStocksWithEcode(const QString &eCode)
{
    std::lock_guard guard(_lock);
    const QString key = storedText(eCode);
    const Lookup found = lookUp(kFindStock, &key);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement update(_dataBase, kTopStock);
    update.bind(1, nowWholeSeconds()).bind(2, key);
    if (!update.run()) {
        qCWarning(lcSql) << kLogUpdateFailed;
        return false;
    }
    return true;
}

bool DatabaseStore::deletePortfolioStock(const QString &eCode)
{
    std::lock_guard guard(_lock);
    const QString key = storedText(eCode);
    const Lookup found = lookUp(kFindStock, &key);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteStock);
    remove.bind(1, key);
    if (!remove.run()) {
        warn(QStringLiteral("delete COLLECTNEWS table failed,error strsql:%1,iCode:%2")
                 .arg(QLatin1String(kDeleteStock), key));
        return false;
    }
    return true;
}

bool DatabaseStore::clearPortfolioStocks()
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kAnyStock);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteAllStocks);
    if (!remove.run()) {
        warn(QStringLiteral("delete PortifolioStocks table failed,error strsql:%1")
                 .arg(QLatin1String(kDeleteAllStocks)));
        return false;
    }
    return true;
}

QList<core::models::WatchedStockRecord> DatabaseStore::getPortfolioStocksArray()
{
    std::lock_guard guard(_lock);
    QList<core::models::WatchedStockRecord> stocks;
    SqliteStatement rows(_dataBase, kAllStocks);
    const int name = rows.columnIndex(QStringLiteral("name"));
    const int iCode = rows.columnIndex(QStringLiteral("iCode"));
    const int eCode = rows.columnIndex(QStringLiteral("eCode"));
    while (rows.nextRow()) {
        core::models::WatchedStockRecord stock;
        stock.name = rows.text(name);
        stock.iCode = rows.text(iCode);
        stock.eCode = rows.text(eCode);
        stocks.append(stock);
    }
    return stocks;
}

reactive::Signal<QList<core::models::WatchedStockRecord>> DatabaseStore::getPortfolioStocks()
{
    return replayOnce(getPortfolioStocksArray());
}

// --- followed themes --------------------------------------------------------------------

bool DatabaseStore::savePortfolioThemes(const core::models::FollowedThemeRecord &entry)
{
    std::lock_guard guard(_lock);
    // A missing theme is stored with the missing-text marker, as its fields would be.
    const core::models::ThemeRecord theme = entry.theme.value_or(core::models::ThemeRecord());
    const QString name = storedText(theme.name);
    const QString iCode = storedText(theme.iCode);
    const QString eCode = storedText(theme.eCode);
    const QString leadStock =
        entry.stock ? storedText(entry.stock->name) : QString::fromLatin1(kNoLeadStock);
    const qint64 now = nowWholeSeconds();
    const Lookup found = lookUp(kFindThemeByICode, &iCode);
    if (found == Lookup::Failed)
        return false;
    if (found == Lookup::Found) {
        SqliteStatement update(_dataBase, kUpdateTheme);
        update.bind(1, name).bind(2, eCode).bind(3, leadStock).bind(4, now).bind(5, iCode);
        if (!update.run()) {
            qCWarning(lcSql) << kLogUpdateFailed;
            return false;
        }
        return true;
    }
    SqliteStatement insert(_dataBase, kInsertTheme);
    insert.bind(1, name).bind(2, iCode).bind(3, eCode).bind(4, leadStock).bind(5, now);
    if (!insert.run()) {
        warn(QStringLiteral("save user table failed,error strsql:%1,name:%2,iCode:%3")
                 .arg(QLatin1String(kInsertTheme), name, iCode));
        return false;
    }
    return true;
}

reactive::Signal<QJsonObject> DatabaseStore::settopPortfolioThemes(const QString &eCode)
{
    std::lock_guard guard(_lock);
    return writeReply(settopPortfolioThemesWithEcode(eCode));
}

bool DatabaseStore::settopPortfolioThemesWithEcode(const QString &eCode)
{
    std::lock_guard guard(_lock);
    const QString key = storedText(eCode);
    const Lookup found = lookUp(kFindThemeByECode, &key);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement update(_dataBase, kTopTheme);
    update.bind(1, nowWholeSeconds()).bind(2, key);
    if (!update.run()) {
        qCWarning(lcSql) << kLogUpdateFailed;
        return false;
    }
    return true;
}

bool DatabaseStore::deletePortfolioTheme(const QString &iCode)
{
    std::lock_guard guard(_lock);
    const QString key = storedText(iCode);
    const Lookup found = lookUp(kFindThemeByICode, &key);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteTheme);
    remove.bind(1, key);
    if (!remove.run()) {
        warn(QStringLiteral("delete COLLECTNEWS table failed,error strsql:%1,iCode:%2")
                 .arg(QLatin1String(kDeleteTheme), key));
        return false;
    }
    return true;
}

bool DatabaseStore::clearPortfolioThemes()
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kAnyTheme);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteAllThemes);
    if (!remove.run()) {
        warn(QStringLiteral("delete COLLECTNEWS table failed,error strsql:%1")
                 .arg(QLatin1String(kDeleteAllThemes)));
        return false;
    }
    return true;
}

QList<core::models::FollowedThemeRecord> DatabaseStore::getPortfolioThemesArray()
{
    std::lock_guard guard(_lock);
    QList<core::models::FollowedThemeRecord> entries;
    SqliteStatement rows(_dataBase, kAllThemes);
    const int name = rows.columnIndex(QStringLiteral("name"));
    const int iCode = rows.columnIndex(QStringLiteral("iCode"));
    const int eCode = rows.columnIndex(QStringLiteral("eCode"));
    const int leadStock = rows.columnIndex(QStringLiteral("leadStock"));
    while (rows.nextRow()) {
        core::models::ThemeRecord theme;
        theme.name = rows.text(name);
        theme.iCode = rows.text(iCode);
        theme.eCode = rows.text(eCode);
        core::models::ThemeLeaderRecord stock;
        stock.name = rows.text(leadStock);
        core::models::FollowedThemeRecord entry;
        entry.theme = theme;
        entry.stock = stock;
        entries.append(entry);
    }
    return entries;
}

reactive::Signal<QList<core::models::FollowedThemeRecord>> DatabaseStore::getPortfolioThemes()
{
    return replayOnce(getPortfolioThemesArray());
}

// --- alert messages ---------------------------------------------------------------------

bool DatabaseStore::saveAlertMessage(const core::models::AlertMessageRecord &message)
{
    std::lock_guard guard(_lock);
    const QString name = storedText(message.name);
    const QString sCode = storedText(message.sCode);
    const QString price = storedText(message.price);
    const QString pdfUrl = storedText(message.pdfUrl);
    // The event time column is a text column: keep writing the decimal text.
    const QString time = QString::number(wholeSeconds(message.time.value_or(0)));
    const qint64 messageType = message.messageType.value_or(0);
    const qint64 policyType = message.policyType.value_or(0);
    const qint64 hasRead = message.hasRead.value_or(0);
    // The storing time identifies a message. Two pushes stored at the same clock reading
    // (a burst) would otherwise have the second overwrite the first: each one takes the
    // next free millisecond instead.
    double now = nowSeconds();
    for (;;) {
        SqliteStatement taken(_dataBase, kFindMessageByInsertTime);
        taken.bind(1, now);
        if (!taken.nextRow())
            break;
        now += kInsertTimeStep;
    }
    SqliteStatement insert(_dataBase, kInsertMessage);
    insert.bind(1, name).bind(2, sCode).bind(3, price).bind(4, time).bind(5, pdfUrl);
    insert.bind(6, messageType).bind(7, policyType).bind(8, hasRead).bind(9, now);
    if (!insert.run()) {
        warn(QStringLiteral("save user table failed,error strsql:%1,name:%2,eCode:%3")
                 .arg(QLatin1String(kInsertMessage), name, sCode));
        return false;
    }
    return true;
}

QList<core::models::AlertMessageRecord> DatabaseStore::getAlertMessageArrayByType(qint64 messageType)
{
    std::lock_guard guard(_lock);
    QList<core::models::AlertMessageRecord> messages;
    SqliteStatement rows(_dataBase, kMessagesOfType);
    rows.bind(1, messageType);
    // By name: a table upgraded with ALTER has pdfUrl as its last column.
    const int name = rows.columnIndex(QStringLiteral("name"));
    const int sCode = rows.columnIndex(QStringLiteral("sCode"));
    const int price = rows.columnIndex(QStringLiteral("price"));
    const int policyType = rows.columnIndex(QStringLiteral("policyType"));
    const int type = rows.columnIndex(QStringLiteral("messageType"));
    const int time = rows.columnIndex(QStringLiteral("time"));
    const int pdfUrl = rows.columnIndex(QStringLiteral("pdfUrl"));
    const int insertTime = rows.columnIndex(QStringLiteral("insertTime"));
    while (rows.nextRow()) {
        core::models::AlertMessageRecord message;
        message.name = rows.text(name);
        message.sCode = rows.text(sCode);
        message.price = rows.text(price);
        message.policyType = rows.integer(policyType);
        message.messageType = rows.integer(type);
        message.time = double(rows.integer(time));
        message.pdfUrl = rows.text(pdfUrl);
        message.insertTime = double(rows.integer(insertTime));
        messages.append(message);
    }
    return messages;
}

reactive::Signal<QList<core::models::AlertMessageRecord>> DatabaseStore::getAlertMessagesByType(qint64 messageType)
{
    return replayOnce(getAlertMessageArrayByType(messageType));
}

qint64 DatabaseStore::getUnreadMessageCount()
{
    std::lock_guard guard(_lock);
    SqliteStatement count(_dataBase, kUnreadCount);
    return count.nextRow() ? count.integer(0) : 0;
}

bool DatabaseStore::setMessageHasRead()
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kAnyMessage);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement update(_dataBase, kReadAllMessages);
    if (!update.run()) {
        qCWarning(lcSql) << kLogUpdateFailed;
        return false;
    }
    return true;
}

bool DatabaseStore::deleteAlertMessage(qint64 insertTime)
{
    std::lock_guard guard(_lock);
    {
        SqliteStatement inSecond(_dataBase, kFindMessageInSecond);
        inSecond.bind(1, insertTime).bind(2, insertTime + 1);
        if (!inSecond.nextRow())
            return !inSecond.failed();
    }
    SqliteStatement remove(_dataBase, kDeleteMessageInSecond);
    remove.bind(1, insertTime).bind(2, insertTime + 1);
    if (!remove.run()) {
        warn(QStringLiteral("delete COLLECTNEWS table failed,error strsql:%1,time:%2")
                 .arg(QLatin1String(kDeleteMessageInSecond))
                 .arg(insertTime));
        return false;
    }
    return true;
}

bool DatabaseStore::clearAlertMessage()
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kAnyMessage);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteAllMessages);
    if (!remove.run()) {
        warn(QStringLiteral("delete COLLECTNEWS table failed,error strsql:%1")
                 .arg(QLatin1String(kDeleteAllMessages)));
        return false;
    }
    return true;
}

// --- IPO calendar -------------------------------------------------------------------------

bool DatabaseStore::saveNewStocks(const QList<core::models::IpoRecord> &stocks)
{
    std::lock_guard guard(_lock);
    // One transaction for the batch: one sync to disk instead of one per record,
    // and a batch that fails half-way leaves nothing of itself behind (it is saved
    // whole when the list comes again).
    const bool inTransaction = execSql(kBeginTransaction);
    for (const core::models::IpoRecord &stock : stocks) {
        const QString eCode = storedText(stock.eCode);
        // A record that is already stored is left as it is; the rest of the list
        // may still hold new records, so the save goes on.
        const Lookup found = lookUp(kFindNewStock, &eCode);
        if (found == Lookup::Found)
            continue;
        if (found == Lookup::Failed) {
            if (inTransaction)
                execSql(kRollbackTransaction);
            return false;
        }
        SqliteStatement insert(_dataBase, kInsertNewStock);
        insert.bind(1, eCode)
            .bind(2, storedText(stock.iCode))
            .bind(3, storedText(stock.ipoCode))
            .bind(4, storedText(stock.ipoPrice))
            .bind(5, ipoPurchaseSeconds(stock.ipoPurchaseDate))
            .bind(6, storedText(stock.name))
            .bind(7, qint64(0));
        if (!insert.run()) {
            warn(QStringLiteral("save NewStocks table failed,error strsql:%1,name:%2,eCode:%3")
                     .arg(QLatin1String(kInsertNewStock), storedText(stock.name), eCode));
            if (inTransaction)
                execSql(kRollbackTransaction);
            return false;
        }
    }
    if (inTransaction && !execSql(kCommitTransaction)) {
        execSql(kRollbackTransaction);
        return false;
    }
    return true;
}

bool DatabaseStore::didHasNewStocksAddToCalendar()
{
    std::lock_guard guard(_lock);
    return hasRow(kNewStocksNotInCalendar);
}

bool DatabaseStore::setHasAddToCalendar()
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kNewStocksNotInCalendar);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement update(_dataBase, kAllNewStocksInCalendar);
    if (!update.run()) {
        qCWarning(lcSql) << kLogUpdateFailed;
        return false;
    }
    return true;
}

bool DatabaseStore::deleteNewStocksByDate(qint64 seconds)
{
    std::lock_guard guard(_lock);
    const Lookup found = lookUp(kAnyNewStock);
    if (found != Lookup::Found)
        return found == Lookup::Absent;
    SqliteStatement remove(_dataBase, kDeleteNewStocksBefore);
    remove.bind(1, seconds);
    if (!remove.run()) {
        warn(QStringLiteral("delete NewStocks table failed,error strsql:%1")
                 .arg(QLatin1String(kDeleteNewStocksBefore)));
        return false;
    }
    return true;
}

// --- profile values in the settings store -------------------------------------------------

void DatabaseStore::setSecodeUpdateTime(const QString &time)
{
    foundation::UserDefaults::standard().setValue(QString::fromLatin1(kSecodeUpdateTimeKey), time);
}

QString DatabaseStore::getSecodeUpdateTime() const
{
    return foundation::UserDefaults::standard()
        .value(QString::fromLatin1(kSecodeUpdateTimeKey))
        .toString();
}

void DatabaseStore::updateHeadImageUrl(const QString &url)
{
    foundation::UserDefaults::standard().setValue(QString::fromLatin1(kHeadImageKey), url);
    foundation::UserDefaults::standard().synchronize();
}

QString DatabaseStore::getHeadImageUrl() const
{
    return foundation::UserDefaults::standard().value(QString::fromLatin1(kHeadImageKey)).toString();
}

void DatabaseStore::updateAccount(const QString &account)
{
    foundation::UserDefaults::standard().setValue(QString::fromLatin1(kAccountKey), account);
    foundation::UserDefaults::standard().synchronize();
}

QString DatabaseStore::getAccount() const
{
    return foundation::UserDefaults::standard().value(QString::fromLatin1(kAccountKey)).toString();
}

} // namespace core::storage
