// Any bytes as the app's database file ("edrUser.sqlite") found at start: the store opens
// it (a file that is no database, or a damaged one, is moved aside and the database made
// anew), reads every list the screens read, then writes a followed stock and reads it back.
// A write that reports success must be there when read back; a write may fail (a file of
// some other schema) but must say so.
#include "fuzz/FuzzSupport.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdlib>

namespace {

volatile qsizetype gSink = 0;

constexpr char kDatabaseFileName[] = "edrUser.sqlite";
// Small pages keep the seeds (and so the inputs) small.
constexpr int kSeedPageSize = 512;

QString databasePath()
{
    return QDir(foundation::Config::documentsPath()).filePath(QString::fromLatin1(kDatabaseFileName));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

void readEverything(core::storage::DatabaseStore &store)
{
    for (const auto &stock : store.getPortfolioStocksArray())
        gSink = gSink + stock.name.size() + stock.eCode.size() + stock.iCode.size();
    for (const auto &entry : store.getPortfolioThemesArray())
        gSink = gSink + (entry.theme ? entry.theme->name.size() : 0) + (entry.stock ? entry.stock->name.size() : 0);
    for (qint64 type : {11, 21, 31})
        gSink = gSink + store.getAlertMessageArrayByType(type).size();
    gSink = gSink + store.getUnreadMessageCount() + store.didHasNewStocksAddToCalendar();
}

// Seeds for scripts/fuzz-seeds: files made by the app's own writers, an older schema,
// a foreign one, and what a disk leaves of a file.
void makeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto made = [&](const QString &name, const QStringList &sql, bool fill) {
        core::storage::DatabaseStore::resetShared();
        QFile::remove(databasePath());
        sqlite3 *db = nullptr;
        if (sqlite3_open(databasePath().toUtf8().constData(), &db) != SQLITE_OK)
            std::abort();
        sqlite3_exec(db, QByteArray("PRAGMA page_size=" + QByteArray::number(kSeedPageSize)).constData(), nullptr,
                     nullptr, nullptr);
        for (const QString &statement : sql)
            sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        core::storage::DatabaseStore &store = core::storage::DatabaseStore::shareManager();
        if (fill) {
            core::models::CodeMatchRecord stock;
            stock.DaiMa = QStringLiteral("SH600000");
            stock.MingCheng = QStringLiteral("青禾电气");
            store.savePortfolioStocks(stock);
            core::models::FollowedThemeRecord theme;
            theme.theme.emplace();
            theme.theme->iCode = QStringLiteral("993001");
            theme.theme->eCode = QStringLiteral("B$993001");
            theme.theme->name = QStringLiteral("题材");
            store.savePortfolioThemes(theme);
            core::models::AlertMessageRecord message;
            message.name = QStringLiteral("公告");
            message.sCode = QStringLiteral("SZ000001");
            message.messageType = 31;
            message.pdfUrl = QStringLiteral("http://127.0.0.1/a.pdf");
            store.saveAlertMessage(message);
            core::models::IpoRecord ipo;
            ipo.eCode = QStringLiteral("SH732001");
            ipo.ipoPurchaseDate = QStringLiteral("2016-05-03T16:30:00.000Z");
            store.saveNewStocks({ipo});
        }
        core::storage::DatabaseStore::resetShared();
        if (!QFile::copy(databasePath(), QDir(folder).filePath(name)))
            std::abort();
    };
    // The page size holds once something is written: the app's own first table.
    const QString stocks = QStringLiteral("CREATE TABLE PortifolioStocks (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                          "name TEXT,iCode TEXT,eCode TEXT,timestamp INTEGER)");
    made(QStringLiteral("empty.sqlite"), {stocks}, false);
    made(QStringLiteral("filled.sqlite"), {stocks}, true);
    made(QStringLiteral("older-inbox.sqlite"),
         {QStringLiteral("CREATE TABLE AlertMessage (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,sCode TEXT,"
                         "price TEXT,policyType INTEGER,messageType INTEGER,time TEXT, HasRead INTEGER,insertTime INTEGER)")},
         true);
    made(QStringLiteral("foreign-schema.sqlite"),
         {QStringLiteral("CREATE TABLE PortifolioStocks (x BLOB)"),
          QStringLiteral("CREATE VIEW PortifolioThemes AS SELECT 1 AS name"),
          QStringLiteral("CREATE TABLE AlertMessage (name INTEGER, insertTime TEXT, messageType TEXT)"),
          QStringLiteral("INSERT INTO AlertMessage VALUES (x'ff00', 'soon', '11')")},
         false);
    QFile filled(QDir(folder).filePath(QStringLiteral("filled.sqlite")));
    if (!filled.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray whole = filled.readAll();
    writeFile(QDir(folder).filePath(QStringLiteral("cut-short.sqlite")), whole.left(whole.size() / 2));
    writeFile(QDir(folder).filePath(QStringLiteral("header-only.sqlite")), whole.left(100));
    QByteArray damaged = whole;
    for (int i = kSeedPageSize; i < kSeedPageSize + 32 && i < damaged.size(); ++i)
        damaged[i] = char(0xff);
    writeFile(QDir(folder).filePath(QStringLiteral("damaged-page.sqlite")), damaged);
    writeFile(QDir(folder).filePath(QStringLiteral("garbage.sqlite")), QByteArray(600, 'x'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    if (const QString folder = qEnvironmentVariable("QM_FUZZ_MAKE_SEEDS"); !folder.isEmpty()) {
        makeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeFile(databasePath(), qmfuzz::bytes(data, size));
    core::storage::DatabaseStore::resetShared();
    core::storage::DatabaseStore &store = core::storage::DatabaseStore::shareManager();
    // The home is writable: whatever the file held, the database is open afterwards.
    if (!store.isOpen())
        std::abort();
    if (store.wasRebuilt() && (!QFileInfo::exists(store.setAsidePath()) || !store.getPortfolioStocksArray().isEmpty()))
        std::abort();
    readEverything(store);

    core::models::CodeMatchRecord stock;
    stock.DaiMa = QStringLiteral("SZ300750");
    stock.MingCheng = QStringLiteral("澄川电池");
    if (store.savePortfolioStocks(stock)) {
        bool found = false;
        for (const auto &saved : store.getPortfolioStocksArray())
            found = found || saved.eCode == stock.DaiMa;
        if (!found)
            std::abort();
    }
    readEverything(store);

    // Nothing of one input is left for the next.
    core::storage::DatabaseStore::resetShared();
    foundation::UserDefaults::standard().synchronize();
    qmfuzz::clearHome();
    foundation::UserDefaults::resetStandard();
    return 0;
}
