// The launch sequence, the services registered at launch and what is never logged.
#include "tests/Classes/Core/Shell/ShellTest.h"

#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/QQApi.h"
#include "Platform/Services/ShareKit.h"
#include "Platform/Services/WeChatApi.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Services/WeiboApi.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/Window.h"
#include "tests/support/AppServicesScope.h"
#include "Platform/UI/ScrollView.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

int gKeyboardCalls = 0;
bool gKeyboardsOffMain = false;
QThread *gMainThread = nullptr;
// The hold the last call handed out, watched without holding it.
std::weak_ptr<void> gKeyboardHold;

std::shared_ptr<void> makeKeyboards()
{
    gKeyboardsOffMain = QThread::currentThread() != gMainThread;
    ++gKeyboardCalls;
    auto hold = std::make_shared<int>(0);
    gKeyboardHold = hold;
    return hold;
}

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture()
    {
        current() = this;
        _previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    QString text() const
    {
        QMutexLocker locker(&_mutex);
        return _lines.join(QLatin1Char('\n'));
    }

private:
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (LogCapture *capture = current()) {
            QMutexLocker locker(&capture->_mutex);
            capture->_lines << message;
        }
    }

    mutable QMutex _mutex;
    QStringList _lines;
    QtMessageHandler _previous = nullptr;
};

class LaunchTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gMainThread = QThread::currentThread();
        gKeyboardCalls = 0;
        gKeyboardsOffMain = false;
        gKeyboardHold.reset();
        core::appservices::AppServices services;
        services.makeSharedKeyboards = &makeKeyboards;
        _services.emplace(std::move(services));
    }
    void TearDown() override
    {
        _services.reset();
        ShellTest::TearDown();
    }

    std::optional<qmtest::AppServicesScope> _services;
};

// The welcome pages by the wheel: a vertical one turns none; sideways notches turn one
// page each, and none past the last (nor into the app).
TEST_F(LaunchTest, WelcomePagesTurnByASidewaysWheelOnly)
{
    delegate().didFinishLaunchingWithOptions({});
    auto *start = qobject_cast<core::shell::WelcomeScreen *>(window().rootViewController());
    ASSERT_TRUE(start);
    window().makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ui::ScrollView *pages = start->contentScrollView();
    const qreal w = pages->width();
    const QPointF middle = pages->bounds().center();
    for (const int notches : {-3, 3}) {
        qmtest::wheelAt(pages, middle, notches);
        EXPECT_EQ(pages->contentOffset().x(), 0) << notches;
    }
    const int last = qRound(pages->contentSize().width() / w) - 1;
    for (int page = 1; page <= last + 1; ++page) {
        qmtest::sidewaysWheelAt(pages, middle, -1);
        EXPECT_EQ(pages->contentOffset().x(), qMin(page, last) * w);
    }
    EXPECT_EQ(window().rootViewController(), start);
}

} // namespace

TEST_F(LaunchTest, FirstLaunchBringsUpEveryServiceAndShowsTheWelcomePages)
{
    core::storage::SettingsStore::setBool(true, core::storage::SettingsStore::kHasRefreshHeadlineKey);

    EXPECT_TRUE(delegate().didFinishLaunchingWithOptions({}));
    EXPECT_EQ(gKeyboardCalls, 0) << "the keyboards wait for the first frame";

    EXPECT_TRUE(services::Analytics::shared().isStarted());
    EXPECT_EQ(services::Analytics::shared().appKey(), core::shell::AppKeys::analyticsAppKey());
    EXPECT_FALSE(core::storage::SettingsStore::boolForKey(core::storage::SettingsStore::kHasRefreshHeadlineKey));
    // The database opens after the first frame: its file is made then, not at launch.
    const QString database = QDir(foundation::Config::documentsPath()).filePath(QStringLiteral("edrUser.sqlite"));
    EXPECT_FALSE(QFileInfo::exists(database)) << "opened before the first frame";
    EXPECT_TRUE(qobject_cast<core::shell::WelcomeScreen *>(window().rootViewController()));
    EXPECT_EQ(delegate().visibleViewController(), nullptr);

    EXPECT_EQ(services::WeChatApi::registeredAppId(), core::shell::AppKeys::weChatAppId());
    EXPECT_EQ(services::WeChatApi::registeredDescription(), QStringLiteral("quillmere"));

    ASSERT_TRUE(qmtest::waitFor([&] { return QFileInfo::exists(database); })) << "never opened";
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().databasePath(), database);
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().isOpen());

    ASSERT_TRUE(qmtest::waitFor([] { return gKeyboardCalls == 1; }));
    EXPECT_FALSE(gKeyboardsOffMain) << "the keyboards are widgets: made on the main thread";

    // Registration for notifications reaches the push host, which hands out a device token.
    ASSERT_TRUE(qmtest::waitFor([] {
        return core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kDeviceTokenKey).isValid();
    }));
    EXPECT_EQ(delegate().pushService()->registeredTypes(), 7);
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kDeviceTokenKey).toByteArray(),
              delegate().pushService()->deviceToken());
    EXPECT_TRUE(qmtest::waitFor([&] { return gateway().pushClientCount() == 1; }));
}

