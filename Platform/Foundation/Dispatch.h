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
    // the calls; a pool that is never destroyed). Work left to a pool's own end among the
    // program's statics would run on after the application is gone, its reports posted to an
    // application being destroyed. The wait has a bound (10 s for all the pools): work still
    // running then is logged and left to end with the process, and from then on mainAsync()
    // and mainAfter() carry nothing to the main thread.
    static void finishWithTheApplication(QThreadPool *pool);

    // Runs `fn` on a thread of a low-priority pool (QThread::LowPriority); at once on the
    // calling thread while TestHooks::backgroundOnCaller() is on. The application's end
    // waits for it.
    static void background(std::function<void()> fn);
};

} // namespace foundation
