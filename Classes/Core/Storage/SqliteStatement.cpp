#include "Classes/Core/Storage/SqliteStatement.h"

#include <sqlite3.h>

namespace core::storage {

SqliteStatement::SqliteStatement(sqlite3 *connection, const char *sql)
    : _connection(connection)
{
    if (_connection &&
        sqlite3_prepare_v2(_connection, sql, -1, &_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(_statement);
}

SqliteStatement &SqliteStatement::bind(int index, const QString &text)
{
    if (_statement) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 number)
{
    if (_statement)
        sqlite3_bind_int64(_statement, index, number);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double number)
{
    if (_statement)
        sqlite3_bind_double(_statement, index, number);
    return *this;
}

bool SqliteStatement::nextRow()
{
    const int result = _statement ? sqlite3_step(_statement) : SQLITE_MISUSE;
    _hasRow = result == SQLITE_ROW;
    _failed = result != SQLITE_ROW && result != SQLITE_DONE;
    return _hasRow;
}

bool SqliteStatement::run()
{
    if (!_statement) {
        _failed = true;
        return false;
    }
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW)
        result = sqlite3_step(_statement);
    _hasRow = false;
    _failed = result != SQLITE_DONE;
    return !_failed;
}

int SqliteStatement::columnIndex(const QString &name) const
{
    if (!_statement)
        return -1;
    const int count = sqlite3_column_count(_statement);
    for (int column = 0; column < count; ++column) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(_statement, column)),
                         Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

bool SqliteStatement::hasColumn(int column) const
{
    return _hasRow && column >= 0 && column < sqlite3_column_count(_statement);
}

QString SqliteStatement::text(int column) const
{
    if (!hasColumn(column))
        return QString(QLatin1String(""));
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(_statement, column));
    const int size = sqlite3_column_bytes(_statement, column);
    // An empty text, never a null one, so callers can tell "read" from "absent".
    return bytes ? QString::fromUtf8(bytes, size) : QString(QLatin1String(""));
}

qint64 SqliteStatement::integer(int column) const
{
    return hasColumn(column) ? sqlite3_column_int64(_statement, column) : 0;
}

double SqliteStatement::real(int column) const
{
    return hasColumn(column) ? sqlite3_column_double(_statement, column) : 0.0;
}

bool SqliteStatement::isNull(int column) const
{
    return !hasColumn(column) || sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::errorMessage() const
{
    return _connection ? QString::fromUtf8(sqlite3_errmsg(_connection))
                       : QStringLiteral("no database connection");
}

} // namespace core::storage
