// The WeChat library's questions and requests, recorded with answers the test picks.
#include "Platform/Services/WeChatApi.h"

#include <gtest/gtest.h>

namespace {

class WeChatApiTest : public ::testing::Test {
protected:
    void SetUp() override { services::WeChatApi::reset(); }
    void TearDown() override { services::WeChatApi::reset(); }
};

TEST_F(WeChatApiTest, InstalledIsThePickedAnswerAndOpeningIsRecorded)
{
    EXPECT_FALSE(services::WeChatApi::isWXAppInstalled()) << "no WeChat app beside this one";
    EXPECT_FALSE(services::WeChatApi::openWXApp());
    services::WeChatApi::setWXAppInstalled(true);
    EXPECT_TRUE(services::WeChatApi::isWXAppInstalled());
    EXPECT_TRUE(services::WeChatApi::openWXApp());
    EXPECT_EQ(services::WeChatApi::openWXAppCount(), 2);
    services::WeChatApi::reset();
    EXPECT_FALSE(services::WeChatApi::isWXAppInstalled());
    EXPECT_EQ(services::WeChatApi::openWXAppCount(), 0);
}

TEST_F(WeChatApiTest, AuthorizationRequestsAreRecordedAndGoOutOnlyWhenRegistered)
{
    const services::WeChatApi::AuthRequest request{QStringLiteral("snsapi_userinfo"), QStringLiteral("quillmere")};
    EXPECT_FALSE(services::WeChatApi::sendAuthRequest(request)) << "no application id yet";
    ASSERT_TRUE(services::WeChatApi::registerApp(QStringLiteral("wx1234"), QStringLiteral("app")));
    EXPECT_TRUE(services::WeChatApi::sendAuthRequest(request));
    EXPECT_EQ(services::WeChatApi::sentAuthRequests(), (QList<services::WeChatApi::AuthRequest>{request, request}));

    // The answer comes back as a URL of the registered scheme.
    struct Catcher : services::WeChatApiDelegate {
        void onResp(const QVariantMap &r) override { response = r; }
        QVariantMap response;
    } catcher;
    ASSERT_TRUE(services::WeChatApi::handleOpenURL(QUrl(QStringLiteral("wx1234://oauth?code=C1&state=quillmere&errCode=0")),
                                              &catcher));
    EXPECT_EQ(catcher.response.value("type").toString(), QStringLiteral("oauth"));
    EXPECT_EQ(catcher.response.value("code").toString(), QStringLiteral("C1"));
}

} // namespace
