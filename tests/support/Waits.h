#pragma once

namespace qmtest {

// How long a test waits for the local gateway's answer or a screen's change before it fails.
inline constexpr int kWaitMs = 5000;
// How long a test waits for a web page or a document to load and show: the browser engine
// starts in the test's own process, and sanitized beside other work a short page has taken
// 25 s to be drawn.
inline constexpr int kPageLoadWaitMs = 60000;
// How long a test waits for a loaded page's script to answer.
inline constexpr int kPageScriptWaitMs = 10000;

} // namespace qmtest
