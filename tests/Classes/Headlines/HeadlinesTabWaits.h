#pragma once

// Waits of the headline tab's tests: its first days come and the requests they set off end.
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"

#include <gtest/gtest.h>

#include <QTest>

namespace qmtest {

// No request in flight or waiting.
inline bool httpQueueIdle()
{
    const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
    return queue.inFlightCount() == 0 && queue.waitingCount() == 0;
}

// The tab's feed has loaded, its loading view is gone and no request is left.
inline void waitForHeadlinesLoad(const headlines::HeadlinesTabScreen *tab, int ms)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->feed().bLoadFinished && httpQueueIdle(); }, ms));
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loadingView() == nullptr && httpQueueIdle(); }, ms));
}

} // namespace qmtest
