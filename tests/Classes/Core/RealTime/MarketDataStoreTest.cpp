// The market-data client against the local gateway: token, connection, dispatch by
// request id, the send watchdog, reopening and reachability.
#include "tests/Classes/Core/RealTime/MarketDataStoreTest.h"

#include "tests/support/LoggedMessages.h"

#include <QLoggingCategory>
#include <QScopeGuard>

// A global because qInstallMessageHandler takes a plain function pointer, which cannot capture the
// test's list. It is null whenever no test is capturing.
QStringList *capturedLog = nullptr;

// Appends every message while a list is set and forwards nothing, so the previous handler sees no
// messages while this one is installed.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        capturedLog->append(message);
}

TEST_F(MarketDataSocketTest, ActivationFetchesTokenStoresItAndOpensTheSocket)
{
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    // Turns on the socket category's debug output so its lines reach the handler. The guard below
    // resets the rules, the handler and the pointer even when an ASSERT leaves early, so nothing
    // writes into a destroyed list.
    QLoggingCategory::setFilterRules(QStringLiteral("qm.realtime.socket=true"));
    const auto restore = qScopeGuard([previous] {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous);
        capturedLog = nullptr;
    });
    // Precondition: no token is stored, so the client must fetch one before it can connect.
    ASSERT_TRUE(core::storage::SettingsStore::getGatewayAccessToken().isEmpty());
    core::realtime::MarketDataStore &client = manager();
    // The client has no socket yet; the socket exists only after the token arrives.
    EXPECT_EQ(client.webSocket(), nullptr) << "no connection before the token arrives";

    ASSERT_TRUE(waitOpen());
    const QString token = core::storage::SettingsStore::getGatewayAccessToken();
    EXPECT_TRUE(gateway().isAccessToken(token));
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kGatewayAccessTokenKey).toString(), token);
    bool fetched = false;
    // Scans the gateway's log for the token fetch, showing that the token came from /token/access.
    for (const gateway::LoggedRequest &request : gateway().requests())
        fetched = fetched || request.path == QLatin1String("/token/access");
    EXPECT_TRUE(fetched);
    // The socket address carries the token as a query value, and the one handshake the gateway saw
    // received that same value.
    EXPECT_EQ(client.webSocket()->requestUrl().toString(),
              QStringLiteral("ws://%1/ws?token=%2").arg(gateway().hostPort(), token));
    ASSERT_EQ(handshakes().size(), 1);
    EXPECT_EQ(handshakes().first().queryValue(QStringLiteral("token")), token);
    EXPECT_EQ(_connected, 1);

    client.sendData(QStringLiteral("/probe?qid=0"));
    // Waits until a line with qid 0 is logged, then checks the lines logged for the status, the
    // opening, the connection and the send.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("qid 0")); }, kWaitMs));
    for (const QString &expected : {QStringLiteral("status: 0"), QStringLiteral("open success!"),
                                    QStringLiteral("Websocket Connected"), QStringLiteral("senddata:/probe?qid=0")})
        EXPECT_TRUE(log.contains(expected)) << expected.toStdString();
    // The token travels in the socket address, yet no captured line may contain it.
    for (const QString &line : std::as_const(log))
        EXPECT_FALSE(line.contains(token)) << "logged the token: " << line.toStdString();
}

