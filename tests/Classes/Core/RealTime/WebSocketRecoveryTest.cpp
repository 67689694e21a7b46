// How the market-data client recovers: a stale token, failed token fetches, a
// gateway that stalls while the connection is healthy, and the real intervals.
#include "tests/Classes/Core/RealTime/MarketDataStoreTest.h"
#include "tests/support/ScopedSubscription.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {

// Counts the HTTP requests in the gateway's log whose path equals `path`.
int countRequests(gateway::Gateway &gateway, const QString &path)
{
    const QList<gateway::LoggedRequest> requests = gateway.requests();
    return int(std::count_if(requests.begin(), requests.end(),
                             [&path](const gateway::LoggedRequest &request) { return request.path == path; }));
}

const QString kTokenPath = QStringLiteral("/token/access");

} // namespace

TEST_F(MarketDataSocketTest, AHandshakeRefusedForAStaleTokenFetchesANewTokenAndReopens)
{
    // Stores a token the gateway accepts, so the first open needs no token fetch; the count
    // staying at 0 on the next lines confirms this.
    const QString stale = storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    ASSERT_EQ(countRequests(gateway(), kTokenPath), 0);

    // The gateway restarts its token store and drops the connection.
    gateway().revokeAccessTokens();
    gateway().closeAllSockets();

    // The waitOpen argument is the count of opens to wait for: here the second successful open,
    // after the refused one.
    ASSERT_TRUE(waitOpen(2)) << "a new token and a new connection, without any activation";
    const QString fresh = core::storage::SettingsStore::getGatewayAccessToken();
    EXPECT_NE(fresh, stale);
    EXPECT_TRUE(gateway().isAccessToken(fresh));
    EXPECT_EQ(countRequests(gateway(), kTokenPath), 1);
    const QList<gateway::LoggedRequest> opened = handshakes();
    // The middle handshake carries the stale token and is refused. That refusal alone makes
    // _failed 1 and causes the single token fetch.
    ASSERT_EQ(opened.size(), 3) << "open, refused, open";
    EXPECT_EQ(opened.at(1).queryValue(QStringLiteral("token")), stale);
    EXPECT_EQ(opened.at(2).queryValue(QStringLiteral("token")), fresh);
    EXPECT_EQ(_failed, 1);
}

TEST_F(MarketDataSocketTest, FailedTokenFetchesAreRetriedWithADoublingBackOff)
{
    constexpr int kFailures = 3;
    QList<qint64> fetchTimes;
    QElapsedTimer clock;
    clock.start();
    // The first kFailures fetches get a 503, and the next one gets a real token, so the connection
    // can open only after the fourth fetch.
    gateway().route("GET", kTokenPath, [&](const gateway::Request &) {
        fetchTimes.append(clock.elapsed());
        if (fetchTimes.size() <= kFailures)
            return gateway::Reply::error(503, QStringLiteral("systemError"));
        const QJsonObject token{{QStringLiteral("token"), gateway().issueAccessToken()}};
        return gateway::Reply::json(QJsonObject{
            {QStringLiteral("Data"), QJsonObject{{QStringLiteral("RepDataToken"), QJsonArray{token}}}}});
    });

    // Creating the client with no stored token makes it fetch one on its own.
    manager();
    ASSERT_TRUE(waitOpen());
    ASSERT_EQ(fetchTimes.size(), kFailures + 1);
    for (int i = 1; i < fetchTimes.size(); ++i) {
        SCOPED_TRACE(i);
        // A coarse timer may fire up to 5% early.
        EXPECT_GE(fetchTimes[i] - fetchTimes[i - 1], (kShort.tokenRetryInitialMs << (i - 1)) * 95 / 100);
    }
}

