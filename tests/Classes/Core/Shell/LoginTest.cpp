// The app-wide services: login, presenting over the selected tab, the screen on view.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>

namespace {

// What a subscriber of a login request saw; its subscription ends with it.
struct LoginOutcome {
    int values = 0;
    int completions = 0;
    void subscribe(const reactive::Signal<reactive::Unit> &signal)
    {
        _subscription = signal.subscribe([this](const reactive::Unit &) { ++values; }, {}, [this] { ++completions; });
    }

private:
    qmtest::ScopedSubscription _subscription;
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_F(ShellTest, LoginOverTheWelcomePagesShowsNothingAndNeverCompletes)
{
    window().setRootViewController(new core::shell::WelcomeScreen());
    core::storage::SettingsStore::setLoginToken(QStringLiteral("t0ken"));

    LoginOutcome outcome;
    outcome.subscribe(delegate().login());
    flushDeletes();

    EXPECT_FALSE(delegate().isLogin());
    EXPECT_TRUE(window().presentedViewControllers().isEmpty());
    EXPECT_EQ(lastLoginScreen(), nullptr) << "the screen that was never shown is gone";
    EXPECT_EQ(outcome.values, 0);
    EXPECT_EQ(outcome.completions, 0);
}

TEST_F(ShellTest, LoginEndsTheCurrentLoginAndCompletesOnceAfterTheFirstSuccess)
{
    showTabShell();
    core::storage::SettingsStore::setLoginToken(QStringLiteral("t0ken"));
    ASSERT_TRUE(delegate().isLogin());

    const reactive::Signal<reactive::Unit> request = delegate().login();
    EXPECT_FALSE(delegate().isLogin());
    TestLoginScreen *screen = lastLoginScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(delegate().visibleViewController(), screen);
    auto *wrapper = qobject_cast<ui::NavigationController *>(screen->parentViewController());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->viewControllers(), QList<ui::ViewController *>{screen});

    LoginOutcome first;
    LoginOutcome second;
    first.subscribe(request);
    second.subscribe(request);
    screen->succeed();
    screen->succeed();

    EXPECT_EQ(first.values, 1);
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.values, 1);
    EXPECT_EQ(second.completions, 1);
}

TEST_F(ShellTest, LoginScreenClosedWithoutSuccessNeverCompletes)
{
    showTabShell();
    LoginOutcome outcome;
    outcome.subscribe(delegate().login());
    QPointer<TestLoginScreen> screen = lastLoginScreen();
    ASSERT_TRUE(screen);

    screen->dismissViewControllerAnimated(false);
    flushDeletes();

    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(outcome.values, 0);
    EXPECT_EQ(outcome.completions, 0);
}

TEST_F(ShellTest, PresentingReplacesWhatThePreviousPresentationShowed)
{
    showTabShell();
    auto *first = new TestStockScreen();
    delegate().presentToViewController(first);
    EXPECT_EQ(delegate().visibleViewController(), first);

    auto *second = new TestStockScreen();
    QPointer<TestStockScreen> firstAlive(first);
    delegate().presentToViewController(second);
    flushDeletes();

    EXPECT_TRUE(firstAlive.isNull());
    EXPECT_EQ(delegate().visibleViewController(), second);
    ASSERT_EQ(window().presentedViewControllers().size(), 1);
    EXPECT_EQ(window().presentedViewControllers().first()->presentingViewController(), selectedNavigation());
}

TEST_F(ShellTest, PresentingOverTheWelcomePagesDoesNothing)
{
    window().setRootViewController(new core::shell::WelcomeScreen());
    QPointer<TestStockScreen> screen = new TestStockScreen();

    delegate().presentToViewController(screen);
    flushDeletes();

    EXPECT_TRUE(window().presentedViewControllers().isEmpty());
    EXPECT_TRUE(screen.isNull());
}

