#pragma once

#include "Classes/WatchList/WatchListStore.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Resources/Resources.h"
#include "tests/support/MarketClientTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace qmtest {

// Screens of the event monitor on a shown window's navigation stack, with the app's
// market socket open on the fixture's gateway.
class MonitorScreenTest : public MarketClientTest {
protected:
    void SetUp() override
    {
        MarketClientTest::SetUp();
        if (HasFatalFailure())
            return;
        qmres::init();
        ASSERT_TRUE(ui::Animation::instant());
        watchlist::WatchListStore::resetShared();
        _window = std::make_unique<ui::Window>();
    }

    void TearDown() override
    {
        _window.reset();
        watchlist::WatchListStore::resetShared();
        MarketClientTest::TearDown();
    }
};

} // namespace qmtest
