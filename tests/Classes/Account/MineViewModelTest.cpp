/*
 * Tests the shared mine view model's profile refresh against the test gateway. With no login
 * token, no refresh signal is made and no request is queued. With a token, the refresh yields a
 * profile and caches the reply map under kUserInfoKey exactly as received. A 500 reply leaves the
 * earlier profile and cache as they were. The collection and portfolio queries give fixed answers
 * and send nothing.
 */
#include "Classes/Account/QVNMineViewModel.h"
#include "Classes/Core/Network/QVNNetWorkRequest.h"
#include "Classes/Core/Network/QVNRequestQueue.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "tests/support/AppTest.h"

#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper bound for each wait in refresh.
constexpr int kWaitMs = 5000;

class MineViewModelTest : public qmtest::AppTest {
protected:
    // Subscribes to a refresh and waits for its one outcome.
    struct Outcome {
        // A refresh is expected to fill at most one of these two fields.
        std::optional<QVNUserInfoModel> model;
        std::optional<rx::Error> error;
    };
    // The callbacks write into the local outcome by reference, and qWaitFor turns the event loop
    // until one is set. The subscription is kept in a named local for the whole wait. If neither
    // callback fires within kWaitMs, the expectation fails and both fields come back empty.
    Outcome refresh(const rx::Signal<QVNUserInfoModel> &signal)
    {
        Outcome outcome;
        auto subscription = signal.subscribe([&](const QVNUserInfoModel &m) { outcome.model = m; },
                                             [&](const rx::Error &e) { outcome.error = e; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.model || outcome.error; }, kWaitMs));
        return outcome;
    }

    QVNMineViewModel &model() { return QVNMineViewModel::shareViewModel(); }

    // A request starts the moment it is made, so one made would be counted here.
    static void expectNoRequestUnderWay()
    {
        const QVNRequestQueue &queue = QVNNetWorkRequest::shareRequest().requestQueue();
        EXPECT_EQ(queue.inFlightCount(), 0);
        EXPECT_EQ(queue.waitingCount(), 0);
    }
};

TEST_F(MineViewModelTest, LoggedOutRefreshSendsNothingAndReturnsNone)
{
    // Makes sure the shared view model exists before asking for a refresh, as in the other tests.
    model();
    EXPECT_FALSE(model().getUserInfo().has_value());
    // With no login token stored, no refresh signal is returned.
    EXPECT_FALSE(CustomUserDefault::updateUserInfo().has_value());
    expectNoRequestUnderWay();
}

TEST_F(MineViewModelTest, RefreshKeepsTheProfileAndCachesThePayloadUnchanged)
{
    model(); // made at start-up, as the app does
    // A token issued by the test gateway is what lets updateUserInfo make a signal.
    CustomUserDefault::setLoginToken(gateway().issueLoginToken());
    auto signal = CustomUserDefault::updateUserInfo(); // reaches the shared view model
    ASSERT_TRUE(signal.has_value());
    const Outcome outcome = refresh(*signal);
    ASSERT_TRUE(outcome.model.has_value());
    EXPECT_FALSE(outcome.model->mobile.isEmpty());

    // The cached copy is the reply's payload as it came.
    const QVariantMap cached = CustomUserDefault::valueForKey(CustomUserDefault::kUserInfoKey).toMap();
    EXPECT_EQ(cached.value("mobile").toString(), outcome.model->mobile);
    EXPECT_EQ(cached.value("_id").toString(), outcome.model->_id);
    // validAt is not a profile field, so finding it proves the raw reply map was stored rather
    // than a re-serialised profile.
    EXPECT_TRUE(cached.contains("validAt")) << "keys the profile does not model are kept in the cache";

    // Reads the profile back from the cache, not from the refresh outcome.
    const auto stored = CustomUserDefault::getUserInfoModel();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->mobile, outcome.model->mobile);
}

TEST_F(MineViewModelTest, FailedRefreshKeepsTheEarlierProfileAndCache)
{
    CustomUserDefault::setLoginToken(gateway().issueLoginToken());
    QVNUserInfoModel earlier;
    earlier.mobile = QStringLiteral("13900000000");
    // Seeds both a profile and a cache entry so the test can check that a failed refresh changes
    // neither.
    model().setUserModel(earlier);
    const QVariantMap cached{{"mobile", "13900000000"}};
    CustomUserDefault::setValue(cached, CustomUserDefault::kUserInfoKey);

    // Only the next reply to this path is the 500 error.
    gateway().setNextReply(QStringLiteral("/main/users/me"), 500, "application/json",
                           R"({"message":"systemError"})");
    // A token is set, so getUserInfo returns a signal and dereferencing it is valid.
    const Outcome outcome = refresh(*model().getUserInfo());
    ASSERT_TRUE(outcome.error.has_value());
    // The error code carries the HTTP status of the reply.
    EXPECT_EQ(outcome.error->code, 500);
    EXPECT_EQ(model().userModel()->mobile, earlier.mobile);
    EXPECT_EQ(CustomUserDefault::valueForKey(CustomUserDefault::kUserInfoKey).toMap(), cached);
}

TEST_F(MineViewModelTest, CollectionAndListQuestionsHaveFixedAnswersAndSendNothing)
{
    model();
    const QJsonObject news{{"id", "n1"}, {"title", "t"}};
    EXPECT_FALSE(CustomUserDefault::isCollectionNews(QStringLiteral("n1")));
    CustomUserDefault::addNewsToCollection(news);
    // Adding does not make the item count as collected, because isCollectionNews answers false
    // regardless.
    EXPECT_FALSE(CustomUserDefault::isCollectionNews(QStringLiteral("n1")));
    CustomUserDefault::deleteNewsFromCollection(news);
    EXPECT_FALSE(CustomUserDefault::getPortifolioNews().has_value());
    EXPECT_FALSE(CustomUserDefault::getPortifolioStocks().has_value());
    EXPECT_FALSE(CustomUserDefault::getPortifolioTopics().has_value());
    expectNoRequestUnderWay();
}

} // namespace
