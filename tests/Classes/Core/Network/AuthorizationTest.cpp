// The headers that identify the app and the user, the forced logout on a 401
// "unauthorized" reply, and the market-data token fetch.
#include "Classes/Core/Storage/SettingsStore.h"
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString kAuthorizationEchoPath = QStringLiteral("/main/echo");
const QString kLoginToken = QStringLiteral("login-token-1");

class AuthorizationTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        _forcedLogoutSubscription =
            client().forcedLogouts().subscribe([this](const reactive::Unit &) { ++forcedLogouts; });
    }
    void TearDown() override
    {
        // The client comes from shareRequest and outlives this fixture, while the subscriber
        // captures this. Disposing it first keeps a late logout from reaching a destroyed fixture
        // or the next test's counter.
        _forcedLogoutSubscription.dispose();
        NetworkTest::TearDown();
    }

    // Sends one request and waits for its result.
    void finish(const reactive::Signal<QJsonObject> &signal)
    {
        // The recorder only has to see a value, an error or a completion. Callers read what the
        // gateway received, not the reply.
        SignalRecorder recorder(signal);
        EXPECT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    }

    // Makes the echo route answer with the given status and body, sends a GET by method name and
    // returns the one error it ends with. When none arrived, QList::value returns a default error,
    // so callers' checks fail without indexing out of range.
    reactive::Error unauthorizedEcho(const QByteArray &body, int status = 401)
    {
        gateway().setNextReply(kAuthorizationEchoPath, status, "application/json", body);
        SignalRecorder recorder(client().getWithMethod(QStringLiteral("echo"), {}));
        EXPECT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        EXPECT_EQ(recorder.errors.size(), 1) << "the failed request still ends with its error";
        return recorder.errors.value(0);
    }

    // Times the client told the shell that the server ended the login.
    int forcedLogouts = 0;

private:
    // Kept so TearDown can end the subscription before the shared client is left behind.
    reactive::Disposable _forcedLogoutSubscription;
};

} // namespace

