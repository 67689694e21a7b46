/*
 * Keeps the test seams as process-wide state. Pending-work counts and time bounds are vectors
 * searched by strcmp on their names; the switches are plain globals, with one atomic, and the
 * throttle clock sits in a function-local static. Names are kept as the caller's pointers, not
 * copied, so they must outlive their entries, as the header's string-literal constants do.
 */
#include "Platform/Foundation/TestHooks.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace foundation {
namespace {

struct Registered {
    const char *kind;
    std::function<int()> count;
};

std::vector<Registered> &registered()
{
    // Built on first use, so registration from other static initializers finds it ready.
    static std::vector<Registered> counts;
    return counts;
}

struct TimeBound {
    const char *name;
    std::chrono::milliseconds bound;
};

std::vector<TimeBound> &timeBounds()
{
    static std::vector<TimeBound> bounds;
    return bounds;
}

// Atomic because backgroundOnCaller() may be read on any thread; relaxed order is enough because
// the flag guards no other data.
std::atomic<bool> gBackgroundOnCaller{false};
bool gWebEngineAllowed = true;
bool gProcessCpuTimeHidden = false;

TestHooks::Clock &throttleClockSlot()
{
    static TestHooks::Clock clock;
    return clock;
}

} // namespace

void TestHooks::registerPendingWork(const char *kind, std::function<int()> count)
{
    // A kind registered again has its count replaced in place, so the list keeps the order of
    // first registration.
    for (Registered &known : registered()) {
        if (std::strcmp(known.kind, kind) == 0) {
            known.count = std::move(count);
            return;
        }
    }
    registered().push_back({kind, std::move(count)});
}

QList<TestHooks::Pending> TestHooks::pendingWork()
{
    QList<Pending> pending;
    for (const Registered &known : registered()) {
        // A kind whose count function is empty, or whose count is zero or less, is left out of the
        // list.
        if (const int count = known.count ? known.count() : 0; count > 0)
            pending.append({QString::fromLatin1(known.kind), count});
    }
    return pending;
}

int TestHooks::pendingWork(const char *kind)
{
    for (const Registered &known : registered()) {
        if (std::strcmp(known.kind, kind) == 0)
            return known.count ? known.count() : 0;
    }
    return 0;
}

void TestHooks::setBackgroundOnCaller(bool on)
{
    gBackgroundOnCaller.store(on, std::memory_order_relaxed);
}

bool TestHooks::backgroundOnCaller()
{
    return gBackgroundOnCaller.load(std::memory_order_relaxed);
}

void TestHooks::setThrottleClock(Clock clock)
{
    throttleClockSlot() = std::move(clock);
}

const TestHooks::Clock &TestHooks::throttleClock()
{
    return throttleClockSlot();
}

void TestHooks::setWebEngineAllowed(bool allowed)
{
    gWebEngineAllowed = allowed;
}

bool TestHooks::webEngineAllowed()
{
    return gWebEngineAllowed;
}

void TestHooks::setProcessCpuTimeHidden(bool hidden)
{
    gProcessCpuTimeHidden = hidden;
}

bool TestHooks::processCpuTimeHidden()
{
    return gProcessCpuTimeHidden;
}

void TestHooks::setTimeBound(const char *name, std::chrono::milliseconds bound)
{
    std::vector<TimeBound> &bounds = timeBounds();
    // Any earlier bound under the name is removed first, so setTimeBound("document", 0ms) just
    // drops it and timeBound() returns the reader's own bound again.
    std::erase_if(bounds, [name](const TimeBound &known) { return std::strcmp(known.name, name) == 0; });
    if (bound > std::chrono::milliseconds::zero())
        bounds.push_back({name, bound});
}

std::chrono::milliseconds TestHooks::timeBound(const char *name, std::chrono::milliseconds own)
{
    for (const TimeBound &known : timeBounds()) {
        // Each name has at most one entry, because setTimeBound() erases the earlier one.
        if (std::strcmp(known.name, name) == 0)
            return known.bound;
    }
    return own;
}

void TestHooks::clearTimeBounds()
{
    timeBounds().clear();
}

} // namespace foundation
