/*
 * Drives the gateway's market WebSocket through a test client. It covers getting an access token
 * over HTTP, subscribing with sub=1 and watching a push on each manual tick, cancelling one qid or
 * all of them, and how replies are shaped per route. It also checks which upgrade requests are
 * switched or refused, and the fault switches for dropped sockets, silence, garbage bytes and
 * delay. Many checks rely on frames being answered in order, so a later one-off reply proves
 * nothing else was sent in between. gatewayRead waits until the gateway has logged a frame before
 * the test ticks.
 */
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/WsTestClient.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

using qmtest::WsTestClient;

class GatewayWebSocketTest : public qmtest::AppTest
{
protected:
    // Connects a client to /ws with a fresh token.
    void connectClient(WsTestClient &client)
    {
        client.openMarket(gateway());
        ASSERT_TRUE(client.waitConnected());
    }

    // Waits until the gateway has read `frame`, so what the test does next
    // happens after the gateway acted on it.
    bool gatewayRead(const QString &frame)
    {
        return qmtest::waitFor([&] { return gateway().wsFrames().contains(frame); });
    }

    // Sends a one-off request and returns its reply; frames are answered in
    // order, so every earlier reply has arrived too.
    QJsonObject ask(WsTestClient &client, const QString &text, const QString &qid)
    {
        client.send(text);
        // A missing reply yields an empty object, which callers check with isEmpty.
        if (!client.waitForMessage([&](const QJsonObject &m) { return m.value("Qid").toString() == qid; }))
            return {};
        return client.messagesFor(qid).constLast();
    }

    // Dereferences the result of find, so the code must be one the market knows.
    double lastPrice(const QString &code) { return gateway().market().find(code)->last; }
};

// Returns a record's keys sorted, so comparisons ignore key order.
QStringList keysOf(const QJsonValue &value)
{
    QStringList keys = value.toObject().keys();
    keys.sort();
    return keys;
}

TEST_F(GatewayWebSocketTest, SubscriptionPushesOnEachTickUntilCancelled)
{
    gwtest::HttpProbe http;
    QUrlQuery credentials;
    // The token comes from /token/access using the gateway's default app id and secret key, rather
    // than from issueAccessToken.
    credentials.addQueryItem("appid", gateway::Gateway::kDefaultAppId);
    credentials.addQueryItem("secret_key", gateway::Gateway::kDefaultSecretKey);
    QUrl tokenUrl(gateway().baseUrl() + "/token/access");
    tokenUrl.setQuery(credentials);
    const gwtest::HttpResult tokenReply = http.get(tokenUrl);
    ASSERT_EQ(tokenReply.status, 200);
    const QString token = QJsonDocument::fromJson(tokenReply.body)["Data"]["RepDataToken"][0]["token"].toString();
    ASSERT_FALSE(token.isEmpty());

    WsTestClient client;
    client.open(QUrl("ws://" + gateway().hostPort() + "/ws?token=" + token));
    ASSERT_TRUE(client.waitConnected());
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=3&sub=1");
    ASSERT_TRUE(client.waitForMessages(1));
    const QJsonObject first = client.messages().at(0);
    EXPECT_EQ(first["Qid"].toString(), "3");
    EXPECT_EQ(first["Err"].toInt(), 0);
    // The first reply counts as 1 and each push adds one, so the push from the first tick carries
    // Counter 2.
    EXPECT_EQ(first["Counter"].toInt(), 1);
    const QJsonArray records = first["Data"]["RepDataStkData"].toArray();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(keysOf(records.at(0)), QStringList({"Obj", "ZuiXinJia"}));
    EXPECT_EQ(records.at(0)["Obj"].toString(), "SH600000");
    EXPECT_DOUBLE_EQ(records.at(0)["ZuiXinJia"].toDouble(), lastPrice("SH600000"));

    gateway().tick();
    ASSERT_TRUE(client.waitForMessages(2));
    const QJsonObject push = client.messages().at(1);
    EXPECT_EQ(push["Qid"].toString(), "3");
    EXPECT_EQ(push["Counter"].toInt(), 2);
    EXPECT_DOUBLE_EQ(push["Data"]["RepDataStkData"][0]["ZuiXinJia"].toDouble(), lastPrice("SH600000"));

    client.send("/cancel?qid=3");
    ASSERT_TRUE(gatewayRead("/cancel?qid=3"));
    // After two ticks past the cancel, qid 3 must still have only its two earlier messages. The
    // qid 4 reply arrives after anything those ticks could have pushed.
    gateway().tick();
    gateway().tick();
    ASSERT_FALSE(ask(client, "/stkdata?obj=SZ000001&field=ZuiXinJia&qid=4", "4").isEmpty());
    EXPECT_EQ(client.messagesFor("3").size(), 2);
}