TEST_F(AuthorizationTest, AgentHeaderIsTheSameUpperCaseUuidOnEveryRequestOfTheRun)
{
    finish(client().getWithMethod(QStringLiteral("echo"), {}));
    finish(client().postWithMethod(QStringLiteral("echo"), {}, core::network::HttpClient::RequestTypeAnalyst));
    finish(client().getWithUrlString(gatewayUrl(kAuthorizationEchoPath), {}));
    finish(client().getGatewayAccessToken());

    // The expected form is ios/<app version>/<upper-case UUID>. The version is escaped so that its
    // dots match only dots: 1.2.3 must appear literally.
    const QRegularExpression format(
        QStringLiteral("^ios/%1/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
            .arg(QRegularExpression::escape(core::storage::SettingsStore::getAppVersion())));
    const QList<gateway::LoggedRequest> requests = gateway().requests();
    ASSERT_EQ(requests.size(), 4);
    // The first request's header is the reference, and every other request must carry the same
    // bytes. This shows the id is fixed for the run.
    const QByteArray agent = requests.first().header("X-QM-Agent");
    EXPECT_TRUE(format.match(QString::fromLatin1(agent)).hasMatch()) << agent.toStdString();
    for (const gateway::LoggedRequest &request : requests)
        EXPECT_EQ(request.header("X-QM-Agent"), agent) << request.path.toStdString();
}

TEST_F(AuthorizationTest, BearerHeaderGoesToTheApiOnlyWhileLoggedIn)
{
    finish(client().getWithMethod(QStringLiteral("echo"), {}));
    // The base SetUp removed the login token, so even an API call goes out without Authorization.
    EXPECT_TRUE(lastRequestFor(kAuthorizationEchoPath).header("Authorization").isEmpty()) << "logged out: no header";

    core::storage::SettingsStore::setLoginToken(kLoginToken);
    struct Case {
        const char *name;
        std::function<reactive::Signal<QJsonObject>()> send;
        QString path;
    };
    // The test expects request type 1 to reach the influence base and an archived GET of type 2
    // the analyst base. An unknown type such as 7 falls back to the main base.
    const QList<Case> cases{
        {"GET, main", [] { return client().getWithMethod(QStringLiteral("echo"), {}); }, kAuthorizationEchoPath},
        {"GET, influence", [] { return client().getWithMethod(QStringLiteral("echo"), {}, 1); },
         QStringLiteral("/influence/echo")},
        {"archived GET, analysts", [] { return client().getWithMethod(QStringLiteral("echo"), {}, true, 2); },
         QStringLiteral("/analyst/echo")},
        {"other type, main", [] { return client().getWithMethod(QStringLiteral("echo"), {}, 7); }, kAuthorizationEchoPath},
        {"POST", [] { return client().postWithMethod(QStringLiteral("echo"), {}); }, kAuthorizationEchoPath},
        {"PUT", [] { return client().putWithMethod(QStringLiteral("echo"), {}); }, kAuthorizationEchoPath},
        {"DELETE", [] { return client().deleteWithMethod(QStringLiteral("echo"), {}); }, kAuthorizationEchoPath},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        finish(c.send());
        // lastRequestFor takes the newest request on the path, so each case checks its own request
        // even though earlier ones share that path.
        EXPECT_EQ(lastRequestFor(c.path).bearerToken(), kLoginToken);
    }

    // Still logged in here, but a GET to an absolute address and the access-token fetch must both
    // go out without Authorization.
    finish(client().getWithUrlString(gatewayUrl(QStringLiteral("/main/echo")), {}));
    EXPECT_TRUE(lastRequestFor(kAuthorizationEchoPath).header("Authorization").isEmpty()) << "never on absolute GETs";
    finish(client().getGatewayAccessToken());
    EXPECT_TRUE(lastRequestFor(QStringLiteral("/token/access")).header("Authorization").isEmpty());

    // After removal the next call lacks the header, so the token is read from the store on each
    // request.
    core::storage::SettingsStore::removeLoginToken();
    finish(client().getWithMethod(QStringLiteral("echo"), {}));
    EXPECT_TRUE(lastRequestFor(kAuthorizationEchoPath).header("Authorization").isEmpty()) << "not kept after logout";
}

TEST_F(AuthorizationTest, UnauthorizedReplyWhileLoggedInLogsOutAndTellsTheShellOnce)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    // While a token is stored, a 401 with the JSON message unauthorized must end as a 401 error.
    // It must also clear the token and emit exactly one forced logout.
    const reactive::Error error = unauthorizedEcho(R"({"message":"unauthorized"})");
    EXPECT_EQ(error.code, 401);
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty()) << "the token is removed";
    EXPECT_EQ(forcedLogouts, 1);

    // Logged out now: the same reply changes nothing.
    unauthorizedEcho(R"({"message":"unauthorized"})");
    EXPECT_EQ(forcedLogouts, 1);

    // A new login ended the same way is told again.
    core::storage::SettingsStore::setLoginToken(QStringLiteral("login-token-2"));
    unauthorizedEcho(R"({"message":"unauthorized"})");
    EXPECT_EQ(forcedLogouts, 2);
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
}

TEST_F(AuthorizationTest, OtherFailuresKeepTheLogin)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
    };
    // Each case differs from the logging-out reply in one respect: the message, a missing message,
    // a non-JSON body or a status other than 401.
    const Case kCases[] = {
        {"401 with another code", 401, R"({"message":"paramsError"})"},
        {"401 without a message", 401, R"({"payload":{}})"},
        {"401 with a body that is not JSON", 401, "unauthorized"},
        {"403 saying unauthorized", 403, R"({"message":"unauthorized"})"},
        {"500 saying unauthorized", 500, R"({"message":"unauthorized"})"},
    };
    // The token is stored once and forcedLogouts is never reset, so each case also proves no
    // earlier case logged out.
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const reactive::Error error = unauthorizedEcho(c.body, c.status);
        EXPECT_EQ(error.code, c.status);
        EXPECT_EQ(forcedLogouts, 0);
        EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), kLoginToken);
    }
}

TEST_F(AuthorizationTest, UnauthorizedReplyWhileLoggedOutTellsNothing)
{
    unauthorizedEcho(R"({"message":"unauthorized"})");
    EXPECT_EQ(forcedLogouts, 0);
}

TEST_F(AuthorizationTest, AbsoluteGetHasNoUnauthorizedHandling)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    // This is the reply that logs out an API call, sent to an absolute GET. The 401 error still
    // arrives, but the login stays.
    gateway().setNextReply(kAuthorizationEchoPath, 401, "application/json", R"({"message":"unauthorized"})");
    SignalRecorder recorder(client().getWithUrlString(gatewayUrl(kAuthorizationEchoPath), {}));
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.errors.first().code, 401);
    EXPECT_EQ(forcedLogouts, 0);
    EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), kLoginToken);
}

