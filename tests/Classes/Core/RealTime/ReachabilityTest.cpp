// The reachability monitor against a real listening gateway that stops, stalls and
// restarts on loopback.
#include "Platform/Services/Reachability.h"
#include "tools/gateway/Gateway.h"

#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kReachabilityWaitMs = 5000;

Reachability::Timings shortTimings()
{
    Reachability::Timings timings;
    timings.probeIntervalMs = 100;
    timings.probeTimeoutMs = 300;
    timings.quietMs = 400;
    return timings;
}

// A monitor that probes (whatever the system offers) and records its changes.
struct Watch {
    Reachability reachability;
    QList<Reachability::NetworkStatus> changes;
    reactive::Disposable subscription;

    Watch(const QString &host, const Reachability::Timings &timings)
        : reachability(host)
    {
        reachability.setSource(Reachability::Source::Probe);
        reachability.setTimings(timings);
        subscription = reachability.reachabilityChanges().subscribe(
            [this](Reachability::NetworkStatus status) { changes.append(status); });
    }
    ~Watch() { subscription.dispose(); }

    [[nodiscard]] bool waitReachable()
    {
        return QTest::qWaitFor(
            [this] { return reachability.currentReachabilityStatus() != Reachability::NotReachable; }, kReachabilityWaitMs);
    }
};

} // namespace

// At the real intervals: an outage needs two refused probes, and a host that
// returns is seen within two seconds.
TEST(Reachability, SeesTheHostGoAndComeBackWithinTwoSeconds)
{
    auto gateway = std::make_unique<gateway::Gateway>();
    ASSERT_TRUE(gateway->listen());
    const quint16 port = gateway->port();
    Watch watch(gateway->hostPort(), Reachability::Timings{});
    ASSERT_TRUE(watch.reachability.startNotifier());
    ASSERT_TRUE(watch.waitReachable());
    EXPECT_TRUE(watch.changes.isEmpty()) << "the first result is not a change";

    gateway.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changes.size() == 1; }, kReachabilityWaitMs));
    EXPECT_EQ(watch.changes.last(), Reachability::NotReachable);
    EXPECT_EQ(watch.reachability.currentReachabilityStatus(), Reachability::NotReachable);

    gateway = std::make_unique<gateway::Gateway>();
    ASSERT_TRUE(gateway->listen(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changes.size() == 2; }, 2000));
    EXPECT_NE(watch.changes.last(), Reachability::NotReachable);
}

// At the real intervals: a gateway that takes two seconds to accept (its backlog
// full, SYNs dropped) is slow, not gone.
TEST(Reachability, AStalledAcceptShorterThanTheProbeTimeOutIsNoOutage)
{
    constexpr int kStallMs = 2000;
    gateway::Gateway gateway;
    ASSERT_TRUE(gateway.listen());
    Watch watch(gateway.hostPort(), Reachability::Timings{});
    ASSERT_TRUE(watch.reachability.startNotifier());
    ASSERT_TRUE(watch.waitReachable());
    const int probesBefore = watch.reachability.probeCount();

    gateway.setAcceptStalled(true);
    EXPECT_FALSE(QTest::qWaitFor([&] { return !watch.changes.isEmpty(); }, kStallMs));
    gateway.setAcceptStalled(false);
    // Long enough for the stalled probes to finish and a new one to run.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !watch.changes.isEmpty(); }, 2 * Reachability::Timings{}.probeIntervalMs));
    EXPECT_GT(watch.reachability.probeCount(), probesBefore) << "the host was probed during the stall";
    EXPECT_NE(watch.reachability.currentReachabilityStatus(), Reachability::NotReachable);
}

TEST(Reachability, AHostThatStallsPastTwoProbeTimeOutsIsAnOutageUntilItAcceptsAgain)
{
    const Reachability::Timings timings = shortTimings();
    gateway::Gateway gateway;
    ASSERT_TRUE(gateway.listen());
    Watch watch(gateway.hostPort(), timings);
    ASSERT_TRUE(watch.reachability.startNotifier());
    ASSERT_TRUE(watch.waitReachable());

    QElapsedTimer clock;
    clock.start();
    gateway.setAcceptStalled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changes.size() == 1; }, kReachabilityWaitMs));
    EXPECT_EQ(watch.changes.last(), Reachability::NotReachable);
    EXPECT_GE(clock.elapsed(), 2 * timings.probeTimeoutMs) << "one timed-out probe made an outage";

    gateway.setAcceptStalled(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changes.size() == 2; }, kReachabilityWaitMs));
    EXPECT_NE(watch.changes.last(), Reachability::NotReachable);
}

TEST(Reachability, ReportedTrafficKeepsTheHostUpWithoutProbes)
{
    Reachability::Timings timings = shortTimings();
    // Far longer than the pauses between reports, even on a busy machine.
    timings.quietMs = 1500;
    gateway::Gateway gateway;
    ASSERT_TRUE(gateway.listen());
    Watch watch(gateway.hostPort(), timings);
    ASSERT_TRUE(watch.reachability.startNotifier());
    ASSERT_TRUE(watch.waitReachable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.reachability.probeCount() >= 2; }, kReachabilityWaitMs))
        << "a quiet host is probed";

    // The owner's connection keeps talking while new connections would stall.
    gateway.setAcceptStalled(true);
    watch.reachability.reportActivity();
    const int probes = watch.reachability.probeCount();
    QTimer talk;
    talk.setInterval(timings.probeIntervalMs);
    QObject::connect(&talk, &QTimer::timeout, &talk, [&watch] { watch.reachability.reportActivity(); });
    talk.start();
    // Several probe time-outs: had a probe counted, the stall would have made an outage.
    EXPECT_FALSE(QTest::qWaitFor(
        [&] { return !watch.changes.isEmpty() || watch.reachability.probeCount() > probes + 1; },
        4 * timings.probeTimeoutMs))
        << "probes ran while the host was talking";
    talk.stop();
    EXPECT_TRUE(watch.changes.isEmpty());

    // Silence: now the stall counts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.changes.size() == 1; }, kReachabilityWaitMs));
    EXPECT_EQ(watch.changes.last(), Reachability::NotReachable);
    // Traffic is proof of life by itself.
    watch.reachability.reportActivity();
    ASSERT_EQ(watch.changes.size(), 2);
    EXPECT_NE(watch.changes.last(), Reachability::NotReachable);
    gateway.setAcceptStalled(false);
}

TEST(Reachability, HostNames)
{
    struct Case {
        const char *name;
        const char *host;
        bool probes;
        quint16 port;
    };
    const Case cases[] = {
        {"host and port", "127.0.0.1:8765", true, 8765},
        {"host alone uses port 80", "localhost", true, Reachability::kDefaultPort},
        {"bracketed IPv6 with port", "[::1]:9000", true, 9000},
        {"port out of range", "127.0.0.1:70000", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reachability reachability(QString::fromLatin1(c.host));
        reachability.setSource(Reachability::Source::Probe);
        EXPECT_EQ(reachability.startNotifier(), c.probes);
        if (c.probes) {
            EXPECT_EQ(reachability.port(), c.port);
        }
        reachability.stopNotifier();
        EXPECT_FALSE(reachability.isNotifying());
    }
}
