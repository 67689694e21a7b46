// Who owns each request id, against the gateway: the owner that asked last keeps its
// pushes when an earlier one goes, the owner that still owns an id cancels it when it
// goes, a destroyed owner owns nothing, and two unrelated live owners of one id are
// reported.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/RequestOwners.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qmtest::kMarketWaitMs;

// Two kinds of owner: screens of one kind, and something else.
class Screen : public QObject {
};
// A second owner class, so an owner of OtherScreen is of another kind than a Screen; the conflict
// cases below turn on this.
class OtherScreen : public QObject {
};

// The pushed quote request of one code under id 22 (what a block list sends).
QString quoteRequest(const QString &code)
{
    // Builds a pushed quote request under id 22 for one code; for example, "SZ000001" becomes
    // "/stkdata?obj=SZ000001,&field=ZhongWenJianCheng,ZhangFu&sub=1&qid=22". The sub=1 makes the
    // gateway push it again on each tick.
    return QStringLiteral("/stkdata?obj=%1,&field=ZhongWenJianCheng,ZhangFu&sub=1&qid=22").arg(code);
}

class RequestOwnerTest : public qmtest::MarketClientTest {
protected:
    // Every call reaches the same shared store, so an id claimed in one test stays claimed unless
    // that test cancels or releases it; each test below ends with the ids it used owned by nobody.
    static core::realtime::MarketDataStore &client() { return core::realtime::MarketDataStore::shareManager(); }

    // Counts the replies of id 22 that carry `code`.
    void countQuotesOf(const QString &code)
    {
        // Listens to id 22 replies for any owner, not only the current one. A reply counts only
        // when its first row is `code`, so pushes for the other owner's code and empty replies are
        // ignored. The subscription lives in _quotes and ends in TearDown.
        _quotes = client().callBackBlockStockDetailAmong(core::realtime::MarketDataStore::anyOwner).subscribe([this, code](const core::realtime::MarketReplyRecord &message) {
            const auto &records = message.data().RepDataStkData;
            if (!records.isEmpty() && records.first().Obj() == code)
                ++_count;
        });
    }

    // Waits until everything the gateway pushed so far has arrived: the gateway writes
    // a tick's pushes before it reads the next request, and answers requests in order.
    void settle()
    {
        bool answered = false;
        // The probe sees every reply, and only the settle request uses qid 99. When that reply
        // arrives, every push the gateway wrote before reading the request has arrived too.
        const qmtest::ScopedSubscription probe = client().callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &m) {
            answered = answered || m.Qid == QLatin1String("99");
        });
        // Sent without sub=1, so this one request gets one answer and leaves no subscription
        // behind.
        client().sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=99"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kMarketWaitMs));
        // Disposed here because the handler captures the local `answered` by reference.
        probe.dispose();
    }

    // Counts only the cancel frames for id 22 among the frames the gateway logged since it last
    // cleared its log.
    QStringList cancelsOf22() { return gateway().wsFrames().filter(QStringLiteral("/cancel?qid=22")); }

    void TearDown() override
    {
        // The quote handler captures `this`, so it must end before the base fixture tears the
        // client down.
        _quotes.dispose();
        MarketClientTest::TearDown();
    }

    reactive::Disposable _quotes;
    int _count = 0;
};