TEST_F(MarketDataSocketTest, TokenReplyWithoutTokenIsRetriedAfterABackOff)
{
    QList<qint64> fetchTimes;
    QElapsedTimer clock;
    clock.start();
    bool giveToken = false;
    // Replaces the token route. Until giveToken is set, it answers with an empty token list, which
    // the client must treat as no token.
    gateway().route("GET", QStringLiteral("/token/access"), [&](const gateway::Request &) {
        fetchTimes.append(clock.elapsed());
        QJsonArray tokens;
        if (giveToken)
            tokens.append(QJsonObject{{QStringLiteral("token"), gateway().issueAccessToken()}});
        return gateway::Reply::json(QJsonObject{
            {QStringLiteral("Data"), QJsonObject{{QStringLiteral("RepDataToken"), tokens}}}});
    });

    manager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetchTimes.size() == 2; }, kWaitMs));
    // The second fetch comes at least 95% of tokenRetryInitialMs after the first; the 5% allows
    // for timer slack.
    EXPECT_GE(fetchTimes[1] - fetchTimes[0], kShort.tokenRetryInitialMs * 95 / 100);
    // A reply without a token stores nothing and opens no socket.
    EXPECT_FALSE(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kGatewayAccessTokenKey).isValid());
    EXPECT_TRUE(handshakes().isEmpty());

    giveToken = true;
    ASSERT_TRUE(waitOpen());
    // Three fetches in all: two empty replies, then the one whose token lets the socket open.
    EXPECT_EQ(fetchTimes.size(), 3);
    // The back-off doubles: with an initial back-off of 100 ms, the gaps must be at least 95 ms
    // and then 190 ms.
    EXPECT_GE(fetchTimes[2] - fetchTimes[1], 2 * kShort.tokenRetryInitialMs * 95 / 100);
}

TEST_F(MarketDataSocketTest, EachRequestIdReachesExactlyOneSubjectWithItsValueKind)
{
    struct Row {
        int first;
        int last;
        const char *subject;
        Kind kind;
    };
    // Each row maps a range of qids to the subject that must get the reply and the kind of value
    // it carries. callBackSubject takes qid 4 and also 13, 14, 26, 62, 1000 and -1.
    const Row table[] = {
        {0, 0, "callBackPortfolio", Kind::M},
        {1, 1, "callBackHangqing", Kind::M},
        {2, 2, "callBackZhangFu", Kind::M},
        {3, 3, "callBackDieFu", Kind::M},
        {4, 4, "callBackSubject", Kind::M},
        {5, 5, "callBackKbspirit", Kind::M},
        {6, 6, "callBack5MinZhangFu", Kind::M},
        {7, 7, "callBack5MinDieFu", Kind::M},
        {8, 8, "callBackHangYeZhangFu", Kind::M},
        {9, 9, "callBackGaiNianZhangFu", Kind::M},
        {10, 10, "callBackHangYeSort", Kind::D},
        {11, 11, "callBackAllZhangFu", Kind::M},
        {12, 12, "callBackAll5MinZhangFu", Kind::M},
        {13, 14, "callBackSubject", Kind::M},
        {15, 15, "callBackAllBanKuai", Kind::D},
        {16, 16, "callBackAllBanKuaiZhangFu", Kind::M},
        {17, 17, "callBackAllSingleStockInfo", Kind::M},
        {18, 18, "callBackYanBao", Kind::M},
        {19, 19, "callBackNews", Kind::M},
        {20, 20, "callBackGongGao", Kind::M},
        {21, 21, "callBackBlockComponent", Kind::M},
        {22, 22, "callBackBlockStockDetail", Kind::M},
        {23, 23, "callBackPortfolioNews", Kind::M},
        {24, 24, "callBackPortfolioIndex", Kind::M},
        {25, 25, "callBackPortfolioTheme", Kind::M},
        {26, 26, "callBackSubject", Kind::M},
        {27, 27, "callBackQuoteMin", Kind::J},
        {28, 28, "callBackQuoteTick", Kind::J},
        {29, 29, "callBackFiveRange", Kind::M},
        {30, 39, "callBackKlineData", Kind::R},
        {40, 40, "callBackMaValue", Kind::Z},
        {41, 41, "callBack5DaysMlineData", Kind::J},
        {42, 42, "callBackHottestStocks", Kind::M},
        {43, 43, "callBackCapitalData", Kind::D},
        {44, 44, "callBackStockPowerCapital", Kind::J},
        {45, 45, "callBackTodayCapitalFlow", Kind::J},
        {46, 46, "callBackJunJia", Kind::M},
        {47, 50, "callBackTechIndicator", Kind::R},
        {51, 51, "callBackMarket", Kind::M},
        {52, 52, "callBackMarketAH", Kind::M},
        {53, 53, "callBackMarketHSI", Kind::M},
        {54, 54, "callBackMarketCN", Kind::M},
        {55, 55, "callBackMarketTECH", Kind::M},
        {56, 56, "callBackMarketDJ", Kind::M},
        {57, 57, "callBackMarketMAIN", Kind::M},
        {58, 58, "callBackMarketQQ", Kind::M},
        {59, 59, "callBackMarketDZSP", Kind::M},
        {60, 60, "callBackMarketRMB", Kind::M},
        {61, 61, "callBackMarketWHSC", Kind::M},
        {62, 62, "callBackSubject", Kind::M},
        {1000, 1000, "callBackSubject", Kind::M},
        {-1, -1, "callBackSubject", Kind::M},
    };
    storeToken(gateway());
    // Every subject is recorded before the socket opens, so no delivery can be missed.
    recordAllSubjects();
    ASSERT_TRUE(waitOpen());

    QSet<QString> reached;
    for (const Row &row : table) {
        for (int qid = row.first; qid <= row.last; ++qid) {
            SCOPED_TRACE(QStringLiteral("qid %1 -> %2").arg(qid).arg(QLatin1String(row.subject)).toStdString());
            ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=%1").arg(qid)));
            // Exactly one delivery per reply, so no reply reaches two subjects.
            ASSERT_EQ(_deliveries.size(), 1);
            EXPECT_EQ(_deliveries.first().subject, QLatin1String(row.subject));
            expectValue(_deliveries.first(), row.kind, qid);
            reached.insert(_deliveries.first().subject);
        }
    }
    // The 52 rows include six for callBackSubject, which leaves 47 distinct subjects.
    EXPECT_EQ(reached.size(), 47) << "every subject has a row";
}

