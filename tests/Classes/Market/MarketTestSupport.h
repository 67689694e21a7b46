#pragma once

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Classes/Core/Storage/SqlManager.h"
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

constexpr int kMarketWaitMs = 5000;

// A market test: the market-data client connected to the fixture's gateway (frame log
// empty), its own database, and a window for screens.
class MarketTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        qmres::init();
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
        CustomUserDefault::setValue(gateway().issueAccessToken(), CustomUserDefault::kGatewayAccessTokenKey);
        QVNWebSocketManager &client = QVNWebSocketManager::shareManager();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.readyState() == QVNWebSocketManager::OPEN; },
                                    kMarketWaitMs));
        SqlManager::resetShared();
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        CustomUserDefault::removeLoginToken();
        SqlManager::resetShared();
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        AppTest::TearDown();
    }

    [[nodiscard]] bool waitForFrame(const QString &frame)
    {
        return QTest::qWaitFor([&] { return gateway().wsFrames().contains(frame); }, kMarketWaitMs);
    }

    // Sends `sentinel` and waits until the gateway has it: every frame sent before has
    // arrived too. Returns the frames before the sentinel and clears the log.
    QStringList framesSoFar(const QString &sentinel = QStringLiteral("/cancel?qid=99"))
    {
        QVNWebSocketManager::shareManager().sendData(sentinel);
        EXPECT_TRUE(waitForFrame(sentinel));
        QStringList frames = gateway().wsFrames();
        frames.removeAll(sentinel);
        gateway().clearLog();
        return frames;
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

// Cancels as the client sends them.
inline QString cancel(int qid)
{
    return QStringLiteral("/cancel?qid=%1").arg(qid);
}

} // namespace qmtest
