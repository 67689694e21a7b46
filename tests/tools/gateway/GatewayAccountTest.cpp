// The gateway's SMS sender and account logins: a code per number, good once, and the
// account's token taken as bearer afterwards.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/AccountRoutes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using gwtest::HttpResult;

// Fixture on qmtest::AppTest, whose gateway() gives the running gateway. It adds form POSTs
// against that gateway's base URL and JSON parsing of the replies.
class GatewayAccountTest : public qmtest::AppTest {
protected:
    HttpResult post(const char *path, const QByteArray &form)
    {
        return _http.post(QUrl(gateway().baseUrl() + QLatin1String(path)), form);
    }
    // A body that is not a JSON object parses to an empty object, so later lookups give empty
    // values rather than throwing.
    static QJsonObject json(const HttpResult &result) { return QJsonDocument::fromJson(result.body).object(); }

    gwtest::HttpProbe _http;
};

TEST_F(GatewayAccountTest, ACodeIsSentToElevenDigitsOnlyAndLogsInOnce)
{
    using gateway::AccountRoutes;
    QStringList handed;
    // Records every number and code handed out. This lets the test show that rejected numbers get
    // no code and the accepted one gets exactly one.
    gateway().accounts().setCodeHandler([&](const QString &mobile, const QString &code) {
        handed.append(mobile + QLatin1Char(' ') + code);
    });
    // A ten-digit number, eleven characters with a letter, and an empty value are each refused
    // with 400.
    for (const QByteArray &mobile : {QByteArray("1380013800"), QByteArray("1380013800a"), QByteArray()}) {
        SCOPED_TRACE(mobile.constData());
        EXPECT_EQ(post(AccountRoutes::kSendCodePath, "mobile=" + mobile).status, 400);
    }
    EXPECT_TRUE(handed.isEmpty());

    const HttpResult sent = post(AccountRoutes::kSendCodePath, "mobile=13800138000");
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(json(sent).value("message").toString(), QStringLiteral("ok"));
    // The code is read back from the gateway. The size check is an ASSERT so that no later login
    // is built from a missing code.
    const QString code = gateway().accounts().codeFor("13800138000");
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(handed, QStringList{"13800138000 " + code});

    // Chooses a code that is sure to differ from the issued one: 111111 when the issued code
    // happens to be 000000, otherwise 000000.
    const QByteArray wrong = code == QLatin1String("000000") ? "111111" : "000000";
    EXPECT_EQ(post(AccountRoutes::kSmsLoginPath, "mobile=13800138000&verifyCode=" + wrong).status, 400);
    const HttpResult first = post(AccountRoutes::kSmsLoginPath, "mobile=13800138000&verifyCode=" + code.toUtf8());
    ASSERT_EQ(first.status, 200);
    const QJsonObject payload = json(first).value("payload").toObject();
    EXPECT_TRUE(payload.value("isNewCreated").toBool());
    EXPECT_EQ(payload.value("mobile").toString(), QStringLiteral("13800138000"));
    const QString token = payload.value("token").toString();
    EXPECT_TRUE(gateway().isLoginToken(token));
    EXPECT_EQ(post(AccountRoutes::kSmsLoginPath, "mobile=13800138000&verifyCode=" + code.toUtf8()).status, 400)
        << "a code logs in once";

    // A second code for the same number logs in to the account created above, so the flag is false
    // and the token is unchanged.
    post(AccountRoutes::kSendCodePath, "mobile=13800138000");
    const HttpResult again = post(AccountRoutes::kSmsLoginPath, "mobile=13800138000&verifyCode="
                                                                    + gateway().accounts().codeFor("13800138000").toUtf8());
    const QJsonObject second = json(again).value("payload").toObject();
    EXPECT_FALSE(second.value("isNewCreated").toBool()) << "the second login is to an existing account";
    EXPECT_EQ(second.value("token").toString(), token);

    // The token from the login, sent as a bearer header on the user route, returns the same
    // account's number.
    const HttpResult me = _http.get(QUrl(gateway().baseUrl() + AccountRoutes::kUserPath),
                                    {{"Authorization", "Bearer " + token.toUtf8()}});
    EXPECT_EQ(json(me).value("payload").toObject().value("mobile").toString(), QStringLiteral("13800138000"));
}

} // namespace
