// A seeded random walk over the real app: the tab shell with every maker installed,
// over the fixture's gateway. Taps at random points and on random controls, swipes,
// pull-downs, back and tab switches go in through the window and the platform's touch
// dispatch; between them the gateway ticks (pushes), drops the market socket, sends
// alert pushes, and for a stretch in the middle of the walk answers with its faults.
//
// It fails on a crash, a sanitizer report, a Qt warning about a deleted object, or a
// navigation stack deeper than kMaxDepth; it then prints the seed and the last events,
// so the walk can be run again:
//   QUILLMERE_MONKEY_SEED=<seed> QUILLMERE_MONKEY_EVENTS=<count> tst_app_monkey
// (scripts/monkey --seed N --events N [--sanitize] builds and runs it).
#include "tests/app/AppTestSupport.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Web/WebView.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/Gateway.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define QM_MONKEY_SANITIZED 1
#endif

namespace {

constexpr int kMaxDepth = 30;
// Where a screen without a navigation bar keeps its close button.
constexpr int kTopStrip = 90;
constexpr int kDefaultEvents = 20000;
constexpr quint32 kDefaultSeed = 1;
constexpr int kRememberedEvents = 50;
constexpr int kEventTextSize = 160;

// The last events, kept in plain memory so that a crash handler can print them with
// nothing but write(2).
struct EventLog {
    std::array<std::array<char, kEventTextSize>, kRememberedEvents> lines{};
    int next = 0;
    int count = 0;
    char header[kEventTextSize] = {};
};

EventLog gLog;

void writeText(const char *text)
{
    const size_t length = std::strlen(text);
    size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(STDERR_FILENO, text + written, length - written);
        if (n <= 0)
            return;
        written += size_t(n);
    }
}

// Async-signal-safe: only write(2) on memory that is already there.
void printLastEvents()
{
    writeText("\n");
    writeText(gLog.header);
    writeText("\nmonkey: the last events, oldest first:\n");
    const int shown = std::min(gLog.count, kRememberedEvents);
    for (int i = 0; i < shown; ++i) {
        const int slot = (gLog.next - shown + i + kRememberedEvents) % kRememberedEvents;
        writeText("  ");
        writeText(gLog.lines[size_t(slot)].data());
        writeText("\n");
    }
}

#ifndef QM_MONKEY_SANITIZED
void onCrash(int signal)
{
    printLastEvents();
    // The handler was reset: the signal now ends the program as it would have.
    std::raise(signal);
}
#endif

// Prints the last events if the program dies while the walk runs.
class CrashReport {
public:
    CrashReport()
    {
#ifdef QM_MONKEY_SANITIZED
        // The sanitizers print their report, then call this before the program ends.
        __sanitizer_set_death_callback(printLastEvents);
#else
        struct sigaction action = {};
        action.sa_handler = onCrash;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : kSignals)
            sigaction(signal, &action, &_previous[indexOf(signal)]);
#endif
    }
    ~CrashReport()
    {
#ifdef QM_MONKEY_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#else
        for (const int signal : kSignals)
            sigaction(signal, &_previous[indexOf(signal)], nullptr);
#endif
    }
    CrashReport(const CrashReport &) = delete;
    CrashReport &operator=(const CrashReport &) = delete;

private:
#ifndef QM_MONKEY_SANITIZED
    static constexpr std::array<int, 5> kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    static size_t indexOf(int signal)
    {
        return size_t(std::find(kSignals.begin(), kSignals.end(), signal) - kSignals.begin());
    }
    std::array<struct sigaction, kSignals.size()> _previous{};
#endif
};

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUILLMERE_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

int eventsFromEnvironment()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("QUILLMERE_MONKEY_EVENTS", &ok);
    return ok && events > 0 ? events : kDefaultEvents;
}

// What the walk does at one step. Taps and drags go through the window.
enum class Move {
    TapAnywhere,    // a point anywhere in the window
    TapControl,     // the middle of a button or row on show
    SwipeSideways,  // a horizontal drag across the middle
    Scroll,         // a vertical drag, either way
    PullDown,       // a drag down from near the top of the content
    Back,           // the bar's back or left button, when the top screen is not a root
    SwitchTab,      // an item of the tab bar
    Tick,           // the market moves: pushes to every live request
    DropSocket,     // the gateway drops the market socket: the app reconnects
    AlertPush,      // an alert notification through the push channel
};

struct Weighted {
    Move move;
    int weight;
};

