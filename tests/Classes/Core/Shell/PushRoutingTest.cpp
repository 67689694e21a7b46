// Pushed alert messages: storing with the read flag, the in-app alert, routing, the device token.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>

using State = ui::Application::State;

namespace {

constexpr char kAlertText[] = "青禾电气 股价上涨7%";

// Delivers like the platform does and counts the completion calls.
int receive(core::shell::AppDelegate &delegate, const QVariantMap &userInfo)
{
    int completions = 0;
    delegate.didReceiveRemoteNotification(userInfo, [&completions](services::PushService::FetchResult result) {
        EXPECT_EQ(result, services::PushService::FetchResult::NewData);
        ++completions;
    });
    return completions;
}

} // namespace

TEST_F(ShellTest, AMessageOfTheListOnViewIsStoredReadAnyOtherUnread)
{
    showTabShell();
    setState(State::Active);
    auto *list = new TestMessageList();
    list->setAlertMessageType(11);
    selectedNavigation()->pushViewController(list, false);

    receive(delegate(), notification(kAlertText, pushData(11, QStringLiteral("青禾电气"), "SH600000")));
    EXPECT_EQ(unreadCount(), 0);
    receive(delegate(), notification(kAlertText, pushData(21, QStringLiteral("嘉穗控股"), "SZ000001")));
    EXPECT_EQ(unreadCount(), 1);

    const auto price = stored(11);
    ASSERT_EQ(price.size(), 1);
    EXPECT_EQ(price.first().name, QStringLiteral("青禾电气"));
    EXPECT_EQ(price.first().sCode, QStringLiteral("SH600000"));
    EXPECT_EQ(price.first().price, QStringLiteral("12.34"));
    EXPECT_EQ(price.first().policyType, 1);
    EXPECT_EQ(stored(21).size(), 1);
}

// On a full disk a pushed message is not in the inbox and the user is told; the alert still
// offers the list, and the next message after the disk has room again is stored.
TEST_F(ShellTest, AMessageTheDatabaseRefusesIsToldAsNotKept)
{
    qmtest::FullDiskScope disk;
    showTabShell();
    setState(State::Active);
    ASSERT_EQ(unreadCount(), 0) << "the database is made before the disk fills";
    disk.setFull(true);

    receive(delegate(), notification(kAlertText, pushData(11, QStringLiteral("青禾电气"), "SH600000")));
    EXPECT_TRUE(stored(11).isEmpty());
    EXPECT_EQ(ui::Toast::visibleTexts(), QStringList{QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText)});
    EXPECT_EQ(alerts().size(), 1) << "the alert shows all the same";

    qDeleteAll(window().findChildren<ui::Toast *>());
    disk.setFull(false);
    receive(delegate(), notification(kAlertText, pushData(11, QStringLiteral("青禾电气"), "SH600000")));
    EXPECT_EQ(stored(11).size(), 1);
    EXPECT_TRUE(ui::Toast::visibleTexts().isEmpty());
}

// The list on view is the screen that declares itself one, whatever its class is called.
TEST_F(ShellTest, OnlyAScreenThatDeclaresItselfTheListOfTheTypeMakesTheMessageRead)
{
    struct Case {
        const char *name;
        std::function<ui::ViewController *()> make;
        qint64 unreadAfter;
    };
    const Case cases[] = {
        {"the tab's root", [] { return nullptr; }, 1},
        {"a list of that type", [] {
             auto *list = new TestMessageList();
             list->setAlertMessageType(11);
             return list;
         }, 0},
        {"a list of another type", [] {
             auto *list = new TestMessageList();
             list->setAlertMessageType(21);
             return list;
         }, 1},
        {"the list's class name without its role", [] { return new alerts::MessageListScreen(); }, 1},
        {"the document reader", [] { return new TestDocumentReader(); }, 1},
    };
    showTabShell();
    setState(State::Active);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::shell::PushCentre::shareCenter().setHasRead();
        if (ui::ViewController *screen = c.make())
            selectedNavigation()->pushViewController(screen, false);

        receive(delegate(), notification(kAlertText, pushData(11, QStringLiteral("青禾电气"), "SH600000")));

        EXPECT_EQ(unreadCount(), c.unreadAfter);
        selectedNavigation()->popToRootViewControllerAnimated(false);
        for (ui::AlertController *alert : alerts())
            alert->dismissViewControllerAnimated(false);
    }
}

