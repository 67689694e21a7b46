// The push service against the gateway's push channel, and the whole road of a
// pushed message: gateway -> push service -> app -> local inbox -> alert on screen.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/Shell/UsageStatistics.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/PushService.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"
#include "tests/support/AppTest.h"
#include "tests/support/FloodServer.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTcpServer>

#include <algorithm>

namespace {

constexpr char kRegisterPath[] = "/push/register";

// A push service with recording handlers.
struct PushRecorder {
    services::PushService service;
    QList<QByteArray> tokens;
    QList<reactive::Error> failures;
    QList<QVariantMap> notifications;

    static constexpr int kBackoffMs = 100;
    static constexpr int kBackoffMaxMs = 800;

    PushRecorder()
    {
        service.setReconnectBackoff(kBackoffMs, kBackoffMaxMs);
        service.setHandlers({
            [this](const QByteArray &token) { tokens << token; },
            [this](const reactive::Error &error) { failures << error; },
            [this](const QVariantMap &userInfo, const services::PushService::CompletionHandler &completion) {
                notifications << userInfo;
                completion(services::PushService::FetchResult::NewData);
            },
        });
    }
};

QJsonObject pushPayload(const QString &alert, const QString &pushData)
{
    return {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), alert}}},
            {QStringLiteral("pushData"), pushData}};
}

class PushServiceTest : public qmtest::AppTest {};

} // namespace

TEST_F(PushServiceTest, RegistrationHandsOutTheTokenBytesAndNotificationsFollow)
{
    PushRecorder push;
    push.service.registerForRemoteNotifications(7);

    ASSERT_TRUE(qmtest::waitFor([&] { return push.tokens.size() == 1 && gateway().pushClientCount() == 1; }));
    EXPECT_TRUE(push.failures.isEmpty());
    EXPECT_EQ(push.service.registeredTypes(), 7);
    const QByteArray token = push.tokens.first();
    EXPECT_EQ(token.size(), 32) << "64 hexadecimal digits";
    const auto sockets = gateway().requests();
    const bool channelForToken = std::any_of(sockets.begin(), sockets.end(), [&](const gateway::LoggedRequest &r) {
        return r.path == QStringLiteral("/push/ws") && r.queryValue(QStringLiteral("device")) == QString::fromLatin1(token.toHex());
    });
    EXPECT_TRUE(channelForToken);

    const QString data = QStringLiteral(R"({"name":"青禾电气","messageType":11})");
    EXPECT_EQ(gateway().deliverPush(pushPayload(QStringLiteral("提醒"), data)), 1);
    ASSERT_TRUE(qmtest::waitFor([&] { return push.notifications.size() == 1; }));
    const QVariantMap userInfo = push.notifications.first();
    EXPECT_EQ(userInfo.value(QStringLiteral("pushData")).toString(), data);
    EXPECT_EQ(userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString(),
              QStringLiteral("提醒"));
}

TEST_F(PushServiceTest, RegistrationFailuresReachTheFailureHandler)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"server error", 500, R"({"message":"systemError"})"},
        {"not JSON", 200, "<html>"},
        {"no token", 200, R"({})"},
        {"token not hexadecimal", 200, R"({"deviceToken":"xyz"})"},
        {"token of half a byte", 200, R"({"deviceToken":"abc"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PushRecorder push;
        gateway().setNextReply(QString::fromLatin1(kRegisterPath), c.status, "application/json", c.body);

        push.service.registerForRemoteNotifications(7);

        ASSERT_TRUE(qmtest::waitFor([&] { return push.failures.size() == 1; }));
        EXPECT_EQ(push.failures.first().domain, QStringLiteral("push"));
        EXPECT_TRUE(push.tokens.isEmpty());
        EXPECT_FALSE(push.service.isConnected());
    }
}

TEST_F(PushServiceTest, AnUnreachableHostIsAFailure)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("QUILLMERE_PUSH_BASE", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    PushRecorder push;

    push.service.registerForRemoteNotifications(7);

    const bool failed = qmtest::waitFor([&] { return push.failures.size() == 1; });
    qunsetenv("QUILLMERE_PUSH_BASE");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(push.tokens.isEmpty());
}

