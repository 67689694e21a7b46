/*
 * Acts as the one application delegate: the constructor records it in a file-wide pointer, wires
 * the push service's three callbacks, and subscribes to application state changes and to the HTTP
 * client's forced logouts. At launch it holds HTTP requests and defers settings writes;
 * afterFirstFrame later releases them and runs the deferred launch work, once the window's first
 * expose is seen or a timer fires. State changes open the market socket on activation, fetching a
 * gateway token first when no socket is open, and close it in the background after disposing the
 * foreground requests. Alerts and the login screen are presented from the root screen or from the
 * selected tab's navigation controller.
 */
#include "Classes/Core/Shell/AppDelegate.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/BaseUI/ButtonSelectedLook.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/ShareKit.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <utility>

namespace core::shell {

namespace {

// Logged after a profile refresh on activation succeeds, just before the update notification is
// posted.
constexpr char kUserInfoUpdatedLog[] = "更新用户信息成功。";
// Appended to the share kit's callback host to form the Sina Weibo redirect address in
// registerShareKit().
constexpr char kWeiboCallbackPath[] = "/sina2/callback";

// The share kit's platforms, in the order they are offered.
const QList<int> kSharePlatforms = {
    services::ShareKit::PlatformWeChatTimeline, services::ShareKit::PlatformWeChatFamily,
    services::ShareKit::PlatformSinaWeibo,      services::ShareKit::PlatformQQFriend,
    services::ShareKit::PlatformQQFamily,       services::ShareKit::PlatformTencentWeibo,
    services::ShareKit::PlatformSMS,
};

// Set by the constructor and cleared by the destructor only while it still points at that
// delegate; afterFirstFrame() and shareAppDelegate() read it.
AppDelegate *gSharedDelegate = nullptr;

// The screens presented in the window, alerts left out (they are not screens a
// user navigates to), oldest first.
QList<ui::ViewController *> presentedScreens(const ui::Window *window)
{
    // Stays empty for a null window, so callers can test isEmpty() alone.
    QList<ui::ViewController *> screens;
    if (!window)
        return screens;
    // Any presented controller that casts to an AlertController is skipped; every other controller
    // keeps its order.
    for (ui::ViewController *presented : window->presentedViewControllers()) {
        if (!qobject_cast<ui::AlertController *>(presented))
            screens.append(presented);
    }
    return screens;
}

// "Data" -> "RepDataToken" -> [0] -> "token", or a null text.
QString gatewayToken(const QJsonObject &reply)
{
    // Each step on a missing key or wrong type yields an empty object or array, or an undefined
    // value, so a break at any level ends as a non-string value.
    const QJsonValue token = reply.value(QLatin1String("Data"))
                                 .toObject()
                                 .value(QLatin1String("RepDataToken"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QLatin1String("token"));
    return token.isString() ? token.toString() : QString();
}

// How the platform prints token bytes: "<0a1b2c3d 4e5f...>".
QString tokenDescription(const QByteArray &deviceToken)
{
    // Example: the bytes 0a 1b 2c 3d 4e give "<0a1b2c3d 4e>"; an empty token gives "<>".
    constexpr int kBytesPerGroup = 4;
    QStringList groups;
    for (qsizetype i = 0; i < deviceToken.size(); i += kBytesPerGroup)
        groups << QString::fromLatin1(deviceToken.mid(i, kBytesPerGroup).toHex());
    return QLatin1Char('<') + groups.join(QLatin1Char(' ')) + QLatin1Char('>');
}

} // namespace

// The push service is parented to the delegate, so it is destroyed along with it.
AppDelegate::AppDelegate(ui::Window *window, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _pushService(new services::PushService(this))
{
    // The check runs in debug builds only; in release a second delegate simply replaces the first
    // in the shared pointer.
    Q_ASSERT_X(!gSharedDelegate, "AppDelegate", "there is one application delegate");
    gSharedDelegate = this;

    // The remote-notification handler uses a weak pointer instead of a guard: once the delegate is
    // gone it must still call the completion, with NoData, rather than drop the call.
    const QPointer<AppDelegate> weak(this);
    _pushService->setHandlers({
        reactive::guard(this, [this](const QByteArray &deviceToken) {
            didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
        }),
        reactive::guard(this, [this](const reactive::Error &error) {
            didFailToRegisterForRemoteNotificationsWithError(error);
        }),
        [weak](const QVariantMap &userInfo, const services::PushService::CompletionHandler &completion) {
            if (weak)
                weak->didReceiveRemoteNotification(userInfo, completion);
            else
                completion(services::PushService::FetchResult::NoData);
        },
    });
    // Must run in the constructor so the market client learns the current state before any change
    // arrives.
    followApplicationState();
    // The subscription is kept in _disposables, so it lives exactly as long as the delegate.
    _disposables += core::network::HttpClient::shareRequest().forcedLogouts().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        showForcedLogoutAlert();
    }));
}

