#include "tests/app/monkey/WalkClock.h"

// Qt's hand-over of queued window-system events (input, expose, activation) to the GUI
// thread, which an event dispatcher of the GUI thread calls; Qt's private API (Qt6::GuiPrivate).
#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSocketNotifier>
#include <QThread>
#include <QTimerEvent>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qmtest::monkey {
namespace {

WalkClock *gInstance = nullptr;

// Whether `object` is a timer the app hangs under one of its replies: the request queue's
// time-out, a download's time bounds, a transfer time-out the app asked Qt for. Such a
// timer is the app's, on the walk's clock: on the machine's, a request held at the gateway
// while others were answered before it timed out on a slow machine and not on a fast one.
bool isAppTimerOfAReply(const QObject *object)
{
    if (!object->inherits("QTimer"))
        return false;
    for (const QObject *o = object->parent(); o; o = o->parent()) {
        if (o->inherits("QNetworkReply"))
            return true;
        if (o->inherits("QAbstractSocket") || qstrncmp(o->metaObject()->className(), "gateway::", 9) == 0)
            return false;
    }
    return false;
}

// Objects that stand for the world outside the app: the gateway and Qt's network plumbing.
bool isOutside(const QObject *object)
{
    if (isAppTimerOfAReply(object))
        return false;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o->property(WalkClock::kMachineClock).toBool())
            return true;
        const char *name = o->metaObject()->className();
        if (qstrncmp(name, "gateway::", 4) == 0 || o->inherits("QAbstractSocket") || o->inherits("QNetworkReply")
            || o->inherits("QNetworkAccessManager") || o->inherits("QWebSocket") || o->inherits("QTcpServer")
            || qstrncmp(name, "QHttp", 5) == 0 || qstrncmp(name, "QNetwork", 8) == 0)
            return true;
    }
    return false;
}

} // namespace

WalkClock::WalkClock()
    : _wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

WalkClock::~WalkClock()
{
    if (gInstance == this)
        gInstance = nullptr;
    if (_wakeFd >= 0)
        ::close(_wakeFd);
}

void WalkClock::install()
{
    auto *clock = new WalkClock();
    QThread::currentThread()->setEventDispatcher(clock);
    gInstance = clock;
}

WalkClock *WalkClock::instance()
{
    return gInstance;
}

qint64 WalkClock::machineNow()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

bool WalkClock::runsOnWalk(QObject *object, qint64 interval) const
{
    return _virtual && interval > 0 && !isOutside(object);
}

void WalkClock::setVirtual(bool on)
{
    if (_virtual == on)
        return;
    _virtual = on;
    if (on)
        return;
    const qint64 now = machineNow();
    for (Timer &timer : _timers) {
        if (timer.onWalk) {
            timer.onWalk = false;
            timer.due = now + std::max<qint64>(0, timer.due - _virtualNow);
        }
    }
}

int WalkClock::waitingCount() const
{
    return int(std::count_if(_timers.cbegin(), _timers.cend(), [](const Timer &t) { return t.onWalk; }));
}

qint64 WalkClock::nextDue() const
{
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Timer &timer : _timers) {
        if (timer.onWalk)
            due = std::min(due, timer.due);
    }
    return due;
}

void WalkClock::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    const bool onWalk = runsOnWalk(object, interval);
    _timers.append({timerId, interval, timerType, object, onWalk, (onWalk ? _virtualNow : machineNow()) + interval,
                    ++_registrations});
}

bool WalkClock::unregisterTimer(int timerId)
{
    const auto it = std::find_if(_timers.begin(), _timers.end(), [timerId](const Timer &t) { return t.id == timerId; });
    if (it == _timers.end())
        return false;
    _timers.erase(it);
    return true;
}

