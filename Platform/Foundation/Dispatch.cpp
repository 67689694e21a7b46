#include "Platform/Foundation/Dispatch.h"

#include "Platform/Foundation/TestHooks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <chrono>

namespace foundation {
namespace {

Q_LOGGING_CATEGORY(lcDispatch, "qm.foundation.dispatch")

// How long the application's end waits for the work of its pools: far more than writing the
// settings or decoding a picture takes.
constexpr std::chrono::milliseconds kLastWait{10000};

class LowPriorityPool : public QThreadPool {
public:
    LowPriorityPool() { setThreadPriority(QThread::LowPriority); }
};

// Never destroyed, as every pool the application's end waits for: work still running past
// that wait is left to end with the process, not waited for again among the program's statics.
LowPriorityPool *lowPriorityPool()
{
    static auto *const pool = new LowPriorityPool();
    return pool;
}

// The pools the application's end waits for (main thread only).
QList<QThreadPool *> &poolsToFinish()
{
    static QList<QThreadPool *> pools;
    return pools;
}

// Whether calls are still carried to the main thread: not once the application's end has
// stopped waiting for its pools, so that work left running posts nothing to an application
// that is going. Never destroyed: that work may still read it while the statics go.
struct MainHops {
    QReadWriteLock lock;
    bool closed = false;
};

MainHops &mainHops()
{
    static auto *const hops = new MainHops();
    return *hops;
}

// The application's last wait: its pools' work, up to kLastWait in all.
void finishPools()
{
    const auto bound = TestHooks::timeBound(TestHooks::kLastWaitTime, kLastWait);
    const QDeadlineTimer deadline(bound);
    int running = 0;
    for (QThreadPool *each : std::as_const(poolsToFinish())) {
        if (!each->waitForDone(int(deadline.remainingTime())))
            running += each->activeThreadCount();
    }
    if (running > 0) {
        qCWarning(lcDispatch).nospace() << running << " task(s) still running at the application's end after "
                                        << bound.count() << " ms: left to end with the process";
    }
    QWriteLocker closing(&mainHops().lock);
    mainHops().closed = true;
}

bool onMainThread()
{
    const auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void Dispatch::mainAsync(QObject *context, std::function<void()> fn)
{
    QReadLocker hop(&mainHops().lock);
    QObject *app = QCoreApplication::instance();
    if (!app || mainHops().closed)
        return;
    // A receiver on the main thread carries the call there, and Qt discards
    // calls queued for a receiver that is destroyed before they run.
    if (context && context->thread() == app->thread()) {
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [guard = QPointer<QObject>(context), guarded = context != nullptr, fn = std::move(fn)] {
            if (guarded && !guard)
                return;
            fn();
        },
        Qt::QueuedConnection);
}

void Dispatch::mainAfter(QObject *context, int ms, std::function<void()> fn)
{
    QObject *app = QCoreApplication::instance();
    if (!app)
        return;
    if (!onMainThread()) {
        // Timers belong to the thread that starts them: start this one on main.
        mainAsync(context, [guard = QPointer<QObject>(context), guarded = context != nullptr, ms,
                            fn = std::move(fn)]() mutable {
            if (guarded && !guard)
                return;
            mainAfter(guard.data(), ms, std::move(fn));
        });
        return;
    }
    if (!context || context->thread() == app->thread()) {
        QTimer::singleShot(ms, Qt::PreciseTimer, context ? context : app, std::move(fn));
        return;
    }
    QTimer::singleShot(ms, Qt::PreciseTimer, app,
                       [guard = QPointer<QObject>(context), fn = std::move(fn)] {
                           if (guard)
                               fn();
                       });
}

void Dispatch::finishWithTheApplication(QThreadPool *pool)
{
    if (!poolsToFinish().contains(pool))
        poolsToFinish().append(pool);
    // Post routines run once, at the end of the application object they were added under.
    static QPointer<QCoreApplication> registeredWith;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || registeredWith == application)
        return;
    registeredWith = application;
    {
        QWriteLocker opening(&mainHops().lock);
        mainHops().closed = false; // a new application takes calls again
    }
    qAddPostRoutine(finishPools);
}

void Dispatch::background(std::function<void()> fn)
{
    if (TestHooks::backgroundOnCaller()) {
        fn();
        return;
    }
    finishWithTheApplication(lowPriorityPool());
    lowPriorityPool()->start(std::move(fn));
}

} // namespace foundation
