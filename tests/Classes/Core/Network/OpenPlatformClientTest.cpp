// The open quote platform's client, which the app carries but never starts.
#include "Classes/Core/Network/Md5Digest.h"
#include "tests/Classes/Core/Network/NetworkTest.h"
#include "tests/Classes/Core/Network/SignalRecorder.h"

#include <QRegularExpression>

namespace {

const QString kTokenPath = QStringLiteral("/open/oauth2/oauth2/token");
const QString kQuotePath = QStringLiteral("/open/quote/v1/real");

class OpenPlatformClientTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // A refresh grant gets a different access token, so a test can tell which reply the client
        // kept.
        gateway().route("POST", kTokenPath, [](const gateway::Request &request) {
            const bool refresh = request.formValue(QStringLiteral("grant_type")) == QStringLiteral("refresh_token");
            return gateway::Reply::json({{"access_token", refresh ? "open-access-2" : "open-access-1"},
                                    {"token_type", "bearer"},
                                    {"expires_in", 7200},
                                    {"refresh_token", "open-refresh"}});
        });
        gateway().route("*", kQuotePath, [](const gateway::Request &) { return gateway::Reply::json({{"ok", true}}); });
    }

    // Unlike AuthorizationTest's helper, this one requires exactly one value. A failed ASSERT
    // returns only from this helper, not from the test.
    void finish(const reactive::Signal<QJsonObject> &signal)
    {
        SignalRecorder recorder(signal);
        ASSERT_TRUE(qmtest::waitFor([&] { return recorder.gotAnything(); }, kWaitMs));
        ASSERT_EQ(recorder.values.size(), 1);
    }
};

} // namespace

TEST(StringMD5Test, DigestAndBase64)
{
    // A lower-case hex MD5 is 32 characters long. An empty string yields the digest of empty
    // input.
    EXPECT_EQ(core::network::Md5Digest::getMd5_32Bit(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(core::network::Md5Digest::getMd5_32Bit(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(core::network::Md5Digest::base64EncodedStringFrom({}), QString());
    // Standard Base64 pads to groups of four: one byte gets two '=', two bytes get one, three get
    // none. Empty input gives an empty string.
    EXPECT_EQ(core::network::Md5Digest::base64EncodedStringFrom("f"), QStringLiteral("Zg=="));
    EXPECT_EQ(core::network::Md5Digest::base64EncodedStringFrom("fo"), QStringLiteral("Zm8="));
    EXPECT_EQ(core::network::Md5Digest::base64EncodedStringFrom("foo"), QStringLiteral("Zm9v"));
}

TEST_F(OpenPlatformClientTest, LoginSendsBasicCredentialsAndKeepsTheToken)
{
    // Credentials come from the environment. They are unset after both requests and before any
    // check, so later tests never see them.
    qputenv("QUILLMERE_OPEN_PLATFORM_CLIENT_ID", "id-1");
    qputenv("QUILLMERE_OPEN_PLATFORM_CLIENT_SECRET", "secret-1");
    finish(client().hsLogin());
    const gateway::LoggedRequest login = lastRequestFor(kTokenPath);
    finish(client().hsRefreshToken());
    const gateway::LoggedRequest refresh = lastRequestFor(kTokenPath);
    qunsetenv("QUILLMERE_OPEN_PLATFORM_CLIENT_ID");
    qunsetenv("QUILLMERE_OPEN_PLATFORM_CLIENT_SECRET");

    // The login sends HTTP Basic with the Base64 of id:secret.
    EXPECT_EQ(login.header("Authorization"), "Basic " + QByteArray("id-1:secret-1").toBase64());
    EXPECT_EQ(login.formValue(QStringLiteral("grant_type")), QStringLiteral("client_credentials"));
    const QString openId = login.formValue(QStringLiteral("open_id"));
    // The open_id is 32 upper-case hex characters, and the refresh must send the same one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(openId).hasMatch()) << openId.toStdString();

    // The refresh's Basic value is the MD5 hex of the same pair, not its Base64.
    EXPECT_EQ(refresh.header("Authorization"), "Basic " + core::network::Md5Digest::getMd5_32Bit("id-1:secret-1").toLatin1());
    EXPECT_EQ(refresh.formValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(refresh.formValue(QStringLiteral("open_id")), openId);

    ASSERT_TRUE(client().getOauthModel().has_value());
    // The model holds the refresh reply's token. expires_in is kept as text, "7200", although the
    // gateway sent a number.
    EXPECT_EQ(client().getOauthModel()->access_token, QStringLiteral("open-access-2"));
    EXPECT_EQ(client().getOauthModel()->expires_in, QStringLiteral("7200"));
}

TEST_F(OpenPlatformClientTest, PlatformTokenGoesOnlyToThePlatform)
{
    finish(client().hsLogin());
    // The method name resolves under /open. The parameter must arrive in the query, with the
    // platform's bearer token.
    finish(client().getHSWithMethod(QStringLiteral("quote/v1/real"), {{"en_prod_code", "600570.SS"}}));
    const gateway::LoggedRequest quote = lastRequestFor(kQuotePath);
    EXPECT_EQ(quote.bearerToken(), QStringLiteral("open-access-1"));
    EXPECT_EQ(quote.queryValue(QStringLiteral("en_prod_code")), QStringLiteral("600570.SS"));

    finish(client().getWithMethod(QStringLiteral("echo"), {}));
    // The app's own API must get no Authorization even after a platform login.
    EXPECT_TRUE(lastRequestFor(QStringLiteral("/main/echo")).header("Authorization").isEmpty())
        << "the platform's token must not reach the app's own API";
}
