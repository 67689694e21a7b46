#pragma once

// The main thread's event loop for a walk that must replay: a dispatcher of its own (socket
// notifiers by poll(2), posted and window-system events as Qt's own) whose timers of the app
// run on a clock the walk moves (advance()), not on the machine's. Timers of the in-process
// gateway and of Qt's sockets and network replies keep the machine's clock: they stand for
// the world outside, whose answers the walk waits for anyway. A timer the app hangs under
// one of its replies (a request's time-out) is the app's. Zero-interval timers (a call
// on the next turn of the loop) keep it too.
//
// Installed before the application exists (WalkClock::install(), from the test program's
// hook); until setVirtual(true) every timer runs on the machine's clock.

#include <QAbstractEventDispatcher>
#include <QList>

#include <functional>

class QObject;
class QSocketNotifier;

namespace qmtest::monkey {

class WalkClock : public QAbstractEventDispatcher {
    Q_OBJECT
public:
    WalkClock();
    ~WalkClock() override;

    // A property that puts an object's timers (and its children's) on the machine's clock,
    // as a test's own deadline.
    static constexpr const char *kMachineClock = "walkClockMachine";

    // Installs a WalkClock as the main thread's dispatcher; before QApplication only.
    static void install();
    // The installed one, or null.
    static WalkClock *instance();

    // Timers registered from now on run on the walk's clock (true) or the machine's (false).
    // Turning it off hands the waiting ones back to the machine's clock with what they have left.
    void setVirtual(bool on);
    [[nodiscard]] bool isVirtual() const { return _virtual; }
    // Moves the walk's clock by `ms`: every timer of the app due by then fires, in the order
    // of its moment (the earlier registered first), with the calls it queues run in between.
    void advance(qint64 ms);
    // The walk's clock, in ms since it was made.
    [[nodiscard]] qint64 now() const { return _virtualNow; }
    // Timers of the app waiting on the walk's clock; the moment the first of them is due.
    [[nodiscard]] int waitingCount() const;
    [[nodiscard]] qint64 nextDue() const;
    // While held, the world outside waits: the loop delivers posted and window-system
    // events and the app's own calls on the next turn, but reads no socket, fires no
    // timer of the outside (the gateway's, those of Qt's sockets and replies) and never
    // blocks. Nothing from the network can then reach the app, whatever the machine's
    // clock does; the walk lets the outside run only while it waits for quiet.
    void setOutsideHeld(bool held) { _outsideHeld = held; }
    [[nodiscard]] bool isOutsideHeld() const { return _outsideHeld; }
    // Told of every timer of the app that fires on the machine's clock (a zero-interval
    // call, or one registered before the walk's clock was on): a trace of where the
    // machine's time reaches the app.
    void setMachineTimerWatch(std::function<void(QObject *object, qint64 interval)> watch) { _watch = std::move(watch); }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;

private:
    struct Timer {
        int id;
        qint64 interval;
        Qt::TimerType type;
        QObject *object;
        bool onWalk;     // on the walk's clock
        qint64 due;      // ms: on the walk's clock, or the machine's monotonic clock
        quint64 order;   // registration order, for timers due at the same moment
    };
    static qint64 machineNow();
    [[nodiscard]] bool runsOnWalk(QObject *object, qint64 interval) const;
    void fire(int timerId);
    bool fireMachineTimers(bool appOnly);
    bool activateNotifiers(int timeoutMs, bool withNotifiers);

    QList<Timer> _timers;
    QList<QSocketNotifier *> _notifiers;
    int _wakeFd = -1;
    QAtomicInt _interrupted;
    bool _virtual = false;
    bool _outsideHeld = false;
    qint64 _virtualNow = 0;
    quint64 _registrations = 0;
    std::function<void(QObject *, qint64)> _watch;
};

} // namespace qmtest::monkey