TEST_F(GatewayWebSocketTest, CancelWithoutQidEndsEverySubscription)
{
    WsTestClient client;
    connectClient(client);
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=0&sub=1");
    client.send("/quote/dyna?obj=SH000001&field=ZuiXinJia&qid=1&sub=1");
    ASSERT_TRUE(client.waitForMessages(2));
    // A bare /cancel with no qid ends both subscriptions, so each keeps only its first reply.
    client.send("/cancel");
    ASSERT_TRUE(gatewayRead("/cancel"));
    gateway().tick();
    ASSERT_FALSE(ask(client, "/stkdata?obj=SH600000&field=ZuiXinJia&qid=9", "9").isEmpty());
    EXPECT_EQ(client.messagesFor("0").size(), 1);
    EXPECT_EQ(client.messagesFor("1").size(), 1);
}

TEST_F(GatewayWebSocketTest, ResendingAQidReplacesItsSubscriptionAndRestartsItsCounter)
{
    WsTestClient client;
    connectClient(client);
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=5&sub=1");
    // Both frames use qid 5, so the second replaces the first. Its reply starts again at Counter
    // 1, and the tick's push carries Counter 2 and the second code. That makes three messages for
    // qid 5: the first reply, the replacing reply and one push.
    client.send("/stkdata?obj=SZ000001&field=ZuiXinJia&qid=5&sub=1");
    ASSERT_TRUE(client.waitForMessages(2));
    gateway().tick();
    ASSERT_TRUE(client.waitForMessages(3));
    ASSERT_FALSE(ask(client, "/stkdata?obj=SH600000&field=ZuiXinJia&qid=9", "9").isEmpty());

    const QList<QJsonObject> replies = client.messagesFor("5");
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies.at(1)["Counter"].toInt(), 1);
    EXPECT_EQ(replies.at(2)["Counter"].toInt(), 2);
    EXPECT_EQ(replies.at(2)["Data"]["RepDataStkData"][0]["Obj"].toString(), "SZ000001");
}

TEST_F(GatewayWebSocketTest, StkDataHoldsKnownCodesInOrderWithOnlyKnownRequestedFields)
{
    WsTestClient client;
    connectClient(client);
    // The unknown code SH999999 and the unknown field NoSuchField are dropped with Err 0. The
    // known codes keep their request order, and each record holds Obj plus only the known
    // requested fields.
    const QJsonObject reply = ask(
        client, "/stkdata?obj=SZ000001,SH999999,SH600000&field=ZhongWenJianCheng,NoSuchField,ShiFouTingPai&qid=6",
        "6");
    EXPECT_EQ(reply["Err"].toInt(), 0);
    const QJsonArray records = reply["Data"]["RepDataStkData"].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0)["Obj"].toString(), "SZ000001");
    EXPECT_EQ(records.at(1)["Obj"].toString(), "SH600000");
    for (const QJsonValue &record : records) {
        EXPECT_EQ(keysOf(record), QStringList({"Obj", "ShiFouTingPai", "ZhongWenJianCheng"}));
        EXPECT_EQ(record["ZhongWenJianCheng"].toString(),
                  gateway().market().find(record["Obj"].toString())->name);
    }
}

TEST_F(GatewayWebSocketTest, QuoteDynaWrapsEachRecordUnderData)
{
    WsTestClient client;
    connectClient(client);
    const QJsonObject reply = ask(
        client, "/quote/dyna?obj=SH000001,SZ399006,SH000300&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=24", "24");
    // Unlike stkdata, each element holds Obj at its top and the requested fields under Data, where
    // Obj appears again.
    const QJsonArray elements = reply["Data"]["RepDataQuoteDynaSingle"].toArray();
    ASSERT_EQ(elements.size(), 3);
    EXPECT_EQ(elements.at(1)["Obj"].toString(), "SZ399006");
    EXPECT_EQ(keysOf(elements.at(1)["Data"]), QStringList({"Id", "Obj", "ZhangDie", "ZhangFu", "ZuiXinJia"}));
    EXPECT_DOUBLE_EQ(elements.at(1)["Data"]["ZuiXinJia"].toDouble(), lastPrice("SZ399006"));
}

TEST_F(GatewayWebSocketTest, RequestsItCannotServeGetErrMinusOneAndEmptyData)
{
    struct Case
    {
        const char *name;
        QString text;
        QString qid;
    };
    // Each case must give exactly Err -1, Counter 1 and an empty Data, echoing the qid; with no
    // query at all, the qid is the empty string.
    const Case cases[] = {
        {"unknown path", "/no/such/service?obj=SH600000&qid=12", "12"},
        {"no codes", "/stkdata?field=ZuiXinJia&qid=13", "13"},
        {"no query at all", "/stkdata", ""},
    };
    WsTestClient client;
    connectClient(client);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject reply = ask(client, c.text, c.qid);
        EXPECT_EQ(reply, QJsonObject({{"Qid", c.qid}, {"Err", -1}, {"Counter", 1}, {"Data", QJsonObject()}}));
    }
}

