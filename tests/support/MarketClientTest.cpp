/*
 * Runs each market-data test against one freshly made shared MarketDataStore client that is
 * active, holds a gateway token and has an open socket, and undoes all of that at tear-down. SetUp
 * installs a conflict handler that collects described request-id conflicts into `_ownerConflicts`,
 * which TearDown checks after the window goes. The frame helpers poll the gateway's frame log.
 * framesBeforeMarker() and roundTrip() send a marker through the same client, so their arrival
 * shows that everything sent earlier on that connection came first.
 */
#include "tests/support/MarketClientTest.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TabBarHost.h"
#include "tests/support/TestHelpers.h"

#include <QTest>

#include <utility>

namespace qmtest {

namespace {
// Sixty seconds, far above the five of kMarketWaitMs, so the watchdog cannot fire during any wait
// this fixture makes.
constexpr int kTestWatchdogMs = 60000;
}

void useLongSocketWatchdog()
{
    core::realtime::MarketDataStore::Timings timings;
    timings.watchdogMs = kTestWatchdogMs;
    core::realtime::MarketDataStore::setTimings(timings);
}

MarketClientTest::MarketClientTest() = default;
MarketClientTest::~MarketClientTest() = default;

void MarketClientTest::SetUp()
{
    AppTest::SetUp();
    _ownerConflicts.clear();
    // The handler captures `this`; TearDown clears it before the fixture goes.
    core::realtime::RequestOwners::setConflictHandler([this](const core::realtime::RequestOwners::Conflict &conflict) {
        _ownerConflicts.append(core::realtime::RequestOwners::describe(conflict));
    });
    // Set before the share manager is reset and fetched again, so the client this test gets is
    // made with these timings.
    useLongSocketWatchdog();
    // A client made by an earlier test of this process knows another gateway.
    core::realtime::MarketDataStore::resetShareManager();
    ui::Application::sharedApplication().setState(ui::Application::State::Active);
    core::realtime::MarketDataStore::setApplicationActive(true);  // what the shell says; there is none here
    core::storage::SettingsStore::setValue(gateway().issueAccessToken(), core::storage::SettingsStore::kGatewayAccessTokenKey);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    // An ASSERT failure here returns from SetUp early, leaving the gateway log uncleared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.readyState() == core::realtime::MarketDataStore::OPEN; }, kMarketWaitMs));
    // From here on framesAfter() counts frames.
    gateway().clearLog();
}

void MarketClientTest::TearDown()
{
    // The window and its screens go while the handler is still installed, so conflicts raised
    // during their teardown are still collected.
    _window.reset();
    core::realtime::RequestOwners::setConflictHandler({});
    EXPECT_TRUE(_ownerConflicts.isEmpty()) << _ownerConflicts.join(QLatin1Char('\n')).toStdString();
    core::realtime::MarketDataStore::resetShareManager();
    // Empty timings put the defaults back for later tests.
    core::realtime::MarketDataStore::setTimings({});
    ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
    core::realtime::MarketDataStore::setApplicationActive(false);
    AppTest::TearDown();
}

QStringList MarketClientTest::takeOwnerConflicts()
{
    return std::exchange(_ownerConflicts, {});
}

QStringList MarketClientTest::framesAfter(int count)
{
    // On a time-out the failure prints the whole frame log, and the frames read so far are still
    // returned, possibly fewer than `count`.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= count; }, kMarketWaitMs))
        << gateway().wsFrames().join(QLatin1Char('\n')).toStdString();
    return gateway().wsFrames();
}

bool MarketClientTest::waitForFrame(const QString &frame)
{
    return QTest::qWaitFor([&] { return gateway().wsFrames().contains(frame); }, kMarketWaitMs);
}

QStringList MarketClientTest::framesBeforeMarker()
{
    EXPECT_TRUE(runQueuedCalls(kMarketWaitMs));
    const QString marker = QString::fromLatin1(kMarkerFrame);
    // Searching from `before` skips any earlier frame with the marker's text.
    const qsizetype before = gateway().wsFrames().size();
    core::realtime::MarketDataStore::shareManager().sendData(marker);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().indexOf(marker, before) >= 0; }, kMarketWaitMs))
        << "the marker frame never arrived";
    const QStringList frames = gateway().wsFrames();
    // If the marker never arrived, indexOf gives -1 and mid(0, -1) returns every frame.
    return frames.mid(0, frames.indexOf(marker, before));
}

bool MarketClientTest::roundTrip()
{
    // Returns false without sending anything when the queued calls do not finish.
    if (!runQueuedCalls(kMarketWaitMs))
        return false;
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const QString qid = QString::number(kMarkerQid);
    bool answered = false;
    // An id no screen owns: its reply goes to the catch-all subject.
    const qmtest::ScopedSubscription watch = client.callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &message) {
        if (message.Qid == qid)
            answered = true;
    });
    client.sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=") + qid);
    const bool ok = QTest::qWaitFor([&] { return answered; }, kMarketWaitMs);
    watch.dispose();
    return ok;
}

ui::NavigationController *MarketClientTest::show(ui::ViewController *root)
{
    // Made once per test; each later show replaces the window's root controller.
    if (!_window)
        _window = std::make_unique<ui::Window>();
    auto *nav = new ui::NavigationController(root);
    _window->setRootViewController(nav);
    _window->makeKeyAndVisible();
    return nav;
}

ui::NavigationController *MarketClientTest::showInTabBar(ui::ViewController *root)
{
    if (!_window)
        _window = std::make_unique<ui::Window>();
    return qmtest::showInTabBar(*_window, root);
}

} // namespace qmtest
