#pragma once

#include <functional>

class QObject;
class QThreadPool;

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

    // The application's end waits for `pool`'s work (main thread; once per pool, whatever
    // the calls; a pool that lives to the program's end). Work left to a pool's own end among
    // the program's statics would run on after the application is gone, its reports posted
    // to an application being destroyed.
    static void finishWithTheApplication(QThreadPool *pool);

    // Runs `fn` on a thread of a low-priority pool (QThread::LowPriority); at once on the
    // calling thread while TestHooks::backgroundOnCaller() is on. The application's end
    // waits for it.
    static void background(std::function<void()> fn);
};

} // namespace foundation