// A quote reply is read straight from its bytes; the routes that hand on the raw reply,
// its "Data" or one of its parts still get them whole.
TEST_F(MarketDataSocketTest, AQuoteReplyReadFromItsBytesStillGivesEveryRouteItsValue)
{
    // Keeps only Id and the quote rows of the probe data, so every route must work from these
    // bytes alone.
    const QJsonObject quotesOnly{{QStringLiteral("Id"), QStringLiteral("probe")},
                                 {QStringLiteral("RepDataStkData"), probeData().value(QStringLiteral("RepDataStkData"))}};
    gateway().wsRoute(QStringLiteral("/quotes"), [quotesOnly](const gateway::WsRequest &) { return quotesOnly; });
    storeToken(gateway());
    recordAllSubjects();
    ASSERT_TRUE(waitOpen());
    const std::pair<int, Kind> table[] = {{0, Kind::M}, {11, Kind::M}, {10, Kind::D}, {43, Kind::D},
                                          {27, Kind::J}, {31, Kind::R}, {48, Kind::R}};
    for (const auto &[qid, kind] : table) {
        SCOPED_TRACE(qid);
        ASSERT_TRUE(sendAndWait(QStringLiteral("/quotes?qid=%1").arg(qid)));
        ASSERT_EQ(_deliveries.size(), 1);
        const Value &value = _deliveries.first().value;
        // The switch shows how each route hands on this reply: M gets a MarketReplyRecord built
        // from it, D the raw reply object, and R an object with the reply under Data and the qid
        // under Qid. The remaining kinds get an undefined QJsonValue from this trimmed reply.
        switch (kind) {
        case Kind::M: {
            const auto &message = std::get<core::realtime::MarketReplyRecord>(value);
            EXPECT_EQ(message.Qid, QString::number(qid));
            EXPECT_EQ(message.data().Id, QStringLiteral("probe"));
            ASSERT_EQ(message.data().RepDataStkData.size(), 1);
            EXPECT_EQ(message.data().RepDataStkData[0].ZuiXinJia(), QStringLiteral("1.5"));
            EXPECT_EQ(message.data().RepDataStkData[0].Obj(), QStringLiteral("SH600000"));
            break;
        }
        case Kind::D:
            EXPECT_EQ(std::get<QJsonObject>(value), quotesOnly);
            break;
        case Kind::R:
            EXPECT_EQ(std::get<QJsonObject>(value).value(QStringLiteral("Data")).toObject(), quotesOnly);
            EXPECT_EQ(std::get<QJsonObject>(value).value(QStringLiteral("Qid")).toString(), QString::number(qid));
            break;
        default:
            EXPECT_TRUE(std::get<QJsonValue>(value).isUndefined());
            break;
        }
    }
}

