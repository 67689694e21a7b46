#pragma once

#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Platform/UI/Application.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace qmtest {

constexpr int kStockDetailWaitMs = 5000;

// A test whose market-data client is connected to the fixture's gateway, with the
// gateway's access token stored; the gateway's log starts empty.
class StockDetailTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A client made by an earlier test of this process knows another gateway.
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Active);
        CustomUserDefault::setValue(gateway().issueAccessToken(), CustomUserDefault::kGatewayAccessTokenKey);
        QVNWebSocketManager &client = QVNWebSocketManager::shareManager();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.readyState() == QVNWebSocketManager::OPEN; },
                                    kStockDetailWaitMs));
        gateway().clearLog();
    }

    void TearDown() override
    {
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        AppTest::TearDown();
    }

    // Waits until the gateway has read at least `count` frames since the last clearLog().
    [[nodiscard]] QStringList framesAfter(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= count; }, kStockDetailWaitMs))
            << gateway().wsFrames().join(QLatin1Char('\n')).toStdString();
        return gateway().wsFrames();
    }
};

} // namespace qmtest
