// The walk's clock (tests/app/monkey/WalkClock) and the app's time bounds on its requests:
// a bound is the app's own, so it runs on the clock only the walk moves, never on the
// machine's. On the machine's clock a request that waited at the gateway while a loaded
// machine let other answers go one at a time ran out of time in one run of a seed and not
// in the next. Each case holds its request at the gateway and moves only the walk's clock.
#include "tests/app/monkey/WalkClock.h"

#include "Classes/Core/Network/RequestQueue.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "tools/gateway/Gateway.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using qmtest::monkey::WalkClock;
using namespace std::chrono_literals;

constexpr int kWaitMs = 5000;
// Far longer than the test takes on the machine's clock: only the walk's clock can reach it.
constexpr std::chrono::milliseconds kBound = 60s;

// One way the app bounds a request in time. `start` makes the request, owned by `owner`, and
// calls `ended` when the bound has ended it.
struct BoundCase {
    const char *name;
    std::function<void(QObject *owner, const QUrl &url, std::function<void()> ended)> start;
};

class WalkClockTest : public ::testing::TestWithParam<BoundCase> {
protected:
    void SetUp() override
    {
        ASSERT_NE(WalkClock::instance(), nullptr) << "the walk's event dispatcher is not installed";
        ASSERT_TRUE(_gateway.listen());
        _gateway.setHttpHold([](const gateway::Request &) { return true; });
        WalkClock::instance()->setVirtual(true);
    }

    void TearDown() override
    {
        // The requests go (aborted) before what their handlers reach.
        delete _owner.release();
        WalkClock::instance()->setVirtual(false);
        while (!_gateway.heldHttp().isEmpty())
            _gateway.dropHttp(0);
        _gateway.setHttpHold({});
    }

    gateway::Gateway _gateway{1};
    bool _ended = false;
    std::unique_ptr<QObject> _owner = std::make_unique<QObject>();
};

TEST_P(WalkClockTest, ARequestsTimeBoundRunsOnTheWalksClock)
{
    GetParam().start(_owner.get(), QUrl(_gateway.baseUrl() + QStringLiteral("/main/echo")), [this] { _ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return _gateway.heldHttp().size() == 1; }, kWaitMs))
        << "the request never reached the gateway";
    // The machine's time passes (the wait above took some); the walk's has not moved.
    WalkClock::instance()->advance(kBound.count() - 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(_ended) << "the bound ended the request before its time on the walk's clock";
    WalkClock::instance()->advance(1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return _ended; }, kWaitMs))
        << "the bound never ended the request once the walk's clock reached it";
    EXPECT_EQ(_gateway.heldHttp().size(), 1) << "the gateway still held it: only the bound ended it";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, WalkClockTest,
    ::testing::Values(
        BoundCase{"RequestQueueTimeOut",
                  [](QObject *owner, const QUrl &url, std::function<void()> ended) {
                      auto *queue = new core::network::RequestQueue(owner);
                      queue->setTimeout(kBound);
                      queue->enqueue(QNetworkRequest(url), "GET", QByteArray(),
                                     [ended](bool, const QJsonObject &, const reactive::Error &error) {
                                         if (error.code == QNetworkReply::TimeoutError)
                                             ended();
                                     });
                  }},
        BoundCase{"ReplyLimitTimeBound",
                  [](QObject *owner, const QUrl &url, std::function<void()> ended) {
                      QNetworkReply *reply = foundation::NetworkAccess::manager()->get(QNetworkRequest(url));
                      reply->setParent(owner);
                      foundation::ReplyLimit::apply(reply, 1024, kBound);
                      QObject::connect(reply, &QNetworkReply::finished, reply, [reply, ended] {
                          if (foundation::ReplyLimit::pastTimeBound(reply))
                              ended();
                          reply->deleteLater();
                      });
                  }},
        BoundCase{"TransferTimeOut",
                  [](QObject *owner, const QUrl &url, std::function<void()> ended) {
                      QNetworkRequest request(url);
                      request.setTransferTimeout(int(kBound.count()));
                      QNetworkReply *reply = foundation::NetworkAccess::manager()->get(request);
                      reply->setParent(owner);
                      QObject::connect(reply, &QNetworkReply::finished, reply, [reply, ended] {
                          if (reply->error() != QNetworkReply::NoError)
                              ended();
                          reply->deleteLater();
                      });
                  }}),
    [](const ::testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

} // namespace
