#pragma once

#include "tests/support/AppTest.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
class Window;
}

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
    MarketClientTest();
    ~MarketClientTest() override;

    void SetUp() override;
    void TearDown() override;

    // Waits until the gateway has read at least `count` frames since the last clearLog().
    [[nodiscard]] QStringList framesAfter(int count);
    // Whether the frames read so far include `frame`, waiting for it.
    [[nodiscard]] bool waitForFrame(const QString &frame);

    // `root` on a navigation stack in a shown window; the window owns both and goes
    // first at tear-down.
    ui::NavigationController *show(ui::ViewController *root);

    std::unique_ptr<ui::Window> _window;
};

} // namespace qmtest
