// The walk's loop: the launch as a new user, the faults' stretch, the login from the first
// tenth to the last, one seeded move per event, and after each the clock's step, the wait
// for quiet, the log line and the checks that fail the walk.
#include "tests/app/monkey/Walk.h"

#include "tests/app/monkey/Screens.h"
#include "tests/app/monkey/WalkClock.h"

#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Services/PushService.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/Gateway.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>
#include <QTimeZone>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qmtest::monkey {
namespace {

constexpr int kMaxDepth = 30;
// Tries in a row to go back from a pushed screen that shows neither a back button nor a
// close button at its top: a user is stuck there.
constexpr int kMaxNoWayBack = 25;
// The walk's moment: a trading day's morning session in Beijing.
const QDateTime kWalkNow(QDate(2026, 3, 10), QTime(10, 30), QTimeZone(8 * 3600));

constexpr std::array<Weighted<Move>, 13> kMoves{{
    {Move::PressControl, 40},
    {Move::PressAnywhere, 10},
    {Move::PressBack, 18},
    {Move::PressTab, 6},
    {Move::Type, 3},
    {Move::BackDuringLoad, 2},
    {Move::DeepLink, 1},
    {Move::Tick, 6},
    {Move::ClockStep, 3},
    {Move::DropSocket, 1},
    {Move::AlertPush, 2},
    {Move::Background, 1},
    {Move::Route, 3},
}};

constexpr std::array<Weighted<Held>, 5> kHeld{{
    {Held::Release, 50},
    {Held::MoveBy, 24},
    {Held::Hold, 8},
    {Held::Tick, 10},
    {Held::ClockStep, 8},
}};

// The gateway's faults in turn, one per part of the faulty stretch.
struct Stretch {
    const char *name;
    gateway::Fault fault;
    int delayMs;
};
constexpr std::array<Stretch, 6> kFaults{{
    {"close-socket", gateway::Fault::CloseSocket, 0},
    {"silent", gateway::Fault::Silent, 0},
    {"garbage", gateway::Fault::Garbage, 0},
    {"unauthorized", gateway::Fault::Unauthorized, 0},
    {"slow", gateway::Fault::None, 150},
    {"error-replies", gateway::Fault::None, 0},
}};

} // namespace

int intFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

void Walk::SetUp()
{
    // No browser engine: its processes are not the app's, its pages load on their
    // own time, and its own library trips AddressSanitizer's new/delete size check.
    // Web views stay empty.
    foundation::TestHooks::setWebEngineAllowed(false);
    // The app's timers run on the walk's clock from here on (the gateway's on the machine's).
    ASSERT_NE(WalkClock::instance(), nullptr) << "the walk's event dispatcher is not installed";
    WalkClock::instance()->setVirtual(true);
    // The watch list's sort throttle reads the walk's clock, and work the app hands to
    // its low-priority pool (the calendar's access, pictures' decoding) runs where it is
    // sent: what it brings back is queued at the same point of the walk each time.
    foundation::TestHooks::setThrottleClock([] { return WalkClock::instance()->now(); });
    foundation::TestHooks::setBackgroundOnCaller(true);
    WholeAppTest::SetUp();
    if (HasFatalFailure())
        return;
    _quiet = std::make_unique<QuietWait>(QuietWait::World{
        gateway(),
        [this]() -> QObject * { return delegate() ? delegate()->pushService() : nullptr; },
        _trace,
        _event,
        kMarkerQid,
        [this](int ms) { _clockSeconds += ms / 1000.0; },
    });
    // A dropped socket (and a refused token) is tried again after a short wait, so that
    // the walk's waits stay short.
    core::realtime::MarketDataStore::Timings timings = core::realtime::MarketDataStore::timings();
    timings.reopenDelayMs = 50;
    timings.tokenRetryInitialMs = 100;
    timings.tokenRetryMaxMs = 1000;
    timings.handshakeTimeoutMs = 3000;
    // The reachability probe's quiet time runs on the machine's clock: once the socket
    // has carried a message the host counts as active for the whole walk, so no probe
    // starts (and none drops the socket) by how long the machine took.
    timings.reachability.quietMs = std::numeric_limits<int>::max();
    core::realtime::MarketDataStore::setTimings(timings);
    // Every answer but a picture's waits at the gateway until the walk lets it go, one
    // at a time in the order of the requests' texts (Quiet.h).
    gateway().setHttpHold([](const gateway::Request &request) { return !isPicture(request.path); });
    // One instant for the app and the gateway, whatever the day and hour of the run:
    // the market's data, the headlines' times and every "today" follow it.
    gateway().setNow(kWalkNow);
    foundation::Clock::setNow(kWalkNow);
    core::realtime::MarketDataStore::resetShareManager();
    ASSERT_TRUE(_quiet->reconnect());
    // Transitions and every other motion of the UI layer run on the walk's clock.
    ui::Animation::setInstant(false);
    ui::Animation::setManualClock(true);
}

