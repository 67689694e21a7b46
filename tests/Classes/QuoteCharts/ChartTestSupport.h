#pragma once

#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Platform/UI/Application.h"
#include "tests/support/AppTest.h"
#include "tools/gateway/Gateway.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace qmtest {

constexpr int kChartWaitMs = 5000;

// A test whose market-data client is connected to the fixture's gateway.
class ChartTest : public AppTest {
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
                                    kChartWaitMs));
        gateway().clearLog();
    }

    void TearDown() override
    {
        QVNWebSocketManager::resetShareManager();
        ui::Application::sharedApplication().setState(ui::Application::State::Inactive);
        AppTest::TearDown();
    }

    // Waits until the gateway has seen at least `count` frames since the last clearLog().
    [[nodiscard]] QStringList framesAfter(int count)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= count; }, kChartWaitMs))
            << gateway().wsFrames().join(QLatin1Char('\n')).toStdString();
        return gateway().wsFrames();
    }

    // Whether the frames seen so far include `frame`.
    [[nodiscard]] bool waitForFrame(const QString &frame)
    {
        return QTest::qWaitFor([&] { return gateway().wsFrames().contains(frame); }, kChartWaitMs);
    }
};

// "JsonTbl" of a minute or tick reply around one security row.
inline QJsonObject jsonTblData(const QJsonArray &securityRow)
{
    const QJsonObject table{{QStringLiteral("data"), QJsonArray{securityRow}}};
    return QJsonObject{
        {QStringLiteral("JsonTbl"), QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonArray{table}}}}}};
}

inline QJsonObject rowsTable(const QJsonArray &rows)
{
    return QJsonObject{{QStringLiteral("data"), rows}};
}

} // namespace qmtest
