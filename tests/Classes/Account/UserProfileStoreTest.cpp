#include "Classes/Account/UserProfileStore.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "tests/Classes/Account/AccountServices.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/AppTest.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Waits.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/MakerRoutes.h"
#include "tools/gateway/Reply.h"
#include "tools/gateway/Request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qmtest::kWaitMs;

class UserProfileStoreTest : public qmtest::AppTest {
protected:
    // The settings store reaches the store through the services, as the program wires them.
    qmtest::AppServicesScope _services{qmtest::withAccountProfile()};

    // Subscribes to a refresh and waits for its one outcome.
    struct Outcome {
        std::optional<core::models::UserProfileRecord> model;
        std::optional<reactive::Error> error;
    };
    Outcome refresh(const reactive::Signal<core::models::UserProfileRecord> &signal)
    {
        Outcome outcome;
        qmtest::ScopedSubscription subscription = signal.subscribe([&](const core::models::UserProfileRecord &m) { outcome.model = m; },
                                                                   [&](const reactive::Error &e) { outcome.error = e; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.model || outcome.error; }, kWaitMs));
        return outcome;
    }

    account::UserProfileStore &model() { return account::UserProfileStore::shared(); }

    // A request starts the moment it is made, so one made would be counted here.
    static void expectNoRequestUnderWay()
    {
        const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
        EXPECT_EQ(queue.inFlightCount(), 0);
        EXPECT_EQ(queue.waitingCount(), 0);
    }
};

TEST_F(UserProfileStoreTest, LoggedOutRefreshSendsNothingAndReturnsNone)
{
    model();
    EXPECT_FALSE(model().getUserInfo().has_value());
    EXPECT_FALSE(core::storage::SettingsStore::updateUserInfo().has_value());
    expectNoRequestUnderWay();
}

TEST_F(UserProfileStoreTest, RefreshKeepsTheProfileAndCachesThePayloadUnchanged)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    auto signal = core::storage::SettingsStore::updateUserInfo(); // reaches the shared view model
    ASSERT_TRUE(signal.has_value());
    const Outcome outcome = refresh(*signal);
    ASSERT_TRUE(outcome.model.has_value());
    EXPECT_FALSE(outcome.model->mobile.isEmpty());

    // The cached copy is the reply's payload as it came.
    const QVariantMap cached = core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kUserInfoKey).toMap();
    EXPECT_EQ(cached.value("mobile").toString(), outcome.model->mobile);
    EXPECT_EQ(cached.value("_id").toString(), outcome.model->_id);
    EXPECT_TRUE(cached.contains("validAt")) << "keys the profile does not model are kept in the cache";
    EXPECT_EQ(cached, gateway::makerUserProfile(gateway().seed()).toVariantMap()) << "exactly the reply's payload";

    const auto stored = core::storage::SettingsStore::getUserInfoModel();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->mobile, outcome.model->mobile);
}

TEST_F(UserProfileStoreTest, FailedRefreshKeepsTheEarlierProfileAndCache)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    core::models::UserProfileRecord earlier;
    earlier.mobile = QStringLiteral("13900000000");
    model().setUserModel(earlier);
    const QVariantMap cached{{"mobile", "13900000000"}};
    core::storage::SettingsStore::setValue(cached, core::storage::SettingsStore::kUserInfoKey);

    gateway().setNextReply(QStringLiteral("/main/users/me"), 500, "application/json",
                           R"({"message":"systemError"})");
    const Outcome outcome = refresh(*model().getUserInfo());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 500);
    EXPECT_EQ(model().userModel()->mobile, earlier.mobile);
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kUserInfoKey).toMap(), cached);
}

TEST_F(UserProfileStoreTest, CollectionAndListQuestionsHaveFixedAnswersAndSendNothing)
{
    model();
    const QJsonObject news{{"id", "n1"}, {"title", "t"}};
    EXPECT_FALSE(core::storage::SettingsStore::isCollectionNews(QStringLiteral("n1")));
    core::storage::SettingsStore::addNewsToCollection(news);
    EXPECT_FALSE(core::storage::SettingsStore::isCollectionNews(QStringLiteral("n1")));
    core::storage::SettingsStore::deleteNewsFromCollection(news);
    EXPECT_FALSE(core::storage::SettingsStore::getPortfolioNews().has_value());
    EXPECT_FALSE(core::storage::SettingsStore::getPortfolioStocks().has_value());
    EXPECT_FALSE(core::storage::SettingsStore::getPortfolioTopics().has_value());
    expectNoRequestUnderWay();
}