AppDelegate::~AppDelegate()
{
    // A delegate that was replaced leaves the newer delegate's registration in place.
    if (gSharedDelegate == this)
        gSharedDelegate = nullptr;
    // A delegate gone before its first frame leaves the settings writing and the
    // network running as usual.
    foundation::UserDefaults::standard().setWritesDeferred(false);
    // Releases the HTTP hold when the first-frame job never ran; the flag keeps this from
    // releasing twice.
    releaseLaunchRequests();
}

void AppDelegate::releaseLaunchRequests()
{
    // The hold is released at most once, by the first-frame job or by the destructor, whichever
    // runs first.
    if (std::exchange(_holdsLaunchRequests, false))
        core::network::HttpClient::shareRequest().releaseRequests();
}

AppDelegate *AppDelegate::shareAppDelegate()
{
    return gSharedDelegate;
}

// MARK: after the first frame

void AppDelegate::afterFirstFrame(QObject *context, std::function<void()> job)
{
    // A null context or an empty job is dropped silently.
    if (!context || !job)
        return;
    AppDelegate *delegate = gSharedDelegate;
    // With no delegate, or once the first frame is shown, the job is queued on its context rather
    // than run inline; Qt drops it if the context is destroyed first.
    if (!delegate || delegate->_firstFrameShown) {
        QMetaObject::invokeMethod(context, std::move(job), Qt::QueuedConnection);
        return;
    }
    delegate->_firstFrameJobs.append({context, std::move(job)});
    // Only the first pending job arms the wait and the fallback timer; later jobs just join the
    // list.
    if (delegate->_firstFrameJobs.size() == 1) {
        // Looked at once the event loop turns: by then main() has shown the window.
        QMetaObject::invokeMethod(delegate, &AppDelegate::waitForFirstFrame, Qt::QueuedConnection);
        // The timer is the fallback for a window that is never exposed. If the jobs already ran,
        // this second call finds an empty list and only clears state.
        QTimer::singleShot(kFirstFrameWaitMs, delegate, &AppDelegate::runFirstFrameJobs);
    }
}

void AppDelegate::waitForFirstFrame()
{
    // No handle when there is no window or the window is hidden; in that case nothing waits for an
    // expose.
    QWindow *handle = _window && _window->isVisible() ? _window->windowHandle() : nullptr;
    // A window that is already exposed, or none at all, runs the jobs right away.
    if (!handle || handle->isExposed()) {
        runFirstFrameJobs();
        return;
    }
    // Remembered so that eventFilter() reacts only to this window and both paths can remove the
    // filter.
    _firstFrameWindow = handle;
    handle->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // An Expose event that leaves the window unexposed, such as one for hiding it, keeps the wait
    // going.
    if (watched == _firstFrameWindow && event->type() == QEvent::Expose && _firstFrameWindow->isExposed()) {
        _firstFrameWindow->removeEventFilter(this);
        _firstFrameWindow = nullptr;
        // Queued: the window paints its first frame for this expose once the filter returns.
        QMetaObject::invokeMethod(this, &AppDelegate::runFirstFrameJobs, Qt::QueuedConnection);
    }
    // Never swallows the event; the window still handles its expose.
    return QObject::eventFilter(watched, event);
}

