// Giving up a request: when the last subscriber of a GET's signal disposes, the
// request leaves the queue or is aborted, so fresh requests never wait behind
// stale ones. Requests that change data run to their end.
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Reactive/Disposable.h"
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const QString kCancelEchoPath = QStringLiteral("/main/echo");
constexpr int kDelayMs = 400;

class RequestCancelTest : public NetworkTest {
protected:
    static reactive::Signal<QJsonObject> echo(int i)
    {
        return client().getWithMethod(QStringLiteral("echo"), {{QStringLiteral("i"), i}});
    }
    // The values of "i" the gateway has been asked for, in order.
    QStringList askedFor()
    {
        QStringList asked;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            if (request.path == kCancelEchoPath)
                asked.append(request.queryValue(QStringLiteral("i")));
        }
        return asked;
    }
};

} // namespace

TEST_F(RequestCancelTest, AWaitingRequestLeavesTheQueueWhenItsLastSubscriberDisposes)
{
    gateway().setDelay(kDelayMs);
    std::vector<std::unique_ptr<SignalRecorder>> running;
    for (int i = 0; i < core::network::RequestQueue::kMaxInFlight; ++i)
        running.push_back(std::make_unique<SignalRecorder>(echo(i)));
    ASSERT_EQ(queue().inFlightCount(), core::network::RequestQueue::kMaxInFlight);

    const reactive::Signal<QJsonObject> stale = echo(100);
    auto first = std::make_unique<SignalRecorder>(stale);
    auto second = std::make_unique<SignalRecorder>(stale);
    ASSERT_EQ(queue().waitingCount(), 1);
    first.reset();
    EXPECT_EQ(queue().waitingCount(), 1) << "another subscriber still wants it";
    second.reset();
    EXPECT_EQ(queue().waitingCount(), 0);
    EXPECT_EQ(queue().inFlightCount(), core::network::RequestQueue::kMaxInFlight);

    SignalRecorder late(stale);
    ASSERT_EQ(late.errors.size(), 1) << "a late subscriber learns it was given up";
    EXPECT_EQ(late.errors.first().code, int(QNetworkReply::OperationCanceledError));

    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(askedFor().contains(QStringLiteral("100"))) << "the gateway never saw it";
    gateway().setDelay(0);
}

TEST_F(RequestCancelTest, ARunningRequestIsAbortedWhenItsLastSubscriberDisposes)
{
    gateway().setDelay(kDelayMs);
    auto recorder = std::make_unique<SignalRecorder>(echo(1));
    ASSERT_TRUE(qmtest::waitFor([&] { return askedFor().contains(QStringLiteral("1")); }, kWaitMs));
    ASSERT_EQ(queue().inFlightCount(), 1);
    recorder.reset();
    EXPECT_EQ(queue().inFlightCount(), 0);
    gateway().setDelay(0);
}

TEST_F(RequestCancelTest, SearchAsYouTypeNeverQueuesStaleQueriesAheadOfTheFreshOne)
{
    constexpr int kKeystrokes = 12;
    gateway().setDelay(kDelayMs);
    reactive::SerialDisposable search;
    QList<QJsonObject> results;
    int mostWaiting = 0;
    for (int i = 0; i < kKeystrokes; ++i) {
        search.set(echo(i).subscribe([&results](const QJsonObject &reply) { results.append(reply); }));
        mostWaiting = qMax(mostWaiting, queue().waitingCount());
        EXPECT_LE(queue().inFlightCount(), 1) << "keystroke " << i;
    }
    EXPECT_EQ(mostWaiting, 0);

    ASSERT_TRUE(qmtest::waitFor([&] { return !results.isEmpty(); }, kWaitMs));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().value(QStringLiteral("path")).toString(), kCancelEchoPath);
    EXPECT_TRUE(askedFor().contains(QString::number(kKeystrokes - 1))) << "the last query was asked";
    search.dispose();
    gateway().setDelay(0);
}

TEST_F(RequestCancelTest, RequestsThatChangeDataRunOnWithoutSubscribers)
{
    gateway().setDelay(kDelayMs);
    const int before = _echoCount;
    auto post = std::make_unique<SignalRecorder>(client().postWithMethod(QStringLiteral("echo"), {}));
    auto remove = std::make_unique<SignalRecorder>(client().deleteWithMethod(QStringLiteral("echo"), {}));
    post.reset();
    remove.reset();
    EXPECT_EQ(queue().inFlightCount(), 2);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(_echoCount, before + 2);
    gateway().setDelay(0);
}

TEST_F(RequestCancelTest, AGetThatNobodySubscribedToRunsToItsEnd)
{
    const reactive::Signal<QJsonObject> unobserved = echo(7);
    ASSERT_TRUE(waitUntilIdle());
    SignalRecorder late(unobserved);
    ASSERT_EQ(late.values.size(), 1);
    EXPECT_TRUE(late.errors.isEmpty());
}