// Start-up work the first screen does not need waits for the window's first frame; a job
// whose context went first is dropped, and once the frame was shown jobs run at the next turn.
TEST_F(LaunchTest, DeferredStartUpWorkRunsAfterTheWindowsFirstFrame)
{
    int runs = 0;
    bool exposedWhenRun = false;
    bool orphanRan = false;
    window().makeKeyAndVisible();
    core::shell::AppDelegate::afterFirstFrame(&window(), [&] {
        ++runs;
        exposedWhenRun = window().windowHandle() && window().windowHandle()->isExposed();
    });
    auto *gone = new QObject;
    core::shell::AppDelegate::afterFirstFrame(gone, [&] { orphanRan = true; });
    delete gone;
    EXPECT_EQ(runs, 0) << "nothing runs before the event loop turns";
    ASSERT_TRUE(qmtest::waitFor([&] { return runs == 1; }));
    EXPECT_TRUE(exposedWhenRun);
    EXPECT_FALSE(orphanRan);

    core::shell::AppDelegate::afterFirstFrame(&window(), [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(qmtest::waitFor([&] { return runs == 2; }));
}

// The shared keyboards are the delegate's from the first frame on and go with it.
TEST_F(LaunchTest, TheDelegateHoldsTheSharedKeyboardsFromTheFirstFrameUntilItGoes)
{
    window().makeKeyAndVisible();
    delegate().didFinishLaunchingWithOptions({});
    EXPECT_EQ(gKeyboardCalls, 0);
    ASSERT_TRUE(qmtest::waitFor([] { return gKeyboardCalls == 1; }));
    EXPECT_TRUE(window().windowHandle() && window().windowHandle()->isExposed()) << "after the first frame";
    EXPECT_FALSE(gKeyboardHold.expired()) << "held";

    destroyDelegate();
    EXPECT_TRUE(gKeyboardHold.expired()) << "released with the delegate";
    EXPECT_EQ(gKeyboardCalls, 1);
}

TEST_F(LaunchTest, ShareKitGetsItsPlatformsLibrariesAndCredentials)
{
    delegate().didFinishLaunchingWithOptions({});

    using services::ShareKit;
    const ShareKit &kit = ShareKit::shared();
    EXPECT_EQ(kit.appKey(), core::shell::AppKeys::shareKitAppKey());
    EXPECT_EQ(kit.platforms(), (QList<int>{23, 997, 1, 24, 998, 2, 19}));

    EXPECT_EQ(kit.connectedLibraries(1), QStringList{QStringLiteral("WeiboApi")});
    EXPECT_EQ(kit.connectedLibraries(997), QStringList{QStringLiteral("WeChatApi")});
    EXPECT_EQ(kit.connectedLibraries(998), (QStringList{QStringLiteral("QQApi"), QStringLiteral("TencentOAuth")}));
    for (const int other : {23, 24, 2, 19}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(kit.connectedLibraries(other).isEmpty());
        EXPECT_TRUE(kit.configuration(other).isEmpty());
    }

    const QVariantMap qq = kit.configuration(998);
    EXPECT_EQ(qq.value(ShareKit::kAppIdKey).toString(), core::shell::AppKeys::qqAppId());
    EXPECT_EQ(qq.value(ShareKit::kAppKeyKey).toString(), core::shell::AppKeys::qqAppKey());
    EXPECT_EQ(qq.value(ShareKit::kAuthTypeKey).toString(), QStringLiteral("sso"));
    const QVariantMap weChat = kit.configuration(997);
    EXPECT_EQ(weChat.value(ShareKit::kAppIdKey).toString(), core::shell::AppKeys::weChatAppId());
    EXPECT_EQ(weChat.value(ShareKit::kAppSecretKey).toString(), core::shell::AppKeys::weChatAppSecret());
    const QVariantMap weibo = kit.configuration(1);
    EXPECT_EQ(weibo.value(ShareKit::kAppKeyKey).toString(), core::shell::AppKeys::weiboAppKey());
    EXPECT_EQ(weibo.value(ShareKit::kAppSecretKey).toString(), core::shell::AppKeys::weiboAppSecret());
    EXPECT_TRUE(weibo.value(ShareKit::kRedirectUriKey).toString().endsWith(QStringLiteral("/sina2/callback")));
    EXPECT_EQ(weibo.value(ShareKit::kAuthTypeKey).toString(), QStringLiteral("both"));

    EXPECT_EQ(services::QQApi::registeredId(), core::shell::AppKeys::qqAppId());
    EXPECT_EQ(services::WeiboApi::registeredId(), core::shell::AppKeys::weiboAppKey());
}

TEST_F(LaunchTest, KeysComeFromTheEnvironmentAndNeverReachTheLog)
{
    const QList<QPair<const char *, QByteArray>> settings = {
        {"QUILLMERE_ANALYTICS_APP_KEY", "aaaaaaaaaaaaaaaaaaaaaaaa"},
        {"QUILLMERE_SHARE_KIT_APP_KEY", "bbbbbbbbbbbbb"},
        {"QUILLMERE_WECHAT_APP_ID", "wxcccccccccccccccc"},
        {"QUILLMERE_WECHAT_APP_SECRET", "dddddddddddddddddddddddddddddddd"},
        {"QUILLMERE_QQ_APP_ID", "1999999999"},
        {"QUILLMERE_QQ_APP_KEY", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
        {"QUILLMERE_WEIBO_APP_KEY", "2888888888"},
        {"QUILLMERE_WEIBO_APP_SECRET", "ffffffffffffffffffffffffffffffff"},
    };
    for (const auto &[name, value] : settings)
        qputenv(name, value);

    QString log;
    {
        LogCapture capture;
        delegate().didFinishLaunchingWithOptions({});
        setState(ui::Application::State::Active);
        EXPECT_TRUE(qmtest::waitFor([&] { return gateway().webSocketCount() == 1; }));
        log = capture.text();
    }
    for (const auto &[name, value] : settings)
        qunsetenv(name);

    EXPECT_EQ(services::Analytics::shared().appKey(), QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_EQ(services::ShareKit::shared().appKey(), QStringLiteral("bbbbbbbbbbbbb"));
    EXPECT_EQ(services::WeChatApi::registeredAppId(), QStringLiteral("wxcccccccccccccccc"));
    EXPECT_EQ(services::ShareKit::shared().configuration(998).value(services::ShareKit::kAppKeyKey).toString(),
              QStringLiteral("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"));
    EXPECT_FALSE(log.isEmpty());
    for (const auto &[name, value] : settings) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(log.contains(QString::fromLatin1(value)));
    }
    const QString accessToken = core::storage::SettingsStore::getGatewayAccessToken();
    ASSERT_FALSE(accessToken.isEmpty());
    EXPECT_FALSE(log.contains(accessToken));
}

TEST_F(LaunchTest, LaterLaunchShowsTheTabShellWithItsFiveTabs)
{
    core::storage::SettingsStore::setHasLaunch();

    delegate().didFinishLaunchingWithOptions({});

    auto *tabs = qobject_cast<core::shell::TabShellScreen *>(window().rootViewController());
    ASSERT_TRUE(tabs);
    (void)tabs->view();
    QStringList titles;
    for (ui::ViewController *tab : tabs->viewControllers()) {
        ASSERT_TRUE(qobject_cast<ui::NavigationController *>(tab));
        titles << tab->tabBarItem()->title();
    }
    EXPECT_EQ(titles, (QStringList{"头条内参", "自选", "研究员", "行情", "我的"}));
    EXPECT_TRUE(delegate().visibleViewController());
}

TEST_F(LaunchTest, WelcomePagesEnterTheTabShell)
{
    delegate().didFinishLaunchingWithOptions({});
    auto *start = qobject_cast<core::shell::WelcomeScreen *>(window().rootViewController());
    ASSERT_TRUE(start);

    start->enterApp();

    EXPECT_TRUE(qobject_cast<core::shell::TabShellScreen *>(window().rootViewController()));
}

TEST_F(LaunchTest, LaunchOptionsWithAMessageStoreItOnceAndOpenNothing)
{
    core::storage::SettingsStore::setHasLaunch();
    const QVariantMap options = notification(QStringLiteral("公告"), pushData(31, QStringLiteral("年报"), "SH600000"));

    delegate().didFinishLaunchingWithOptions(options);

    const auto rows = stored(31);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().name, QStringLiteral("年报"));
    EXPECT_EQ(unreadCount(), 1);
    EXPECT_TRUE(window().presentedViewControllers().isEmpty());
    EXPECT_EQ(madeLists() + madeStocks(), 0);
}

// A database file that is not a database, found at launch: kept aside, made anew, and a
// logged-out user is told that the local lists were reset; a logged-in one is not (the
// lists are the server's).
static void launchOverAnUnreadableDatabase(core::shell::AppDelegate &delegate, ui::Window &window, bool loggedIn)
{
    const QString reset = QString::fromUtf8(core::storage::DatabaseStore::kRebuiltText);
    core::storage::SettingsStore::setHasLaunch();
    if (loggedIn)
        core::storage::SettingsStore::setLoginToken(QStringLiteral("token"));
    const QString path = QDir(foundation::Config::documentsPath()).filePath(QStringLiteral("edrUser.sqlite"));
    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
        garbage.write(QByteArray(8192, '\x5a'));
    }

    delegate.didFinishLaunchingWithOptions({});
    // The database opens after the first frame, and the notice comes with it.
    ASSERT_TRUE(qmtest::waitFor([] { return core::storage::DatabaseStore::shareManager().wasRebuilt(); }));
    core::storage::DatabaseStore &database = core::storage::DatabaseStore::shareManager();
    EXPECT_TRUE(database.isOpen());
    EXPECT_EQ(QFileInfo(database.setAsidePath()).size(), 8192) << "the old file is kept as it was";
    EXPECT_TRUE(database.savePortfolioStocks(core::models::CodeMatchRecord())) << "the new database takes writes";

    const auto told = [&] {
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            if (alert->message() == reset)
                return alert;
        }
        return static_cast<ui::AlertController *>(nullptr);
    };
    if (loggedIn) {
        QCoreApplication::processEvents();
        EXPECT_EQ(told(), nullptr);
        core::storage::SettingsStore::removeLoginToken();
        return;
    }
    ASSERT_TRUE(qmtest::waitFor([&] { return told() != nullptr; }));
    EXPECT_EQ(told()->buttonTitles(), QStringList{QStringLiteral("确定")});
    qmtest::saveScreenshot(&window, QStringLiteral("launch_database_reset"));
}

TEST_F(LaunchTest, AnUnreadableDatabaseAtLaunchIsRebuiltAndALoggedOutUserIsTold)
{
    launchOverAnUnreadableDatabase(delegate(), window(), false);
}

TEST_F(LaunchTest, AnUnreadableDatabaseAtLaunchIsRebuiltSilentlyForALoggedInUser)
{
    launchOverAnUnreadableDatabase(delegate(), window(), true);
}
