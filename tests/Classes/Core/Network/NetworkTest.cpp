/*
 * Prepares each network test and cleans up after it. Setup shortens the shared queue's time-out,
 * starts logged out, shows a key window for alerts and routes echo replies on three API bases.
 * Helpers read the gateway's request log and poll the client's queue until it drains. TearDown
 * waits for that drain before restoring anything, so replies still under way cannot land in the
 * next test.
 */
#include "tests/Classes/Core/Network/NetworkTest.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

NetworkTest::NetworkTest() = default;
NetworkTest::~NetworkTest() = default;

void NetworkTest::SetUp()
{
    AppTest::SetUp();
    // A short time-out lets time-outs happen within the tests' waits. It is restored in TearDown
    // because the queue belongs to the shared client.
    queue().setTimeout(kShortTimeout);
    core::storage::SettingsStore::removeLoginToken();
    _window = std::make_unique<ui::Window>();
    _window->setRootViewController(new ui::ViewController());
    _window->makeKeyAndVisible();
    for (const QString &base : {QStringLiteral("/main"), QStringLiteral("/influence"), QStringLiteral("/analyst")}) {
        gateway().route("*", base + QStringLiteral("/echo"), [this](const gateway::Request &request) {
            // One counter serves all three bases, so count in a reply is the total of echo calls
            // in this test.
            ++_echoCount;
            return gateway::Reply::json(QJsonObject{{QStringLiteral("method"), QString::fromLatin1(request.method)},
                                               {QStringLiteral("path"), request.path},
                                               {QStringLiteral("count"), _echoCount}});
        });
    }
}

void NetworkTest::TearDown()
{
    // Requests of this test must not answer into the next one.
    EXPECT_TRUE(waitUntilIdle());
    // Alerts are dismissed before the window they sit on is destroyed.
    for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
        alert->dismissViewControllerAnimated(false);
    _window.reset();
    core::storage::SettingsStore::removeLoginToken();
    queue().setTimeout(core::network::RequestQueue::kTimeout);
    AppTest::TearDown();
}

gateway::LoggedRequest NetworkTest::lastRequestFor(const QString &path)
{
    const QList<gateway::LoggedRequest> requests = gateway().requests();
    // The log is walked from the end so the newest matching request wins.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    ADD_FAILURE() << "the gateway saw no request for " << path.toStdString();
    // An empty request is returned after the failure so the caller can go on checking.
    return {};
}

int NetworkTest::requestCountFor(const QString &path)
{
    const QList<gateway::LoggedRequest> requests = gateway().requests();
    return int(std::count_if(requests.cbegin(), requests.cend(),
                             [&path](const gateway::LoggedRequest &request) { return request.path == path; }));
}

bool NetworkTest::waitUntilIdle()
{
    const auto *queue = client().findChild<core::network::RequestQueue *>();
    constexpr int kIdleWaitMs = 15000;
    // This is false when the client has no queue. The 15 s wait outlasts both the short and the
    // default time-out, so timed-out requests still finish.
    return queue && qmtest::waitFor([queue] { return queue->inFlightCount() == 0 && queue->waitingCount() == 0; },
                                    kIdleWaitMs);
}
