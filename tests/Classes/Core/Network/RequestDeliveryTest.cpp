// How a request's result reaches its subscribers: replay, disk copies, accepted
// replies, failures, the time-out and the limit of requests in flight.
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"
#include "tests/support/FloodServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Full paths as the gateway routes and logs them: the client resolves the method names "echo" and
// "infos/appTopInfos" under the main API base, which ends in /main. So setNextReply, setHttpHold
// and requestCountFor must use these paths rather than the bare method names.
const QString kEchoPath = QStringLiteral("/main/echo");
const QString kHeadlinesPath = QStringLiteral("/main/infos/appTopInfos");

class RequestDeliveryTest : public NetworkTest {
protected:
    // gtest builds a new fixture for every test, so every test starts with _headlineCalls at zero
    // and with this route added after the base set-up.
    void SetUp() override
    {
        NetworkTest::SetUp();
        // A reply that changes with every call, so a stored copy and a fresh reply differ.
        gateway().route("GET", kHeadlinesPath, [this](const gateway::Request &) {
            // The counter rises before the reply is built, so the first call in a test answers
            // "headline 1" and the second "headline 2". The archive tests tell the stored copy
            // from the fresh reply by these strings.
            ++_headlineCalls;
            return gateway::Reply::envelope(QJsonArray{QStringLiteral("headline %1").arg(_headlineCalls)});
        });
    }

    // Passes true as getWithMethod's third argument. The archive tests show that with it the
    // client replays and rewrites a disk copy; GetWithoutArchivingNeitherReadsNorWritesACopy shows
    // that without it no file appears.
    static reactive::Signal<QJsonObject> headlines(const QVariantMap &parameters = {})
    {
        return client().getWithMethod(QStringLiteral("infos/appTopInfos"), parameters, true);
    }
    // Resolves the same method name with request type 0 and turns that address into its file path.
    // No parameters are involved, which matches the copy being kept per address, as the second
    // archive test shows.
    static QString headlinesArchivePath()
    {
        return client().cachePathForUrl(client().getUrlByMethodName(QStringLiteral("infos/appTopInfos"), 0));
    }

    int _headlineCalls = 0;
};

} // namespace

TEST_F(RequestDeliveryTest, RequestStartsWithoutASubscriberAndReplaysItsOneValueToALateOne)
{
    // The signal is made with no subscriber yet; the wait on the next line proves the request is
    // already sent at this point.
    const reactive::Signal<QJsonObject> signal = client().getWithMethod(QStringLiteral("echo"), {});
    ASSERT_TRUE(qmtest::waitFor([&] { return requestCountFor(kEchoPath) == 1; }, kWaitMs));

    SignalRecorder early(signal);
    ASSERT_TRUE(qmtest::waitFor([&] { return early.gotAnything(); }, kWaitMs));
    // Subscribes after the value and completion have arrived and is checked with no wait in
    // between, so both must be replayed synchronously inside subscribe.
    SignalRecorder late(signal);

    ASSERT_EQ(early.values.size(), 1);
    EXPECT_EQ(late.values, early.values) << "the late subscriber gets the same single value at once";
    EXPECT_EQ(early.values.first().value("method").toString(), QStringLiteral("GET"));
    EXPECT_EQ(early.completions, 1) << "a request's signal completes after its one value";
    EXPECT_EQ(late.completions, 1) << "the completion is replayed too";
    // Lets any send that a second subscription might have started reach the gateway before the
    // count is read, so a count of 1 means no resend.
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_EQ(requestCountFor(kEchoPath), 1) << "subscribing again must not send again";
}

