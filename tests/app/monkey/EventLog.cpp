/*
 * Keeps the walk's record in two places: a ring of the last kRememberedEvents event texts plus a
 * replay header in static memory, and an optional log file flushed after every line. start fills
 * the header and empties the ring. write and remember add to the ring. printLastEvents reads the
 * ring with nothing but write(2), so a dying process can still call it. CrashReport hooks that
 * printing in for its lifetime, through the sanitizers' death callback or one-shot fatal-signal
 * handlers, and unhooks it when destroyed.
 */
#include "tests/app/monkey/EventLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#ifdef QM_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace qmtest::monkey {
namespace {

// A remembered line keeps at most 199 bytes plus its terminator; snprintf cuts longer text.
constexpr int kEventTextSize = 200;

// The remembered events: plain memory, already there when a crash handler reads it.
struct Remembered {
    std::array<std::array<char, kEventTextSize>, EventLog::kRememberedEvents> lines{};
    // next is the slot the next remember fills; count is every event since start and may pass the
    // ring's size.
    int next = 0;
    int count = 0;
    char header[2 * kEventTextSize] = {};
};

// A global, so a signal handler reaches it without any object.
Remembered gRemembered;

// Loops over partial writes; on an error or a zero-byte write it gives up silently.
void writeText(const char *text)
{
    const size_t length = std::strlen(text);
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(STDERR_FILENO, text + written, length - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

#ifndef QM_MONKEY_SANITIZED
void onCrash(int signal)
{
    EventLog::printLastEvents();
    // The handler was reset: the signal now ends the program as it would have.
    std::raise(signal);
}
#endif

} // namespace

bool EventLog::start(quint32 seed, int events, const QString &path)
{
#ifdef QM_MONKEY_SANITIZED
    const char *sanitize = " --sanitize";
#else
    const char *sanitize = "";
#endif
    // For seed 7 and 100 events the header ends "--seed 7 --events 100 --log monkey-7.log".
    std::snprintf(gRemembered.header, sizeof gRemembered.header,
                  "monkey: seed %u, %d events; replay: scripts/monkey --seed %u --events %d --log monkey-%u.log%s", seed,
                  events, seed, events, seed, sanitize);
    gRemembered.next = 0;
    gRemembered.count = 0;
    // With no path the walk is kept in memory only, and start still succeeds.
    if (path.isEmpty())
        return true;
    _file.setFileName(path);
    return _file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void EventLog::remember(const QString &text)
{
    std::array<char, kEventTextSize> &line = gRemembered.lines[size_t(gRemembered.next)];
    std::snprintf(line.data(), line.size(), "%s", text.toUtf8().constData());
    // Wraps round: with 50 slots, next goes from 49 to 0, overwriting the oldest.
    gRemembered.next = (gRemembered.next + 1) % kRememberedEvents;
    ++gRemembered.count;
}

void EventLog::forgetLast()
{
    gRemembered.next = (gRemembered.next - 1 + kRememberedEvents) % kRememberedEvents;
    --gRemembered.count;
}

void EventLog::write(const QString &line)
{
    remember(line);
    if (_file.isOpen()) {
        _file.write(line.toUtf8());
        _file.write("\n");
        // Flushed per line, so the file holds every event written before a crash.
        _file.flush();
    }
}

void EventLog::close()
{
    _file.close();
}

void EventLog::printLastEvents()
{
    writeText("\n");
    writeText(gRemembered.header);
    writeText("\nmonkey: the last events, oldest first:\n");
    const int shown = std::min(gRemembered.count, kRememberedEvents);
    for (int i = 0; i < shown; ++i) {
        // With next 3 and 50 shown, the slots run 3, 4, … 49, 0, 1, 2: oldest to newest.
        const int slot = (gRemembered.next - shown + i + kRememberedEvents) % kRememberedEvents;
        writeText("  ");
        writeText(gRemembered.lines[size_t(slot)].data());
        writeText("\n");
    }
}

CrashReport::CrashReport()
{
#ifdef QM_MONKEY_SANITIZED
    // The sanitizers print their report, then call this before the program ends.
    __sanitizer_set_death_callback(EventLog::printLastEvents);
#else
    struct sigaction action = {};
    action.sa_handler = onCrash;
    // SA_RESETHAND runs the handler once and restores the default action, which onCrash's raise
    // then takes.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &_previous[i]);
#endif
}

CrashReport::~CrashReport()
{
#ifdef QM_MONKEY_SANITIZED
    __sanitizer_set_death_callback(nullptr);
#else
    // Puts back the handlers saved in _previous at construction.
    for (size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &_previous[i], nullptr);
#endif
}

} // namespace qmtest::monkey
