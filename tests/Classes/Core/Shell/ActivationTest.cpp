// Becoming active (access token, WebSocket, profile refresh) and going to the background.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/TestHelpers.h"

#include <QUrlQuery>

#include <functional>
#include <optional>

using State = ui::Application::State;

namespace {

constexpr char kTokenPath[] = "/token/access";
constexpr char kStaleToken[] = "stale-token";
// Long enough to look between a token reply and the socket it opens.
constexpr int kReplyDelayMs = 300;
// How long "nothing happens" is watched for.
constexpr int kQuietMs = 800;

// The account layer's profile refresh, answering with a profile or an error.
struct CountingProfileSource {
    std::optional<reactive::Error> failure;
    int asked = 0;
    core::appservices::AppServices services()
    {
        core::appservices::AppServices services;
        services.refreshUserProfile = [this]() -> std::optional<reactive::Signal<core::models::UserProfileRecord>> {
            ++asked;
            if (failure)
                return reactive::Signal<core::models::UserProfileRecord>::error(*failure);
            return reactive::Signal<core::models::UserProfileRecord>::just(core::models::UserProfileRecord());
        };
        return services;
    }
};

bool socketIsOpen()
{
    return core::realtime::MarketDataStore::shareManager().readyState() == core::realtime::MarketDataStore::OPEN;
}

QString socketToken(const QList<gateway::LoggedRequest> &upgrades)
{
    return upgrades.isEmpty() ? QString() : upgrades.last().queryValue(QStringLiteral("token"));
}

} // namespace

// The market client reopens a closed socket only while the app is active, which it learns
// from the delegate alone: it reads no UI state.
TEST_F(ShellTest, TheDelegateTellsTheMarketClientEachChangeOfActivity)
{
    EXPECT_FALSE(core::realtime::MarketDataStore::applicationActive()) << "the app starts inactive";
    const struct {
        State state;
        bool active;
    } steps[] = {
        {State::Active, true}, {State::Inactive, false}, {State::Active, true},
        {State::Background, false}, {State::Inactive, false}, {State::Active, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(int(step.state));
        setState(step.state);
        EXPECT_EQ(core::realtime::MarketDataStore::applicationActive(), step.active);
    }
}

TEST_F(ShellTest, ActivationFetchesATokenStoresItAndOpensTheSocketWithIt)
{
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(5);

    setState(State::Active);

    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 1; }));
    const auto fetches = requestsTo(QString::fromLatin1(kTokenPath));
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(fetches.first().method, QByteArray("GET"));
    EXPECT_EQ(fetches.first().queryValue(QStringLiteral("appid")), gateway().appId());
    EXPECT_EQ(fetches.first().queryValue(QStringLiteral("secret_key")), gateway().secretKey());

    const QString token = core::storage::SettingsStore::getGatewayAccessToken();
    EXPECT_TRUE(gateway().isAccessToken(token));
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(1).toString(), token);
    EXPECT_EQ(socketToken(requestsTo(QStringLiteral("/ws"))), token);
}

TEST_F(ShellTest, AReturnAfterALostFocusKeepsTheLiveSocketAndSendsNothing)
{
    CountingProfileSource profiles;
    const qmtest::AppServicesScope installed(profiles.services());
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    setState(State::Active);
    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen() && gateway().webSocketCount() == 1; }));
    ASSERT_EQ(profiles.asked, 1);
    gateway().clearLog();

    // Another window comes to the front and goes again.
    setState(State::Inactive);
    setState(State::Active);

    EXPECT_FALSE(qmtest::waitFor(
        [&] {
            return !gateway().requests().isEmpty() || !gateway().wsFrames().isEmpty()
                || gateway().webSocketCount() != 1;
        },
        kQuietMs));
    EXPECT_TRUE(socketIsOpen());
    EXPECT_EQ(profiles.asked, 1) << "the profile is asked for once per stay in the foreground";
}