void Walk::TearDown()
{
    WalkClock::instance()->setOutsideHeld(false);
    gateway().setHttpHold({});
    foundation::Clock::setNow(std::nullopt);
    foundation::TestHooks::setBackgroundOnCaller(false);
    foundation::TestHooks::setThrottleClock({});
    if (_fingerDown)
        QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, {}, _finger.toPoint(), kFrameMs);
    gateway().setFault(gateway::Fault::None);
    gateway().setDelay(0);
    gateway().setErrorQid(QString());
    ui::Animation::setManualClock(false);
    ui::Animation::finishAll();
    ui::Animation::setInstant(true);
    if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active)
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
    WalkClock::instance()->setVirtual(false);
    _quiet.reset();
    WholeAppTest::TearDown();
    foundation::TestHooks::setWebEngineAllowed(true);
}

bool Walk::loggedIn() const
{
    return !core::storage::SettingsStore::getLoginToken().isEmpty();
}

QPointF Walk::randomPoint()
{
    const QSize size = window()->size();
    return {qreal(randomInt(1, size.width() - 2)), qreal(randomInt(1, size.height() - 2))};
}

void Walk::log(const QString &event)
{
    _log.write(QStringLiteral("#%1 %2 -> %3 [%4]").arg(_event).arg(event, _onShow.screenName()).arg(_onShow.controlsOnShow().size()));
}

void Walk::noteReached()
{
    ++_reachedClasses[_onShow.screenName()];
    for (ui::ViewController *screen : _onShow.screensOnShow()) {
        for (const ScreenCase &c : screenCases()) {
            if (c.shows(screen))
                ++_reachedCases[QString::fromLatin1(c.name)];
        }
    }
}

void Walk::traceWindow()
{
    if (!_trace.isOn())
        return;
    QList<QWidget *> shown;
    for (QWidget *w : window()->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QRect at(w->mapTo(window(), QPoint()), w->size());
        if (at.intersects(window()->rect()))
            shown.append(w);
    }
    _trace.shows(_onShow.byPlace(shown), window());
}

void Walk::stepClock(qreal seconds)
{
    WalkClock::instance()->advance(qRound64(seconds * 1000));
    ui::Animation::advanceClock(seconds);
    _clockSeconds += seconds;
}

int Walk::tickGateway(int most)
{
    const int ticks = randomInt(1, most);
    for (int i = 0; i < ticks; ++i)
        gateway().tick();
    return ticks;
}

int Walk::stepClockBetween(int least, int most)
{
    const int ms = randomInt(least, most);
    stepClock(ms / 1000.0);
    return ms;
}