TEST_F(RequestOwnerTest, TheOwnerThatAskedLastKeepsItsPushesWhenTheFirstGoes)
{
    auto first = std::make_unique<Screen>();
    Screen second;
    countQuotesOf(QStringLiteral("SZ000001"));
    // Both owners send under the same id 22. The second request replaces the first, and the last
    // one to ask becomes the owner.
    client().sendRequest(core::realtime::MarketRequestId::BlockStockDetail, quoteRequest(QStringLiteral("SH600000")), first.get());
    client().sendRequest(core::realtime::MarketRequestId::BlockStockDetail, quoteRequest(QStringLiteral("SZ000001")), &second);
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::BlockStockDetail), &second);
    // Only SZ000001 replies are counted, so the first count comes from the second owner's request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _count == 1; }, kMarketWaitMs));

    // The first goes: it no longer owns the id, so nothing is cancelled.
    gateway().clearLog();
    // Returns false because ownership already moved to the second owner; no cancel frame may go
    // out for the first owner.
    EXPECT_FALSE(client().cancelIfOwner(core::realtime::MarketRequestId::BlockStockDetail, first.get()));
    first.reset();
    // Two ticks give two more pushes of the second owner's request. Starting from 1, the count
    // reaches 3 once settle() has drained them.
    gateway().tick();
    gateway().tick();
    settle();
    EXPECT_EQ(_count, 3) << "the second's subscription still pushes";
    EXPECT_TRUE(cancelsOf22().isEmpty()) << gateway().wsFrames().join('\n').toStdString();

    // The owner that goes cancels its id once, and its pushes end.
    EXPECT_TRUE(client().cancelIfOwner(core::realtime::MarketRequestId::BlockStockDetail, &second));
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::BlockStockDetail), nullptr);
    EXPECT_FALSE(client().cancelIfOwner(core::realtime::MarketRequestId::BlockStockDetail, &second)) << "cancelled once";
    // The test waits for the cancel to reach the gateway before ticking. Otherwise the tick could
    // still push, and the count staying at 3 would prove nothing.
    ASSERT_TRUE(waitForFrame(QStringLiteral("/cancel?qid=22")));
    gateway().tick();
    settle();
    EXPECT_EQ(_count, 3);
    // Two cancelIfOwner calls were made, but only the one that owned the id sent a frame.
    EXPECT_EQ(cancelsOf22().size(), 1);
}

TEST_F(RequestOwnerTest, AnOwnerThatIsDestroyedOwnsNothingAndReleasingSendsNothing)
{
    QPointer<QObject> gone;
    {
        Screen screen;
        gone = &screen;
        // claim records ownership without sending any request, so nothing here can leave a
        // subscription behind.
        client().claim(core::realtime::MarketRequestId::QuoteTick, &screen);
        EXPECT_TRUE(client().isOwner(core::realtime::MarketRequestId::QuoteTick, &screen));
    }
    // The owner went out of scope at the closing brace, and the store no longer reports it.
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::QuoteTick), nullptr);
    OtherScreen other;
    client().claim(core::realtime::MarketRequestId::QuoteTick, &other);
    // takeOwnerConflicts drains the reports collected so far. A claim by another kind over a
    // destroyed owner must add none.
    EXPECT_TRUE(takeOwnerConflicts().isEmpty()) << "a destroyed owner is no conflict";

    // A null owner never owns anything, so releasing for it fails.
    EXPECT_FALSE(client().releaseIfOwner(core::realtime::MarketRequestId::QuoteTick, nullptr));
    EXPECT_TRUE(client().releaseIfOwner(core::realtime::MarketRequestId::QuoteTick, &other));
    EXPECT_FALSE(client().isOwner(core::realtime::MarketRequestId::QuoteTick, &other));
    client().claim(core::realtime::MarketRequestId::QuoteTick, &other);
    // Claiming for nullptr clears the owner, so the cancel that follows has nothing to cancel.
    client().claim(core::realtime::MarketRequestId::QuoteTick, nullptr);
    EXPECT_EQ(client().ownerOf(core::realtime::MarketRequestId::QuoteTick), nullptr) << "a request without an owner is nobody's";
    EXPECT_FALSE(client().cancelIfOwner(core::realtime::MarketRequestId::QuoteTick, &other));
    settle();
    // None of the release, claim or failed cancel calls above may send a cancel frame; settle()
    // makes sure any stray frame would have been logged.
    EXPECT_TRUE(gateway().wsFrames().filter(QStringLiteral("/cancel")).isEmpty()) << "releasing is silent";
}