TEST_F(ShellTest, WhileActiveANotificationPostsTheReloadNoticeAndShowsTheAlert)
{
    showTabShell();
    setState(State::Active);

    EXPECT_EQ(receive(delegate(), notification(kAlertText, pushData(21, QStringLiteral("嘉穗控股"), "SZ000001"))), 1);

    EXPECT_EQ(reloadNotices(), 1);
    ASSERT_EQ(alerts().size(), 1);
    ui::AlertController *alert = alerts().first();
    EXPECT_EQ(alert->title(), QStringLiteral("预警消息"));
    EXPECT_EQ(alert->message(), QString::fromUtf8(kAlertText));
    EXPECT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title(), QStringLiteral("查看消息"));
    EXPECT_EQ(alert->actions().at(1).title(), QStringLiteral("取消"));
    EXPECT_EQ(madeLists() + madeStocks(), 0) << "nothing opens by itself while in use";
}

TEST_F(ShellTest, ViewMessagesOpensTheListOfTheMessageTypeWithItsTitle)
{
    struct Case {
        const char *name;
        qint64 type;
        QString title;
    };
    const Case cases[] = {
        {"announcement", 31, QStringLiteral("公告")},
        {"strategy", 21, QStringLiteral("策略")},
        {"price", 11, QStringLiteral("股价")},
        {"general message", 41, QString()},
    };
    showTabShell();
    window().makeKeyAndVisible(); // its alerts are tapped through it
    setState(State::Active);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receive(delegate(), notification(kAlertText, pushData(c.type, QStringLiteral("名称"), "SH600000")));
        ASSERT_EQ(alerts().size(), 1);

        ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("查看消息")));

        EXPECT_TRUE(alerts().isEmpty());
        TestMessageList *list = lastList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->alertMessageType(), c.type);
        EXPECT_EQ(list->title(), c.title);
        EXPECT_EQ(delegate().visibleViewController(), list);
        EXPECT_TRUE(qobject_cast<ui::NavigationController *>(list->parentViewController()));
        // Leave the list for the next case.
        list->dismissViewControllerAnimated(false);
    }
}

TEST_F(ShellTest, ViewMessagesWhileAListIsOnViewAndCancelDoNothing)
{
    showTabShell();
    window().makeKeyAndVisible(); // its alerts are tapped through it
    setState(State::Active);
    const QVariantMap userInfo = notification(kAlertText, pushData(11, QStringLiteral("名称"), "SH600000"));

    receive(delegate(), userInfo);
    ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("取消")));
    EXPECT_EQ(madeLists(), 0);
    EXPECT_TRUE(window().presentedViewControllers().isEmpty());

    auto *otherList = new TestMessageList();
    otherList->setAlertMessageType(31);
    selectedNavigation()->pushViewController(otherList, false);
    receive(delegate(), userInfo);
    ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("查看消息")));
    EXPECT_EQ(madeLists(), 0);
    EXPECT_EQ(delegate().visibleViewController(), otherList);
}

