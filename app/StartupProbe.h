#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWindow>

#include <cstdio>

// For bench/StartupBench (the app and the bare window it is held against): prints
// "mapped" once the window's first expose has been handled (its first frame painted),
// then quits. The expose is handled here, inside the filter, so that the line follows
// the frame and nothing queued behind it.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWindow *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        if (window->isExposed())
            QMetaObject::invokeMethod(this, &StartupProbe::report, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        watched->event(event);
        report();
        return true;
    }

private:
    void report()
    {
        std::fputs("mapped\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};