TEST_F(MarketDataSocketTest, RepliesThatDoNotMapGoToTheWatchListSubjectAsAnEmptyMessage)
{
    gateway().wsRoute(QStringLiteral("/badrow"), [](const gateway::WsRequest &) {
        QJsonObject data = probeData();
        // Makes ZuiXinJia an object where a record holds text (compare "1.5" above), so the row
        // cannot be mapped.
        data.insert(QStringLiteral("RepDataStkData"),
                    QJsonArray{QJsonObject{{QStringLiteral("ZuiXinJia"), QJsonObject{{QStringLiteral("x"), 1}}}}});
        return std::optional<QJsonObject>(data);
    });
    struct Case {
        const char *name;
        const char *request;
        gateway::Fault fault;
        QString expectedQid; // of the delivered message
        bool mapped;
    };
    // Rows that do not map and bytes that are not JSON both reach callBackPortfolio as a record
    // with no Qid and no Data, whatever qid was asked. A qid that is not a number still maps and
    // keeps its text as Qid, unlike -1 and 1000, which go to callBackSubject.
    const Case cases[] = {
        {"a quote row that does not map, on a raw-table id", "/badrow?qid=27", gateway::Fault::None, QString(), false},
        {"a quote row that does not map, on a message id", "/badrow?qid=17", gateway::Fault::None, QString(), false},
        {"bytes that are not JSON", "/probe?qid=40", gateway::Fault::Garbage, QString(), false},
        {"an id that is no number", "/probe?qid=abc", gateway::Fault::None, QStringLiteral("abc"), true},
    };
    storeToken(gateway());
    recordAllSubjects();
    ASSERT_TRUE(waitOpen());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fault stays in force until the next setFault; it is reset after the loop so the
        // error reply below is answered normally.
        gateway().setFault(c.fault);
        ASSERT_TRUE(sendAndWait(QString::fromLatin1(c.request)));
        ASSERT_EQ(_deliveries.size(), 1);
        EXPECT_EQ(_deliveries.first().subject, QStringLiteral("callBackPortfolio"));
        const auto *message = std::get_if<core::realtime::MarketReplyRecord>(&_deliveries.first().value);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Qid, c.expectedQid);
        EXPECT_EQ(message->Data.has_value(), c.mapped);
    }
    gateway().setFault(gateway::Fault::None);
    // The gateway's error replies still go by their id; subscribers read "Err".
    ASSERT_TRUE(sendAndWait(QStringLiteral("/nosuchpath?qid=17")));
    ASSERT_EQ(_deliveries.size(), 1);
    EXPECT_EQ(_deliveries.first().subject, QStringLiteral("callBackAllSingleStockInfo"));
    EXPECT_EQ(std::get<core::realtime::MarketReplyRecord>(_deliveries.first().value).Err, -1.0);
}