TEST_F(ShellTest, BecomingActiveTwiceBeforeTheSocketOpensFetchesTwiceAndOpensOnce)
{
    gateway().setDelay(kReplyDelayMs);
    setState(State::Active);
    delegate().applicationDidBecomeActive();

    ASSERT_TRUE(qmtest::waitFor([&] { return requestsTo(QString::fromLatin1(kTokenPath)).size() == 2; }));
    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen(); }));
    EXPECT_FALSE(qmtest::waitFor([&] { return requestsTo(QStringLiteral("/ws")).size() > 1; },
                                 kReplyDelayMs + kQuietMs))
        << "the second token does not remake the socket that the first one opened";
    EXPECT_EQ(gateway().webSocketCount(), 1);
    EXPECT_TRUE(gateway().isAccessToken(core::storage::SettingsStore::getGatewayAccessToken()));
}

TEST_F(ShellTest, AMinimisedOrHiddenWindowIsTheBackgroundAndComingBackOpensOnce)
{
    struct Case {
        const char *name;
        std::function<void(ui::Window &)> leave;
        std::function<void(ui::Window &)> comeBack;
    };
    const Case cases[] = {
        {"minimised", [](ui::Window &w) { w.showMinimized(); }, [](ui::Window &w) { w.showNormal(); }},
        {"hidden", [](ui::Window &w) { w.hide(); }, [](ui::Window &w) { w.show(); }},
    };
    auto &application = ui::Application::sharedApplication();
    window().makeKeyAndVisible();
    window().activateWindow();
    ASSERT_TRUE(qmtest::waitFor([&] { return application.applicationState() == State::Active; }));
    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen() && gateway().webSocketCount() == 1; }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.leave(window());
        EXPECT_EQ(application.applicationState(), State::Background);
        ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 0; }));
        gateway().clearLog();

        c.comeBack(window());
        window().activateWindow();

        ASSERT_TRUE(qmtest::waitFor([&] { return application.applicationState() == State::Active; }));
        ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen() && gateway().webSocketCount() == 1; }));
        EXPECT_FALSE(qmtest::waitFor([&] { return requestsTo(QStringLiteral("/ws")).size() > 1; }, kQuietMs));
        EXPECT_EQ(requestsTo(QString::fromLatin1(kTokenPath)).size(), 1);
    }
}

TEST_F(ShellTest, AReplyWithoutATokenRemovesTheStoredOneAndStillOpens)
{
    struct Case {
        const char *name;
        QByteArray body;
    };
    const Case cases[] = {
        {"no Data", R"({"Qid":"","Err":0})"},
        {"no RepDataToken", R"({"Data":{}})"},
        {"empty RepDataToken", R"({"Data":{"RepDataToken":[]}})"},
        {"token not a text", R"({"Data":{"RepDataToken":[{"token":17}]}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        gateway().setDelay(kReplyDelayMs);
        core::storage::SettingsStore::setValue(QString::fromLatin1(kStaleToken), core::storage::SettingsStore::kGatewayAccessTokenKey);
        gateway().setNextReply(QString::fromLatin1(kTokenPath), 200, "application/json", c.body);

        delegate().applicationDidBecomeActive();

        // Opening without a token makes the socket client fetch one itself: a second fetch.
        ASSERT_TRUE(qmtest::waitFor([&] { return requestsTo(QString::fromLatin1(kTokenPath)).size() >= 2; }));
        EXPECT_FALSE(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kGatewayAccessTokenKey).isValid());
        ASSERT_TRUE(qmtest::waitFor([&] {
            return gateway().isAccessToken(socketToken(requestsTo(QStringLiteral("/ws"))));
        }));
        gateway().setDelay(0);
        delegate().applicationDidEnterBackground();
        ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 0; }));
    }
}