TEST_F(GatewayWebSocketTest, UpgradeNeedsAnIssuedTokenOrDevice)
{
    struct Case
    {
        const char *name;
        QString target;
        int status;
    };
    const QString token = gateway().issueAccessToken();
    const QString device = gateway().registerPushDevice();
    // 101 means the upgrade was switched, 401 a refused credential and 404 a path the gateway does
    // not serve. A login token is refused where an access token is expected.
    const Case cases[] = {
        {"issued token", "/ws?token=" + token, 101},
        {"unknown token", "/ws?token=0123456789abcdef0123456789abcdef", 401},
        {"empty token", "/ws?token=", 401},
        {"no token", "/ws", 401},
        {"login token is no access token", "/ws?token=" + gateway().issueLoginToken(), 401},
        {"registered device", "/push/ws?device=" + device, 101},
        {"unknown device", "/push/ws?device=" + QString(64, 'a'), 401},
        {"unknown path", "/elsewhere", 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A raw HTTP request is used so the status of a refused upgrade can be read; a WebSocket
        // client would only see a failed connection.
        const QByteArray request = "GET " + c.target.toUtf8() + " HTTP/1.1\r\n"
                                   "Host: " + gateway().hostPort().toUtf8() + "\r\n"
                                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                   "Sec-WebSocket-Version: 13\r\n\r\n";
        // A switched connection stays open; its answer's head is all we need.
        const QByteArray answer =
            gwtest::HttpProbe::exchange(gateway().port(), request, gwtest::HttpProbe::Until::HeadArrived);
        EXPECT_EQ(gwtest::HttpProbe::statusOf(answer), c.status);
    }

    // This is the client's view of a refusal: the client ends disconnected and was never
    // connected.
    WsTestClient rejected;
    rejected.open(QUrl("ws://" + gateway().hostPort() + "/ws?token=forged"));
    ASSERT_TRUE(rejected.waitDisconnected());
    EXPECT_FALSE(rejected.wasConnected());
}

TEST_F(GatewayWebSocketTest, CloseSocketFaultDropsOpenConnectionsAndAnyThatSpeaks)
{
    WsTestClient open;
    connectClient(open);
    // CloseSocket drops a connection that is already open. A later connection is dropped once it
    // sends a frame, with no binary reply, and the gateway still logs the frame it read.
    gateway().setFault(gateway::Fault::CloseSocket);
    ASSERT_TRUE(open.waitDisconnected());

    WsTestClient late;
    connectClient(late);
    late.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=1");
    ASSERT_TRUE(late.waitDisconnected());
    EXPECT_TRUE(late.binaryFrames().isEmpty());
    EXPECT_TRUE(gateway().wsFrames().contains("/stkdata?obj=SH600000&field=ZuiXinJia&qid=1"));
}

TEST_F(GatewayWebSocketTest, SilentFaultReadsFramesButNeitherAnswersNorPushes)
{
    WsTestClient client;
    connectClient(client);
    ASSERT_FALSE(ask(client, "/stkdata?obj=SH600000&field=ZuiXinJia&qid=1&sub=1", "1").isEmpty());

    // Under Silent, the frame for qid 2 is read but not answered, and the tick pushes nothing for
    // qid 1. After the fault is cleared, the qid 3 reply shows both, and the connection survives.
    gateway().setFault(gateway::Fault::Silent);
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=2");
    ASSERT_TRUE(gatewayRead("/stkdata?obj=SH600000&field=ZuiXinJia&qid=2"));
    gateway().tick();
    gateway().setFault(gateway::Fault::None);

    ASSERT_FALSE(ask(client, "/stkdata?obj=SH600000&field=ZuiXinJia&qid=3", "3").isEmpty());
    EXPECT_TRUE(client.messagesFor("2").isEmpty());
    EXPECT_EQ(client.messagesFor("1").size(), 1);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(GatewayWebSocketTest, GarbageFaultRepliesWithBytesThatAreNotJson)
{
    WsTestClient client;
    connectClient(client);
    gateway().setFault(gateway::Fault::Garbage);
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=1");
    ASSERT_TRUE(client.waitForMessages(1));
    QJsonParseError error;
    // The garbage arrives as a binary frame whose bytes fail to parse as JSON.
    QJsonDocument::fromJson(client.binaryFrames().at(0), &error);
    EXPECT_NE(error.error, QJsonParseError::NoError);
}

TEST_F(GatewayWebSocketTest, DelayedRepliesKeepTheirOrder)
{
    WsTestClient client;
    connectClient(client);
    // Even with a delay of 200, replies must arrive in the order the frames were sent.
    gateway().setDelay(200);
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=1");
    client.send("/stkdata?obj=SH600000&field=ZuiXinJia&qid=2");
    ASSERT_TRUE(client.waitForMessages(2));
    EXPECT_EQ(client.messages().at(0)["Qid"].toString(), "1");
    EXPECT_EQ(client.messages().at(1)["Qid"].toString(), "2");
}

TEST_F(GatewayWebSocketTest, CloseAllSocketsDropsMarketAndPushClients)
{
    WsTestClient market;
    connectClient(market);
    WsTestClient push;
    push.openPush(gateway());
    ASSERT_TRUE(push.waitConnected());
    // webSocketCount reads 1 while both a market client and a push client are open.
    // closeAllSockets drops both kinds of client, and the count falls to 0.
    EXPECT_EQ(gateway().webSocketCount(), 1);

    gateway().closeAllSockets();
    EXPECT_TRUE(market.waitDisconnected());
    EXPECT_TRUE(push.waitDisconnected());
    EXPECT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 0; }));
}

} // namespace
