// The monkey: a seeded walk over the whole app as a new user, 5,000 events by default
// (docs/testing.md, "The monkey"). The program lives in tests/app/monkey:
//
//   Walk.h/.cpp    the walk: the loop, and what follows each event (the clock's step, the
//                  wait for quiet, the log line, the checks that fail it)
//   Moves.cpp      what the walk does at one event (the finger, back, tabs, typing, ...)
//   Routes.h/.cpp  the ways it goes somewhere on purpose: routes to screens, back to a
//                  tab, the login and the logout
//   Quiet.h/.cpp   the wait until the app and the gateway are quiet, and the order in
//                  which held answers are let go
//   OnShow.h/.cpp  what the window shows and where a finger lands
//   Screens.h/.cpp the lifecycle test's screens (the coverage) and the deep links
//   EventLog, Trace the log file and the crash report; QUILLMERE_MONKEY_TRACE
//   WalkClock      the main thread's event dispatcher: the app's timers on the walk's clock
// Product code's seams for it are all in Platform/Foundation/TestHooks.h.
//
// It fails on a crash, a sanitizer report, a Qt warning about a deleted object, a
// navigation stack deeper than 30, a pushed screen with no way back, a market socket that
// never comes back after the faults, or fewer screens of the lifecycle test reached than
// its floor; it then prints the command that replays the walk and its last events.
//
//   QUILLMERE_MONKEY_SEED     the seed (1)
//   QUILLMERE_MONKEY_EVENTS   how many events (5000)
//   QUILLMERE_MONKEY_LOG      a file that gets every event and the screen it landed on
//   QUILLMERE_MONKEY_FLOOR    the fewest lifecycle screens the walk must reach (0)
//   QUILLMERE_MONKEY_REACHED  a file that gets the names of the screens reached
//   QUILLMERE_MONKEY_TOGETHER files written by QUILLMERE_MONKEY_REACHED, comma-separated:
//                             the Together case reads them and needs QUILLMERE_MONKEY_FLOOR
//                             screens over all of them
//   QUILLMERE_MONKEY_TRACE    a file that gets the trace (tests/app/monkey/Trace.h)
//
// scripts/monkey --seed N --events N --log FILE [--sanitize] builds and runs it.
#include "tests/app/monkey/Screens.h"
#include "tests/app/monkey/Walk.h"
#include "tests/app/monkey/WalkClock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

constexpr int kDefaultEvents = 5000;
constexpr quint32 kDefaultSeed = 1;
// Far beyond any wake-up, however loaded the machine: only a loop that sleeps on reaches it.
constexpr int kHungWaitMs = 60000;
// A time-out of the app's, on the walk's clock.
constexpr int kAppTimeoutMs = 10000;

quint32 seedFromEnvironment()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUILLMERE_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : kDefaultSeed;
}

using MonkeyTest = qmtest::monkey::Walk;

TEST_F(MonkeyTest, RandomWalkOverTheWholeApp)
{
    walk(seedFromEnvironment(), qmtest::monkey::intFromEnvironment("QUILLMERE_MONKEY_EVENTS", kDefaultEvents));
    if (HasFailure())
        qmtest::monkey::EventLog::printLastEvents();
}

// The screens the seeds' walks reached together (their QUILLMERE_MONKEY_REACHED files).
TEST(MonkeyCoverage, Together)
{
    const QString files = qEnvironmentVariable("QUILLMERE_MONKEY_TOGETHER");
    if (files.isEmpty())
        GTEST_SKIP() << "no walks named in QUILLMERE_MONKEY_TOGETHER";
    QSet<QString> reached;
    for (const QString &path : files.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no walk wrote " << path.toStdString();
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                reached.insert(QString::fromUtf8(line));
        }
    }
    QStringList missed;
    for (const qmtest::monkey::ScreenCase &c : qmtest::monkey::screenCases()) {
        if (!reached.contains(QString::fromLatin1(c.name)))
            missed.append(QString::fromLatin1(c.name));
    }
    const int together = int(qmtest::monkey::screenCases().size() - missed.size());
    std::printf("screens reached: %d of %d\nscreens missed: %s\n", together, int(qmtest::monkey::screenCases().size()),
                missed.isEmpty() ? "none" : missed.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    EXPECT_GE(together, qmtest::monkey::intFromEnvironment("QUILLMERE_MONKEY_FLOOR", 0));
}

// A call posted from another thread while the loop waits ends the wait at once: the loop
// must not sleep on with the call sent and nothing left to wake it. A machine-clock timer
// ends a wait that would otherwise never end; the case fails if it had to.
TEST(WalkClockTest, ACallPostedFromAnotherThreadEndsTheWait)
{
    qmtest::monkey::WalkClock *clock = qmtest::monkey::WalkClock::instance();
    ASSERT_NE(clock, nullptr);
    for (int round = 0; round < 20; ++round) {
        bool called = false;
        bool gaveUp = false;
        QTimer hung;
        hung.setProperty(qmtest::monkey::WalkClock::kMachineClock, true);
        hung.setSingleShot(true);
        QObject::connect(&hung, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
        hung.start(kHungWaitMs);
        // The other thread posts once the loop is about to sleep.
        QSemaphore blocking;
        const QMetaObject::Connection watch =
            QObject::connect(clock, &QAbstractEventDispatcher::aboutToBlock, clock, [&blocking] { blocking.release(); }, Qt::DirectConnection);
        std::thread poster([&] {
            blocking.acquire();
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&called] { called = true; }, Qt::QueuedConnection);
        });
        while (!called && !gaveUp)
            clock->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QObject::disconnect(watch);
        blocking.release();
        poster.join();
        ASSERT_TRUE(called) << "round " << round;
        ASSERT_FALSE(gaveUp) << "round " << round << ": the loop slept on after the posted call was sent";
    }
}

// A timer the app hangs under one of its replies (the request queue's time-out) runs on the
// walk's clock, as the app's other timers do; the reply's own stays on the machine's.
TEST(WalkClockTest, ATimerTheAppHangsUnderAReplyRunsOnTheWalksClock)
{
    qmtest::monkey::WalkClock *clock = qmtest::monkey::WalkClock::instance();
    ASSERT_NE(clock, nullptr);
    QNetworkAccessManager network;
    // Nothing listens there: the reply fails, and what matters is only where it stands.
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:9/")))));
    clock->setVirtual(true);
    bool fired = false;
    auto *timeout = new QTimer(reply.get());
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, [&fired] { fired = true; });
    timeout->start(kAppTimeoutMs);
    const qint64 walkNow = clock->now();
    EXPECT_EQ(clock->nextDue(), walkNow + kAppTimeoutMs) << "the timer waits on the walk's clock";
    clock->advance(kAppTimeoutMs - 1);
    EXPECT_FALSE(fired);
    clock->advance(1);
    EXPECT_TRUE(fired);
    clock->setVirtual(false);
}

} // namespace

// The walk's event dispatcher, before the application exists (tests/support/TestMain.cpp).
void qmTestBeforeApplication()
{
    qmtest::monkey::WalkClock::install();
}