TEST_F(RequestDeliveryTest, ErrorIsReplayedToALateSubscriberWithStatusAndBody)
{
    // Only the next request to the echo path gets this 500 reply. The POST here covers the error
    // path, while the previous test covered GET.
    gateway().setNextReply(kEchoPath, 500, "application/json", R"({"message":"systemError"})");
    const reactive::Signal<QJsonObject> signal = client().postWithMethod(QStringLiteral("echo"), {});
    SignalRecorder early(signal);
    ASSERT_TRUE(qmtest::waitFor([&] { return early.gotAnything(); }, kWaitMs));
    SignalRecorder late(signal);

    ASSERT_EQ(early.errors.size(), 1);
    ASSERT_EQ(late.errors.size(), 1);
    const reactive::Error &error = late.errors.first();
    // The error's code is the HTTP status itself, and userInfo carries both the status and the raw
    // body as text, so a subscriber can read the server's message.
    EXPECT_EQ(error.code, 500);
    EXPECT_EQ(error.domain, QStringLiteral("http"));
    EXPECT_EQ(error.userInfo.value("status").toInt(), 500);
    EXPECT_EQ(error.userInfo.value("body").toString(), QStringLiteral(R"({"message":"systemError"})"));
    // A failure ends the signal with no value and no completion call; only the error is replayed
    // to the late subscriber.
    EXPECT_TRUE(early.values.isEmpty());
    EXPECT_EQ(early.completions, 0);
}

// Whether a bound holds must not depend on how fast the bytes come: each body is sent
// whole in one write (on a fast machine it is all in before Qt first reports progress)
// and trickled without a declared length (the bound is passed while the reply runs).
TEST_F(RequestDeliveryTest, RepliesPastTheBoundFailAndErrorsKeepACutBody)
{
    const qint64 bound = core::network::RequestQueue::kMaxReplyBytes;
    // A positive trickleBytes is the chunk size handed to setNextReply together with kTrickleMs; 0
    // and kWholeReplyWithoutLength select the two one-write forms the case names describe.
    constexpr int kTrickleBytes = 256 * 1024;
    constexpr int kTrickleMs = 2;
    // Trickling the longest reply must not meet the time-out on a loaded machine.
    queue().setTimeout(std::chrono::seconds(30));
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        int trickleBytes;
        int wantCode;
        // Length of the body text the error keeps: 0 for a reply refused as too large,
        // kMaxErrorBodyBytes for an error page that was cut.
        qsizetype wantBodySize;
    };
    // A JSON object a byte past the bound, one at the bound; an error page far past what an
    // error keeps.
    const QByteArray head = R"({"message":"ok","pad":")";
    const QByteArray tail = R"("})";
    // Worked sizes: head is 23 bytes and tail 2, so tooLong is 23 + (bound + 1 - 25) + 2 = bound +
    // 1 bytes. Removing one pad byte right after head makes atTheBound exactly bound bytes, and it
    // is still valid JSON.
    QByteArray tooLong = head + QByteArray(bound + 1 - head.size() - tail.size(), 'a') + tail;
    QByteArray atTheBound = tooLong;
    atTheBound.remove(head.size(), 1);
    // Its cases expect status 500 rather than too large, yet the page is longer than
    // kMaxErrorBodyBytes, so the error keeps only that many characters of it.
    const QByteArray longError = R"({"message":"systemError","pad":")" + QByteArray(100 * 1024, 'e') + R"("})";
    const int tooLarge = QNetworkReply::UnknownContentError;
    const qsizetype errorKeeps = core::network::RequestQueue::kMaxErrorBodyBytes;
    // An error status does not lift the bound: the 500 page of bound + 1 bytes fails as too large
    // and keeps no body, just like the 200 reply.
    const Case cases[] = {
        {"a reply a byte past the bound, in one write", 200, tooLong, 0, tooLarge, 0},
        {"a reply a byte past the bound, in one write with no declared length", 200, tooLong, gateway::Gateway::kWholeReplyWithoutLength,
         tooLarge, 0},
        {"a reply a byte past the bound, trickled", 200, tooLong, kTrickleBytes, tooLarge, 0},
        {"an error page past the bound, in one write", 500, tooLong, 0, tooLarge, 0},
        {"an error page longer than an error keeps, in one write", 500, longError, 0, 500, errorKeeps},
        {"an error page longer than an error keeps, trickled", 500, longError, 4096, 500, errorKeeps},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(kEchoPath, c.status, "application/json", c.body, c.trickleBytes, kTrickleMs);
        SignalRecorder recorder(client().postWithMethod(QStringLiteral("echo"), {}));
        ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        ASSERT_EQ(recorder.errors.size(), 1);
        EXPECT_EQ(recorder.errors.first().code, c.wantCode);
        // Only the too-large failure has a fixed message; for the 500 cases the message is not
        // checked.
        if (c.wantCode == tooLarge) {
            EXPECT_EQ(recorder.errors.first().message, QStringLiteral("The server's reply is too large."));
        }
        // The bodies are ASCII, so the QString length equals the byte count kept.
        EXPECT_EQ(recorder.errors.first().userInfo.value("body").toString().size(), c.wantBodySize);
    }
    tooLong.clear();
    // A reply at the bound is read, in one write or trickled.
    for (const int trickleBytes : {0, kTrickleBytes}) {
        SCOPED_TRACE(trickleBytes ? "at the bound, trickled" : "at the bound, in one write");
        gateway().setNextReply(kEchoPath, 200, "application/json", atTheBound, trickleBytes, kTrickleMs);
        SignalRecorder recorder(client().postWithMethod(QStringLiteral("echo"), {}));
        ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        ASSERT_EQ(recorder.values.size(), 1);
        // The pad read back is bound - 25 characters, which is all of atTheBound's pad. So a reply
        // of exactly bound bytes is delivered whole, not cut or refused.
        EXPECT_EQ(recorder.values.first().value("pad").toString().size(), bound - head.size() - tail.size());
    }
    // The queue is as good as before.
    SignalRecorder after(client().postWithMethod(QStringLiteral("echo"), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return after.gotAnything(); }, kWaitMs));
    EXPECT_EQ(after.values.size(), 1);
}