TEST_F(ShellTest, WhileNotActiveANotificationOpensItsScreenInstead)
{
    struct Case {
        const char *name;
        State state;
        qint64 type;
        bool opensList;
    };
    const Case cases[] = {
        {"announcement, opened from the notification", State::Inactive, 31, true},
        {"price alert, opened from the notification", State::Inactive, 11, false},
        {"strategy alert, in the background", State::Background, 21, false},
        {"general message", State::Inactive, 41, false},
    };
    showTabShell();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setState(c.state);
        const int lists = madeLists();
        const int stocks = madeStocks();

        EXPECT_EQ(receive(delegate(), notification(kAlertText, pushData(c.type, QStringLiteral("远帆智能"), "SH600519"))),
                  1);

        EXPECT_TRUE(alerts().isEmpty());
        EXPECT_EQ(reloadNotices(), 0);
        ASSERT_EQ(window().presentedViewControllers().size(), 1) << "the new screen replaces an earlier one";
        ui::ViewController *presented = window().presentedViewControllers().first();
        EXPECT_EQ(presented->presentingViewController(), window().rootViewController());
        if (c.opensList) {
            ASSERT_EQ(madeLists(), lists + 1);
            EXPECT_EQ(lastList()->alertMessageType(), 31);
            EXPECT_TRUE(lastList()->title().isEmpty());
            EXPECT_EQ(delegate().visibleViewController(), lastList());
        } else {
            ASSERT_EQ(madeStocks(), stocks + 1);
            EXPECT_EQ(lastStock()->sName, QStringLiteral("远帆智能"));
            EXPECT_EQ(lastStock()->sCode, QStringLiteral("SH600519"));
            EXPECT_EQ(delegate().visibleViewController(), lastStock());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ShellTest, ANotificationWithoutAReadableMessageLosesNothingElse)
{
    struct Case {
        const char *name;
        QVariantMap userInfo;
    };
    const QVariantMap aps{{QStringLiteral("alert"), QString::fromUtf8(kAlertText)}};
    const Case cases[] = {
        {"pushData not JSON", notification(kAlertText, QStringLiteral("{not json"))},
        {"pushData a bare JSON value", notification(kAlertText, QStringLiteral("42"))},
        {"pushData with a field of the wrong kind", notification(kAlertText, QStringLiteral(R"({"messageType":"x"})"))},
        {"no pushData", QVariantMap{{QStringLiteral("aps"), aps}}},
    };
    showTabShell();
    window().makeKeyAndVisible(); // its alerts are tapped through it
    setState(State::Active);
    receive(delegate(), notification(kAlertText, pushData(11, QStringLiteral("青禾电气"), "SH600000")));
    qmtest::tapAlertButton(alerts().first(), QStringLiteral("取消"));
    const int noticesBefore = reloadNotices();

    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        EXPECT_EQ(receive(delegate(), c.userInfo), 1);

        EXPECT_EQ(reloadNotices(), noticesBefore + round);
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_EQ(alerts().first()->message(), QString::fromUtf8(kAlertText));
        ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("查看消息")));
        EXPECT_EQ(madeLists(), 0) << "there is no message whose list could open";
    }
    EXPECT_EQ(stored(11).size(), 1) << "the earlier message is kept and nothing was added";
    EXPECT_EQ(unreadCount(), 1);

    receive(delegate(), notification(kAlertText, pushData(21, QStringLiteral("嘉穗控股"), "SZ000001")));
    EXPECT_EQ(stored(21).size(), 1) << "later messages are stored as before";
    ASSERT_TRUE(qmtest::tapAlertButton(alerts().first(), QStringLiteral("取消")));

    // Opened from such a notification while not active: nothing is stored or opened.
    setState(State::Inactive);
    EXPECT_EQ(receive(delegate(), cases[0].userInfo), 1);
    EXPECT_TRUE(window().presentedViewControllers().isEmpty());
    EXPECT_EQ(madeStocks(), 0);
}

TEST_F(ShellTest, PlainNotificationEventShowsTheAlertWithoutTheReloadNotice)
{
    showTabShell();
    setState(State::Active);

    delegate().didReceiveRemoteNotification(notification(kAlertText, pushData(11, QStringLiteral("名称"), "SH600000")));

    EXPECT_EQ(stored(11).size(), 1);
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_EQ(reloadNotices(), 0);
}

TEST_F(ShellTest, DeviceTokenIsStoredAlwaysAndUploadedOnlyWhileLoggedIn)
{
    const QByteArray token = QByteArray::fromHex("0a1b2c3d4e5f60718293a4b5c6d7e8f9");

    delegate().didRegisterForRemoteNotificationsWithDeviceToken(token);
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kDeviceTokenKey).toByteArray(), token);

    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    delegate().didRegisterForRemoteNotificationsWithDeviceToken(token);
    ASSERT_TRUE(qmtest::waitFor([&] { return !requestsTo(QStringLiteral("/pushTokens")).isEmpty(); }));
    const auto uploads = requestsTo(QStringLiteral("/pushTokens"));
    ASSERT_EQ(uploads.size(), 1) << "the token registered while logged out was not uploaded";
    EXPECT_EQ(uploads.first().method, QByteArray("POST"));
    EXPECT_EQ(uploads.first().formValue(QStringLiteral("deviceToken")),
              QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9"));
}

TEST_F(ShellTest, AFailedRegistrationChangesNothing)
{
    const QByteArray token = QByteArray::fromHex("00ff");
    core::storage::SettingsStore::setValue(token, core::storage::SettingsStore::kDeviceTokenKey);

    delegate().didFailToRegisterForRemoteNotificationsWithError(reactive::Error{1, QStringLiteral("push"), QStringLiteral("no"), {}});

    EXPECT_EQ(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kDeviceTokenKey).toByteArray(), token);
}