TEST_F(MarketDataSocketTest, HooksRunBeforeTheirSubjectWithTheSameValue)
{
    QStringList order;
    QList<Value> hookValues;
    storeToken(gateway());
    core::realtime::MarketDataStore &client = manager();
    // Each hook records its own name and the value it got. The captured name is a string literal,
    // so it outlives the hook.
    const auto messageHook = [&](const char *name) {
        return [&order, &hookValues, name](const core::realtime::MarketReplyRecord &message) {
            order.append(QLatin1String(name));
            hookValues.append(Value(std::in_place_type<core::realtime::MarketReplyRecord>, message));
        };
    };
    const auto dataHook = [&](const char *name) {
        return [&order, &hookValues, name](const QJsonObject &data) {
            order.append(QLatin1String(name));
            hookValues.append(Value(std::in_place_type<QJsonObject>, data));
        };
    };
    client.setCallBack5MinZhangFuBlock(messageHook("callBack5MinZhangFuBlock"));
    client.setCallBackHangyeZhangFuBlock(messageHook("callBackHangyeZhangFuBlock"));
    client.setCallBackGaiNianZhangFuBlock(messageHook("callBackGaiNianZhangFuBlock"));
    client.setCallBackHangYeSortBlock(dataHook("callBackHangYeSortBlock"));
    client.setCallBackAllZhangFuBlock(messageHook("callBackAllZhangFuBlock"));
    client.setCallBackAll5MinZhangFuBlock(messageHook("callBackAll5MinZhangFuBlock"));
    client.setCallBackAllBanKuaiBlock(dataHook("callBackAllBanKuaiBlock"));
    client.setCallBackAllBanKuaiZhangFuBlock(messageHook("callBackAllBanKuaiZhangFuBlock"));
    // Ended before `order` goes: the client outlives this test's body.
    reactive::CompositeDisposable ordered;
// For every subject listed by QM_WEBSOCKET_SUBJECTS, subscribes to name##Among(anyOwner) and
// records the subject's name. This lets order show where each subject fired relative to the hook.
#define QM_ORDER(name, Type) \
    ordered += client.name##Among(core::realtime::MarketDataStore::anyOwner).subscribe([&order](const Type &) { order.append(QStringLiteral(#name)); });
    QM_WEBSOCKET_SUBJECTS(QM_ORDER)
#undef QM_ORDER
    recordAllSubjects();

    struct Row {
        int qid;
        const char *hook;
        Kind kind;
    };
    // The eight qids that have a hook. For each, the hook must fire first and then its subject,
    // once each.
    const Row rows[] = {
        {6, "callBack5MinZhangFuBlock", Kind::M},  {8, "callBackHangyeZhangFuBlock", Kind::M},
        {9, "callBackGaiNianZhangFuBlock", Kind::M}, {10, "callBackHangYeSortBlock", Kind::D},
        {11, "callBackAllZhangFuBlock", Kind::M},  {12, "callBackAll5MinZhangFuBlock", Kind::M},
        {15, "callBackAllBanKuaiBlock", Kind::D},  {16, "callBackAllBanKuaiZhangFuBlock", Kind::M},
    };
    ASSERT_TRUE(waitOpen());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.hook);
        order.clear();
        hookValues.clear();
        ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=%1").arg(row.qid)));
        ASSERT_EQ(order.size(), 2);
        EXPECT_EQ(order[0], QLatin1String(row.hook));
        // The second entry is the subject that received the delivery, so the hook ran before it.
        EXPECT_EQ(order[1], _deliveries.first().subject);
        ASSERT_EQ(hookValues.size(), 1);
        // The hook's value is checked the way a subject's is, with an empty subject name, so the
        // hook saw the right kind of value for this qid.
        expectValue(Delivery{QString(), hookValues.first()}, row.kind, row.qid);
    }

    // The sector list's teardown stores no hooks.
    client.setCallBackAllBanKuaiBlock({});
    order.clear();
    ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=15")));
    EXPECT_EQ(order, QStringList{QStringLiteral("callBackAllBanKuai")});
}

