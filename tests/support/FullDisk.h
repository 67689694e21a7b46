#pragma once

namespace qmtest {

// A full disk, as SQLite meets it: for the life of the scope every database file that
// is opened goes through a file system of SQLite's own kind that passes everything to
// the real one, except that while full() is on each write fails with SQLITE_FULL,
// as the operating system's "no space left" makes it fail.
//
// The app's database connection is made anew at the start and at the end of the scope
// (core::storage::DatabaseStore::resetShared), so that it uses this file system inside it and
// the real one after it. One scope at a time; main thread.
class FullDiskScope {
public:
    FullDiskScope();
    ~FullDiskScope();
    FullDiskScope(const FullDiskScope &) = delete;
    FullDiskScope &operator=(const FullDiskScope &) = delete;

    void setFull(bool full);
    [[nodiscard]] bool full() const;
    // While on, every read fails too, as on a failing disk (SQLITE_IOERR_READ): a fault
    // that may pass, unlike a damaged file.
    void setReadsFail(bool fail);
    // Writes refused since the scope began.
    [[nodiscard]] int refusedWrites() const;
};

} // namespace qmtest