TEST_F(UserProfileStoreTest, SettingsAndFlagsStartEmptyAndAskNothing)
{
    EXPECT_FALSE(model().userSetting().has_value());
    EXPECT_FALSE(model().netPowerStockSellFlag.has_value());
    EXPECT_FALSE(model().netPowerStockBuyFlag.has_value());
    EXPECT_FALSE(model().netPowerTopicSellFlag.has_value());
    EXPECT_FALSE(model().netPowerTopicBuyFlag.has_value());
    expectNoRequestUnderWay();
}

TEST_F(UserProfileStoreTest, FeedbackPostsItsFormAndReportsAFailure)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    QList<gateway::Request> received;
    int status = 200;
    gateway().route("POST", QStringLiteral("/main/feedbacks"), [&](const gateway::Request &request) {
        received.append(request);
        return status == 200 ? gateway::Reply::json(QJsonObject{{"message", "ok"}})
                             : gateway::Reply::error(status, QStringLiteral("serverError"));
    });
    const QVariantMap form{{"mobile", "13800138000"}, {"name", ""}, {"content", "  行情 & 推送"}};
    const auto reply = qmtest::firstValue(model().userFeedbackWithParams(form));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("message").toString(), QStringLiteral("ok"));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().formValue("mobile"), QStringLiteral("13800138000"));
    EXPECT_EQ(received.first().formValue("name"), QString());
    EXPECT_EQ(received.first().formValue("content"), QStringLiteral("  行情 & 推送")) << "sent as typed";

    status = 500;
    bool failed = false;
    EXPECT_FALSE(qmtest::firstValue(model().userFeedbackWithParams(form), &failed).has_value());
    EXPECT_TRUE(failed);
}

TEST_F(UserProfileStoreTest, SavedHeadlinesReadABareListOrAPayloadList)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    const QJsonArray list{QJsonObject{{"_id", "n1"}, {"title", "第一条"}}, QJsonValue(7),
                          QJsonObject{{"_id", "n2"}, {"title", "第二条"}}};
    struct Case {
        const char *name;
        QByteArray body;
        QStringList ids;
    };
    const Case cases[] = {
        {"bare list", QJsonDocument(list).toJson(), {"n1", "n2"}},
        {"payload list", QJsonDocument(QJsonObject{{"message", "ok"}, {"payload", list}}).toJson(), {"n1", "n2"}},
        {"empty list", "[]", {}},
        {"object without a list", R"({"message":"ok"})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(QStringLiteral("/main/api/users/getUserNewsInfo"), 200, "application/json", c.body);
        const auto news = qmtest::firstValue(model().getMyCollectionNews());
        ASSERT_TRUE(news.has_value());
        QStringList ids;
        for (const headlines::HeadlineRecord &headline : *news)
            ids.append(headline._id);
        EXPECT_EQ(ids, c.ids);
    }
    gateway().setNextReply(QStringLiteral("/main/api/users/getUserNewsInfo"), 500, "application/json",
                           R"({"message":"systemError"})");
    bool failed = false;
    EXPECT_FALSE(qmtest::firstValue(model().getMyCollectionNews(), &failed).has_value());
    EXPECT_TRUE(failed);
}

TEST_F(UserProfileStoreTest, TheProfileOfAnSmsAccountIsItsOwn)
{
    const QString token = gateway().accounts().addAccount(QStringLiteral("13700000001"));
    core::storage::SettingsStore::setLoginToken(token);
    const Outcome outcome = refresh(*model().getUserInfo());
    ASSERT_TRUE(outcome.model.has_value());
    EXPECT_EQ(outcome.model->mobile, QStringLiteral("13700000001"));
    EXPECT_EQ(core::storage::SettingsStore::getUserInfoModel()->mobile, QStringLiteral("13700000001"));
}

} // namespace
