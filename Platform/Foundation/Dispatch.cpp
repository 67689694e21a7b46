#include "Platform/Foundation/Dispatch.h"

#include "Platform/Foundation/TestHooks.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace foundation {
namespace {

class LowPriorityPool : public QThreadPool {
public:
    LowPriorityPool() { setThreadPriority(QThread::LowPriority); }
};

Q_GLOBAL_STATIC(LowPriorityPool, lowPriorityPool)

// The pools the application's end waits for (main thread only).
QList<QThreadPool *> &poolsToFinish()
{
    static QList<QThreadPool *> pools;
    return pools;
}

bool onMainThread()
{
    const auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void Dispatch::mainAsync(QObject *context, std::function<void()> fn)
{
    QObject *app = QCoreApplication::instance();
    if (!app)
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
    qAddPostRoutine([] {
        for (QThreadPool *each : std::as_const(poolsToFinish()))
            each->waitForDone();
    });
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