// A registration answer far past its bound while the main thread is busy, as a long layout
// or a slow disk keeps it: Qt holds no more than its read buffer beyond what was read, and
// the registration fails as too large. The host runs on a thread of its own (the gateway
// would stall with the main thread); the main thread handles no event for a second once
// the answer is on its way.
TEST_F(PushServiceTest, AnAnswerFarPastItsBoundIsHeldBackWhileTheMainThreadIsBusy)
{
    constexpr qint64 kBusyMs = 1000;
    const qmtest::FloodServer host(256LL * 1024 * 1024);
    qputenv("QUILLMERE_PUSH_BASE", host.url("").toString().toUtf8());
    const auto unsetBase = qScopeGuard([] { qunsetenv("QUILLMERE_PUSH_BASE"); });
    PushRecorder push;

    push.service.registerForRemoteNotifications(7);

    const QList<QNetworkReply *> replies = foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>();
    const auto found = std::find_if(replies.cbegin(), replies.cend(), [&](const QNetworkReply *reply) {
        return reply->url().port() == host.url("").port() && reply->url().path() == QLatin1String(kRegisterPath);
    });
    ASSERT_NE(found, replies.cend()) << "the registration starts at once";
    QNetworkReply *reply = *found;
    // Connected after the registration's limit: what is left once it has read.
    qint64 mostLeft = 0;
    const QMetaObject::Connection watch = QObject::connect(reply, &QNetworkReply::readyRead, reply, [&mostLeft, reply] {
        mostLeft = qMax(mostLeft, reply->bytesAvailable());
    });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watch); });
    ASSERT_TRUE(qmtest::waitFor([&] { return host.sending(); }));
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < kBusyMs && !host.done()) {
    }
    ASSERT_TRUE(qmtest::waitFor([&] { return push.failures.size() == 1; }));
    EXPECT_EQ(push.failures.first().message, QStringLiteral("the push host's answer is too large"));
    EXPECT_TRUE(push.tokens.isEmpty());
    EXPECT_LE(mostLeft, foundation::ReplyLimit::kReadBufferBytes);
}

TEST_F(PushServiceTest, TheChannelComesBackAfterTheHostDropsIt)
{
    PushRecorder push;
    push.service.registerForRemoteNotifications(7);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));

    gateway().closeAllSockets();
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 0; }));

    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));
    gateway().deliverPush(pushPayload(QStringLiteral("again"), QStringLiteral("{}")));
    EXPECT_TRUE(qmtest::waitFor([&] { return push.notifications.size() == 1; }));
    EXPECT_EQ(push.tokens.size(), 1) << "the same device token serves again";
}

TEST_F(PushServiceTest, AChannelRefusedForItsDeviceTokenRegistersAgain)
{
    PushRecorder push;
    push.service.registerForRemoteNotifications(7);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));

    // The host forgets the device: the old token is refused on reconnecting.
    gateway().forgetPushDevices();

    ASSERT_TRUE(qmtest::waitFor([&] { return push.tokens.size() == 2 && gateway().pushClientCount() == 1; }));
    EXPECT_NE(push.tokens.at(1), push.tokens.at(0));
    EXPECT_EQ(push.service.deviceToken(), push.tokens.at(1));
    EXPECT_TRUE(push.failures.isEmpty());
    gateway().deliverPush(pushPayload(QStringLiteral("back"), QStringLiteral("{}")));
    EXPECT_TRUE(qmtest::waitFor([&] { return push.notifications.size() == 1; }));
}

TEST_F(PushServiceTest, RegisteringAgainBacksOffWhileTheHostRefuses)
{
    constexpr int kRefusals = 3;
    PushRecorder push;
    push.service.registerForRemoteNotifications(7);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));

    QList<qint64> attempts;
    QElapsedTimer clock;
    clock.start();
    gateway().route("POST", QString::fromLatin1(kRegisterPath), [&](const gateway::Request &) {
        attempts.append(clock.elapsed());
        if (attempts.size() <= kRefusals)
            return gateway::Reply::error(503, QStringLiteral("systemError"));
        return gateway::Reply::json(QJsonObject{{QStringLiteral("deviceToken"), gateway().registerPushDevice()}});
    });
    gateway().forgetPushDevices();

    ASSERT_TRUE(qmtest::waitFor([&] { return push.tokens.size() == 2 && gateway().pushClientCount() == 1; }));
    ASSERT_EQ(attempts.size(), kRefusals + 1);
    EXPECT_EQ(push.failures.size(), kRefusals);
    // The waits double up to the cap (a coarse timer may fire up to 5% early).
    // Two delays passed before the first attempt: the reconnect and the refused one.
    for (int i = 1; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        const int expected = qMin(PushRecorder::kBackoffMs << (i + 1), PushRecorder::kBackoffMaxMs);
        EXPECT_GE(attempts[i] - attempts[i - 1], expected * 95 / 100);
    }
}

