/*
 * Runs the real app in this process against a local gateway on loopback, started the way the app
 * starts for a returning user. start() makes a temporary home folder and a ticking gateway, points
 * the app at both through environment variables, and saves the followed stocks on the device. It
 * then launches the window and delegate and waits for the market client to connect. The destructor
 * tears all of this down in an order in which the app's objects go before the gateway they talk
 * to.
 */
#include "tests/support/AppSession.h"

#include "app/AppScreens.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace qmtest {

AppSession::AppSession(const Options &options)
    : _options(options)
{
}

AppSession::~AppSession()
{
    // The delegate was given the window's pointer, so it goes first.
    _delegate.reset();
    _window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::realtime::MarketDataStore::resetShareManager();
    _gateway.reset();
    // Runs a second time for objects deleted with deleteLater while the gateway was torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Pending settings and archive writes are flushed here, because _home is a member and its
    // temporary folder is removed only after this body ends.
    foundation::UserDefaults::standard().synchronize();
    foundation::KeyedArchive::waitForPendingWrites();
    core::storage::DatabaseStore::resetShared();
}

bool AppSession::waitFor(const std::function<bool()> &ready, int timeoutMs)
{
    return QTest::qWaitFor(ready, timeoutMs);
}

void AppSession::runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool AppSession::start(QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    _home = std::make_unique<QTemporaryDir>();
    if (!_home->isValid())
        return fail(QStringLiteral("cannot make a temporary home folder"));
    _gateway = std::make_unique<gateway::Gateway>(_options.seed);
    // The market holds at least `followed` stocks and never fewer than the base set, so followed
    // 10 still gives kBaseStocks stocks.
    _gateway->setStockCount(std::max(_options.followed, gateway::MarketData::kBaseStocks));
    _gateway->setTickInterval(_options.tickMs);
    if (!_gateway->listen())
        return fail(QStringLiteral("the gateway cannot listen on loopback"));
    qputenv("QUILLMERE_HOME", _home->path().toUtf8());
    qputenv("QUILLMERE_SERVER", _gateway->hostPort().toUtf8());

    // The followed stocks, on the device (no login).
    core::storage::DatabaseStore::resetShared();
    foundation::UserDefaults::resetStandard();
    _codes = _gateway->market().stockCodes(_options.followed);
    for (const QString &code : std::as_const(_codes)) {
        core::models::CodeMatchRecord stock;
        stock.DaiMa = code;
        // find() is dereferenced without a check, so each code must be one the market knows; here
        // every code comes from stockCodes().
        stock.MingCheng = _gateway->market().find(code)->name;
        core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
    }

    // As app/main.cpp does, for a returning user.
    qmres::init();
    installAppScreens();
    core::storage::SettingsStore::setHasLaunch();
    _window = std::make_unique<ui::Window>();
    _delegate = std::make_unique<core::shell::AppDelegate>(_window.get());
    _delegate->didFinishLaunchingWithOptions({});
    _window->makeKeyAndVisible();
    auto &application = ui::Application::sharedApplication();
    // Either branch leaves the delegate told that the app is active, whatever state the
    // application was in before.
    if (application.applicationState() == ui::Application::State::Active)
        _delegate->applicationDidBecomeActive();
    else
        application.setState(ui::Application::State::Active);

    const bool connected = waitFor(
        [] {
            // The connection counts as made only when the store is a direct child of the
            // application object and its state is OPEN.
            const auto *client = QCoreApplication::instance()->findChild<core::realtime::MarketDataStore *>(
                QString(), Qt::FindDirectChildrenOnly);
            return client && client->readyState() == core::realtime::MarketDataStore::OPEN;
        },
        kStartMs);
    if (!connected)
        return fail(QStringLiteral("the market client did not connect to the gateway"));
    return true;
}

ui::NavigationController *AppSession::selectTab(int index)
{
    // Null when there is no window or when the root is not the tab shell; the result is also null
    // when the selected tab is not a navigation stack.
    auto *tabs = _window ? qobject_cast<core::shell::TabShellScreen *>(_window->rootViewController()) : nullptr;
    if (!tabs)
        return nullptr;
    tabs->setSelectedIndex(index);
    return qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
}

} // namespace qmtest
