// The reachability monitor against a real listening gateway that stops and restarts.
#include "Platform/Services/Reachability.h"
#include "tools/gateway/Gateway.h"

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 5000;

} // namespace

TEST(Reachability, SeesTheHostGoAndComeBack)
{
    auto gateway = std::make_unique<gw::Gateway>();
    ASSERT_TRUE(gateway->listen());
    const quint16 port = gateway->port();

    Reachability reachability(gateway->hostPort());
    QList<Reachability::NetworkStatus> changes;
    const auto subscription = reachability.reachabilityChanges().subscribe(
        [&changes](Reachability::NetworkStatus status) { changes.append(status); });
    ASSERT_TRUE(reachability.startNotifier());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reachability.currentReachabilityStatus() != Reachability::NotReachable; }, kWaitMs));
    EXPECT_TRUE(changes.isEmpty()) << "the first result is not a change";

    gateway.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 1; }, kWaitMs));
    EXPECT_EQ(changes.last(), Reachability::NotReachable);
    EXPECT_EQ(reachability.currentReachabilityStatus(), Reachability::NotReachable);

    gateway = std::make_unique<gw::Gateway>();
    ASSERT_TRUE(gateway->listen(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.size() == 2; }, kWaitMs));
    EXPECT_NE(changes.last(), Reachability::NotReachable);
    subscription.dispose();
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
        EXPECT_EQ(reachability.startNotifier(), c.probes);
        if (c.probes) {
            EXPECT_EQ(reachability.port(), c.port);
        }
        reachability.stopNotifier();
        EXPECT_FALSE(reachability.isNotifying());
    }
}
