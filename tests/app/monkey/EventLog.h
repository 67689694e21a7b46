#pragma once

// The walk's record. Every event goes to the log file (QUILLMERE_MONKEY_LOG) with the
// screen it landed on; the last events are also kept in plain memory, so that a crash,
// an abort or a sanitizer's report prints them (with the command that replays the walk)
// using nothing but write(2).

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <array>
#include <csignal>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define QM_MONKEY_SANITIZED 1
#endif

namespace qmtest::monkey {

class EventLog {
public:
    static constexpr int kRememberedEvents = 50;

    // A new walk of `seed`: the replay command for the crash report, and the log file
    // (none when `path` is empty). False when the file cannot be written.
    bool start(quint32 seed, int events, const QString &path);
    // Kept for the crash report only (what is being done, before it runs).
    void remember(const QString &text);
    void forgetLast();
    // A line of the log: remembered, and written to the file.
    void write(const QString &line);
    void close();

    // The replay command and the last events, oldest first, to stderr. Async-signal-safe.
    static void printLastEvents();

private:
    QFile _file;
};

// Prints the last events if the program dies while it lives (a signal, or the
// sanitizers' death callback).
class CrashReport {
public:
    CrashReport();
    ~CrashReport();
    CrashReport(const CrashReport &) = delete;
    CrashReport &operator=(const CrashReport &) = delete;

private:
#ifndef QM_MONKEY_SANITIZED
    static constexpr std::array<int, 5> kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    std::array<struct sigaction, kSignals.size()> _previous{};
#endif
};

} // namespace qmtest::monkey