void AppDelegate::runFirstFrameJobs()
{
    // Reached from the timer before any expose, the filter is still installed and must be removed
    // here.
    if (_firstFrameWindow) {
        _firstFrameWindow->removeEventFilter(this);
        _firstFrameWindow = nullptr;
    }
    // Set before the jobs run, so a job calling afterFirstFrame() goes down the queued branch and
    // never touches the list being iterated.
    _firstFrameShown = true;
    // A job may add another: it goes queued, after these.
    const QList<FirstFrameJob> jobs = std::exchange(_firstFrameJobs, {});
    // Jobs whose context reads null are skipped.
    for (const FirstFrameJob &entry : jobs) {
        if (entry.context)
            entry.job();
    }
}

void AppDelegate::followApplicationState()
{
    // Records the starting state, so the first change can tell whether the app came from the
    // background.
    auto &application = ui::Application::sharedApplication();
    _lastState = application.applicationState();
    // The market client reads no UI state: it hears from here whether the app is active.
    core::realtime::MarketDataStore::setApplicationActive(_lastState == ui::Application::State::Active);
    _disposables += application.stateChanges().subscribe(reactive::guard(this, [this](const ui::Application::State &state) {
        using State = ui::Application::State;
        core::realtime::MarketDataStore::setApplicationActive(state == State::Active);
        // Example: Background to Active runs applicationWillEnterForeground() and then
        // applicationDidBecomeActive(); Inactive to Active runs only the latter.
        const State previous = std::exchange(_lastState, state);
        if (previous == State::Background)
            applicationWillEnterForeground();
        if (state == State::Active)
            applicationDidBecomeActive();
        else if (state == State::Background)
            applicationDidEnterBackground();
    }));
}

// MARK: app-wide services

bool AppDelegate::isLogin() const
{
    // Logged in means only that a non-empty login token is stored.
    return !core::storage::SettingsStore::getLoginToken().isEmpty();
}

reactive::Signal<reactive::Unit> AppDelegate::login()
{
    // The stored token is removed before the screen appears, so isLogin() is false while it shows.
    core::storage::SettingsStore::removeLoginToken();
    const core::baseui::ScreenFactory::LoginHandle loginScreen = core::baseui::ScreenFactory::shared().makeLoginScreen();
    // Without a login screen, the returned signal never sends a value and never completes.
    if (!loginScreen.screen)
        return reactive::Signal<reactive::Unit>::never();
    const reactive::Signal<reactive::Unit> successes = loginScreen.loginSuccessSignal;
    // The screen is presented at once, not on subscription; subscribers only hear the outcome.
    presentToViewController(loginScreen.screen);
    // The first success, then completion. The screen's signal completes when the
    // screen goes away; that must not read as a login, so its end is not passed on.
    return reactive::Signal<reactive::Unit>([successes](const reactive::Subscriber<reactive::Unit> &out) {
        // Each subscriber gets the first success followed by completion. No completion handler is
        // passed, so the screen's own completion is never forwarded.
        return successes.subscribe([out](const reactive::Unit &value) {
            out.sendNext(value);
            out.sendCompleted();
        });
    });
}

// Ownership of a non-null controller is taken in every case: it is either presented or deleted
// later.
void AppDelegate::presentToViewController(ui::ViewController *controller)
{
    if (!controller)
        return;
    // Presentation needs a TabShellScreen root whose selected tab is a navigation controller.
    auto *tabs = qobject_cast<TabShellScreen *>(rootViewController());
    auto *navigation = tabs ? qobject_cast<ui::NavigationController *>(tabs->selectedViewController()) : nullptr;
    if (!navigation) {
        controller->deleteLater();
        return;
    }
    // The oldest non-alert presented screen is dismissed, animated, before the new one goes up, so
    // two modal stacks do not pile up.
    const QList<ui::ViewController *> presented = presentedScreens(_window);
    if (!presented.isEmpty())
        presented.first()->dismissViewControllerAnimated(true);
    // The controller is wrapped in a fresh navigation controller so that it has its own bar and
    // stack.
    navigation->presentViewController(new ui::NavigationController(controller), true);
}

