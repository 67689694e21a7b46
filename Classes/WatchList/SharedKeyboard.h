#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

// One keyboard instance for the whole process, made on the first request. Keyboards
// are widgets, so they are built on the main thread: a request from another thread
// queues the building there and waits for it; a request on the main thread while that
// is queued builds it at once (and the queued call then finds it made). The instance
// is never deleted: the shared keyboards live to the end of the process.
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
        s.made.wait(lock, [&s] { return s.keyboard != nullptr; });
        return s.keyboard;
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
        static State s;
        return s;
    }
};
