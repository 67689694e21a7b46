// The reply limit while the main thread is busy and the server sends far past the bound:
// whatever the verb, however the request was made and after a redirect, Qt holds no more
// than the read buffer for the reply; a reply within its bound still arrives whole. (Once
// the server has closed, Qt reads what the system still holds for the socket at once: a
// reply that ends while the main thread is busy may be handed over in larger pieces.)
//
// The server runs on a thread of its own: a stalled main thread would stall the gateway.
#include "Platform/Foundation/ReplyLimit.h"
#include "tests/support/FloodServer.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace replylimit_test {

using foundation::ReplyLimit;
using qmtest::FloodServer;

constexpr qint64 kBound = 1024 * 1024;
constexpr qint64 kFarPastTheBound = 256 * kBound;
// Larger than the read buffer, within the larger bound.
constexpr qint64 kWithinTheBound = 3 * kBound;
constexpr qint64 kLargerBound = 4 * kBound;
constexpr qint64 kMainThreadBusyMs = 1000;
constexpr int kWaitMs = 15000;

enum class Call { Get, Custom, Post, Put, DeleteResource };

struct Case {
    const char *name;
    Call call;
    QByteArray verb;  // for Call::Custom
    QByteArray body;
    const char *path;
};

const QByteArray kBody = QByteArrayLiteral(R"({"types":7})");

// GET and the verbs with a body as the request queue makes them; post(), put() and
// deleteResource() as the push registration and other owners do; and requests redirected.
const Case kCases[] = {
    {"GET", Call::Get, {}, {}, FloodServer::kBodyPath},
    {"POST", Call::Custom, "POST", kBody, FloodServer::kBodyPath},
    {"PUT", Call::Custom, "PUT", kBody, FloodServer::kBodyPath},
    {"DELETE with a body", Call::Custom, "DELETE", kBody, FloodServer::kBodyPath},
    {"DELETE with an empty body", Call::Custom, "DELETE", {}, FloodServer::kBodyPath},
    {"post()", Call::Post, {}, kBody, FloodServer::kBodyPath},
    {"put()", Call::Put, {}, kBody, FloodServer::kBodyPath},
    {"deleteResource()", Call::DeleteResource, {}, {}, FloodServer::kBodyPath},
    {"GET, redirected", Call::Get, {}, {}, FloodServer::kRedirectPath},
    {"POST, redirected", Call::Custom, "POST", kBody, FloodServer::kRedirectPath},
};

QNetworkReply *makeRequest(QNetworkAccessManager &network, const Case &c, const FloodServer &server)
{
    QNetworkRequest request(server.url(c.path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    switch (c.call) {
    case Call::Get:
        return network.get(request);
    case Call::Custom:
        return network.sendCustomRequest(request, c.verb, c.body);
    case Call::Post:
        return network.post(request, c.body);
    case Call::Put:
        return network.put(request, c.body);
    case Call::DeleteResource:
        return network.deleteResource(request);
    }
    return nullptr;
}

// The reply under its limit, and the most it held at once: looked at on each readyRead,
// before the limit takes the bytes.
struct Watched {
    qint64 mostHeld = 0;
    std::unique_ptr<QNetworkReply> reply;  // last: gone before what its connection writes to
};

class ReplyLimitTest : public ::testing::Test {
protected:
    ReplyLimitTest() { _network.setProxy(QNetworkProxy::NoProxy); }

    // Makes the request with its limit, waits until the body is on its way, then keeps the
    // main thread busy, handling no event, for a second or until the server is done: as a
    // long layout or a slow disk would. Then waits for the reply's end.
    void run(const Case &c, const FloodServer &server, qint64 bound, Watched &watched)
    {
        watched.reply.reset(makeRequest(_network, c, server));
        ASSERT_NE(watched.reply, nullptr);
        QObject::connect(watched.reply.get(), &QNetworkReply::readyRead, watched.reply.get(),
                         [&watched] { watched.mostHeld = qMax(watched.mostHeld, watched.reply->bytesAvailable()); });
        ReplyLimit::apply(watched.reply.get(), bound);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.sending() || watched.reply->isFinished(); }, kWaitMs));
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < kMainThreadBusyMs && !server.done()) {
        }
        const qint64 sentWhileBusy = server.bytesSent();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.reply->isFinished(); }, kWaitMs));
        std::printf("| %s | %lld KB held at most | %lld KB sent while the main thread was busy |\n", c.name,
                    watched.mostHeld / 1024, sentWhileBusy / 1024);
        std::fflush(stdout);
    }

    QNetworkAccessManager _network;
};

TEST_F(ReplyLimitTest, QtHoldsNoMoreThanTheReadBufferWhileTheMainThreadIsBusy)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const FloodServer server(kFarPastTheBound);
        Watched watched;
        run(c, server, kBound, watched);
        ASSERT_NE(watched.reply, nullptr);
        EXPECT_TRUE(ReplyLimit::exceeded(watched.reply.get()));
        EXPECT_TRUE(ReplyLimit::takeBody(watched.reply.get()).isEmpty());
        EXPECT_GT(watched.mostHeld, 0);
        EXPECT_LE(watched.mostHeld, ReplyLimit::kReadBufferBytes);
        // The reply was stopped, not read to its end.
        EXPECT_EQ(watched.reply->error(), QNetworkReply::OperationCanceledError);
    }
}

TEST_F(ReplyLimitTest, AReplyWithinItsBoundArrivesWholeWhileTheMainThreadIsBusy)
{
    for (const Case &c : {kCases[0], kCases[1], kCases[9]}) {
        SCOPED_TRACE(c.name);
        const FloodServer server(kWithinTheBound);
        Watched watched;
        run(c, server, kLargerBound, watched);
        ASSERT_NE(watched.reply, nullptr);
        EXPECT_FALSE(ReplyLimit::exceeded(watched.reply.get()));
        EXPECT_EQ(watched.reply->error(), QNetworkReply::NoError);
        EXPECT_EQ(ReplyLimit::takeBody(watched.reply.get()), QByteArray(kWithinTheBound, 'x'));
    }
}

} // namespace replylimit_test
