/*
 * Waits for the app's HTTP request queue to empty, with a run of the main loop's queued calls
 * before and after.
 */
#include "tests/support/Settle.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "tests/support/TestHelpers.h"

#include <QTest>

namespace qmtest {

bool settleHttp(int timeoutMs)
{
    const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
    // Each stage gets its own timeoutMs, so the whole wait can take up to three times it.
    return runQueuedCalls(timeoutMs)
        && QTest::qWaitFor([&queue] { return queue.inFlightCount() == 0 && queue.waitingCount() == 0; }, timeoutMs)
        && runQueuedCalls(timeoutMs);
}

} // namespace qmtest