TEST_F(MarketDataSocketTest, WatchdogRemakesTheConnectionWhenNothingAnswersASend)
{
    struct Case {
        const char *name;
        gateway::Fault fault;
        std::function<void(core::realtime::MarketDataStore &)> send;
    };
    // Two ways to get no answer: the silent gateway ignores the probe, and a cancel goes
    // unanswered even by a working gateway. Both must trip the watchdog.
    const Case cases[] = {
        {"silent gateway", gateway::Fault::Silent,
         [](core::realtime::MarketDataStore &client) { client.sendData(QStringLiteral("/probe?qid=0")); }},
        {"unanswered cancel", gateway::Fault::None,
         [](core::realtime::MarketDataStore &client) { client.cancelWithQid(core::realtime::MarketRequestId::Kbspirit); }},
    };
    storeToken(gateway());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        _connected = 0;
        // Each case starts from a new client with the count at zero, so waitOpen(1) and
        // waitOpen(2) refer to this case's first and second connection.
        core::realtime::MarketDataStore::resetShareManager();
        ASSERT_TRUE(waitOpen(1));
        const QWebSocket *first = manager().webSocket();
        gateway().setFault(c.fault);
        c.send(manager());
        // No new connection comes before watchdogMs minus 50 ms of slack; after that, one must
        // come.
        EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.watchdogMs - 50));
        ASSERT_TRUE(waitOpen(2));
        // The watchdog made a new socket rather than reusing the first.
        EXPECT_NE(manager().webSocket(), first);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().webSocketCount() == 1; }, kWaitMs))
            << "the forgotten connection is closed";
        gateway().setFault(gateway::Fault::None);
    }
    // The Kbspirit cancel went out as /cancel?qid=5, the id the dispatch table gives
    // callBackKbspirit.
    EXPECT_TRUE(gateway().wsFrames().contains(QStringLiteral("/cancel?qid=5")));
}

TEST_F(MarketDataSocketTest, AnyReplyStopsTheWatchdog)
{
    storeToken(gateway());
    recordAllSubjects();
    ASSERT_TRUE(waitOpen());
    ASSERT_TRUE(sendAndWait(QStringLiteral("/probe?qid=3")));
    // No reconnect within kQuietMs after the reply, and only one handshake.
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kQuietMs));
    EXPECT_EQ(handshakes().size(), 1);
}

TEST_F(MarketDataSocketTest, ASecondSendRestartsTheWatchdog)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    gateway().setFault(gateway::Fault::Silent);
    manager().sendData(QStringLiteral("/probe?qid=0"));
    // Worked timing with watchdog W: the first send is at 0 and the second at 2W/3. The second
    // wait ends at 4W/3, past the first send's deadline at W, with no reconnect, so the second
    // send restarted the timer; the reconnect comes at 5W/3.
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.watchdogMs * 2 / 3));
    manager().sendData(QStringLiteral("/probe?qid=1"));
    // Past the first send's deadline, short of the second's.
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.watchdogMs * 2 / 3));
    ASSERT_TRUE(waitOpen(2));
    EXPECT_EQ(handshakes().size(), 2);
}

TEST_F(MarketDataSocketTest, ASendWhileConnectingIsDroppedAndTheWatchdogReconnects)
{
    storeToken(gateway());
    core::realtime::MarketDataStore &client = manager();
    // The token is stored, so making the client starts connecting at once, and the send arrives
    // while the client is CONNECTING.
    ASSERT_EQ(client.readyState(), core::realtime::MarketDataStore::CONNECTING);
    client.sendData(QStringLiteral("/probe?qid=1"));
    ASSERT_TRUE(waitOpen(1));
    ASSERT_TRUE(waitOpen(2)) << "no reply came, so the watchdog made a new connection";
    // The send was dropped, not queued: it never reached the gateway, yet it still armed the
    // watchdog.
    EXPECT_FALSE(gateway().wsFrames().contains(QStringLiteral("/probe?qid=1")));
}

TEST_F(MarketDataSocketTest, OpenOnAnOpenConnectionRemakesIt2sAfterTheClose)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    // open() on an open connection closes it: the socket becomes null, and a new one follows after
    // reopenDelayMs, not before.
    manager().open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().webSocket() == nullptr; }, kWaitMs));
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.reopenDelayMs - 50));
    ASSERT_TRUE(waitOpen(2));
    EXPECT_EQ(handshakes().size(), 2);
}

TEST_F(MarketDataSocketTest, ACloseWhileNotActiveSchedulesNothing)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    // With the app marked inactive, the client's own close schedules no reopen: one handshake, and
    // no new one for kQuietMs.
    core::realtime::MarketDataStore::setApplicationActive(false);
    manager().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().webSocket() == nullptr; }, kWaitMs));
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kQuietMs));
    EXPECT_EQ(handshakes().size(), 1);
}

