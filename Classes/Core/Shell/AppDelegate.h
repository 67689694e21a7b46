#pragma once

#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Services/PushService.h"
#include "Platform/Services/WeChatApi.h"
#include "Platform/UI/Application.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <functional>
#include <memory>

namespace ui {
class AlertController;
class ViewController;
}

namespace core::shell {

// The application delegate: runs the launch sequence, follows the application's
// state (active, background), receives the push events and hands them to the push
// centre, and offers the app-wide services that screens use (login state, the one
// way to ask for a login, presenting over the selected tab, the screen on view).
//
// main() makes one, after the application object and the window; it does not own
// the window. Main thread only.
class AppDelegate : public QObject, public services::WeChatApiDelegate {
    Q_OBJECT

public:
    // Interface-orientation masks.
    static constexpr int kOrientationMaskPortrait = 2;
    static constexpr int kOrientationMaskLandscape = 24;
    static constexpr int kOrientationMaskAll = 30;

    // Notification types asked for at launch: badge, sound and alert.
    static constexpr int kRemoteNotificationTypes = services::PushService::NotificationTypeBadge
        | services::PushService::NotificationTypeSound | services::PushService::NotificationTypeAlert;

    static constexpr char kWeChatDescription[] = "quillmere";
    static constexpr char kNotificationReloadAlertMessage[] = "NotificationReloadAlertMessage";
    static constexpr char kNotificationUpdateUserInfo[] = "NotificationUpdateUserInfo";

    // The in-app alert of a notification that arrives while the app is in use.
    static constexpr char kPushAlertTitle[] = "预警消息";
    static constexpr char kPushAlertViewButton[] = "查看消息";  // index 0
    static constexpr char kPushAlertCancelButton[] = "取消";    // index 1

    // The alert shown when the server ended the login (the account is in use elsewhere).
    static constexpr char kForcedLogoutMessage[] = "您的帐号已在其它设备上登录本地将被迫下线！";
    static constexpr char kForcedLogoutButton[] = "确定";

    explicit AppDelegate(ui::Window *window, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The application's delegate; null when none exists.
    [[nodiscard]] static AppDelegate *shareAppDelegate();

    // Runs `job` on the main thread once the window's first frame is on screen: in a
    // queued call after the window's first expose (its first paint) has been handled, or
    // at once (queued) when the window is not shown or was exposed already; after
    // kFirstFrameWaitMs at the latest. Start-up work the first screen does not need goes
    // here. The job is dropped when `context` is gone by then. Without a delegate the
    // job is a queued call on `context`.
    static constexpr int kFirstFrameWaitMs = 2000;
    static void afterFirstFrame(QObject *context, std::function<void()> job);

    [[nodiscard]] ui::Window *window() const { return _window; }
    [[nodiscard]] services::PushService *pushService() const { return _pushService; }

    // Logged in means a login token is stored.
    [[nodiscard]] bool isLogin() const;
    // Ends the current login, shows a new login screen over the selected tab and
    // returns a signal that sends one value and completes after the first successful
    // login on that screen. Without the tab shell as root nothing is shown and the
    // signal never sends; a login screen closed without success never sends either.
    [[nodiscard]] reactive::Signal<reactive::Unit> login();
    // Takes ownership of `controller`. With the tab shell as root: dismisses what is
    // presented, wraps `controller` in a new navigation controller and presents it
    // from the selected tab. With any other root the controller is deleted.
    void presentToViewController(ui::ViewController *controller);
    // With the tab shell as root: the screen on view in the selected tab, or inside
    // what is presented over it (alerts aside). Otherwise null.
    [[nodiscard]] ui::ViewController *visibleViewController() const;
    // Whether the visible screen declares `role` (HasScreenRole; Other for one that
    // declares none). False while no screen is visible.
    [[nodiscard]] bool isInViewController(core::baseui::ScreenRole role) const;
    // A new tab shell becomes the root (the welcome pages call this).
    void goMainController();
    [[nodiscard]] ui::ViewController *rootViewController() const;
    void wxRegister();

    // Platform events.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void applicationDidBecomeActive();
    void applicationWillEnterForeground();
    void applicationDidEnterBackground();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const reactive::Error &error);
    void didReceiveRemoteNotification(const QVariantMap &userInfo);
    void didReceiveRemoteNotification(const QVariantMap &userInfo,
                                      const services::PushService::CompletionHandler &completionHandler);
    void didReceiveLocalNotification(const QVariantMap &userInfo);
    bool openURL(const QUrl &url, const QVariantMap &options);
    // A button of the in-app push alert: 0 "查看消息", 1 "取消".
    void alertViewClickedButtonAtIndex(const QVariantMap &userInfo, int buttonIndex);

    // All orientations while a document reader is on view, portrait otherwise.
    [[nodiscard]] int supportedInterfaceOrientationsForWindow() const;
    [[nodiscard]] int supportedInterfaceOrientations() const { return kOrientationMaskLandscape; }
    [[nodiscard]] bool shouldAutorotate() const { return true; }

    // WeChat library callbacks: nothing to do.
    void onReq(const QVariantMap &request) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void waitForFirstFrame();
    void runFirstFrameJobs();
    void followApplicationState();
    void registerShareKit();
    void showPushAlert(const QVariantMap &userInfo);
    // One at a time: a new one replaces one still on screen.
    void showForcedLogoutAlert();
    // A logged-out user whose local lists could not be read, and were rebuilt empty at
    // this launch, is told so (a logged-in user's lists come from the server).
    void tellWhenLocalListsWereReset();
    // Lets the HTTP requests held since the launch go (once).
    void releaseLaunchRequests();

    QPointer<ui::Window> _window;
    QPointer<ui::AlertController> _forcedLogoutAlert;
    services::PushService *_pushService = nullptr;  // child
    ui::Application::State _lastState = ui::Application::State::Inactive;
    // Active since launch or since the last return from the background.
    bool _inForeground = false;
    // Jobs waiting for the first frame (afterFirstFrame), with their contexts.
    struct FirstFrameJob {
        QPointer<QObject> context;
        std::function<void()> job;
    };
    QList<FirstFrameJob> _firstFrameJobs;
    bool _firstFrameShown = false;
    bool _holdsLaunchRequests = false;  // the HTTP queue waits for the first frame
    QPointer<QWindow> _firstFrameWindow;  // watched for its first expose
    // The hold on the shared code keyboards, from the first frame on; released with the delegate.
    std::shared_ptr<void> _sharedKeyboards;
    // Requests of the current stay in the foreground; dropped on entering the background.
    reactive::CompositeDisposable _foregroundRequests;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace core::shell