ui::ViewController *AppDelegate::visibleViewController() const
{
    // With no tab bar root, or no selected tab, there is no visible screen to report.
    auto *tabs = qobject_cast<ui::TabBarController *>(rootViewController());
    if (!tabs || !tabs->selectedViewController())
        return nullptr;
    return _window ? _window->visibleViewController() : nullptr;
}

bool AppDelegate::isInViewController(core::baseui::ScreenRole role) const
{
    const ui::ViewController *visible = visibleViewController();
    // False when nothing is visible, so callers need no null check.
    return visible && core::baseui::screenRole(visible) == role;
}

void AppDelegate::goMainController()
{
    // Replacing the root discards whatever screen the window showed before.
    if (_window)
        _window->setRootViewController(new TabShellScreen());
}

ui::ViewController *AppDelegate::rootViewController() const
{
    return _window ? _window->rootViewController() : nullptr;
}

void AppDelegate::wxRegister()
{
    services::WeChatApi::registerApp(AppKeys::weChatAppId(), QString::fromLatin1(kWeChatDescription));
}

// MARK: life cycle

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions)
{
    core::baseui::installButtonSelectedLook();
    services::Analytics::shared().start(AppKeys::analyticsAppKey());
    // Settings changed while the first screen is made reach the disk after its first
    // frame: a write waits for the disk to confirm it, which can take tens of ms.
    foundation::UserDefaults::standard().setWritesDeferred(true);
    // The headline-refresh flag starts each launch false; the app also clears it when it enters
    // the background.
    core::storage::SettingsStore::setBool(false, core::storage::SettingsStore::kHasRefreshHeadlineKey);
    // What the first screen does not need waits for its first frame: the HTTP requests
    // (the first screen's own ask for its data included: it shows its loading state in
    // that frame), the settings' write, the shared keyboards (made here, held until the
    // delegate goes), the database (opened on first use if someone asks before) and the
    // registration for notifications.
    core::network::HttpClient::shareRequest().holdRequests();
    // Pairs with releaseLaunchRequests(), so the destructor knows whether a hold is still in
    // place.
    _holdsLaunchRequests = true;
    // Runs after the window's first expose or at the timer fallback. The order matters:
    // tellWhenLocalListsWereReset() asks the database, which the line before opens.
    afterFirstFrame(this, [this] {
        releaseLaunchRequests();
        foundation::UserDefaults::standard().setWritesDeferred(false);
        // The keyboard factory may be empty, in which case no keyboards are made.
        if (const auto &makeKeyboards = core::appservices::AppServices::shared().makeSharedKeyboards)
            _sharedKeyboards = makeKeyboards();
        (void)core::storage::DatabaseStore::shareManager();
        tellWhenLocalListsWereReset();
        _pushService->registerForRemoteNotifications(kRemoteNotificationTypes);
    });
    if (_window) {
        // Only a first launch starts on the welcome screen; every other launch goes straight to
        // the tabs.
        if (core::storage::SettingsStore::isFirstLaunch())
            _window->setRootViewController(new WelcomeScreen());
        else
            _window->setRootViewController(new TabShellScreen());
    }
    // The launch options go to the push centre after the root exists, so anything it presents has
    // a screen to go on.
    PushCentre::shareCenter().didFinishLaunchingWithOptions(launchOptions);
    wxRegister();
    registerShareKit();
    return true;
}