TEST_F(MarketDataSocketTest, RefusedFreshTokensAreFetchedAgainOnlyAfterTheBackOff)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    QList<qint64> fetchTimes;
    QElapsedTimer clock;
    clock.start();
    // Every token it hands out is already stale.
    gateway().route("GET", kTokenPath, [&](const gateway::Request &) {
        fetchTimes.append(clock.elapsed());
        const QJsonObject token{{QStringLiteral("token"), QStringLiteral("never-valid-%1").arg(fetchTimes.size())}};
        return gateway::Reply::json(QJsonObject{
            {QStringLiteral("Data"), QJsonObject{{QStringLiteral("RepDataToken"), QJsonArray{token}}}}});
    });
    gateway().revokeAccessTokens();
    gateway().closeAllSockets();

    ASSERT_TRUE(QTest::qWaitFor([&] { return fetchTimes.size() >= 3; }, kWaitMs));
    EXPECT_GE(fetchTimes[1] - fetchTimes[0], kShort.tokenRetryInitialMs * 95 / 100) << "no hammering of the gateway";
    EXPECT_GE(fetchTimes[2] - fetchTimes[1], 2 * kShort.tokenRetryInitialMs * 95 / 100);
    // Every open after the first is refused, so the client stays at one successful connection.
    EXPECT_EQ(_connected, 1);
}

TEST_F(MarketDataSocketTest, AConnectionThatCarriesMessagesSurvivesAGatewayThatStallsNewConnections)
{
    // A tick every 50 ms keeps pushes flowing on the open connection.
    gateway().setTickInterval(50);
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    QWebSocket *healthy = manager().webSocket();
    int pushes = 0;
    const qmtest::ScopedSubscription counting = manager().callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe([&pushes](const core::realtime::MarketReplyRecord &) { ++pushes; });
    // A qid 0 subscription: each tick pushes a reply, which the counter above sees.
    manager().sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=0&sub=1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushes > 2; }, kWaitMs));

    // From here the gateway stalls new connections while the open one keeps carrying pushes.
    gateway().setAcceptStalled(true);
    const int kSeveralProbeTimeOuts = 4 * kShort.reachability.probeTimeoutMs;
    // EXPECT_FALSE means that during four probe timeouts the client neither replaced the socket
    // nor counted a failure.
    EXPECT_FALSE(QTest::qWaitFor([&] { return manager().webSocket() != healthy || _failed > 0; },
                                 kSeveralProbeTimeOuts));
    EXPECT_EQ(manager().readyState(), core::realtime::MarketDataStore::OPEN);

    // Once the connection falls silent, the stalled host is an outage after all...
    gateway().setTickInterval(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().webSocket() != healthy; }, kWaitMs));
    // ...and its return brings a new connection.
    gateway().setAcceptStalled(false);
    // Accepting again lets a fresh connection open; this is the second open of the test.
    ASSERT_TRUE(waitOpen(2));
}

namespace {

// The real intervals, read from the armed timers rather than waited out; running a
// timer out at once shows that it is the one that remakes the connection.
QTimer *armedTimer(core::realtime::MarketDataStore &manager, const char *name)
{
    // Finds the client's child timer by object name, and returns it only while it is running.
    auto *timer = manager.findChild<QTimer *>(QLatin1String(name));
    return timer && timer->isActive() ? timer : nullptr;
}

} // namespace

TEST_F(MarketDataSocketTest, TheWatchdogFiresThreeSecondsAfterAnUnansweredSend)
{
    // Empty timings bring back the real intervals in place of the fixture's short ones.
    core::realtime::MarketDataStore::setTimings({});
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    // The gateway now answers nothing, so any send stays unanswered and the watchdog is never
    // stopped by a reply.
    gateway().setFault(gateway::Fault::Silent);
    ASSERT_EQ(armedTimer(manager(), "watchdog"), nullptr) << "nothing sent, nothing awaited";

    manager().sendData(QStringLiteral("/probe?qid=0"));
    QTimer *watchdog = armedTimer(manager(), "watchdog");
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(watchdog->interval(), 3000);
    EXPECT_TRUE(watchdog->isSingleShot());
    EXPECT_EQ(_connected, 1);
    // Firing the watchdog at once rather than waiting 3 s shows that its timeout is what remakes
    // the connection.
    watchdog->start(0);
    ASSERT_TRUE(waitOpen(2));
    gateway().setFault(gateway::Fault::None);
}

