#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestHooks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

using foundation::Dispatch;
using foundation::TestHooks;

namespace {

constexpr int kWaitMs = 5000;
constexpr int kDelayMs = 30;

QThread *mainThread()
{
    return QCoreApplication::instance()->thread();
}

} // namespace

TEST(Dispatch, BackgroundRunsOnALowPriorityThreadAndComesBackToMain)
{
    QObject screen;
    std::atomic<QThread *> workerThread = nullptr;
    std::atomic<int> workerPriority = -1;
    QThread *deliveredOn = nullptr;
    int result = 0;
    Dispatch::background([&, guard = &screen] {
        workerThread = QThread::currentThread();
        workerPriority = QThread::currentThread()->priority();
        const int computed = 6 * 7;
        Dispatch::mainAsync(guard, [&, computed] {
            deliveredOn = QThread::currentThread();
            result = computed;
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != 0; }, kWaitMs));
    EXPECT_EQ(result, 42);
    EXPECT_NE(workerThread.load(), mainThread());
    EXPECT_EQ(workerPriority.load(), int(QThread::LowPriority));
    EXPECT_EQ(deliveredOn, mainThread());
}

TEST(Dispatch, BackgroundOnTheCallerRunsAtOnceAndItsResultsComeBackInOrder)
{
    TestHooks::setBackgroundOnCaller(true);
    QObject screen;
    QList<int> delivered;
    QThread *ranOn = nullptr;
    for (int i = 1; i <= 3; ++i) {
        Dispatch::background([&, i] {
            ranOn = QThread::currentThread();
            Dispatch::mainAsync(&screen, [&, i] { delivered.append(i); });
        });
    }
    TestHooks::setBackgroundOnCaller(false);
    EXPECT_EQ(ranOn, mainThread());
    EXPECT_TRUE(delivered.isEmpty()) << "what it brings back is still queued";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, QList<int>({1, 2, 3}));
}

TEST(Dispatch, MainAsyncIsQueuedNotRunAtOnce)
{
    QObject screen;
    bool ran = false;
    Dispatch::mainAsync(&screen, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, kWaitMs));
}

TEST(Dispatch, CallsForADestroyedContextAreDropped)
{
    auto screen = std::make_unique<QObject>();
    int dropped = 0;
    Dispatch::mainAsync(screen.get(), [&] { ++dropped; });
    Dispatch::mainAfter(screen.get(), kDelayMs, [&] { ++dropped; });
    // A result coming back from a worker after the screen closed. The main
    // thread waits without running events, so nothing is delivered before the
    // screen goes.
    QSemaphore queued;
    QObject *raw = screen.get();
    Dispatch::background([&, raw] {
        Dispatch::mainAsync(raw, [&] { ++dropped; });
        queued.release();
    });
    ASSERT_TRUE(queued.tryAcquire(1, kWaitMs));
    screen.reset();

    // Calls queued after the ones above show that the queue has been worked off.
    bool later = false;
    bool laterTimer = false;
    Dispatch::mainAsync(nullptr, [&] { later = true; });
    Dispatch::mainAfter(nullptr, 2 * kDelayMs, [&] { laterTimer = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later && laterTimer; }, kWaitMs));
    EXPECT_EQ(dropped, 0);
}

TEST(Dispatch, MainAfterRunsLaterOnTheMainThreadFromAnyThread)
{
    QObject screen;
    QThread *ranOn = nullptr;
    bool ranFromWorker = false;
    Dispatch::mainAfter(&screen, kDelayMs, [&] { ranOn = QThread::currentThread(); });
    EXPECT_EQ(ranOn, nullptr);
    Dispatch::background([&, guard = &screen] {
        Dispatch::mainAfter(guard, kDelayMs, [&] {
            ranFromWorker = QThread::currentThread() == mainThread();
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn && ranFromWorker; }, kWaitMs));
    EXPECT_EQ(ranOn, mainThread());
}

namespace {

// Far longer than the program below may take to end.
constexpr std::chrono::seconds kStuckWork{120};
constexpr int kEndingChildMs = 60000;

} // namespace

// Run by the case below in a program of its own (QM_DISPATCH_EXIT_CHILD set): leaves work on
// the background pool that runs far past the application's last wait, and ends.
TEST(DispatchExitChild, LeavesWorkRunningAndEnds)
{
    if (qEnvironmentVariableIsEmpty("QM_DISPATCH_EXIT_CHILD"))
        GTEST_SKIP() << "run by Dispatch.TheApplicationsEndWaitsForWorkUpToItsBound";
    TestHooks::setTimeBound(TestHooks::kLastWaitTime, std::chrono::milliseconds(300));
    QSemaphore started;
    Dispatch::background([&started] {
        started.release();
        QThread::sleep(ulong(kStuckWork.count()));
    });
    ASSERT_TRUE(started.tryAcquire(1, kWaitMs));
    std::puts("working");
    std::fflush(stdout);
}

// Work still running when the application goes is waited for up to a bound, then left to
// end with the process: the program ends, says so, and ends cleanly.
TEST(Dispatch, TheApplicationsEndWaitsForWorkUpToItsBound)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_DISPATCH_EXIT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DispatchExitChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = child.waitForFinished(kEndingChildMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    ASSERT_TRUE(ended) << "the program still runs:\n" << output.toStdString();
    EXPECT_TRUE(output.contains("working")) << output.toStdString();
    EXPECT_TRUE(output.contains("still running at the application's end")) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}