TEST_F(MarketDataSocketTest, AConnectionTheGatewayDropsFailsAsNotConnectedAndReopensAfter2s)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    // Reopening after this failure does not depend on the app being active.
    core::realtime::MarketDataStore::setApplicationActive(false);
    gateway().dropMarketSockets();
    // A drop counts as one failure and clears the socket; the reopen then follows after
    // reopenDelayMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _failed == 1; }, kWaitMs));
    EXPECT_EQ(manager().webSocket(), nullptr);
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.reopenDelayMs - 50));
    ASSERT_TRUE(waitOpen(2));
}

TEST_F(MarketDataSocketTest, ACloseByTheGatewayWhileActiveIsReopenedAfter2s)
{
    storeToken(gateway());
    ASSERT_TRUE(waitOpen());
    gateway().closeAllSockets();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().webSocket() == nullptr; }, kWaitMs));
    // A clean close by the gateway is not a failure, yet while active the client still reopens
    // after the delay.
    EXPECT_EQ(_failed, 0);
    EXPECT_FALSE(QTest::qWaitFor([&] { return _connected > 1; }, kShort.reopenDelayMs - 50));
    ASSERT_TRUE(waitOpen(2));
}

TEST_F(MarketDataSocketTest, AFailureOtherThanNotConnectedIsNotReopened)
{
    const qmtest::LoggedMessages log;
    // The pattern enables the socket category under any prefix, so the failure line reaches log.
    QLoggingCategory::setFilterRules(QStringLiteral("*.realtime.socket=true"));
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // Refused, but not for the token: nothing the client could mend by itself.
    gateway().setMarketHandshakeStatus(503);
    storeToken(gateway());
    core::realtime::MarketDataStore &client = manager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _failed == 1; }, kWaitMs));
    // A 503 handshake fails once and leaves the client CLOSED. The failed socket is kept, so
    // errorString can still be read for the log line.
    EXPECT_EQ(client.readyState(), core::realtime::MarketDataStore::CLOSED);
    ASSERT_NE(client.webSocket(), nullptr);
    EXPECT_TRUE(log.lines().contains(QStringLiteral(":( Websocket Failed With Error ") + client.webSocket()->errorString()))
        << log.text().toStdString();
    // No automatic retry for this failure: no second handshake within kQuietMs and no connection.
    EXPECT_FALSE(QTest::qWaitFor([&] { return handshakes().size() > 1; }, kQuietMs));
    EXPECT_EQ(_connected, 0);
    EXPECT_NE(client.webSocket(), nullptr) << "the failed connection stays until replaced";

    // The next open() replaces it.
    gateway().setMarketHandshakeStatus(0);
    // With the handshake allowed again, open() replaces the failed socket with one that opens.
    client.open();
    ASSERT_TRUE(waitOpen());
}

TEST_F(MarketDataSocketTest, ReachabilityLostAndRegained)
{
    // A gateway of this test's own, so that it can stop and start again on its port.
    auto own = std::make_unique<gateway::Gateway>();
    ASSERT_TRUE(own->listen());
    const quint16 port = own->port();
    // Points the client at this gateway before manager() is called, so the client watches a port
    // the test can stop and reopen.
    qputenv("QUILLMERE_SERVER", own->hostPort().toUtf8());
    storeToken(*own);
    core::realtime::MarketDataStore &client = manager();
    ASSERT_TRUE(waitOpen());

    own.reset();
    // Closed while active: reopened 2 s later, refused, and left failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _failed == 1; }, kWaitMs));
    EXPECT_NE(client.readyState(), core::realtime::MarketDataStore::OPEN);
    EXPECT_FALSE(QTest::qWaitFor([&] { return _failed > 1 || _connected > 1; }, kQuietMs))
        << "no retries while the host is away";

    // Same seed, so the same first token: the stored one is valid again.
    own = std::make_unique<gateway::Gateway>();
    // Listens again on the same port, so the address the client watches comes back.
    ASSERT_TRUE(own->listen(port));
    own->issueAccessToken();
    ASSERT_TRUE(waitOpen(2)) << "the host came back: a new connection without any send or open()";
}