void Walk::afterEvent(const QString &done)
{
    // The app reacts to the event, then time passes: to the end of what runs, or a bit
    // of it, so that the next event can come in the middle of a push or pop.
    _trace.setPhase(QStringLiteral("react"));
    _trace.watchSockets(delegate() ? delegate()->pushService() : nullptr);
    drainPosted();
    _trace.setPhase(QStringLiteral("clock"));
    const int step = randomInt(0, 9);
    if (step < 6)
        stepClock(1.0);
    else if (step < 9)
        stepClock(randomInt(10, 250) / 1000.0);
    _trace.setPhase(QStringLiteral("settle"));
    if (!_quiet->settle()) {
        _failed = true;
        log(done + QStringLiteral(" (the app never settled)"));
        return;
    }
    _trace.setPhase(QStringLiteral("after"));
    traceWindow();
    _trace.line(QStringLiteral("logged %1").arg(done));
    gateway().clearLog();
    // The login screen counts its code's minute down by itself: here it waits for the walk.
    if (auto *login = qobject_cast<account::LoginScreen *>(visibleScreen()); login && login->flow())
        login->flow()->setTicksAutomatically(false);
    log(done);
    noteReached();
    if (loggedIn())
        ++_loggedInEvents;
    const int now = _onShow.depth();
    if (now > kMaxDepth) {
        ADD_FAILURE() << "a screen stack " << now << " deep after event " << _event;
        _failed = true;
    }
    if (_noWayBack >= kMaxNoWayBack && !_failed) {
        ADD_FAILURE() << "no way back from " << _onShow.screenName().toStdString() << " after event " << _event << " ("
                      << _noWayBack << " tries): neither a back button nor a close button on show\n"
                      << _onShow.describeWindow().toStdString();
        _failed = true;
    }
    const QStringList warnings = _deletedObjectWarnings->seen();
    if (!warnings.isEmpty()) {
        ADD_FAILURE() << "Qt warned about a deleted object after event " << _event << ":\n"
                      << warnings.join(QLatin1Char('\n')).toStdString();
        _failed = true;
    }
    ++_event;
}

void Walk::setStretch(int part)
{
    const Stretch &stretch = kFaults[size_t(part) % kFaults.size()];
    gateway().setFault(stretch.fault);
    gateway().setDelay(stretch.delayMs);
    gateway().setErrorQid(part % int(kFaults.size()) == int(kFaults.size()) - 1 ? QStringLiteral("17") : QString());
    _faulty = true;
}

void Walk::faultsOff()
{
    gateway().setFault(gateway::Fault::None);
    gateway().setDelay(0);
    gateway().setErrorQid(QString());
    _faulty = false;
}

