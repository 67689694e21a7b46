#pragma once

#include "tests/support/AppTest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A test of the storage layer: its own home folder (from AppTest), a fresh
// settings store and database for each test, a clock the test moves, and the
// log lines written while it runs.
class StorageTest : public qmtest::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The clock that the database reads "now" from.
    void setNow(double secondsSince1970) { _now = secondsSince1970; }
    void advance(double seconds) { _now += seconds; }

    [[nodiscard]] QString databasePath() const;
    // Every log line since the test started, and how many contain `text`.
    [[nodiscard]] QStringList logs() const;
    [[nodiscard]] int logCount(const QString &text) const;

    // Reads the database file directly, bypassing the app's code: each row of
    // the result as its columns' texts (NULL as "<NULL>").
    [[nodiscard]] QList<QStringList> query(const QString &sql) const;
    // Runs statements on the database file directly (to lay out an older schema).
    void execute(const QString &sql) const;
    // The CREATE text that SQLite keeps for a table.
    [[nodiscard]] QString tableSql(const QString &table) const;

private:
    double _now = 1700000000.25;
};
