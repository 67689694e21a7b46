/*
 * Walks a push device through its whole life on the gateway. Registration over HTTP returns a
 * 64-hex-digit device token, and that token opens the /push/ws socket. A notification delivered
 * while the socket is open reaches the client as one text frame whose JSON equals the object sent.
 * Text the client sends back shows up in the gateway's frame log. Once the socket closes, the same
 * delivery reaches nobody.
 */
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/WsTestClient.h"
#include "tests/tools/gateway/HttpProbe.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

class GatewayPushTest : public qmtest::AppTest
{
};

TEST_F(GatewayPushTest, RegisteredDeviceReceivesEachNotificationAsJsonText)
{
    gwtest::HttpProbe http;
    const gwtest::HttpResult registered = http.post(QUrl(gateway().baseUrl() + "/push/register"), "");
    ASSERT_EQ(registered.status, 200);
    const QString device = QJsonDocument::fromJson(registered.body)["deviceToken"].toString();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(device).hasMatch()) << device.toStdString();

    qmtest::WsTestClient client;
    client.open(QUrl("ws://" + gateway().hostPort() + "/push/ws?device=" + device));
    ASSERT_TRUE(client.waitConnected());
    // Waiting for the gateway's own count, not just the client's handshake, ensures the socket is
    // registered before deliverPush counts its recipients.
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));

    const QJsonObject notification{
        {"aps", QJsonObject{{"alert", QString::fromUtf8("澄川科技 股价预警")}}},
        {"pushData", R"({"messageType":11,"sCode":"SH600000"})"},
    };
    EXPECT_EQ(gateway().deliverPush(notification), 1);
    ASSERT_TRUE(qmtest::waitFor([&] { return client.textFrames().size() == 1; }));
    EXPECT_EQ(QJsonDocument::fromJson(client.textFrames().at(0).toUtf8()).object(), notification);

    client.send("ack");
    EXPECT_TRUE(qmtest::waitFor([&] { return gateway().wsFrames().contains("ack"); }));

    client.close();
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 0; }));
    EXPECT_EQ(gateway().deliverPush(notification), 0);
}

} // namespace