TEST_F(AuthorizationTest, MessageReturnsTheReplyMessage)
{
    // The last member carries the HTTP status and raw body. message parses the body as JSON and
    // returns its message field.
    const reactive::Error error{400, "http", "bad", {{"status", 400}, {"body", R"({"message":"paramsMissing"})"}}};
    EXPECT_EQ(client().message(error), QStringLiteral("paramsMissing"));
    const reactive::Error noBody{0, "http", "down", {{"status", 0}, {"body", ""}}};
    // With an empty body there is nothing to parse, and the result must be a null string.
    EXPECT_TRUE(client().message(noBody).isNull());
}

TEST_F(AuthorizationTest, TokenFetchSendsTheDecodedReply)
{
    SignalRecorder recorder(client().getGatewayAccessToken());
    ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
    ASSERT_EQ(recorder.values.size(), 1);
    // The reply arrives as decoded JSON. The token sits at Data, then the first element of
    // RepDataToken, then token.
    const QString token = recorder.values.first()
                              .value("Data").toObject()
                              .value("RepDataToken").toArray()
                              .at(0).toObject()
                              .value("token").toString();
    EXPECT_TRUE(gateway().isAccessToken(token)) << token.toStdString();
    const gateway::LoggedRequest seen = lastRequestFor(QStringLiteral("/token/access"));
    EXPECT_EQ(seen.method, "GET");
    // With nothing configured, the client must send the gateway's default app id and secret key in
    // a GET query.
    EXPECT_EQ(seen.queryValue(QStringLiteral("appid")), gateway::Gateway::kDefaultAppId);
    EXPECT_EQ(seen.queryValue(QStringLiteral("secret_key")), gateway::Gateway::kDefaultSecretKey);
}

TEST_F(AuthorizationTest, TokenFetchUsesTheConfiguredCredentials)
{
    // The gateway now accepts only these credentials and the environment gives the client the same
    // ones. One value back proves the client used them.
    gateway().setAppId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    gateway().setSecretKey(QStringLiteral("Zz9Yy8Xx7Ww6"));
    qputenv("QUILLMERE_GATEWAY_APPID", "0123456789abcdef0123456789abcdef");
    qputenv("QUILLMERE_GATEWAY_SECRET", "Zz9Yy8Xx7Ww6");
    SignalRecorder recorder(client().getGatewayAccessToken());
    const bool answered = qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs);
    // The variables are removed before the ASSERT, which would end the test early and leave them
    // set for later tests.
    qunsetenv("QUILLMERE_GATEWAY_APPID");
    qunsetenv("QUILLMERE_GATEWAY_SECRET");
    ASSERT_TRUE(answered);
    EXPECT_EQ(recorder.values.size(), 1);
}

TEST_F(AuthorizationTest, FailedTokenFetchSendsNothing)
{
    struct Case {
        const char *name;
        int status;
        QByteArray contentType;
        QByteArray body;
    };
    const Case kCases[] = {
        {"server error", 500, "application/json", R"({"message":"systemError"})"},
        {"not JSON", 200, "application/json", "{broken"},
        {"refused content type", 200, "image/png", R"({"Data":{}})"},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(QStringLiteral("/token/access"), c.status, c.contentType, c.body);
        SignalRecorder recorder(client().getGatewayAccessToken());
        // Waiting for the request to reach the gateway and then for an idle queue ensures the
        // reply was handled before silence is checked.
        ASSERT_TRUE(qmtest::waitFor([&] { return requestCountFor(QStringLiteral("/token/access")) > 0; }, kWaitMs));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_FALSE(recorder.gotAnything());
        EXPECT_EQ(recorder.completions, 0);
        // Clearing the log makes requestCountFor start at zero for the next case. Otherwise its
        // wait would pass at once.
        gateway().clearLog();
    }
}

TEST_F(AuthorizationTest, TokenFetchRefusedAsUnauthorizedRunsTheLogoutAndSendsNothing)
{
    core::storage::SettingsStore::setLoginToken(kLoginToken);
    // With the gateway expecting another secret, the fetch is refused. The test waits on the
    // logout count because the recorder must stay silent.
    gateway().setSecretKey(QStringLiteral("another-secret"));
    SignalRecorder recorder(client().getGatewayAccessToken());
    ASSERT_TRUE(qmtest::waitFor([&] { return forcedLogouts == 1; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(recorder.gotAnything());
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
}