// Back comes often enough that the stacks stay shallow: nearly every other tap opens
// something, and half of the swipes and scrolls end on a row.
constexpr std::array<Weighted, 10> kMoves{{
    {Move::TapAnywhere, 26},
    {Move::TapControl, 16},
    {Move::SwipeSideways, 6},
    {Move::Scroll, 8},
    {Move::PullDown, 3},
    {Move::Back, 24},
    {Move::SwitchTab, 7},
    {Move::Tick, 7},
    {Move::DropSocket, 1},
    {Move::AlertPush, 2},
}};

// The gateway's faults in turn, one per part of the faulty stretch.
struct Stretch {
    const char *name;
    gw::Fault fault;
    int delayMs;
};
constexpr std::array<Stretch, 6> kFaults{{
    {"close-socket", gw::Fault::CloseSocket, 0},
    {"silent", gw::Fault::Silent, 0},
    {"garbage", gw::Fault::Garbage, 0},
    {"unauthorized", gw::Fault::Unauthorized, 0},
    {"slow", gw::Fault::None, 400},
    {"error-replies", gw::Fault::None, 0},
}};

class MonkeyTest : public qmtest::WholeAppTest {
protected:
    void SetUp() override
    {
        // No browser engine: its processes are not the app's, and its own library trips
        // AddressSanitizer's new/delete size check. Web views stay empty.
        ui::WebView::setEngineAllowed(false);
        WholeAppTest::SetUp();
    }

    void TearDown() override
    {
        gateway().setFault(gw::Fault::None);
        gateway().setDelay(0);
        gateway().setErrorQid(QString());
        WholeAppTest::TearDown();
        ui::WebView::setEngineAllowed(true);
    }

    void walk(quint32 seed, int events);

private:
    void remember(int index, const QString &text)
    {
        std::array<char, kEventTextSize> &line = gLog.lines[size_t(gLog.next)];
        std::snprintf(line.data(), line.size(), "#%d %s", index, text.toUtf8().constData());
        gLog.next = (gLog.next + 1) % kRememberedEvents;
        ++gLog.count;
    }

    QPointF randomPoint()
    {
        const QSize size = window()->size();
        return {std::uniform_real_distribution<qreal>(1, size.width() - 1)(_random),
                std::uniform_real_distribution<qreal>(1, size.height() - 1)(_random)};
    }

    int randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

    Move pickMove()
    {
        int total = 0;
        for (const Weighted &w : kMoves)
            total += w.weight;
        int pick = randomInt(0, total - 1);
        for (const Weighted &w : kMoves) {
            if (pick < w.weight)
                return w.move;
            pick -= w.weight;
        }
        return Move::TapAnywhere;
    }

    QString perform(Move move);
    QString tapControl();
    QString back();
    void setStretch(int part);

    // Every navigation stack in the window: the tabs' and those presented.
    QList<ui::NavigationController *> stacks() const;
    [[nodiscard]] int depth() const;
    // The screen the user sees, by class.
    [[nodiscard]] QString screenName() const;

    std::mt19937 _random;
    QMap<QString, int> _reached;
};

QList<ui::NavigationController *> MonkeyTest::stacks() const
{
    QList<ui::NavigationController *> found;
    if (!window())
        return found;
    if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController())) {
        for (ui::ViewController *tab : tabs->viewControllers()) {
            if (auto *stack = qobject_cast<ui::NavigationController *>(tab))
                found.append(stack);
        }
    }
    for (ui::ViewController *presented : window()->presentedViewControllers()) {
        if (auto *stack = qobject_cast<ui::NavigationController *>(presented))
            found.append(stack);
    }
    return found;
}

int MonkeyTest::depth() const
{
    int deepest = 0;
    for (ui::NavigationController *stack : stacks())
        deepest = std::max(deepest, int(stack->viewControllers().size()));
    return deepest + int(window() ? window()->presentedViewControllers().size() : 0);
}

QString MonkeyTest::screenName() const
{
    ui::ViewController *screen = visibleScreen();
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("(none)");
}

QString MonkeyTest::tapControl()
{
    QList<QWidget *> controls;
    const QRect inside = window()->rect();
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
        if (!(qobject_cast<ui::Button *>(widget) || qobject_cast<ui::TableViewCell *>(widget)
              || qobject_cast<ui::CollectionViewCell *>(widget) || qobject_cast<ui::TabBar *>(widget))
            || !widget->isVisible())
            continue;
        const QRect shown = QRect(widget->mapTo(window(), QPoint()), widget->size()) & inside;
        if (shown.width() > 2 && shown.height() > 2)
            controls.append(widget);
    }
    if (controls.isEmpty()) {
        const QPointF point = randomPoint();
        tapAt(point);
        return QStringLiteral("tap (no control) %1,%2").arg(point.x()).arg(point.y());
    }
    QWidget *control = controls.at(randomInt(0, int(controls.size()) - 1));
    const QRect shown = QRect(control->mapTo(window(), QPoint()), control->size()) & inside;
    const QPointF point = QRectF(shown).center();
    const QString name = QString::fromLatin1(control->metaObject()->className());
    QString title;
    if (auto *button = qobject_cast<ui::Button *>(control))
        title = button->title(ui::Button::State::Normal);
    tapAt(point);
    return QStringLiteral("tap %1 \"%2\" at %3,%4").arg(name, title).arg(point.x()).arg(point.y());
}