void AppDelegate::registerShareKit()
{
    using services::ShareKit;
    // Only the Weibo, WeChat family and QQ family platforms get a connector; every other platform,
    // including the timeline and friend entries, is skipped.
    const auto connect = [](int platform, ShareKit::Connector &connector) {
        switch (platform) {
        case ShareKit::PlatformSinaWeibo:
            connector.connectWeibo();
            break;
        case ShareKit::PlatformWeChatFamily:
            connector.connectWeChat();
            break;
        case ShareKit::PlatformQQFamily:
            connector.connectQQ();
            break;
        default:
            break;
        }
    };
    // App keys are configured for the same three platforms; the others need none here.
    const auto configure = [](int platform, ShareKit::AppInfo &info) {
        switch (platform) {
        case ShareKit::PlatformQQFamily:
            info.setupQQ(AppKeys::qqAppId(), AppKeys::qqAppKey(), ShareKit::AuthType::SSO);
            break;
        case ShareKit::PlatformWeChatFamily:
            info.setupWeChat(AppKeys::weChatAppId(), AppKeys::weChatAppSecret());
            break;
        case ShareKit::PlatformSinaWeibo:
            info.setupSinaWeibo(AppKeys::weiboAppKey(), AppKeys::weiboAppSecret(),
                                ShareKit::callbackHost() + QLatin1String(kWeiboCallbackPath),
                                ShareKit::AuthType::Both);
            break;
        default:
            break;
        }
    };
    // The platforms are offered in kSharePlatforms' order; the two callbacks run per platform.
    ShareKit::shared().registerApp(AppKeys::shareKitAppKey(), kSharePlatforms, connect, configure);
}

void AppDelegate::applicationDidBecomeActive()
{
    // The badge is cleared on every activation, including a return after a mere loss of focus.
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
    // A return after a mere loss of focus (another window was in front) finds the
    // foreground work still running: a live socket is kept, with its subscriptions,
    // and the profile is not asked for again.
    const bool resumed = std::exchange(_inForeground, true);
    // The socket is looked up only as a direct child of the application instance, so the shared
    // client is never created just to ask.
    const auto socketIsOpen = [] {
        // Asked without making the client: a new client connects on its own.
        const auto *socket = QCoreApplication::instance()->findChild<core::realtime::MarketDataStore *>(
            QString(), Qt::FindDirectChildrenOnly);
        return socket && socket->readyState() == core::realtime::MarketDataStore::OPEN;
    };

    // An open socket keeps its subscriptions, and no token is fetched for it.
    if (!socketIsOpen()) {
        // take(1) ends the request after one reply. It is kept in _foregroundRequests so that
        // entering the background cancels it.
        _foregroundRequests += core::network::HttpClient::shareRequest().getGatewayAccessToken(true).take(1).subscribe(
            [socketIsOpen](const QJsonObject &reply) {
                const QString token = gatewayToken(reply);
                // A missing or empty token is stored as an invalid QVariant, which clears the
                // stored key instead of saving an empty text.
                core::storage::SettingsStore::setValue(token.isEmpty() ? QVariant() : QVariant(token),
                                            core::storage::SettingsStore::kGatewayAccessTokenKey);
                // Opening an open socket would close it to remake it.
                if (!socketIsOpen())
                    core::realtime::MarketDataStore::shareManager().open();
            },
            [socketIsOpen](const reactive::Error &) {
                // The client takes over: it connects with the token it has (a refused one
                // is fetched anew) or fetches one, and tries again until the gateway
                // answers. Left alone, the feed would stay dead until the next activation.
                if (!socketIsOpen())
                    core::realtime::MarketDataStore::shareManager().open();
            });
    }

    // The profile is refreshed only on a fresh return to the foreground, and only when a login
    // token exists.
    if (resumed || !isLogin())
        return;
    // An empty result means there is nothing to refresh.
    if (const auto refresh = core::storage::SettingsStore::updateUserInfo()) {
        _foregroundRequests += refresh->take(1).subscribe(
            [](const core::models::UserProfileRecord &) {
                qInfo().noquote() << kUserInfoUpdatedLog;
                // Posted only on success; a failed refresh is dropped without a notice.
                foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationUpdateUserInfo));
            },
            [](const reactive::Error &) {});
    }
}

