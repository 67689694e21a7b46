#pragma once

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/WatchListStore.h"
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

constexpr int kWatchListWaitMs = kMarketWaitMs;

// A watch-list test: the market-data client connected to the fixture's gateway
// (log empty), its own database, a new store, and a window for screens.
class WatchListTest : public MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        // Pushes, pops and the tab's page switch end at once on every platform, as
        // offscreen: a test that wants them to run steps a manual clock.
        _wasInstant = ui::Animation::instant();
        ui::Animation::setInstant(true);
        qmres::init();
        core::storage::DatabaseStore::resetShared();
        watchlist::WatchListStore::resetShared();
        gateway().clearLog();
    }

    void TearDown() override
    {
        _window.reset();
        watchlist::WatchListStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        ui::Animation::setInstant(_wasInstant);
        MarketClientTest::TearDown();
    }

    // Sends `sentinel` after `ms` and waits until the gateway has it: every frame sent
    // before then has arrived too.
    void waitPast(int ms, const QString &sentinel = QStringLiteral("/cancel?qid=99"))
    {
        core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
        QTimer::singleShot(ms, &client, [&client, sentinel] { client.sendData(sentinel); });
        EXPECT_TRUE(waitForFrame(sentinel));
    }

private:
    bool _wasInstant = ui::Animation::instant();
};

} // namespace qmtest