TEST_F(ShellTest, VisibleScreenFollowsTheSelectedTabAndItsStack)
{
    EXPECT_EQ(delegate().visibleViewController(), nullptr) << "no root yet";
    EXPECT_FALSE(delegate().isInViewController(core::baseui::ScreenRole::Other));

    core::shell::TabShellScreen *tabs = showTabShell();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(delegate().visibleViewController(), selectedNavigation()->topViewController());

    tabs->setSelectedIndex(3);
    auto *list = new SpecialAlertMessageList();
    selectedNavigation()->pushViewController(list, false);

    EXPECT_EQ(delegate().visibleViewController(), list);
    EXPECT_TRUE(delegate().isInViewController(core::baseui::ScreenRole::AlertMessageList)) << "a subclass counts";
    EXPECT_FALSE(delegate().isInViewController(core::baseui::ScreenRole::DocumentReader));
    EXPECT_FALSE(delegate().isInViewController(core::baseui::ScreenRole::Other));

    // The list's class name alone makes no message list.
    auto *named = new alerts::MessageListScreen();
    selectedNavigation()->pushViewController(named, false);
    EXPECT_EQ(delegate().visibleViewController(), named);
    EXPECT_FALSE(delegate().isInViewController(core::baseui::ScreenRole::AlertMessageList));
    EXPECT_TRUE(delegate().isInViewController(core::baseui::ScreenRole::Other));
}

TEST_F(ShellTest, OrientationFollowsTheDocumentReaderOnView)
{
    showTabShell();
    EXPECT_EQ(delegate().supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskPortrait);

    auto *reader = new TestDocumentReader();
    selectedNavigation()->pushViewController(reader, false);
    EXPECT_EQ(delegate().supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskAll);

    selectedNavigation()->popViewControllerAnimated(false);
    EXPECT_EQ(delegate().supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskPortrait);

    // A reader presented over the tab is on view too.
    delegate().presentToViewController(new TestDocumentReader());
    EXPECT_EQ(delegate().supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskAll);
}

TEST_F(ShellTest, WeChatUrlsGoToTheWeChatLibrary)
{
    delegate().wxRegister();
    const QString scheme = services::WeChatApi::registeredAppId();

    EXPECT_TRUE(delegate().openURL(QUrl(scheme + QStringLiteral("://oauth?code=abc")), {}));
    EXPECT_FALSE(delegate().openURL(QUrl(QStringLiteral("https://example.org/x")), {}));
    EXPECT_EQ(services::WeChatApi::handledUrls().size(), 1);
}

TEST_F(ShellTest, ALoginTheServerEndedShowsOneAlertOverTheScreen)
{
    showTabShell();
    window().makeKeyAndVisible(); // its alerts are tapped through it
    const QString message = QString::fromUtf8(core::shell::AppDelegate::kForcedLogoutMessage);
    const QString button = QString::fromUtf8(core::shell::AppDelegate::kForcedLogoutButton);
    const auto forcedLogoutAlerts = [&] {
        QList<ui::AlertController *> found;
        for (ui::AlertController *alert : alerts()) {
            if (alert->message() == message)
                found.append(alert);
        }
        return found;
    };
    const auto endLoginOnTheServer = [&] {
        core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        gateway().setNextReply(QStringLiteral("/main/users/me"), 401, "application/json",
                               R"({"message":"unauthorized"})");
        qmtest::ScopedSubscription request = core::network::HttpClient::shareRequest()
                                           .getWithMethod(QStringLiteral("users/me"), {})
                                           .subscribe([](const QJsonObject &) {}, [](const reactive::Error &) {});
        EXPECT_TRUE(qmtest::waitFor([] { return core::storage::SettingsStore::getLoginToken().isEmpty(); }));
    };

    endLoginOnTheServer();
    ASSERT_EQ(forcedLogoutAlerts().size(), 1);
    const QPointer<ui::AlertController> first = forcedLogoutAlerts().first();
    EXPECT_TRUE(first->title().isEmpty());
    EXPECT_EQ(first->buttonTitles(), QStringList{button});

    endLoginOnTheServer();
    ASSERT_EQ(forcedLogoutAlerts().size(), 1) << "alerts never stack";
    EXPECT_NE(forcedLogoutAlerts().first(), first.data());

    EXPECT_TRUE(qmtest::tapAlertButton(forcedLogoutAlerts().first(), button));
    EXPECT_TRUE(forcedLogoutAlerts().isEmpty()) << "the button only closes the alert";
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
}