QString MonkeyTest::back()
{
    // The top stack: a presented one over the tabs, else the selected tab's.
    ui::NavigationController *stack = nullptr;
    const QList<ui::ViewController *> presented = window()->presentedViewControllers();
    for (ui::ViewController *screen : presented) {
        if (auto *s = qobject_cast<ui::NavigationController *>(screen))
            stack = s;
    }
    if (!stack) {
        if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController()))
            stack = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    }
    if (!stack || !stack->topViewController())
        return QStringLiteral("back: no stack");
    const bool presentedStack = presented.contains(stack);
    if (stack->viewControllers().size() < 2 && !presentedStack)
        return QStringLiteral("back: at the root, nothing");
    ui::BarButtonItem *left = stack->topViewController()->navigationItem()->leftBarButtonItem();
    QWidget *button = left && left->customView() && left->customView()->isVisible() ? left->customView()
                                                                                    : stack->navigationBar()->backButton();
    if (stack->isNavigationBarHidden()) {
        // A screen that hides the bar has its own way out at the top (a close button).
        QList<QWidget *> top;
        for (ui::Button *candidate : stack->topViewController()->view()->findChildren<ui::Button *>()) {
            const QRect at(candidate->mapTo(window(), QPoint()), candidate->size());
            if (candidate->isVisible() && at.bottom() < kTopStrip && at.intersects(window()->rect()))
                top.append(candidate);
        }
        button = top.isEmpty() ? nullptr : top.at(randomInt(0, int(top.size()) - 1));
    }
    if (!button || !button->isVisible())
        return QStringLiteral("back: no button on show");
    const QRect shown = QRect(button->mapTo(window(), QPoint()), button->size()) & window()->rect();
    if (shown.isEmpty())
        return QStringLiteral("back: button outside the window");
    // The tap may close the stack: its name is taken first.
    const QString from = QString::fromLatin1(stack->topViewController()->metaObject()->className());
    tapAt(QRectF(shown).center());
    return QStringLiteral("back on %1").arg(from);
}

QString MonkeyTest::perform(Move move)
{
    const QSize size = window()->size();
    switch (move) {
    case Move::TapAnywhere: {
        const QPointF point = randomPoint();
        tapAt(point);
        return QStringLiteral("tap at %1,%2").arg(point.x()).arg(point.y());
    }
    case Move::TapControl:
        return tapControl();
    case Move::SwipeSideways: {
        const qreal y = randomInt(80, size.height() - 80);
        const bool left = randomInt(0, 1) == 0;
        const QPointF from(left ? size.width() - 30 : 30, y);
        const QPointF to(left ? 30 : size.width() - 30, y + randomInt(-20, 20));
        drag(from, to);
        return QStringLiteral("swipe %1 at y %2").arg(left ? "left" : "right").arg(y);
    }
    case Move::Scroll: {
        const qreal x = randomInt(20, size.width() - 20);
        const qreal from = randomInt(120, size.height() - 60);
        const qreal to = std::clamp<qreal>(from + randomInt(-400, 400), 70, size.height() - 10);
        drag(QPointF(x, from), QPointF(x + randomInt(-10, 10), to), randomInt(3, 12));
        return QStringLiteral("scroll at x %1 from y %2 to %3").arg(x).arg(from).arg(to);
    }
    case Move::PullDown: {
        const qreal x = randomInt(40, size.width() - 40);
        drag(QPointF(x, 120), QPointF(x, 420), 12);
        return QStringLiteral("pull down at x %1").arg(x);
    }
    case Move::Back:
        return back();
    case Move::SwitchTab: {
        auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController());
        if (!tabs)
            return QStringLiteral("switch tab: no tabs");
        const int index = randomInt(0, core::TabShellScreen::kTabCount - 1);
        ui::TabBar *bar = tabs->tabBar();
        tapAt(inWindow(bar, bar->itemRect(index).center()));
        return QStringLiteral("tab %1").arg(index);
    }
    case Move::Tick: {
        const int ticks = randomInt(1, 3);
        for (int i = 0; i < ticks; ++i)
            gateway().tick();
        return QStringLiteral("tick x%1").arg(ticks);
    }
    case Move::DropSocket:
        gateway().dropMarketSockets();
        return QStringLiteral("drop the market socket");
    case Move::AlertPush: {
        static const std::array<qint64, 4> kTypes{11, 21, 31, 41};
        const qint64 type = kTypes[size_t(randomInt(0, 3))];
        const int got = gateway().alerts().pushAlert(type, 1, QStringLiteral("SH600000"), QStringLiteral("10.00"),
                                                     1500000000);
        return QStringLiteral("alert push of type %1 (%2 clients)").arg(type).arg(got);
    }
    }
    return QStringLiteral("?");
}

