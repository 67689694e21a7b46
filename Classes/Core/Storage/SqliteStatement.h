#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace core::storage {

// One prepared statement of a connection. It is finalized when it goes out of
// scope, so every early return of a caller releases it. A statement that failed
// to prepare (or has no connection) is invalid: binding does nothing, stepping
// reports no row and running reports failure.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *connection, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    [[nodiscard]] bool isValid() const { return _statement != nullptr; }

    // Parameters are numbered from 1, as SQLite counts them.
    SqliteStatement &bind(int index, const QString &text);
    SqliteStatement &bind(int index, qint64 number);
    SqliteStatement &bind(int index, double number);

    // Steps once; true when a row came back.
    bool nextRow();
    // True when the statement did not prepare or its last step ended in an error (a
    // damaged file, a failed read) rather than a row or the end of the rows.
    [[nodiscard]] bool failed() const { return _failed; }
    // Steps to the end; true when the statement ran without error.
    bool run();

    // -1 when the result has no column of that name.
    [[nodiscard]] int columnIndex(const QString &name) const;
    // A NULL value or a missing column reads as the empty text.
    [[nodiscard]] QString text(int column) const;
    // A NULL value or a missing column reads as 0; texts convert as SQLite converts them.
    [[nodiscard]] qint64 integer(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] bool isNull(int column) const;

    [[nodiscard]] QString errorMessage() const;

private:
    [[nodiscard]] bool hasColumn(int column) const;

    sqlite3 *_connection = nullptr;
    sqlite3_stmt *_statement = nullptr;
    bool _hasRow = false;
    bool _failed = false;
};

} // namespace core::storage
