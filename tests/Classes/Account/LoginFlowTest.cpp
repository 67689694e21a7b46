// The login flow's WeChat path: the authorization request, WeChat's token endpoint
// (played by the gateway) and "auth/weixinLogin".
#include "tests/Classes/Account/LoginTestSupport.h"

#include "Classes/Core/Shell/AppKeys.h"
#include "Platform/Services/WeChatApi.h"

#include <QMutex>
#include <QStringList>

namespace {

using qmtest::kLoginWaitMs;

constexpr char kTokenPath[] = "/wxapi/sns/oauth2/access_token";
constexpr char kWeixinLogin[] = "/main/auth/weixinLogin";

// Everything written to the log while it lives.
class LogCapture {
public:
    LogCapture() { _previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    static QStringList lines()
    {
        QMutexLocker lock(&mutex());
        return store();
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        store().append(message);
    }
    static QStringList &store()
    {
        static QStringList lines;
        return lines;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    QtMessageHandler _previous = nullptr;
};

class LoginFlowTest : public qmtest::LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        services::WeChatApi::reset();
        services::WeChatApi::registerApp(core::shell::AppKeys::weChatAppId(), QStringLiteral("quillmere"));
        _flow = std::make_unique<account::LoginFlow>();
        _d += _flow->finishes().subscribe([this](const reactive::Unit &) { ++_finishes; });
        _d += _flow->failures().subscribe([this](const QString &text) { _failures.append(text); });
    }
    void TearDown() override
    {
        _d.dispose();
        _flow.reset();
        services::WeChatApi::reset();
        LoginTest::TearDown();
    }

    std::unique_ptr<account::LoginFlow> _flow;
    int _finishes = 0;
    QStringList _failures;
    reactive::CompositeDisposable _d;
};

TEST_F(LoginFlowTest, TheWeChatPathLogsInWithTheTopLevelTokenAndNeverLogsTheSecret)
{
    LogCapture capture;
    _flow->startWeChatLogin();
    const QList<services::WeChatApi::AuthRequest> sent = services::WeChatApi::sentAuthRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().scope, QStringLiteral("snsapi_userinfo"));
    EXPECT_EQ(sent.first().state, QStringLiteral("quillmere"));

    const QString code = gateway().accounts().issueWeChatCode(QStringLiteral("openid-1"));
    _flow->getWeChatCodeFinishedWithResp({{"errCode", "0"}, {"code", code}, {"state", "quillmere"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return _finishes == 1; }, kLoginWaitMs));

    const QList<gateway::LoggedRequest> fetches = requestsTo(kTokenPath);
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(fetches.first().queryValue("appid"), core::shell::AppKeys::weChatAppId());
    EXPECT_EQ(fetches.first().queryValue("secret"), core::shell::AppKeys::weChatAppSecret());
    EXPECT_EQ(fetches.first().queryValue("code"), code);
    EXPECT_EQ(fetches.first().queryValue("grant_type"), QStringLiteral("authorization_code"));
    const QList<gateway::LoggedRequest> logins = requestsTo(kWeixinLogin);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().formValue("openid"), QStringLiteral("openid-1"));
    EXPECT_EQ(logins.first().formValue("accesstoken"), _flow->viewModel().accessToken);

    EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), gateway().accounts().tokenOf(QStringLiteral("wx:openid-1")));
    EXPECT_TRUE(account::UserProfileStore::shared().userModel()->_id.isEmpty()) << "this path sets no profile";
    for (const QString &line : LogCapture::lines()) {
        EXPECT_FALSE(line.contains(core::shell::AppKeys::weChatAppSecret())) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String(kTokenPath))) << line.toStdString();
    }
}

TEST_F(LoginFlowTest, TheWeChatPathEndsQuietlyOnARefusalOrABadCode)
{
    struct Case {
        const char *name;
        QVariantMap response;
        bool fetches;
    };
    const Case cases[] = {
        {"refused by the user", {{"errCode", "-4"}, {"code", "c"}}, false},
        {"other failure", {{"errCode", "-2"}}, false},
        {"no error code", {{"code", "c"}}, false},
        {"a code WeChat does not know", {{"errCode", "0"}, {"code", "not-issued"}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        _flow->getWeChatCodeFinishedWithResp(c.response);
        EXPECT_EQ(_flow->isFetchingToken(), c.fetches);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !_flow->isFetchingToken(); }, kLoginWaitMs));
        EXPECT_EQ(requestsTo(kTokenPath).size(), c.fetches ? 1 : 0);
        EXPECT_TRUE(requestsTo(kWeixinLogin).isEmpty());
    }
    EXPECT_EQ(_finishes, 0);
    EXPECT_TRUE(_failures.isEmpty()) << "no message on this path";
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
}

TEST_F(LoginFlowTest, AWeChatLoginReplyWithoutATokenStoresNothing)
{
    gateway().accounts().setLoginWithoutToken(true);
    _flow->getAccessTokenWithCode(gateway().accounts().issueWeChatCode(QStringLiteral("openid-2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !_failures.isEmpty(); }, kLoginWaitMs));
    EXPECT_EQ(_failures, QStringList{QStringLiteral("登录失败")});
    EXPECT_EQ(_finishes, 0);
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
}

} // namespace