TEST_F(ShellTest, APushedMessageTravelsFromTheGatewayToTheInboxAndTheScreen)
{
    core::storage::SettingsStore::setHasLaunch();
    delegate().didFinishLaunchingWithOptions({});
    window().makeKeyAndVisible();
    setState(ui::Application::State::Active);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));

    const QString data = pushData(11, QStringLiteral("青禾电气"), QStringLiteral("SH600000"));
    ASSERT_EQ(gateway().deliverPush(pushPayload(QStringLiteral("青禾电气 股价上涨7%"), data)), 1);

    ASSERT_TRUE(qmtest::waitFor([&] { return alerts().size() == 1; }));
    const auto rows = stored(11);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().name, QStringLiteral("青禾电气"));
    EXPECT_EQ(rows.first().sCode, QStringLiteral("SH600000"));
    EXPECT_EQ(unreadCount(), 1);
    EXPECT_EQ(reloadNotices(), 1);
    EXPECT_EQ(alerts().first()->message(), QStringLiteral("青禾电气 股价上涨7%"));
    qmtest::saveScreenshot(&window(), QStringLiteral("shell-push-alert"));

    ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("查看消息")));
    ASSERT_TRUE(lastList());
    EXPECT_EQ(lastList()->alertMessageType(), 11);
    EXPECT_EQ(lastList()->title(), QStringLiteral("股价"));
    EXPECT_TRUE(delegate().isInViewController(core::baseui::ScreenRole::AlertMessageList));

    // With its list on view, the next message of that type arrives read.
    gateway().deliverPush(pushPayload(QStringLiteral("青禾电气 盘中放量"), data));
    ASSERT_TRUE(qmtest::waitFor([&] { return stored(11).size() == 2; }));
    EXPECT_EQ(unreadCount(), 1);
}

TEST(DataStatistics, ClickCountRecordsOneAttribute)
{
    struct Case {
        const char *name;
        QStringList attributes;
        QVariantMap want;
    };
    const Case cases[] = {
        {"name only", {QStringLiteral("stock")}, {{QStringLiteral("stock"), QStringLiteral("0")}}},
        {"name and value", {QStringLiteral("stock"), QStringLiteral("SH600000")},
         {{QStringLiteral("stock"), QStringLiteral("SH600000")}}},
        {"extra elements ignored", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {{QStringLiteral("a"), QStringLiteral("b")}}},
        {"no attributes", {}, {}},
    };
    services::Analytics &analytics = services::Analytics::shared();
    analytics.reset();
    analytics.start(QStringLiteral("0123456789abcdef01234567"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::shell::UsageStatistics::clickCount(QStringLiteral("tap"), c.attributes);
        ASSERT_FALSE(analytics.entries().isEmpty());
        EXPECT_EQ(analytics.entries().last().kind, services::Analytics::Kind::Event);
        EXPECT_EQ(analytics.entries().last().name, QStringLiteral("tap"));
        EXPECT_EQ(analytics.entries().last().attributes, c.want);
    }

    core::shell::UsageStatistics::logPageTheLength(QStringLiteral("page"));
    EXPECT_EQ(analytics.entries().last().kind, services::Analytics::Kind::PageView);
    EXPECT_EQ(analytics.entries().last().seconds, 1);
    core::shell::UsageStatistics::beginStockClickCount(QStringLiteral("stock"));
    core::shell::UsageStatistics::endStockClickCount(QStringLiteral("stock"));
    EXPECT_EQ(analytics.entries().at(analytics.entries().size() - 2).kind, services::Analytics::Kind::BeginPage);
    EXPECT_EQ(analytics.entries().last().kind, services::Analytics::Kind::EndPage);
    analytics.reset();
}
