// The WeChat library's questions and requests, recorded with answers the test picks.
#include "Platform/Services/WeChatApi.h"

#include <gtest/gtest.h>

namespace {

class WeChatApiTest : public ::testing::Test {
protected:
    void SetUp() override { svc::WeChatApi::reset(); }
    void TearDown() override { svc::WeChatApi::reset(); }
};

TEST_F(WeChatApiTest, InstalledIsThePickedAnswerAndOpeningIsRecorded)
{
    EXPECT_FALSE(svc::WeChatApi::isWXAppInstalled()) << "no WeChat app beside this one";
    EXPECT_FALSE(svc::WeChatApi::openWXApp());
    svc::WeChatApi::setWXAppInstalled(true);
    EXPECT_TRUE(svc::WeChatApi::isWXAppInstalled());
    EXPECT_TRUE(svc::WeChatApi::openWXApp());
    EXPECT_EQ(svc::WeChatApi::openWXAppCount(), 2);
    svc::WeChatApi::reset();
    EXPECT_FALSE(svc::WeChatApi::isWXAppInstalled());
    EXPECT_EQ(svc::WeChatApi::openWXAppCount(), 0);
}

TEST_F(WeChatApiTest, AuthorizationRequestsAreRecordedAndGoOutOnlyWhenRegistered)
{
    const svc::WeChatApi::AuthRequest request{QStringLiteral("snsapi_userinfo"), QStringLiteral("quillmere")};
    EXPECT_FALSE(svc::WeChatApi::sendAuthRequest(request)) << "no application id yet";
    ASSERT_TRUE(svc::WeChatApi::registerApp(QStringLiteral("wx1234"), QStringLiteral("app")));
    EXPECT_TRUE(svc::WeChatApi::sendAuthRequest(request));
    EXPECT_EQ(svc::WeChatApi::sentAuthRequests(), (QList<svc::WeChatApi::AuthRequest>{request, request}));

    // The answer comes back as a URL of the registered scheme.
    struct Catcher : svc::WeChatApiDelegate {
        void onResp(const QVariantMap &r) override { response = r; }
        QVariantMap response;
    } catcher;
    ASSERT_TRUE(svc::WeChatApi::handleOpenURL(QUrl(QStringLiteral("wx1234://oauth?code=C1&state=quillmere&errCode=0")),
                                              &catcher));
    EXPECT_EQ(catcher.response.value("type").toString(), QStringLiteral("oauth"));
    EXPECT_EQ(catcher.response.value("code").toString(), QStringLiteral("C1"));
}

} // namespace