void Walk::walk(quint32 seed, int events)
{
    _random.seed(seed);
    const QString logPath = qEnvironmentVariable("QUILLMERE_MONKEY_LOG");
    ASSERT_TRUE(_log.start(seed, events, logPath)) << "cannot write " << logPath.toStdString();
    const CrashReport crashReport;
    if (const QString tracePath = qEnvironmentVariable("QUILLMERE_MONKEY_TRACE"); !tracePath.isEmpty())
        _trace.start(tracePath, gateway());

    // From here on the network answers only while the walk waits for quiet.
    WalkClock::instance()->setOutsideHeld(true);
    // A new user: the welcome pages first.
    startApp(/*firstLaunch=*/true);
    afterEvent(QStringLiteral("launch as a new user"));

    // Logged in from the first tenth to the last (a refused call during the faults logs
    // the app out; the walk logs in again once they are over); the faults in the middle
    // fifth, each for a part of it.
    const int loginFrom = events / 10;
    const int loginTo = events * 9 / 10;
    const int faultsFrom = events * 2 / 5;
    const int faultsTo = events * 3 / 5;
    const int faultPart = std::max(1, (faultsTo - faultsFrom) / int(kFaults.size()));
    int part = -1;
    int deepest = 0;
    QElapsedTimer clock;
    clock.start();
    while (_event < events && !_failed) {
        if (_event >= faultsFrom && _event < faultsTo && (_event - faultsFrom) / faultPart != part) {
            part = (_event - faultsFrom) / faultPart;
            setStretch(part);
            afterEvent(QStringLiteral("gateway fault: %1").arg(kFaults[size_t(part) % kFaults.size()].name));
            continue;
        }
        if (_faulty && _event >= faultsTo) {
            faultsOff();
            afterEvent(QStringLiteral("gateway faults off"));
            continue;
        }
        if (_backgroundFor > 0 && !_fingerDown && --_backgroundFor == 0) {
            ui::Application::sharedApplication().setState(ui::Application::State::Active);
            afterEvent(QStringLiteral("back to the foreground"));
            continue;
        }
        const bool wantLogin = _event >= loginFrom && _event < loginTo;
        const bool onShell = qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController()) != nullptr;
        if (!_fingerDown && _backgroundFor == 0 && onShell && !_faulty && wantLogin != loggedIn()) {
            if (wantLogin)
                logIn();
            else
                logOut();
            continue;
        }

        _trace.setPhase(QStringLiteral("do"));
        // Recorded before it runs: a crash inside it still shows it.
        _log.remember(QStringLiteral("#%1 on %2 (depth %3): ...").arg(_event).arg(_onShow.screenName()).arg(_onShow.depth()));
        QString done;
        if (_fingerDown) {
            done = performHeld(pick(kHeld));
        } else {
            Move move = pick(kMoves);
            // Deep in a stack, back comes more often: a user goes back to where the tabs are.
            if (move != Move::PressBack && randomInt(0, 99) < 6 * std::max(0, _onShow.depth() - 2))
                move = Move::PressBack;
            if (_backgroundFor > 0 && move != Move::Tick && move != Move::AlertPush && move != Move::ClockStep)
                move = Move::Tick;
            if (move == Move::Background && _backgroundFor > 0)
                move = Move::Tick;
            done = perform(move);
        }
        _log.forgetLast();
        afterEvent(done);
        deepest = std::max(deepest, _onShow.depth());
    }
    if (_fingerDown) {
        release();
        afterEvent(QStringLiteral("release at the end"));
    }
    faultsOff();
    _log.close();
    _trace.close();
    if (HasFailure() || qEnvironmentVariableIsSet("QUILLMERE_MONKEY_DESCRIBE"))
        std::printf("monkey: the window at the end:\n%s\n", _onShow.describeWindow().toUtf8().constData());

    QStringList classes;
    for (auto it = _reachedClasses.constBegin(); it != _reachedClasses.constEnd(); ++it)
        classes.append(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
    QStringList missed;
    for (const ScreenCase &c : screenCases()) {
        if (!_reachedCases.contains(QString::fromLatin1(c.name)))
            missed.append(QString::fromLatin1(c.name));
    }
    QStringList links;
    for (auto it = _deepLinksOpened.constBegin(); it != _deepLinksOpened.constEnd(); ++it)
        links.append(QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
    const int reached = int(screenCases().size() - missed.size());
    std::printf("monkey: seed %u, %d events in %.1f s (%.0f s on the animation clock), deepest stack %d\n"
                "monkey: logged in for %d events (%d logins through the login screen, %d by token, %d logouts)\n"
                "monkey: deep links: %s\n"
                "monkey: screens on top, by class:\n  %s\n"
                "screens reached: %d of %d\nscreens missed: %s\n",
                seed, _event, double(clock.elapsed()) / 1000.0, _clockSeconds, deepest, _loggedInEvents, _logins,
                _tokenLogins, _logouts, links.join(QStringLiteral(", ")).toUtf8().constData(),
                classes.join(QStringLiteral("\n  ")).toUtf8().constData(), reached, int(screenCases().size()),
                missed.isEmpty() ? "none" : missed.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);

    const QString reachedPath = qEnvironmentVariable("QUILLMERE_MONKEY_REACHED");
    if (!reachedPath.isEmpty()) {
        QFile file(reachedPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringList(_reachedCases.keys()).join(QLatin1Char('\n')).toUtf8() + "\n");
    }
    const int floor = intFromEnvironment("QUILLMERE_MONKEY_FLOOR", 0);
    EXPECT_GE(reached, floor) << "the walk reached fewer screens than its floor";
    EXPECT_GE(_loggedInEvents * 2, _event) << "the walk was logged in for fewer than half of its events";
}

} // namespace qmtest::monkey