// A reply far past the bound while the main thread is busy, as a long layout or a slow disk
// keeps it: whatever the verb, Qt holds no more than its read buffer beyond what the queue
// has read, and the request fails as too large. The server runs on a thread of its own
// (the gateway would stall with the main thread); the main thread handles no event for a
// second once the body is on its way.
TEST_F(RequestDeliveryTest, AReplyFarPastTheBoundIsHeldBackWhileTheMainThreadIsBusy)
{
    constexpr qint64 kBusyMs = 1000;
    const qint64 farPastTheBound = 32 * core::network::RequestQueue::kMaxReplyBytes;
    // The busy second must not count against the request's time.
    queue().setTimeout(std::chrono::seconds(30));
    // A new FloodServer is made inside the loop, so each verb gets its own listener, and that
    // listener is gone when the iteration ends.
    for (const QByteArray &verb : {QByteArrayLiteral("GET"), QByteArrayLiteral("POST"), QByteArrayLiteral("PUT"),
                                  QByteArrayLiteral("DELETE")}) {
        SCOPED_TRACE(verb.constData());
        const qmtest::FloodServer server(farPastTheBound);
        const QUrl address = server.url(qmtest::FloodServer::kBodyPath);
        // The callback sets failure on every completion, even a successful one, so has_value()
        // means the callback ran; succeeded then tells success from failure.
        std::optional<reactive::Error> failure;
        bool succeeded = false;
        // Enqueued on the queue directly, not through the client. GET carries no body, and the
        // other verbs carry a small JSON body.
        const auto ticket = queue().enqueue(QNetworkRequest(address), verb, verb == "GET" ? QByteArray() : QByteArrayLiteral(R"({"id":1})"),
                        [&](bool ok, const QJsonObject &, const reactive::Error &error) {
                            succeeded = ok;
                            failure = error;
                        });
        // A case stopped early must not leave its completion to a later one.
        const auto cancel = qScopeGuard([&] {
            if (!failure)
                queue().cancel(ticket);
        });
        // The reply is looked up by URL among the manager's children right after enqueue. This
        // works only if the queue starts the request at once, as the assertion states.
        const QList<QNetworkReply *> replies = foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>();
        const auto found = std::find_if(replies.cbegin(), replies.cend(),
                                        [&](const QNetworkReply *reply) { return reply->url() == address; });
        ASSERT_NE(found, replies.cend()) << "the request starts at once";
        QNetworkReply *reply = *found;
        // Connected after the queue's limit: what is left once it has read.
        qint64 mostLeft = 0;
        // The reply is the context object, so the connection goes with it. It is also disconnected
        // explicitly below, because mostLeft lives only for this iteration while the reply may
        // outlive it.
        const QMetaObject::Connection watch = QObject::connect(reply, &QNetworkReply::readyRead, reply, [&mostLeft, reply] {
            mostLeft = qMax(mostLeft, reply->bytesAvailable());
        });
        // The busy period starts only once the server is writing, so the blocked main thread
        // overlaps the body in flight.
        ASSERT_TRUE(qmtest::waitFor([&] { return server.sending(); }, kWaitMs));
        QElapsedTimer busy;
        busy.start();
        // Handles no events until kBusyMs have passed or the server has written everything. During
        // this time the queue cannot read.
        while (busy.elapsed() < kBusyMs && !server.done()) {
        }
        ASSERT_TRUE(qmtest::waitFor([&] { return failure.has_value(); }, kWaitMs));
        QObject::disconnect(watch);
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(failure->code, QNetworkReply::UnknownContentError);
        EXPECT_EQ(failure->message, QStringLiteral("The server's reply is too large."));
        // mostLeft is the largest amount ever left unread after the queue's handler ran, so this
        // caps what stayed buffered beyond the queue's reads.
        EXPECT_LE(mostLeft, foundation::ReplyLimit::kReadBufferBytes);
    }
}