void AppDelegate::applicationWillEnterForeground()
{
    // Coming back from the background also clears the badge, before activation clears it again.
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationDidEnterBackground()
{
    // Nothing of the foreground runs in the background: a token that arrives now
    // must not reopen the socket.
    _foregroundRequests.dispose();
    // Lets the next activation count as a fresh foreground, so the profile is refreshed then.
    _inForeground = false;
    // The socket closes with every entry into the background; the next activation reopens it.
    core::realtime::MarketDataStore::shareManager().close();
    // Clears the headline-refresh flag, as launch does.
    core::storage::SettingsStore::setBool(false, core::storage::SettingsStore::kHasRefreshHeadlineKey);
}

// MARK: notifications

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    // The push centre receives the raw bytes; only the log below uses the printed form.
    PushCentre::shareCenter().didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
    const QString description = tokenDescription(deviceToken);
    qInfo().noquote() << QStringLiteral("deviceToken:%1").arg(description);
    QString plain = description;
    plain.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
    // Example: "<0a1b2c3d 4e>" is logged a second time as "0a1b2c3d4e".
    qInfo().noquote() << plain;
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const reactive::Error &error)
{
    PushCentre::shareCenter().didFailToRegisterForRemoteNotificationsWithError(error);
    // The failure is forwarded first and then logged with the error's message.
    qInfo().noquote() << QStringLiteral("register notification failed:%1").arg(error.message);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &userInfo)
{
    PushCentre::shareCenter().didReceiveRemoteNotification(userInfo);
    qInfo().noquote() << "notifications:" << userInfo;
    // In this variant an alert is shown only while the app is active; nothing is posted otherwise.
    if (ui::Application::sharedApplication().applicationState() == ui::Application::State::Active)
        showPushAlert(userInfo);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &userInfo,
                                               const services::PushService::CompletionHandler &completionHandler)
{
    // Captured by reference, which is valid because it is called synchronously. It reports NewData
    // on both paths, and an empty handler is skipped.
    const auto complete = [&completionHandler] {
        if (completionHandler)
            completionHandler(services::PushService::FetchResult::NewData);
    };
    PushCentre::shareCenter().didReceiveRemoteNotification(userInfo);
    qInfo().noquote() << "notifications fetchCompletionHandler:" << userInfo;
    // Outside the active state there is neither an alert nor the reload notice, only completion.
    if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active) {
        complete();
        return;
    }
    // The reload notice goes out before the alert, so lists can refresh while the alert is up.
    foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationReloadAlertMessage));
    showPushAlert(userInfo);
    complete();
}

void AppDelegate::didReceiveLocalNotification(const QVariantMap &userInfo)
{
    qInfo().noquote() << "LocalNotification:" << userInfo;
}

void AppDelegate::showPushAlert(const QVariantMap &userInfo)
{
    // Without a window or a root there is nowhere to present, and the notification shows no alert.
    if (!_window || !rootViewController())
        return;
    // A payload missing the aps or alert key gives an empty message, and the alert still shows.
    const QString message = userInfo.value(QString::fromLatin1(PushCentre::kApsKey))
                                .toMap()
                                .value(QString::fromLatin1(PushCentre::kAlertKey))
                                .toString();
    auto *alert = new ui::AlertController(QString::fromUtf8(kPushAlertTitle), message);
    // Each action is guarded, so tapping it after the delegate is gone does nothing.
    const auto clicked = [this, userInfo](int index) {
        return reactive::guard(this, [this, userInfo, index] {
            alertViewClickedButtonAtIndex(userInfo, index);
        });
    };
    // Index 0 is the view button and index 1 the cancel button; alertViewClickedButtonAtIndex()
    // acts only on 0.
    alert->addAction(ui::AlertAction(QString::fromUtf8(kPushAlertViewButton), ui::AlertAction::Style::Cancel,
                                     clicked(0)));
    alert->addAction(ui::AlertAction(QString::fromUtf8(kPushAlertCancelButton), ui::AlertAction::Style::Default,
                                     clicked(1)));
    alert->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    rootViewController()->presentViewController(alert, true);
}

