#pragma once

// Markers for checks that something did not happen, through the app's HTTP client. A
// check made after a fixed wait cannot fail when the thing comes later; these wait for a
// marker that goes the same way behind it instead, so what was started before is seen.
// (The market-data client's markers are MarketClientTest::framesBeforeMarker() and
// roundTrip(); qmtest::runQueuedCalls() runs what is queued on the main loop.)
namespace qmtest {

// Waits until every HTTP request the app has asked of its request queue so far has
// been answered and handled: the calls queued on the main loop run first (so a request
// sent right after an event is in the queue), then the queue runs empty (a request that
// finished with an answer was read by the gateway first), then the calls the replies
// queued run. Afterwards a request made before is in the gateway's log, and a reply has
// done what it does.
[[nodiscard]] bool settleHttp(int timeoutMs = 5000);

} // namespace qmtest
