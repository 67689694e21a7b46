#include "tests/Classes/Core/Storage/StorageTest.h"

#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <sqlite3.h>

namespace {

QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &capturedLogs()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&logMutex());
        capturedLogs().append(message);
    }
    if (previousHandler())
        previousHandler()(type, context, message);
}

struct Connection {
    explicit Connection(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path.toStdString();
        }
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

} // namespace

void StorageTest::SetUp()
{
    qmtest::AppTest::SetUp();
    {
        QMutexLocker locker(&logMutex());
        capturedLogs().clear();
    }
    previousHandler() = qInstallMessageHandler(captureMessage);
    foundation::UserDefaults::resetStandard();
    core::storage::DatabaseStore::resetShared();
    core::storage::DatabaseStore::setClock([this] { return _now; });
}

void StorageTest::TearDown()
{
    core::storage::DatabaseStore::resetShared();
    core::storage::DatabaseStore::setClock({});
    qInstallMessageHandler(previousHandler());
    qmtest::AppTest::TearDown();
}

QString StorageTest::databasePath() const
{
    return QDir(foundation::Config::documentsPath()).filePath(QStringLiteral("edrUser.sqlite"));
}

QStringList StorageTest::logs() const
{
    QMutexLocker locker(&logMutex());
    return capturedLogs();
}

int StorageTest::logCount(const QString &text) const
{
    int count = 0;
    for (const QString &line : logs())
        count += line.contains(text) ? 1 : 0;
    return count;
}

QList<QStringList> StorageTest::query(const QString &sql) const
{
    Connection connection(databasePath());
    QList<QStringList> rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection.db, sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        ADD_FAILURE() << "cannot prepare " << sql.toStdString() << ": "
                      << sqlite3_errmsg(connection.db);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto *text =
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            row.append(text ? QString::fromUtf8(text) : QStringLiteral("<NULL>"));
        }
        rows.append(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

void StorageTest::execute(const QString &sql) const
{
    Connection connection(databasePath());
    char *error = nullptr;
    if (sqlite3_exec(connection.db, sql.toUtf8().constData(), nullptr, nullptr, &error) !=
        SQLITE_OK)
        ADD_FAILURE() << "cannot run " << sql.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

QString StorageTest::tableSql(const QString &table) const
{
    const auto rows =
        query(QStringLiteral("select sql from sqlite_master where type = 'table' and name = '%1'")
                  .arg(table));
    return rows.isEmpty() ? QString() : rows.first().value(0);
}
