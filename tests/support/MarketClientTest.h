#pragma once

#include "tests/support/AppTest.h"

#include <QString>
#include <QStringList>

namespace qmtest {

constexpr int kMarketWaitMs = 5000;

// A test whose market-data client is connected to the fixture's gateway, active, with
// the gateway's access token stored; the gateway's log starts empty.
//
// The client's reply watchdog is long here: a loaded or instrumented test process can
// stall past the app's few seconds, and the reconnection that follows would drop the
// requests under test. The watchdog's own tests set their timings themselves.
class MarketClientTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the gateway has read at least `count` frames since the last clearLog().
    [[nodiscard]] QStringList framesAfter(int count);
    // Whether the frames read so far include `frame`, waiting for it.
    [[nodiscard]] bool waitForFrame(const QString &frame);
};

} // namespace qmtest