TEST_F(ShellTest, AFailedFetchHandsOverToTheClientWhichReplacesAStaleTokenAndOpens)
{
    core::storage::SettingsStore::setValue(QString::fromLatin1(kStaleToken), core::storage::SettingsStore::kGatewayAccessTokenKey);
    gateway().setNextReply(QString::fromLatin1(kTokenPath), 500, "application/json", R"({"message":"systemError"})");

    delegate().applicationDidBecomeActive();

    // The client tries the stored token, is refused, fetches a fresh one and opens with it.
    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen() && gateway().webSocketCount() == 1; }, 10000));
    EXPECT_GE(requestsTo(QString::fromLatin1(kTokenPath)).size(), 2);
    EXPECT_TRUE(gateway().isAccessToken(core::storage::SettingsStore::getGatewayAccessToken()));
    EXPECT_EQ(socketToken(requestsTo(QStringLiteral("/ws"))), core::storage::SettingsStore::getGatewayAccessToken());
}

TEST_F(ShellTest, ActivationRefreshesTheProfileOfALoggedInUser)
{
    struct Case {
        const char *name;
        bool loggedIn;
        bool fails;
        int wantAsked;
        int wantNotices;
    };
    const Case cases[] = {
        {"logged in, profile arrives", true, false, 1, 1},
        {"logged in, refresh fails", true, true, 1, 0},
        {"logged out", false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CountingProfileSource source;
        if (c.fails)
            source.failure = reactive::Error{500, QStringLiteral("http"), QStringLiteral("systemError"), {}};
        std::optional<qmtest::AppServicesScope> installed(source.services());
        if (c.loggedIn)
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        else
            core::storage::SettingsStore::removeLoginToken();
        int notices = 0;
        QObject owner;
        foundation::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(core::shell::AppDelegate::kNotificationUpdateUserInfo), &owner,
            [&](const foundation::Notification &) { ++notices; });

        delegate().applicationDidBecomeActive();
        delegate().applicationDidEnterBackground();
        installed.reset();

        EXPECT_EQ(source.asked, c.wantAsked);
        EXPECT_EQ(notices, c.wantNotices);
    }
}

TEST_F(ShellTest, BackgroundClosesTheSocketAndClearsTheHeadlineFlagAndForegroundClearsTheBadge)
{
    setState(State::Active);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 1; }));
    core::storage::SettingsStore::setHasRefreshHeadline();

    setState(State::Background);

    EXPECT_FALSE(core::storage::SettingsStore::boolForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey));
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 0; }));

    ui::Application::sharedApplication().setApplicationIconBadgeNumber(3);
    setState(State::Inactive);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
    setState(State::Active);
    EXPECT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 1; }));
}

TEST_F(ShellTest, ATokenArrivingAfterGoingToTheBackgroundIsNotUsed)
{
    core::storage::SettingsStore::setValue(QString::fromLatin1(kStaleToken), core::storage::SettingsStore::kGatewayAccessTokenKey);
    gateway().setDelay(kReplyDelayMs);
    setState(State::Active);
    ASSERT_TRUE(qmtest::waitFor([&] { return requestsTo(QString::fromLatin1(kTokenPath)).size() == 1; }));

    setState(State::Background);

    EXPECT_FALSE(qmtest::waitFor(
        [&] { return core::storage::SettingsStore::getGatewayAccessToken() != QString::fromLatin1(kStaleToken); },
        kReplyDelayMs + kQuietMs));
}

TEST_F(ShellTest, AFailedTokenFetchOnReturningToTheForegroundIsTriedAgainUntilTheSocketOpens)
{
    setState(State::Active);
    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen(); }));
    setState(State::Background);
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 0; }));
    gateway().clearLog();
    // The token is refused once on the way back, as by a host that is still recovering.
    gateway().setNextReply(QString::fromLatin1(kTokenPath), 500, "application/json", R"({"message":"busy"})");

    setState(State::Active);

    ASSERT_TRUE(qmtest::waitFor([&] { return socketIsOpen() && gateway().webSocketCount() == 1; }, 10000))
        << "one failed fetch left the market feed dead until the next activation";
}
