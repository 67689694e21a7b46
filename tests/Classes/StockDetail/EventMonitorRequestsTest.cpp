// The monitor's abnormal-move posts from the maker's API, and the monitor's least form.
#include "Classes/StockDetail/BaseEventMonitorScreen.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/MonitorRoutes.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The fixture supplies gateway(), which these tests use to read the logged requests and to set a
// fault that makes later requests fail.
class EventMonitorRequestsTest : public qmtest::AppTest {
protected:
    struct Outcome {
        std::optional<QJsonObject> reply;
        std::optional<reactive::Error> error;
    };
    // Subscribes to one abnormal-move request and waits up to 10 seconds for either callback. It
    // then disposes the subscription and returns what arrived. If the wait times out, the
    // expectation fails but an outcome with neither field set is still returned.
    Outcome ask(const QString &code, int sourceType)
    {
        Outcome outcome;
        stockdetail::EventMonitorRequests model;
        // Both callbacks capture the local outcome by reference, so the subscription must not
        // outlive this call.
        qmtest::ScopedSubscription d = model.getAbnormalDptWithEcode(code, sourceType)
                                     .subscribe([&](const QJsonObject &reply) { outcome.reply = reply; },
                                                [&](const reactive::Error &error) { outcome.error = error; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.reply || outcome.error; }, 10000));
        // Disposing before returning keeps a late callback from writing into the outcome after
        // this frame is gone.
        d.dispose();
        return outcome;
    }
};

TEST_F(EventMonitorRequestsTest, NewsPostsOfAStockComeUnderPayload)
{
    const Outcome outcome = ask("SH600003", stockdetail::EventMonitorRequests::kSourceNews);
    ASSERT_TRUE(outcome.reply);
    const QJsonArray posts = (*outcome.reply)["payload"].toArray();
    ASSERT_EQ(posts.size(), 2);
    for (const char *key : {"title", "date", "source", "context"})
        EXPECT_FALSE(posts[0][key].toString().isEmpty()) << key;
    const gateway::LoggedRequest request = gateway().requests().last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/main/stocks/SH600003/abnormal");
    // kSourceNews goes out as the query value "0" on a GET to the stock's abnormal path.
    EXPECT_EQ(request.queryValue("sourceType"), "0");
}

TEST_F(EventMonitorRequestsTest, RepliesWithoutPayloadAndFailures)
{
    // A source type other than news still gets a reply, but without "payload". The type is sent
    // unchanged, so 7 appears as "7".
    const Outcome otherType = ask("SH600003", 7);
    ASSERT_TRUE(otherType.reply);
    EXPECT_FALSE(otherType.reply->contains("payload"));
    EXPECT_EQ(gateway().requests().last().queryValue("sourceType"), "7");
    // noPayloadCode() is a stock code the gateway answers with no "payload" key.
    const Outcome noPosts = ask(gateway::monitor::noPayloadCode(), 0);
    ASSERT_TRUE(noPosts.reply);
    EXPECT_FALSE(noPosts.reply->contains("payload"));

    // With the fault set, only the error callback fires and reply stays empty.
    gateway().setFault(gateway::Fault::Unauthorized);
    const Outcome refused = ask("SH600003", 0);
    EXPECT_FALSE(refused.reply);
    EXPECT_TRUE(refused.error);
}

TEST(EventMonitorRequestTexts, HasAnEmptyHeaderAndNoRowsYet)
{
    stockdetail::BaseEventMonitorScreen monitor;
    ui::TableView table;
    monitor.setECode("SH600003");
    monitor.setSName("青禾电气");
    monitor.refreshView();
    ui::View *header = monitor.getHeaderView();
    ASSERT_TRUE(header);
    // A second call returns the same header view rather than a new one.
    EXPECT_EQ(monitor.getHeaderView(), header);
    EXPECT_EQ(monitor.heightForHeadView(), 0);
    EXPECT_EQ(monitor.numberOfRowsInSection(table, 0), 0);
    EXPECT_EQ(monitor.cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), nullptr);
}

// A monitor of its own kind, as the alerts folder makes one.
class FullMonitor : public stockdetail::BaseEventMonitorScreen {
public:
    // A header height of 120 tells this subclass apart from the least form, whose header height is
    // 0.
    qreal heightForHeadView() const override { return 120; }
};

TEST(EventMonitorRequestTexts, MakeTakesTheServicesMonitorElseTheLeastForm)
{
    // The QPointer turns null when its object is deleted. That lets the last check prove that
    // make() disposed of the screen that was not a monitor.
    QPointer<ui::ViewController> strayMade;
    struct Case {
        const char *name;
        std::function<ui::ViewController *()> service;
        qreal wantHeaderHeight;
    };
    const Case cases[] = {
        {"unset", {}, 0},
        {"a monitor", [] { return new FullMonitor(); }, 120},
        {"nothing made", [] { return nullptr; }, 0},
        {"a screen of another kind",
         [&strayMade] {
             strayMade = new ui::ViewController();
             return strayMade.data();
         },
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::appservices::AppServices services;
        services.makeEventMonitor = c.service;
        // Each case installs its own services for one loop pass only, so no case sees the factory
        // of another.
        const qmtest::AppServicesScope installed(std::move(services));
        // make() always returns a monitor. An unset factory, a null result and a non-monitor all
        // give the least form, which is seen as header height 0.
        std::unique_ptr<stockdetail::BaseEventMonitorScreen> monitor(stockdetail::BaseEventMonitorScreen::make());
        ASSERT_NE(monitor, nullptr);
        EXPECT_EQ(monitor->heightForHeadView(), c.wantHeaderHeight);
    }
    EXPECT_TRUE(strayMade.isNull()) << "what is not a monitor is deleted, not leaked";
}

} // namespace