void AppDelegate::showForcedLogoutAlert()
{
    // An earlier forced-logout alert still on screen is dismissed without animation, so at most
    // one shows.
    if (_forcedLogoutAlert && ui::AlertController::visibleAlerts().contains(_forcedLogoutAlert.data()))
        _forcedLogoutAlert->dismissViewControllerAnimated(false);
    // Cleared even when nothing was dismissed, so a stale pointer is never reused.
    _forcedLogoutAlert = nullptr;

    // Presented by the root, the alert goes on top of whatever is on screen.
    ui::ViewController *root = rootViewController();
    // Without a root the alert is not made at all, only warned about.
    if (!root) {
        qWarning("AppDelegate: no window to show the forced-logout alert in");
        return;
    }
    auto *alert = new ui::AlertController(QString(), QString::fromUtf8(kForcedLogoutMessage));
    // The button has no handler; tapping it only closes the alert.
    alert->addAction(ui::AlertAction(QString::fromUtf8(kForcedLogoutButton), ui::AlertAction::Style::Default, {}));
    _forcedLogoutAlert = alert;
    root->presentViewController(alert, true);
}

void AppDelegate::tellWhenLocalListsWereReset()
{
    // Shown only when the database was rebuilt and no login token is stored.
    if (!core::storage::DatabaseStore::shareManager().wasRebuilt() || !core::storage::SettingsStore::getLoginToken().isEmpty())
        return;
    ui::ViewController *root = rootViewController();
    if (!root)
        return;
    auto *alert = new ui::AlertController(QString(), QString::fromUtf8(core::storage::DatabaseStore::kRebuiltText));
    // Reuses the forced-logout alert's button text; the button only closes the alert.
    alert->addAction(ui::AlertAction(QString::fromUtf8(kForcedLogoutButton), ui::AlertAction::Style::Default, {}));
    root->presentViewController(alert, true);
}

void AppDelegate::alertViewClickedButtonAtIndex(const QVariantMap &userInfo, int buttonIndex)
{
    // Only the view button, index 0, opens the message list.
    if (buttonIndex != 0)
        return;
    // Nothing is opened when the alert message list is already the visible screen.
    if (isInViewController(core::baseui::ScreenRole::AlertMessageList))
        return;
    const auto message = PushCentre::alertMessageFromUserInfo(userInfo);
    if (!message)
        return;
    // A message without a type opens the list for type 0.
    const qint64 type = message->messageType.value_or(0);
    ui::ViewController *list = core::baseui::ScreenFactory::shared().makeAlertMessageList(int(type));
    if (!list)
        return;
    // The title follows the same type the list was made for.
    list->setTitle(PushCentre::listTitleForType(type));
    presentToViewController(list);
}

// MARK: URLs and orientation

bool AppDelegate::openURL(const QUrl &url, const QVariantMap &options)
{
    Q_UNUSED(options);
    // Every URL is offered to the WeChat API, and its answer is returned as is.
    return services::WeChatApi::handleOpenURL(url, this);
}

void AppDelegate::onReq(const QVariantMap &request)
{
    // Requests from WeChat are accepted and ignored.
    Q_UNUSED(request);
}

int AppDelegate::supportedInterfaceOrientationsForWindow() const
{
    // All orientations are allowed only while the document reader is visible; otherwise only
    // portrait.
    return isInViewController(core::baseui::ScreenRole::DocumentReader) ? kOrientationMaskAll : kOrientationMaskPortrait;
}

} // namespace core::shell