bool WalkClock::unregisterTimers(QObject *object)
{
    return _timers.removeIf([object](const Timer &t) { return t.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> WalkClock::registeredTimers(QObject *object) const
{
    QList<TimerInfo> found;
    for (const Timer &timer : _timers) {
        if (timer.object == object)
            found.append(TimerInfo(timer.id, int(timer.interval), timer.type));
    }
    return found;
}

int WalkClock::remainingTime(int timerId)
{
    for (const Timer &timer : _timers) {
        if (timer.id == timerId)
            return int(std::max<qint64>(0, timer.due - (timer.onWalk ? _virtualNow : machineNow())));
    }
    return -1;
}

void WalkClock::fire(int timerId)
{
    auto it = std::find_if(_timers.begin(), _timers.end(), [timerId](const Timer &t) { return t.id == timerId; });
    if (it == _timers.end())
        return;
    // The next moment first: the handler may stop, restart or re-register the timer.
    const qint64 now = it->onWalk ? _virtualNow : machineNow();
    it->due = std::max(it->due + it->interval, now + (it->onWalk ? it->interval : 0));
    if (!it->onWalk && it->due <= now)
        it->due = now + std::max<qint64>(1, it->interval);
    QObject *object = it->object;
    if (!it->onWalk && _watch && !isOutside(object))
        _watch(object, it->interval);
    QTimerEvent event(timerId);
    QCoreApplication::sendEvent(object, &event);
}

void WalkClock::advance(qint64 ms)
{
    const qint64 target = _virtualNow + std::max<qint64>(0, ms);
    for (;;) {
        const Timer *next = nullptr;
        for (const Timer &timer : _timers) {
            if (timer.onWalk && timer.due <= target
                && (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)))
                next = &timer;
        }
        if (!next)
            break;
        _virtualNow = std::max(_virtualNow, next->due);
        fire(next->id);
        // What the timer queued runs before the next one, as it would with time between them.
        QCoreApplication::sendPostedEvents();
    }
    _virtualNow = target;
}

void WalkClock::registerSocketNotifier(QSocketNotifier *notifier)
{
    if (!_notifiers.contains(notifier))
        _notifiers.append(notifier);
    wakeUp();
}

void WalkClock::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    _notifiers.removeAll(notifier);
}

void WalkClock::wakeUp()
{
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(_wakeFd, &one, sizeof one);
}

void WalkClock::interrupt()
{
    _interrupted.storeRelaxed(1);
    wakeUp();
}

bool WalkClock::fireMachineTimers(bool appOnly)
{
    const qint64 now = machineNow();
    QList<int> due;
    for (const Timer &timer : std::as_const(_timers)) {
        if (!timer.onWalk && timer.due <= now && !(appOnly && isOutside(timer.object)))
            due.append(timer.id);
    }
    for (const int id : due) {
        const auto it = std::find_if(_timers.cbegin(), _timers.cend(), [id](const Timer &t) { return t.id == id; });
        if (it != _timers.cend() && !it->onWalk && it->due <= now)
            fire(id);
    }
    return !due.isEmpty();
}

bool WalkClock::activateNotifiers(int timeoutMs, bool withNotifiers)
{
    std::vector<pollfd> fds;
    fds.push_back({_wakeFd, POLLIN, 0});
    const QList<QSocketNotifier *> notifiers = withNotifiers ? _notifiers : QList<QSocketNotifier *>();
    for (QSocketNotifier *notifier : notifiers) {
        short events = 0;
        switch (notifier->type()) {
        case QSocketNotifier::Read: events = POLLIN; break;
        case QSocketNotifier::Write: events = POLLOUT; break;
        case QSocketNotifier::Exception: events = POLLPRI; break;
        }
        fds.push_back({int(notifier->socket()), events, 0});
    }
    if (timeoutMs != 0)
        emit aboutToBlock();
    int ready = 0;
    do {
        ready = ::poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (timeoutMs != 0)
        emit awake();
    if (ready <= 0)
        return false;
    // The wake-up's counter is left for processEvents() to read before it sends what was
    // posted: read here, a call posted from another thread would be sent on the next turn
    // with nothing left to say so, and that turn would block with the work done.
    const bool woke = fds[0].revents & POLLIN;
    QList<QSocketNotifier *> active;
    for (size_t i = 1; i < fds.size(); ++i) {
        const short got = fds[i].revents;
        QSocketNotifier *notifier = notifiers.at(qsizetype(i - 1));
        const bool hit = notifier->type() == QSocketNotifier::Exception ? (got & POLLPRI)
                                                                          : (got & (fds[i].events | POLLHUP | POLLERR));
        if (hit)
            active.append(notifier);
    }
    for (QSocketNotifier *notifier : std::as_const(active)) {
        // One handler may have taken another notifier away.
        if (!_notifiers.contains(notifier))
            continue;
        QEvent event(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &event);
    }
    return woke || !active.isEmpty();
}

bool WalkClock::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    _interrupted.storeRelaxed(0);
    emit awake();
    // Something was posted since the last look: what it starts runs before any wait (as a
    // glib loop returns after dispatching its ready sources).
    quint64 posted = 0;
    bool did = ::read(_wakeFd, &posted, sizeof posted) == ssize_t(sizeof posted) && posted > 0;
    QCoreApplication::sendPostedEvents();
    if (!(flags & QEventLoop::ExcludeUserInputEvents))
        did = QWindowSystemInterface::sendWindowSystemEvents(flags) || did;
    if (_interrupted.loadRelaxed())
        return did;
    if (_outsideHeld) {
        // Only the wake-up's counter is looked at, and nothing waits.
        did = activateNotifiers(0, false) || did;
        if (!(flags & QEventLoop::X11ExcludeTimers))
            did = fireMachineTimers(true) || did;
        return did;
    }
    int timeout = 0;
    if ((flags & QEventLoop::WaitForMoreEvents) && !did) {
        timeout = -1;
        if (!(flags & QEventLoop::X11ExcludeTimers)) {
            const qint64 now = machineNow();
            for (const Timer &timer : std::as_const(_timers)) {
                if (!timer.onWalk) {
                    const qint64 left = std::max<qint64>(0, timer.due - now);
                    timeout = timeout < 0 ? int(std::min<qint64>(left, std::numeric_limits<int>::max()))
                                          : int(std::min<qint64>(left, timeout));
                }
            }
        }
    }
    did = activateNotifiers(timeout, !(flags & QEventLoop::ExcludeSocketNotifiers)) || did;
    if (!(flags & QEventLoop::X11ExcludeTimers))
        did = fireMachineTimers(false) || did;
    return did;
}

} // namespace qmtest::monkey
