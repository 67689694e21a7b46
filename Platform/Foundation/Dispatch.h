#pragma once

#include <functional>

class QObject;

namespace foundation {

// The few hops between threads that the app makes. Work sent to the background
// never touches widgets; it brings its result back with mainAsync().
class Dispatch {
public:
    Dispatch() = delete;

    // Runs `fn` later on the main thread, from any thread. Dropped when `context`
    // is destroyed first; a null context never drops it.
    static void mainAsync(QObject *context, std::function<void()> fn);

    // Runs `fn` on the main thread after `ms` milliseconds, unless `context` is
    // destroyed first.
    static void mainAfter(QObject *context, int ms, std::function<void()> fn);

    // Runs `fn` on a thread of a low-priority pool (QThread::LowPriority).
    static void background(std::function<void()> fn);
    // While on, background() runs `fn` at once on the calling thread instead: what it
    // brings back is then queued in the order the work was sent, whatever the machine's
    // threads do (tests that replay a run).
    static void setBackgroundOnCaller(bool on);
};

} // namespace foundation