TEST_F(RequestDeliveryTest, ArchivedGetWithoutACopySendsOneValueAndStoresIt)
{
    // Precondition: the fixture starts with no copy on disk, so this request must go to the
    // network and create the copy.
    ASSERT_FALSE(QFileInfo::exists(headlinesArchivePath()));
    SignalRecorder recorder(headlines());
    ASSERT_TRUE(qmtest::waitFor([&] { return !recorder.values.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(waitUntilIdle());
    // The archive is written in the background, so the file is read only after pending writes are
    // done.
    ASSERT_TRUE(foundation::KeyedArchive::waitForPendingWrites(kWaitMs));

    ASSERT_EQ(recorder.values.size(), 1);
    // The value from the network carries no IsArchiveData key; only a replayed copy is marked, as
    // the next test shows.
    EXPECT_FALSE(recorder.values.first().contains("IsArchiveData"));
    const QVariant stored = foundation::KeyedArchive::unarchiveObjectWithFile(headlinesArchivePath());
    ASSERT_EQ(stored.typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(QJsonObject::fromVariantMap(stored.toMap()), recorder.values.first())
        << "the file holds the reply as it came, without the archive mark";
}

TEST_F(RequestDeliveryTest, ArchivedGetSendsTheStoredCopyFirstThenTheFreshReply)
{
    {
        // The block ends the first subscription before the second request starts. Its reply,
        // "headline 1", is what gets stored.
        SignalRecorder first(headlines());
        ASSERT_TRUE(qmtest::waitFor([&] { return !first.values.isEmpty(); }, kWaitMs));
    }
    ASSERT_TRUE(foundation::KeyedArchive::waitForPendingWrites(kWaitMs));
    // The copy is kept per address, whatever the parameters.
    const reactive::Signal<QJsonObject> signal = headlines({{"page", 1}, {"days", "7"}});
    SignalRecorder recorder(signal);
    // Checked with no wait: the stored copy is emitted synchronously during subscribe, before any
    // network reply.
    ASSERT_EQ(recorder.values.size(), 1) << "the stored copy is there before the reply";
    EXPECT_TRUE(recorder.values.first().value("IsArchiveData").toBool());
    EXPECT_EQ(recorder.values.first().value("payload").toArray().first().toString(), QStringLiteral("headline 1"));

    // The fresh reply is the gateway's second call, so it reads "headline 2" and lacks the archive
    // mark.
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.values.size() == 2; }, kWaitMs));
    const QJsonObject fresh = recorder.values.at(1);
    EXPECT_FALSE(fresh.contains("IsArchiveData"));
    EXPECT_EQ(fresh.value("payload").toArray().first().toString(), QStringLiteral("headline 2"));

    SignalRecorder late(signal);
    EXPECT_EQ(late.values, recorder.values) << "a late subscriber gets both";
    // Waits again because storing the fresh reply is a second background write.
    ASSERT_TRUE(foundation::KeyedArchive::waitForPendingWrites(kWaitMs));
    const QVariant stored = foundation::KeyedArchive::unarchiveObjectWithFile(headlinesArchivePath());
    EXPECT_EQ(QJsonObject::fromVariantMap(stored.toMap()), fresh) << "the fresh reply replaces the copy";
}

TEST_F(RequestDeliveryTest, ArchivedGetWhoseFreshRequestFailsSendsTheCopyThenTheError)
{
    {
        SignalRecorder first(headlines());
        ASSERT_TRUE(qmtest::waitFor([&] { return !first.values.isEmpty(); }, kWaitMs));
    }
    ASSERT_TRUE(foundation::KeyedArchive::waitForPendingWrites(kWaitMs));
    // Only the fresh request fails. The copy stored by the block above is still sent first, and
    // then the 503 error arrives.
    gateway().setNextReply(kHeadlinesPath, 503, "application/json", R"({"message":"systemError"})");
    SignalRecorder recorder(headlines());
    ASSERT_TRUE(qmtest::waitFor([&] { return !recorder.errors.isEmpty(); }, kWaitMs));
    ASSERT_EQ(recorder.values.size(), 1);
    EXPECT_TRUE(recorder.values.first().value("IsArchiveData").toBool());
    EXPECT_EQ(recorder.errors.first().code, 503);
    const QVariant stored = foundation::KeyedArchive::unarchiveObjectWithFile(headlinesArchivePath());
    EXPECT_EQ(QJsonObject::fromVariantMap(stored.toMap()).value("payload").toArray().first().toString(),
              QStringLiteral("headline 1"))
        << "a failure leaves the copy as it was";
}

TEST_F(RequestDeliveryTest, UnreadableCopyIsSkipped)
{
    QFile file(headlinesArchivePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Puts bytes that are not an archive where the copy would be; the request must behave as if
    // there were no copy.
    file.write("not an archive");
    file.close();
    SignalRecorder recorder(headlines());
    ASSERT_TRUE(qmtest::waitFor([&] { return !recorder.values.isEmpty(); }, kWaitMs));
    // Both waits give a late copy or a second value time to show up before counting. So a single
    // unmarked value means the bad file was skipped, not delivered.
    EXPECT_TRUE(waitUntilIdle());
    ASSERT_TRUE(foundation::KeyedArchive::waitForPendingWrites(kWaitMs));
    ASSERT_EQ(recorder.values.size(), 1);
    EXPECT_FALSE(recorder.values.first().contains("IsArchiveData"));
}

TEST_F(RequestDeliveryTest, GetWithoutArchivingNeitherReadsNorWritesACopy)
{
    // Same method as headlines() but without the third argument, so archiving is off.
    SignalRecorder recorder(client().getWithMethod(QStringLiteral("infos/appTopInfos"), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return !recorder.values.isEmpty(); }, kWaitMs));
    // The fixture starts with no copy (see the first archive test), so any file here would have
    // come from this request.
    EXPECT_FALSE(QFileInfo::exists(headlinesArchivePath()));
}

TEST_F(RequestDeliveryTest, ArchiveFileIsNamedByAStableHashOfTheAddress)
{
    // A fixed address, not the gateway's, so the expected name does not depend on the port this
    // run listens on.
    const QString path = client().cachePathForUrl(QStringLiteral("http://127.0.0.1:8765/main/infos/appTopInfos"));
    // Pinned: a per-run hash would lose every copy at the next start.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("archiveFile_2584326746550324335"));
    // Copies live directly in Config::cachesPath; comparing absolute paths ignores how that path
    // was spelled.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(foundation::Config::cachesPath()).absoluteFilePath());
    // Another path on the same server gets another file, so the name depends on the path and not
    // only the host.
    EXPECT_NE(client().cachePathForUrl(QStringLiteral("http://127.0.0.1:8765/main/themes")), path);
}

TEST_F(RequestDeliveryTest, AcceptedContentTypes)
{
    struct Case {
        const char *name;
        QByteArray contentType;
        QByteArray body;
        bool accepted;
    };
    // Accepted are the JSON types, text/javascript, text/html, text/plain and application/xml,
    // matched regardless of case or charset parameter. The body must still parse as a JSON object,
    // so HTML, arrays, bare values and empty bodies fail even under application/json.
    const Case kCases[] = {
        {"application/json", "application/json", R"({"a":1})", true},
        {"with a charset", "application/json; charset=utf-8", R"({"a":1})", true},
        {"text/json", "text/json", R"({"a":1})", true},
        {"text/javascript", "text/javascript", R"({"a":1})", true},
        {"text/html", "text/html", R"({"a":1})", true},
        {"text/plain", "text/plain", R"({"a":1})", true},
        {"application/xml", "application/xml", R"({"a":1})", true},
        {"upper case type", "Application/JSON", R"({"a":1})", true},
        {"text/csv is refused", "text/csv", R"({"a":1})", false},
        {"octet-stream is refused", "application/octet-stream", R"({"a":1})", false},
        {"a body that is not JSON", "application/json", "<html>oops</html>", false},
        {"a JSON array is not a reply object", "application/json", "[1,2]", false},
        {"a bare JSON value", "application/json", "42", false},
        {"an empty body", "application/json", "", false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(kEchoPath, 200, c.contentType, c.body);
        SignalRecorder recorder(client().getWithMethod(QStringLiteral("echo"), {}));
        ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        if (c.accepted) {
            ASSERT_EQ(recorder.values.size(), 1);
            EXPECT_EQ(recorder.values.first().value("a").toInt(), 1);
        } else {
            ASSERT_EQ(recorder.errors.size(), 1);
            // A refused reply fails with UnknownContentError rather than an HTTP code, while
            // userInfo keeps the 200 status and the body exactly as sent.
            EXPECT_EQ(recorder.errors.first().code, int(QNetworkReply::UnknownContentError));
            EXPECT_EQ(recorder.errors.first().userInfo.value("status").toInt(), 200);
            EXPECT_EQ(recorder.errors.first().userInfo.value("body").toString().toUtf8(), c.body);
        }
    }
}

TEST_F(RequestDeliveryTest, ConnectionFailureReachesTheSignalWithoutTheAddress)
{
    // Port 1 on loopback: nothing listens there.
    SignalRecorder recorder(
        client().getWithUrlString(QStringLiteral("http://127.0.0.1:1/x?token=secret-token-value"), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    ASSERT_EQ(recorder.errors.size(), 1);
    const reactive::Error &error = recorder.errors.first();
    // Nothing answered, so the code is Qt's ConnectionRefusedError, and the status is 0 because no
    // HTTP status exists.
    EXPECT_EQ(error.code, int(QNetworkReply::ConnectionRefusedError));
    EXPECT_EQ(error.domain, QStringLiteral("http"));
    EXPECT_EQ(error.userInfo.value("status").toInt(), 0);
    // The address's query holds a token value; the error message must not repeat the address with
    // it.
    EXPECT_FALSE(error.message.contains("secret-token-value")) << error.message.toStdString();
}

TEST_F(RequestDeliveryTest, AtMostFourRequestsAreInFlightAndTheRestFollow)
{
    constexpr int kRequests = 10;
    constexpr int kDelayMs = 300;
    // Ten requests of 300 ms each with four slots go out in rounds of 4, 4 and 2, about 900 ms in
    // all, which is why the wait below is doubled.
    constexpr int kLimit = 4;
    gateway().setDelay(kDelayMs);
    // Clears the log so the request count and maxConcurrentHttp cover only these ten.
    gateway().clearLog();
    std::vector<std::unique_ptr<SignalRecorder>> recorders;
    for (int i = 0; i < kRequests; ++i)
        recorders.push_back(std::make_unique<SignalRecorder>(client().getWithMethod(QStringLiteral("echo"), {{"i", i}})));
    ASSERT_TRUE(qmtest::waitFor(
        [&] { return std::all_of(recorders.begin(), recorders.end(), [](const auto &r) { return r->gotAnything(); }); },
        kWaitMs * 2));
    for (const auto &recorder : recorders)
        EXPECT_EQ(recorder->values.size(), 1);
    // Exactly four: the limit is both kept and reached.
    EXPECT_EQ(gateway().maxConcurrentHttp(), kLimit);
    EXPECT_EQ(requestCountFor(kEchoPath), kRequests);
}

TEST_F(RequestDeliveryTest, RequestWithoutAnAnswerTimesOutAtTheQueueTimeOut)
{
    const int timeoutMs = int(kShortTimeout.count());
    // The gateway waits ten time-outs before replying, so only the queue's time-out can end the
    // request; the wait below allows five.
    gateway().setDelay(timeoutMs * 10);
    QElapsedTimer clock;
    clock.start();
    SignalRecorder recorder(client().getWithMethod(QStringLiteral("echo"), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, timeoutMs * 5));
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.errors.first().code, int(QNetworkReply::TimeoutError));
    EXPECT_GE(clock.elapsed(), timeoutMs) << "the request was cut before its time";
    gateway().setDelay(0);
}

// The launch holds its requests until the first frame, which may take longer than a
// time-out: a request's time-out runs from when it goes out, never while it waits.
TEST_F(RequestDeliveryTest, ATimeOutRunsFromWhenARequestGoesOutNotWhileItWaits)
{
    const QString kUnanswered = QStringLiteral("unanswered");
    // The gateway holds, without answering, any request whose i is "unanswered"; other requests
    // are answered normally.
    gateway().setHttpHold([kUnanswered](const gateway::Request &request) {
        return request.queryValue(QStringLiteral("i")) == kUnanswered;
    });
    // The client keeps its requests back until releaseRequests, so the next request waits inside
    // the client and does not reach the gateway.
    client().holdRequests();
    SignalRecorder waiting(client().getWithMethod(QStringLiteral("echo"), {{QStringLiteral("i"), QStringLiteral("waiting")}}));

    // A request that goes out after the held one was asked for, on a queue of its own
    // with the same time-out, gets no answer: once it has timed out, the held one has
    // waited longer than a time-out.
    core::network::RequestQueue other(nullptr);
    // The separate queue gets the same time-out, so its time-out measures how long the held
    // request has waited.
    other.setTimeout(queue().timeout());
    std::optional<reactive::Error> otherError;
    QUrl unanswered(gatewayUrl(kEchoPath));
    unanswered.setQuery(QStringLiteral("i=") + kUnanswered);
    other.enqueue(QNetworkRequest(unanswered), "GET", QByteArray(),
                  [&otherError](bool, const QJsonObject &, const reactive::Error &error) { otherError = error; });
    // When this fires, the held request has waited at least one full time-out and, as checked
    // next, has still had no answer.
    ASSERT_TRUE(qmtest::waitFor([&] { return otherError.has_value(); }, int(queue().timeout().count()) * 5));
    EXPECT_EQ(otherError->code, int(QNetworkReply::TimeoutError));
    EXPECT_FALSE(waiting.gotAnything());

    // Released only now. If the time-out counted from when the request was asked for, it would
    // have failed by now instead of succeeding.
    client().releaseRequests();
    ASSERT_TRUE(qmtest::waitFor([&] { return waiting.gotAnything(); }, kWaitMs));
    EXPECT_TRUE(waiting.errors.isEmpty()) << waiting.errors.value(0).message.toStdString();
    ASSERT_EQ(waiting.values.size(), 1);
    // The echo reply reports the path it served, showing that the answer came from the echo route.
    EXPECT_EQ(waiting.values.first().value(QStringLiteral("path")).toString(), kEchoPath);
    gateway().setHttpHold({});
}
