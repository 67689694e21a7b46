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

// Gives market-data clients made from now on a reply watchdog far longer than any test: a
// loaded or instrumented test process can stall past the app's few seconds, and the
// reconnection that follows would read as a second socket or drop the requests under test.
void useLongSocketWatchdog();

// A test whose market-data client is connected to the fixture's gateway, active, with
// the gateway's access token stored; the gateway's log starts empty.
//
// The client's reply watchdog is long here: a loaded or instrumented test process can
// stall past the app's few seconds, and the reconnection that follows would drop the
// requests under test. The watchdog's own tests set their timings themselves.
//
// Two unrelated live owners of one request id (RequestOwners) fail the test at
// tear-down; a test that makes such a conflict on purpose takes it with
// takeOwnerConflicts().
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
    // The frames read since the last clearLog() before a marker frame that goes out now
    // through the app's client, on its one connection, behind every frame sent so far
    // (the calls queued on the main loop run first: a frame sent right after an event is
    // among them). A check that a frame was not sent can fail.
    [[nodiscard]] QStringList framesBeforeMarker();
    static constexpr char kMarkerFrame[] = "/cancel?qid=99";
    // Sends a market-data request through the app's client and waits until the client has
    // delivered its reply. The gateway answers on the one connection in order, so every
    // reply and push it sent before (and the answers to every frame the app sent before)
    // has been delivered to the app by then: a check that a reply or a push changed
    // nothing can fail.
    [[nodiscard]] bool roundTrip();
    static constexpr int kMarkerQid = 9999;

    // `root` on a navigation stack in a shown window; the window owns both and goes
    // first at tear-down.
    ui::NavigationController *show(ui::ViewController *root);
    // `root` on a navigation stack in a tab bar, as the app shows its screens: the top of
    // the stack is the app's visible screen (see TabBarHost.h).
    ui::NavigationController *showInTabBar(ui::ViewController *root);

    // The request-id conflicts reported since the test began (or the last call), each
    // as the client describes it; the list starts again empty.
    [[nodiscard]] QStringList takeOwnerConflicts();

    std::unique_ptr<ui::Window> _window;

private:
    QStringList _ownerConflicts;
};

} // namespace qmtest
