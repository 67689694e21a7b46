#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace watchlist {

// One keyboard instance for the whole process, made on the first request. Keyboards
// are widgets, so they are built on the main thread: a request from another thread
// queues the building there and waits for it; a request on the main thread while that
// is queued builds it at once (and the queued call then finds it made). The instance
// is never deleted: the shared keyboards live to the end of the process, and so does
// the state a waiting thread uses. A thread still waiting when the application
// closes gives up with null: the main thread will build nothing more, and may be
// waiting for that very thread (the thread pool's shutdown).
template <class K>
class SharedKeyboard {
public:
    static K *instance()
    {
        State &s = state();
        std::unique_lock lock(s.mutex);
        if (s.keyboard)
            return s.keyboard;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            s.keyboard = new K();
            s.made.notify_all();
            return s.keyboard;
        }
        if (!s.queued) {
            s.queued = true;
            QMetaObject::invokeMethod(app, [] { (void)instance(); }, Qt::QueuedConnection);
        }
        while (!s.keyboard) {
            if (QCoreApplication::closingDown() || !QCoreApplication::instance())
                return nullptr;
            s.made.wait_for(lock, std::chrono::milliseconds(20));
        }
        return s.keyboard;
    }

    // Whether a request from another thread waits for the main thread to build it.
    [[nodiscard]] static bool isWaitingForMainThread()
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        return s.queued && !s.keyboard;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable made;
        K *keyboard = nullptr;
        bool queued = false;
    };
    static State &state()
    {
        // Never destroyed: exit handlers must not destroy a condition another thread waits on.
        static State *s = new State;
        return *s;
    }
};

} // namespace watchlist
