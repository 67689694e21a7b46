#include "tests/support/MarketClientTest.h"

#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

#include <QTest>

namespace qmtest {

namespace {
constexpr int kTestWatchdogMs = 60000;
}

MarketClientTest::MarketClientTest() = default;
MarketClientTest::~MarketClientTest() = default;

void MarketClientTest::SetUp()
{
    AppTest::SetUp();
    QVNWebSocketManager::Timings timings;
    timings.watchdogMs = kTestWatchdogMs;
    QVNWebSocketManager::setTimings(timings);
    // A client made by an earlier test of this process knows another gateway.
    QVNWebSocketManager::resetShareManager();
    ui::Application::sharedApplication().setState(ui::Application::State::Active);
    CustomUserDefault::setValue(gateway().issueAccessToken(), CustomUserDefault::kGatewayAccessTokenKey);
    QVNWebSocketManager &client = QVNWebSocketManager::shareManager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.readyState() == QVNWebSocketManager::OPEN; }, kMarketWaitMs));
    gateway().clearLog();
}

void MarketClientTest::TearDown()
{
    _window.reset();
    QVNWebSocketManager::resetShareManager();
    QVNWebSocketManager::setTimings({});
    ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
    AppTest::TearDown();
}

QStringList MarketClientTest::framesAfter(int count)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= count; }, kMarketWaitMs))
        << gateway().wsFrames().join(QLatin1Char('\n')).toStdString();
    return gateway().wsFrames();
}

bool MarketClientTest::waitForFrame(const QString &frame)
{
    return QTest::qWaitFor([&] { return gateway().wsFrames().contains(frame); }, kMarketWaitMs);
}

ui::NavigationController *MarketClientTest::show(ui::ViewController *root)
{
    if (!_window)
        _window = std::make_unique<ui::Window>();
    auto *nav = new ui::NavigationController(root);
    _window->setRootViewController(nav);
    _window->makeKeyAndVisible();
    return nav;
}

} // namespace qmtest