TEST_F(RequestOwnerTest, TwoUnrelatedLiveOwnersOfOneIdAreReported)
{
    // One row of the table. `conflict` is the number of reports expected from the second claim,
    // either one or none.
    struct Case {
        const char *name;
        core::realtime::MarketRequestId id;
        bool otherKind;      // the second owner is of another class than the first
        bool firstReleases;  // the first lets the id go before the second asks
        bool conflict;
    };
    // The same-kind row is a handover and reports nothing. The rows on QuoteMin and FiveDaysKline
    // are ids that several kinds share, and the last row has the first owner release before the
    // second asks.
    const Case cases[] = {
        {"two kinds on an id of one kind", core::realtime::MarketRequestId::HangYeSort, true, false, true},
        {"two screens of one kind hand over", core::realtime::MarketRequestId::HangYeSort, false, false, false},
        {"two kinds on an id they share by design", core::realtime::MarketRequestId::QuoteMin, true, false, false},
        {"the candlestick periods share 31 with the five-day chart", core::realtime::MarketRequestId::FiveDaysKline, true, false, false},
        {"the first let go before", core::realtime::MarketRequestId::JunJia, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Screen first;
        // The conflict text is checked below for this name in quotes, which is why the first owner
        // gets one.
        first.setObjectName(QStringLiteral("first"));
        // Held through a QObject pointer so one variable can hold either kind of owner.
        std::unique_ptr<QObject> second = c.otherKind ? std::unique_ptr<QObject>(new OtherScreen)
                                                      : std::unique_ptr<QObject>(new Screen);
        // The qid in the request text comes from the id itself, so each case talks about the id
        // under test.
        client().sendRequest(c.id, QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=%1").arg(core::realtime::qidValue(c.id)),
                             &first);
        if (c.firstReleases) {
            EXPECT_TRUE(client().cancelIfOwner(c.id, &first));
        }
        client().sendRequest(c.id, QStringLiteral("/stkdata?obj=SZ000001&field=ZuiXinJia&qid=%1").arg(core::realtime::qidValue(c.id)),
                             second.get());
        const QStringList conflicts = takeOwnerConflicts();
        // ASSERT stops the case before `conflicts.first()` would be read on an empty list.
        ASSERT_EQ(conflicts.size(), c.conflict ? 1 : 0) << conflicts.join('\n').toStdString();
        // Even when the second claim is reported, it still takes the id.
        EXPECT_EQ(client().ownerOf(c.id), second.get()) << "the last to ask owns the id all the same";
        if (c.conflict) {
            EXPECT_TRUE(conflicts.first().startsWith(QStringLiteral("request id %1: ").arg(core::realtime::qidValue(c.id))))
                << conflicts.first().toStdString();
            EXPECT_TRUE(conflicts.first().contains(QStringLiteral("\"first\""))) << "names the owner it took the id from";
        }
        // Leaves the id with nobody before the next case; `first` is destroyed at the end of the
        // loop body.
        client().releaseIfOwner(c.id, second.get());
    }
}

TEST_F(RequestOwnerTest, WithoutAHandlerAConflictIsAWarningInReleaseBuilds)
{
#ifdef QT_DEBUG
    // In a debug build a conflict stops the program, so this check can only run in release builds.
    GTEST_SKIP() << "a debug build stops the program on a conflict";
#else
    // Static because the handler lambda captures nothing, which lets it convert to the plain
    // function pointer QtMessageHandler expects.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &,
                                                                const QString &text) {
        if (type == QtWarningMsg)
            warnings.append(text);
    });
    // Installing an empty handler returns the one the fixture set up. With no handler, a conflict
    // is reported only as a warning.
    const core::realtime::RequestOwners::ConflictHandler fixture = core::realtime::RequestOwners::setConflictHandler({});
    Screen first;
    OtherScreen second;
    // A separate RequestOwners, so the shared store's ownership is left untouched.
    core::realtime::RequestOwners owners;
    owners.claim(core::realtime::MarketRequestId::Hangqing, &first);
    owners.claim(core::realtime::MarketRequestId::Hangqing, &second);
    // Both handlers are restored before any ASSERT, so a failing check cannot leave them installed
    // for later tests.
    core::realtime::RequestOwners::setConflictHandler(fixture);
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1);
    // A Screen and then an OtherScreen on Hangqing is a conflict between kinds; the warning starts
    // with that id's value, 1.
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("request id 1: "))) << warnings.first().toStdString();
#endif
}

} // namespace
