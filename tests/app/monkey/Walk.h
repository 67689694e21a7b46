#pragma once

// The walk: a seeded walk over the real app, as a new user. The welcome pages, then the
// tab shell with every maker installed, over the fixture's gateway. A finger goes down,
// moves and comes up as separate events through the window and the platform's touch
// dispatch; between them the gateway ticks (pushes), the clock moves, the app goes to the
// background and back, alert pushes arrive. It logs in through the login screen from the
// first tenth of its events to the last and out again; for a stretch in the middle the
// gateway answers with its faults. Now and then it follows a route to a screen, as a user
// goes there (Routes.h).
//
// One seed gives one walk: the app's timers run on a clock only the walk moves (WalkClock),
// by a seeded amount after each event, and after every event the walk waits for quiet
// (Quiet.h), the only time the network answers.
//
// Walk.cpp holds the loop and what follows each event, Moves.cpp what the walk does at one
// event, Routes.cpp the ways it goes somewhere on purpose (a route, back to a tab, the
// login and the logout).

#include "tests/app/AppTestSupport.h"
#include "tests/app/monkey/EventLog.h"
#include "tests/app/monkey/OnShow.h"
#include "tests/app/monkey/Quiet.h"
#include "tests/app/monkey/Trace.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <random>

namespace ui { class ViewController; }

namespace qmtest::monkey {

// What the walk does at one event with the finger up.
enum class Move {
    PressControl,    // a finger down on a button, row, field or tab on show (untried ones first)
    PressAnywhere,   // a finger down anywhere in the window
    PressBack,       // a finger down on the bar's back or close button
    PressTab,        // a finger down on an item of the tab bar
    Type,            // text into the field being edited, sometimes with return
    BackDuringLoad,  // a tap that starts a load, then back before the answers come
    DeepLink,        // a screen no control opens, pushed on top
    Tick,            // the market moves: pushes to every live request
    ClockStep,       // the animation clock moves on by up to 3 s
    DropSocket,      // the gateway drops the market socket: the app reconnects
    AlertPush,       // an alert notification through the push channel
    Background,      // the app goes to the background (and comes back a few events later)
    Route,           // the way a user goes to a screen: a tab, then taps and scrolls, each its own events
};

// ... and with the finger down.
enum class Held {
    Release,   // the finger comes up
    MoveBy,    // the finger moves (a scroll, a swipe, a pull-down, a crosshair's walk)
    Hold,      // the finger stays still while the clock moves: a long press
    Tick,      // pushes arrive under the finger
    ClockStep, // animations move under the finger
};

// The frames between two finger events, as the platform stamps them.
constexpr int kFrameMs = 16;

// A number from the environment; `fallback` when unset, unreadable or negative.
[[nodiscard]] int intFromEnvironment(const char *name, int fallback);

template <class T>
struct Weighted {
    T what;
    int weight;
};

class Walk : public qmtest::WholeAppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Walks `events` events from a new user's launch, then reports the screens reached
    // and checks the floor (QUILLMERE_MONKEY_FLOOR) and the time logged in.
    void walk(quint32 seed, int events);

private:
    // ---- The loop (Walk.cpp) ----
    // After every event: the clock moves by a seeded amount, the app settles, and the
    // event goes in the log with the screen it landed on.
    void afterEvent(const QString &done);
    // One line of the log: the event, and the screen it landed on.
    void log(const QString &event);
    void noteReached();
    void traceWindow();
    void stepClock(qreal seconds);
    // The gateway ticks a seeded 1 to `most` times; returns how often.
    int tickGateway(int most);
    // The clock moves a seeded number of milliseconds in [least, most]; returns it.
    int stepClockBetween(int least, int most);
    void setStretch(int part);
    void faultsOff();
    [[nodiscard]] bool loggedIn() const;

    int randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    QPointF randomPoint();
    // A seeded index into `weights`, each index as likely as its weight (weights at least 1).
    qsizetype pickIndex(const QList<int> &weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int chosen = randomInt(0, total - 1);
        qsizetype index = 0;
        while (chosen >= weights.at(index)) {
            chosen -= weights.at(index);
            ++index;
        }
        return index;
    }
    template <class T, size_t N>
    T pick(const std::array<Weighted<T>, N> &table)
    {
        int total = 0;
        for (const auto &w : table)
            total += w.weight;
        int at = randomInt(0, total - 1);
        for (const auto &w : table) {
            if (at < w.weight)
                return w.what;
            at -= w.weight;
        }
        return table.front().what;
    }

    // ---- One event (Moves.cpp) ----
    // The finger, through the window as the platform delivers it.
    void press(const QPointF &point);
    void moveFinger(const QPointF &to, int steps);
    void release();
    QString perform(Move move);
    QString performHeld(Held held);
    QString pressControl();
    QString pressBack();
    QString typeText();
    QString deepLink();
    QString backDuringLoad();

    // ---- On purpose (Routes.cpp) ----
    // One of routes(), the screens not reached yet first.
    QString followRoute();
    // Back to the tabs as a user goes (back, close, an alert's button), then tab `index`.
    bool toTab(int index, const QString &why);
    // A press and a release at `point`, as events of their own.
    bool tapAt(const QPointF &point, const QString &what);
    // A finger's drag up from `point` by `by` points: press, move, release.
    bool dragUp(const QPointF &point, int by, const QString &what);
    // A press and a release on `widget`, as events of their own.
    bool tapAsEvents(QWidget *widget, const QString &what);
    // Logs in through the login screen, each step an event of its own; the gateway's
    // token when the screen cannot be reached.
    void logIn();
    void logOut();

    OnShow _onShow{[this] { return window(); }};
    EventLog _log;
    Trace _trace{_event};
    std::unique_ptr<QuietWait> _quiet;  // from SetUp on

    std::mt19937 _random;
    int _event = 0;
    bool _fingerDown = false;
    QPointF _finger;
    int _heldEvents = 0;
    bool _longPressed = false;
    int _backgroundFor = 0;  // events left in the background
    bool _faulty = false;
    qreal _clockSeconds = 0;
    QMap<QString, int> _reachedClasses;
    QMap<QString, int> _reachedCases;
    QHash<QString, int> _tries;  // presses per control, by screen, class, title and place
    QMap<QString, int> _deepLinksOpened;
    QMap<QString, int> _routesTaken;
    int _loggedInEvents = 0;
    int _logins = 0;
    int _tokenLogins = 0;
    int _logouts = 0;
    bool _failed = false;
    int _noWayBack = 0;  // tries in a row to go back from a pushed screen that offers no way
    QList<QPointer<ui::ViewController>> _linked;  // screens opened as links from outside
};

} // namespace qmtest::monkey