TEST_F(RequestCancelTest, AQueueThatGoesAbortsItsRequestsAndCallsNoCompletion)
{
    gateway().setDelay(kDelayMs);
    QNetworkAccessManager *manager = foundation::NetworkAccess::manager();
    const auto replies = [manager] { return manager->findChildren<QNetworkReply *>().size(); };
    ASSERT_TRUE(qmtest::waitFor([&] { return replies() == 0; }, kWaitMs));

    auto going = std::make_unique<core::network::RequestQueue>(nullptr);
    int completions = 0;
    const int requests = core::network::RequestQueue::kMaxInFlight + 1;
    for (int i = 0; i < requests; ++i) {
        going->enqueue(QNetworkRequest(QUrl(gatewayUrl(kCancelEchoPath))), "GET", QByteArray(),
                       [&completions](bool, const QJsonObject &, const reactive::Error &) { ++completions; });
    }
    ASSERT_EQ(going->inFlightCount(), core::network::RequestQueue::kMaxInFlight);
    ASSERT_EQ(going->waitingCount(), 1);
    ASSERT_TRUE(qmtest::waitFor([&] { return requestCountFor(kCancelEchoPath) == core::network::RequestQueue::kMaxInFlight; }, kWaitMs));

    going.reset();
    // The shared manager stays; the queue's replies are aborted and deleted with it.
    EXPECT_TRUE(qmtest::waitFor([&] { return replies() == 0; }, kWaitMs));
    // A later request, held as long: once its answer is back, the gateway has answered
    // the aborted ones too.
    core::network::RequestQueue marker(nullptr);
    bool answered = false;
    marker.enqueue(QNetworkRequest(QUrl(gatewayUrl(kCancelEchoPath))), "GET", QByteArray(),
                   [&answered](bool, const QJsonObject &, const reactive::Error &) { answered = true; });
    ASSERT_TRUE(qmtest::waitFor([&] { return answered; }, kWaitMs));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(requestCountFor(kCancelEchoPath), core::network::RequestQueue::kMaxInFlight + 1)
        << "the waiting one never started (the last is the marker)";
    gateway().setDelay(0);
}

TEST_F(RequestCancelTest, AHeldQueueSendsNothingUntilReleasedThenSendsInTheOrderAsked)
{
    constexpr int kMaxInFlight = core::network::RequestQueue::kMaxInFlight;
    constexpr int kHeld = kMaxInFlight + 3;
    // The gateway keeps every echo unanswered until the test answers it: the queue's
    // places stay taken, and each later request goes out only when one is answered.
    gateway().setHttpHold([](const gateway::Request &request) { return request.path == kCancelEchoPath; });
    const auto atTheGateway = [this] {
        QStringList asked;
        for (const gateway::Request &request : gateway().heldHttp())
            asked.append(request.queryValue(QStringLiteral("i")));
        return asked;
    };

    client().holdRequests();
    std::vector<std::unique_ptr<SignalRecorder>> held;
    for (int i = 1; i <= kHeld; ++i) {
        held.push_back(std::make_unique<SignalRecorder>(echo(i)));
        // A request given up while held never goes out, and takes no place.
        if (i == 2) {
            auto givenUp = std::make_unique<SignalRecorder>(echo(9));
            givenUp.reset();
        }
    }
    ASSERT_TRUE(qmtest::runQueuedCalls());
    EXPECT_EQ(queue().waitingCount(), kHeld);
    EXPECT_EQ(queue().inFlightCount(), 0);

    client().releaseRequests();
    // The first four go out at once, each over a connection of its own: they may reach
    // the gateway in any order, but they are the first four asked.
    ASSERT_TRUE(qmtest::waitFor([&] { return atTheGateway().size() == kMaxInFlight; }, kWaitMs));
    QStringList first = atTheGateway();
    first.sort();
    EXPECT_EQ(first, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(queue().waitingCount(), kHeld - kMaxInFlight);
    // Then each answer frees one place, which the next request in the order asked takes.
    for (int next = kMaxInFlight + 1; next <= kHeld; ++next) {
        SCOPED_TRACE(next);
        gateway().releaseHttp(0);
        ASSERT_TRUE(qmtest::waitFor([&] { return atTheGateway().size() == kMaxInFlight; }, kWaitMs));
        EXPECT_EQ(atTheGateway().last(), QString::number(next));
    }

    gateway().setHttpHold({});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(askedFor().contains(QStringLiteral("9")));
    for (const auto &recorder : held)
        EXPECT_EQ(recorder->values.size(), 1);
}
