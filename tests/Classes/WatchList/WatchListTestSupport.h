#pragma once

#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Classes/Core/Storage/SqlManager.h"
#include "Classes/WatchList/QVNPortifolioViewModel.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"

#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace qmtest {

constexpr int kWatchListWaitMs = 5000;

// A watch-list test: the market-data client connected to the fixture's gateway
// (log empty), its own database, a new store, and a window for screens.
class WatchListTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        // A client made by an earlier test of this process knows another gateway.
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
        CustomUserDefault::setValue(gateway().issueAccessToken(), CustomUserDefault::kGatewayAccessTokenKey);
        QVNWebSocketManager &client = QVNWebSocketManager::shareManager();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.readyState() == QVNWebSocketManager::OPEN; },
                                    kWatchListWaitMs));
        SqlManager::resetShared();
        QVNPortifolioViewModel::resetShareViewmodel();
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        QVNPortifolioViewModel::resetShareViewmodel();
        CustomUserDefault::removeLoginToken();
        SqlManager::resetShared();
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        AppTest::TearDown();
    }

    // Waits until the gateway has read at least `count` frames since the last clearLog().
    [[nodiscard]] QStringList framesAfter(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= count; }, kWatchListWaitMs))
            << gateway().wsFrames().join(QLatin1Char('\n')).toStdString();
        return gateway().wsFrames();
    }

    [[nodiscard]] bool waitForFrame(const QString &frame)
    {
        return QTest::qWaitFor([&] { return gateway().wsFrames().contains(frame); }, kWatchListWaitMs);
    }

    // Sends `sentinel` after `ms` and waits until the gateway has it: every frame sent
    // before then has arrived too.
    void waitPast(int ms, const QString &sentinel = QStringLiteral("/cancel?qid=99"))
    {
        QTimer::singleShot(ms, [sentinel] { QVNWebSocketManager::shareManager().sendData(sentinel); });
        EXPECT_TRUE(waitForFrame(sentinel));
    }

    // `root` on a navigation stack in a shown window; the window owns both.
    ui::NavigationController *show(ui::ViewController *root)
    {
        if (!_window)
            _window = std::make_unique<ui::Window>();
        auto *nav = new ui::NavigationController(root);
        _window->setRootViewController(nav);
        _window->makeKeyAndVisible();
        return nav;
    }

    std::unique_ptr<ui::Window> _window;
};

} // namespace qmtest