void MonkeyTest::setStretch(int part)
{
    const Stretch &stretch = kFaults[size_t(part) % kFaults.size()];
    gateway().setFault(stretch.fault);
    gateway().setDelay(stretch.delayMs);
    gateway().setErrorQid(part % int(kFaults.size()) == int(kFaults.size()) - 1 ? QStringLiteral("17") : QString());
}

void MonkeyTest::walk(quint32 seed, int events)
{
    _random.seed(seed);
    std::snprintf(gLog.header, sizeof gLog.header,
                  "monkey: seed %u, %d events; replay: QUILLMERE_MONKEY_SEED=%u QUILLMERE_MONKEY_EVENTS=%d", seed,
                  events, seed, events);
    gLog.next = 0;
    gLog.count = 0;
    const CrashReport crashReport;

    // A returning user, logged out, in the tab shell.
    startApp(/*firstLaunch=*/false);
    ASSERT_TRUE(qobject_cast<core::TabShellScreen *>(window()->rootViewController()));

    // The faults run through the middle fifth of the walk, each for a part of it.
    const int faultsFrom = events * 2 / 5;
    const int faultsTo = events * 3 / 5;
    const int faultPart = std::max(1, (faultsTo - faultsFrom) / int(kFaults.size()));
    int deepest = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < events; ++i) {
        if (i >= faultsFrom && i < faultsTo && (i - faultsFrom) % faultPart == 0) {
            const int part = (i - faultsFrom) / faultPart;
            setStretch(part);
            remember(i, QStringLiteral("gateway fault: %1").arg(kFaults[size_t(part) % kFaults.size()].name));
        } else if (i == faultsTo) {
            gateway().setFault(gw::Fault::None);
            gateway().setDelay(0);
            gateway().setErrorQid(QString());
            remember(i, QStringLiteral("gateway faults off"));
        }

        const Move move = pickMove();
        // Recorded before it runs: a crash inside it still shows it.
        remember(i, QStringLiteral("on %1 (depth %2): ...").arg(screenName()).arg(depth()));
        const QString done = perform(move);
        gLog.next = (gLog.next - 1 + kRememberedEvents) % kRememberedEvents;
        --gLog.count;
        remember(i, QStringLiteral("on %1: %2").arg(screenName(), done));

        // The app takes in what happened before the next event: posted work, deletions,
        // replies already there.
        flushEvents();
        const QString screen = screenName();
        ++_reached[screen];

        const int now = depth();
        deepest = std::max(deepest, now);
        if (now > kMaxDepth)
            FAIL() << "a screen stack " << now << " deep after event " << i;
        const QStringList warnings = _deletedObjectWarnings->seen();
        if (!warnings.isEmpty()) {
            FAIL() << "Qt warned about a deleted object after event " << i << ":\n"
                   << warnings.join(QLatin1Char('\n')).toStdString();
        }
        // Now and then the app catches up with the network, as a user reads a screen.
        if (i % 50 == 49) {
            (void)QTest::qWaitFor(
                [] { return core::HttpClient::shareRequest().requestQueue().inFlightCount() == 0; }, 2000);
        }
    }
    gateway().setFault(gw::Fault::None);
    gateway().setDelay(0);
    gateway().setErrorQid(QString());

    QStringList reached;
    for (auto it = _reached.constBegin(); it != _reached.constEnd(); ++it)
        reached.append(QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value()));
    std::printf("monkey: seed %u, %d events in %.1f s, deepest stack %d, %d screens reached:\n  %s\n", seed, events,
                double(clock.elapsed()) / 1000.0, deepest, int(_reached.size()),
                reached.join(QStringLiteral("\n  ")).toUtf8().constData());
    std::fflush(stdout);
}

TEST_F(MonkeyTest, RandomWalkOverTheWholeApp)
{
    walk(seedFromEnvironment(), eventsFromEnvironment());
    if (HasFailure())
        printLastEvents();
}

} // namespace