TEST_F(MarketDataSocketTest, EventsOfAConnectionThatIsNotCurrentAreIgnored)
{
    storeToken(gateway());
    recordAllSubjects();
    ASSERT_TRUE(waitOpen());
    core::realtime::MarketDataStore &client = manager();
    // A socket that never connects and is not the client's current one; the delegate calls below
    // name it as their source.
    QWebSocket stranger;
    const QByteArray reply = QJsonDocument(gateway::Reply::marketEnvelope(QStringLiteral("17"), 0, 1, probeData()))
                                 .toJson(QJsonDocument::Compact);
    // Calls the delegate entry points directly with the stranger: a message, a not-connected
    // failure and a close. Each must be ignored.
    client.webSocketDidReceiveMessage(&stranger, reply);
    client.webSocketDidFailWithError(&stranger, core::realtime::MarketDataStore::kSocketNotConnected, QString());
    client.webSocketDidCloseWithCode(&stranger, 1000, QString(), true);
    EXPECT_TRUE(_deliveries.isEmpty());
    EXPECT_EQ(_failed, 0);
    EXPECT_EQ(client.readyState(), core::realtime::MarketDataStore::OPEN);

    // The same bytes from the current socket are delivered, to qid 17's subject, so the reply
    // itself was valid.
    client.webSocketDidReceiveMessage(client.webSocket(), reply);
    ASSERT_EQ(_deliveries.size(), 1);
    EXPECT_EQ(_deliveries.first().subject, QStringLiteral("callBackAllSingleStockInfo"));
}

namespace {

// Receives the events of a redirected connection.
struct RedirectReceiver : core::realtime::MarketSocketDelegate {
    // Counts opens and keeps the raw message bytes; failures and closes do nothing here.
    int opened = 0;
    QList<QByteArray> messages;
    void webSocketDidOpen(QWebSocket *) override { ++opened; }
    void webSocketDidReceiveMessage(QWebSocket *, const QByteArray &message) override { messages.append(message); }
    void webSocketDidFailWithError(QWebSocket *, int, const QString &) override {}
    void webSocketDidCloseWithCode(QWebSocket *, int, const QString &, bool) override {}
};

} // namespace

TEST_F(MarketDataSocketTest, ARedirectedConnectionWaitsForOpenAndReportsToItsReceiver)
{
    const QString token = storeToken(gateway());
    core::realtime::MarketDataStore &client = manager();
    ASSERT_TRUE(waitOpen());
    RedirectReceiver receiver;
    // Redirecting to the same gateway address with the stored token puts the client in CONNECTING
    // without starting the connection.
    client.redirectWithUrl(QStringLiteral("ws://%1/ws?token=%2").arg(gateway().hostPort(), token), &receiver);
    EXPECT_EQ(client.readyState(), core::realtime::MarketDataStore::CONNECTING);
    // 500 ms with no open shows that the redirect waits for open().
    EXPECT_FALSE(QTest::qWaitFor([&] { return receiver.opened > 0; }, 500)) << "not started before open()";
    client.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.opened == 1; }, kWaitMs));
    EXPECT_EQ(client.readyState(), core::realtime::MarketDataStore::OPEN);
    // The client's own open handler saw only the first connection; the redirected one reports to
    // receiver instead.
    EXPECT_EQ(_connected, 1) << "the client's own handler does not see it";
    client.sendData(QStringLiteral("/probe?qid=3"));
    // The reply to the send reaches the receiver as raw bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.messages.size() == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().webSocketCount() == 1; }, kWaitMs))
        << "the connection it replaced is closed";
    client.close();
    // close() ends the redirected connection too, leaving none open at the gateway.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().webSocketCount() == 0; }, kWaitMs));
}
