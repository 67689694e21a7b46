/*
 * Builds the shared fixture for the shell tests. Each test gets reset singletons, a screen factory
 * whose makers create test screens and record them, an observer that counts reload-alert
 * notifications, and a fresh window with its application delegate. SetUp resets the shared state
 * before it makes the delegate, so the delegate starts from an empty store and empty defaults.
 * TearDown first waits for the request queue to drain. It then destroys the delegate, window and
 * observer, clears the makers, and resets the singletons again. The static helpers build push
 * payloads and read back stored messages, visible alerts and logged gateway requests.
 */
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/QQApi.h"
#include "Platform/Services/ShareKit.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/TestHelpers.h"
#include "Platform/Services/TencentOAuth.h"
#include "Platform/Services/WeChatApi.h"
#include "Platform/Services/WeiboApi.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>

// Resets every process-wide singleton the delegate can reach: the market data, database, defaults,
// analytics, sharing and third-party login services. No stored row, default or registration
// carries over from one test to the next. It is called from both SetUp and TearDown.
void ShellTest::resetSharedState()
{
    core::realtime::MarketDataStore::resetShareManager();
    core::storage::DatabaseStore::resetShared();
    foundation::UserDefaults::resetStandard();
    services::Analytics::shared().reset();
    services::ShareKit::shared().reset();
    services::WeChatApi::reset();
    services::QQApi::reset();
    services::TencentOAuth::reset();
    services::WeiboApi::reset();
}

void ShellTest::SetUp()
{
    AppTest::SetUp();
    resetSharedState();
    // No case here is about the watchdog.
    qmtest::useLongSocketWatchdog();
    // Set before the delegate exists, so the delegate is made while the application is already
    // inactive.
    ui::Application::sharedApplication().setState(ui::Application::State::Inactive);

    core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
    // Each login the delegate asks for is a TestLoginScreen. The returned handle pairs it with its
    // success signal. The QPointer list lets lastLoginScreen() give null once that screen has been
    // deleted.
    screens.setLoginMaker([this] {
        auto *login = new TestLoginScreen();
        _logins.append(login);
        return core::baseui::ScreenFactory::LoginHandle{login, login->loginSuccessSignal()};
    });
    // Keeps the message type the delegate asks for on the list, so a test can check which inbox
    // was opened; madeLists() counts every list made, alive or not.
    screens.setAlertMessageListMaker([this](int type) {
        auto *list = new TestMessageList();
        list->setAlertMessageType(type);
        _lists.append(list);
        return list;
    });
    // Copies the name and code into the test screen's fields so a test can check which stock was
    // opened.
    screens.setStockDetailMaker([this](const QString &name, const QString &code, core::baseui::MarketType) {
        auto *stock = new TestStockScreen();
        stock->sName = name;
        stock->sCode = code;
        _stocks.append(stock);
        return stock;
    });

    // A separate QObject serves as the observer's identity; each posted reload-alert notification
    // adds one to _reloadNotices.
    _observer = std::make_unique<QObject>();
    foundation::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(core::shell::AppDelegate::kNotificationReloadAlertMessage), _observer.get(),
        [this](const foundation::Notification &) { ++_reloadNotices; });

    _window = std::make_unique<ui::Window>();
    // The window is made first because the delegate is given it; TearDown destroys them in the
    // reverse order.
    _delegate = std::make_unique<core::shell::AppDelegate>(_window.get());
}

void ShellTest::TearDown()
{
    // A request still under way when the test ends would be cut off by the
    // teardown, leaving Qt's transfer objects to leak; let it finish first.
    EXPECT_TRUE(qmtest::waitFor([] {
        const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
        // Both counts must be zero, because a waiting request would start later and meet the same
        // cut.
        return queue.inFlightCount() == 0 && queue.waitingCount() == 0;
    }));
    // The delegate goes while its window still exists.
    _delegate.reset();
    _window.reset();
    _observer.reset();
    core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
    // Empty makers replace the lambdas, because those lambdas capture this fixture and must not be
    // called after it is gone.
    screens.setLoginMaker({});
    screens.setAlertMessageListMaker({});
    screens.setStockDetailMaker({});
    resetSharedState();
    // An empty value puts the market data timings back to their defaults.
    core::realtime::MarketDataStore::setTimings({});
    ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
    core::realtime::MarketDataStore::setApplicationActive(false);  // the delegate that would say so is gone
    // Runs the deleteLater() calls made during the test or teardown, so those objects are gone
    // before the base fixture tears down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppTest::TearDown();
}

void ShellTest::setState(ui::Application::State state)
{
    ui::Application::sharedApplication().setState(state);
}

core::shell::TabShellScreen *ShellTest::showTabShell()
{
    _delegate->goMainController();
    // Null if goMainController() left some other controller as root; callers assert on it.
    auto *tabs = qobject_cast<core::shell::TabShellScreen *>(_window->rootViewController());
    // Touching view() loads the tab shell's view now, so its tab bar and tab stacks exist before
    // the test looks at them.
    if (tabs)
        (void)tabs->view();
    return tabs;
}

ui::NavigationController *ShellTest::selectedNavigation() const
{
    // Null when the root is not a tab bar controller, or when its selected tab is not a navigation
    // stack.
    auto *tabs = qobject_cast<ui::TabBarController *>(_window->rootViewController());
    return tabs ? qobject_cast<ui::NavigationController *>(tabs->selectedViewController()) : nullptr;
}

QVariantMap ShellTest::notification(const QString &alert, const QString &pushData)
{
    // Puts the alert text under aps.alert and the message JSON, as one string, under pushData.
    return {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), alert}}},
            {QStringLiteral("pushData"), pushData}};
}

QString ShellTest::pushData(qint64 messageType, const QString &name, const QString &code)
{
    // Only the type, name and code vary; price, time and policyType are fixed, so a stored record
    // can be compared field by field.
    const QJsonObject message{
        {QStringLiteral("name"), name},
        {QStringLiteral("sCode"), code},
        {QStringLiteral("price"), QStringLiteral("12.34")},
        {QStringLiteral("time"), 1500000000},
        {QStringLiteral("messageType"), messageType},
        {QStringLiteral("policyType"), 1},
    };
    // Compact output keeps the JSON on one line, since it travels as a single string inside the
    // notification.
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

qint64 ShellTest::unreadCount()
{
    return core::storage::DatabaseStore::shareManager().getUnreadMessageCount();
}

QList<core::models::AlertMessageRecord> ShellTest::stored(qint64 messageType)
{
    return core::storage::DatabaseStore::shareManager().getAlertMessageArrayByType(messageType);
}

QList<ui::AlertController *> ShellTest::alerts()
{
    return ui::AlertController::visibleAlerts();
}

QList<gateway::LoggedRequest> ShellTest::requestsTo(const QString &pathEnd)
{
    QList<gateway::LoggedRequest> found;
    // Matches on the end of the path only, and keeps the gateway's logged order.
    for (const gateway::LoggedRequest &request : gateway().requests()) {
        if (request.path.endsWith(pathEnd))
            found.append(request);
    }
    return found;
}