TEST_F(MarketDataSocketTest, AClosedConnectionIsReopenedTwoSecondsLater)
{
    core::realtime::MarketDataStore::setTimings({});
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    ASSERT_EQ(armedTimer(manager(), "reconnect"), nullptr);

    gateway().closeAllSockets();
    // A closed connection shows as a null socket while the reconnect timer waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().webSocket() == nullptr; }, kWaitMs));
    QTimer *reconnect = armedTimer(manager(), "reconnect");
    ASSERT_NE(reconnect, nullptr);
    EXPECT_EQ(reconnect->interval(), 2000);
    EXPECT_EQ(_connected, 1) << "not reopened before the delay";
    // Same method as with the watchdog: firing the reconnect timer early must open the second
    // connection.
    reconnect->start(0);
    ASSERT_TRUE(waitOpen(2));
}

TEST_F(MarketDataSocketTest, ItsLogLinesAreOffUntilTheirCategoryIsSwitchedOn)
{
    // A static pointer so the capture-less handler can reach the local list. It is cleared in the
    // guard before `captured` goes away.
    static QStringList *lines = nullptr;
    QStringList captured;
    lines = &captured;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &message) {
            // Keeps only lines of the socket category, so other log output cannot break the empty
            // checks.
            if (lines && QLatin1String(context.category) == QLatin1String("qm.realtime.socket"))
                lines->append(message);
        });
    // Restores the handler and the filter rules on every exit, including an early return from a
    // failed ASSERT.
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        lines = nullptr;
    });

    // By default: neither the connection's events nor a line per message.
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    recordAllSubjects();
    ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=3")));
    EXPECT_TRUE(captured.isEmpty()) << captured.join(u'|').toStdString();

    // Switched on, as QT_LOGGING_RULES would: the requests and each message are logged.
    QLoggingCategory::setFilterRules(QStringLiteral("qm.realtime.socket=true"));
    ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=3")));
    // With the category on, a request is logged as "senddata:" plus its text, and each received
    // message as its qid.
    EXPECT_TRUE(captured.contains(QStringLiteral("senddata:/probe?qid=3"))) << captured.join(u'|').toStdString();
    EXPECT_TRUE(captured.contains(QStringLiteral("qid 3"))) << captured.join(u'|').toStdString();

    // And off again.
    QLoggingCategory::setFilterRules(QStringLiteral("qm.realtime.socket=false"));
    // Cleared after the rules change, so only lines logged while the category is off are checked.
    captured.clear();
    ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=3")));
    EXPECT_TRUE(captured.isEmpty()) << captured.join(u'|').toStdString();
}

TEST_F(MarketDataSocketTest, ATokenArrivingAfterAnotherOpenedTheConnectionLeavesItOpen)
{
    constexpr int kTokenDelayMs = 400;
    // No token yet: the client asks for one, and the reply is slow.
    gateway().setPathDelay(kTokenPath, kTokenDelayMs);
    manager();
    // Waits until the slow fetch has actually started before another path stores a token and
    // opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return countRequests(gateway(), kTokenPath) == 1; }, kWaitMs));
    // Meanwhile another path (the app coming to the front) stores a token and opens.
    storeToken(gateway());
    manager().open();
    ASSERT_TRUE(waitOpen());
    ASSERT_EQ(handshakes().size(), 1);

    const QString opened = core::storage::SettingsStore::getGatewayAccessToken();
    // A change in the stored token shows that the slow fetch's reply was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return core::storage::SettingsStore::getGatewayAccessToken() != opened; },
                                kTokenDelayMs + kWaitMs))
        << "the slow token arrives";
    // The client handles the reply in the pass that stored its token.
    EXPECT_EQ(manager().readyState(), core::realtime::MarketDataStore::OPEN);
    // Still one handshake: the late token is stored, but it does not replace the open connection.
    EXPECT_EQ(handshakes().size(), 1) << "the open connection is not remade for the late token";
    EXPECT_EQ(_connected, 1);
}
