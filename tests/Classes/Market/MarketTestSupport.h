#pragma once

#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"
#include "tools/gateway/Gateway.h"

#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace qmtest {

// A market test: the market-data client connected to the fixture's gateway (frame log
// empty), its own database, and a window for screens.
class MarketTest : public MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        MarketClientTest::TearDown();
    }

    // Sends `sentinel` and waits until the gateway has it: every frame sent before has
    // arrived too. Returns the frames before the sentinel and clears the log.
    QStringList framesSoFar(const QString &sentinel = QStringLiteral("/cancel?qid=99"))
    {
        core::realtime::MarketDataStore::shareManager().sendData(sentinel);
        EXPECT_TRUE(waitForFrame(sentinel));
        QStringList frames = gateway().wsFrames();
        frames.removeAll(sentinel);
        gateway().clearLog();
        return frames;
    }
};

// Cancels as the client sends them.
inline QString cancel(int qid)
{
    return QStringLiteral("/cancel?qid=%1").arg(qid);
}

} // namespace qmtest
