#pragma once

namespace qmtest {

// How long a test waits for the local gateway's answer or a screen's change before it fails.
inline constexpr int kWaitMs = 5000;

} // namespace qmtest
