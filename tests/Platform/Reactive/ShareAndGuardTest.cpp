// Shared requests (reactive::shareReplay), detached subscriptions and the guard of async callbacks.
#include "Platform/Reactive/Guard.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "tests/Platform/Reactive/Recorder.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>

using namespace reactive;

namespace {

// A source that counts how often it is started and given up, and sends what the test
// tells it to its current subscribers.
struct CountingSource {
    // wire is the hot source forwarded to each run, starts counts runs of the subscribe function,
    // and givenUp counts teardowns.
    Subject<int> wire;
    int starts = 0;
    int givenUp = 0;

    Signal<int> signal()
    {
        // Each subscription starts a fresh forwarding of wire to out; its teardown counts and
        // disposes that forwarding, so wire's subscriber count reflects the runs still live.
        return Signal<int>([this](const Subscriber<int> &out) {
            ++starts;
            const Disposable inner = wire.signal().subscribe([out](int v) { out.sendNext(v); },
                                                             [out](const Error &e) { out.sendError(e); },
                                                             [out] { out.sendCompleted(); });
            return Disposable([this, inner] {
                ++givenUp;
                inner.dispose();
            });
        });
    }
};

using EventLog = qmtest::Recorder;

} // namespace

TEST(ShareReplay, StartsOnceForAllSubscribersAndIsGivenUpWhenTheLastLeaves)
{
    EventLog a;
    EventLog b;
    EventLog c;
    CountingSource source;
    // shareReplay is lazy: nothing starts until the first subscribe, and b joins the same run, so
    // starts stays 1.
    const Signal<int> shared = shareReplay(source.signal());
    EXPECT_EQ(source.starts, 0) << "nothing starts before somebody subscribes";
    const Disposable da = a.subscribe(shared);
    const Disposable db = b.subscribe(shared);
    EXPECT_EQ(source.starts, 1);
    source.wire.sendNext(1);
    // a leaves after 1, so its log has only "1"; the source is given up only when db disposes the
    // last subscriber.
    da.dispose();
    EXPECT_EQ(source.givenUp, 0) << "one subscriber is still there";
    source.wire.sendNext(2);
    db.dispose();
    EXPECT_EQ(source.givenUp, 1);
    EXPECT_EQ(source.wire.subscriberCount(), 0);
    EXPECT_EQ(a.events, QStringList{"1"});
    EXPECT_EQ(b.events, (QStringList{"1", "2"}));

    // The next subscriber starts it afresh, without the given-up run's values.
    CompositeDisposable bag; // ends what is still running before the logs go
    // The earlier run was given up, so this subscriber starts the source again (starts 2) and gets
    // no replay of 1 or 2.
    bag += c.subscribe(shared);
    EXPECT_EQ(source.starts, 2);
    EXPECT_TRUE(c.events.isEmpty());
    source.wire.sendNext(3);
    EXPECT_EQ(c.events, QStringList{"3"});
}

TEST(ShareReplay, ALateSubscriberGetsWhatWasSentThenTheRest)
{
    EventLog early;
    EventLog late;
    CountingSource source;
    const Signal<int> shared = shareReplay(source.signal());
    CompositeDisposable bag;
    bag += early.subscribe(shared);
    source.wire.sendNext(1);
    // late gets the earlier 1 on subscribe and then shares the live 2 with early.
    bag += late.subscribe(shared);
    EXPECT_EQ(late.events, QStringList{"1"});
    source.wire.sendNext(2);
    EXPECT_EQ(early.events, (QStringList{"1", "2"}));
    EXPECT_EQ(late.events, (QStringList{"1", "2"}));
    EXPECT_EQ(source.starts, 1);
}

// Once the source has ended, its result stays: late subscribers get it, even after every
// earlier one has left, and nothing starts again.
TEST(ShareReplay, AnEndedAnswerIsReplayedAndNeverRestarted)
{
    struct Case {
        const char *name;
        bool fails;
        QStringList want;
    };
    const Case cases[] = {
        {"error", true, {"1", "error:boom"}},
        {"completion", false, {"1", "completed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EventLog first;
        EventLog late;
        CountingSource source;
        const Signal<int> shared = shareReplay(source.signal());
        const Disposable df = first.subscribe(shared);
        source.wire.sendNext(1);
        if (c.fails)
            source.wire.sendError(Error{500, "http", "boom", {}});
        else
            source.wire.sendCompleted();
        // Even after first leaves, the ended result stays: late gets the replay with its terminal
        // event, nothing restarts, and late's subscription is already disposed.
        df.dispose();
        const Disposable dl = late.subscribe(shared);
        EXPECT_EQ(first.events, c.want);
        EXPECT_EQ(late.events, c.want);
        EXPECT_EQ(source.starts, 1);
        EXPECT_TRUE(dl.isDisposed()) << "the replayed end ends the late subscription too";
    }
}

TEST(ShareReplay, ASourceThatAnswersAtOnceReachesTheFirstSubscriber)
{
    ReplaySubject<int> answered;
    answered.sendNext(7);
    answered.sendCompleted();
    int mapped = 0;
    // The counter checks that upstream is subscribed once: both subscribers get 14 (7 × 2) and
    // completion from that single run.
    const Signal<int> shared = shareReplay(answered.signal().map([&](int v) {
        ++mapped;
        return v * 2;
    }));
    EventLog a;
    EventLog b;
    const Disposable da = a.subscribe(shared); // both end at once: the answer has ended
    const Disposable db = b.subscribe(shared);
    EXPECT_EQ(a.events, (QStringList{"14", "completed"}));
    EXPECT_EQ(b.events, (QStringList{"14", "completed"}));
    EXPECT_EQ(mapped, 1) << "the mapping runs once per answer";
}

TEST(ShareReplay, TakingTheFirstValueGivesTheSourceUp)
{
    EventLog r;
    CountingSource source;
    const Signal<int> shared = shareReplay(source.signal());
    // take(1) disposes its subscription to shared after 1; as the only subscriber, that gives up
    // the source.
    const Disposable d = r.subscribe(shared.take(1));
    source.wire.sendNext(1);
    EXPECT_EQ(r.events, (QStringList{"1", "completed"}));
    EXPECT_EQ(source.givenUp, 1);
    EXPECT_EQ(source.wire.subscriberCount(), 0);
}

TEST(StartDetached, RunsToTheEndWithoutAnOwnerAndLeavesNothingBehind)
{
    ReplaySubject<int> request;
    QStringList seen;
    // No Disposable is kept by the caller, yet the subscription stays live (count 1) until
    // completion and is then removed (count 0).
    request.signal().startDetached("the test has no owner", [&](int v) { seen << QString::number(v); }, {},
                                   [&] { seen << "completed"; });
    EXPECT_EQ(request.subscriberCount(), 1);
    request.sendNext(5);
    request.sendCompleted();
    EXPECT_EQ(seen, (QStringList{"5", "completed"}));
    EXPECT_EQ(request.subscriberCount(), 0);
}

TEST(Guard, CallsThroughWhileTheObjectLivesAndDoesNothingAfter)
{
    auto owner = std::make_unique<QObject>();
    QStringList seen;
    // The wrapped callable runs only while owner exists, with its arguments passed through
    // unchanged.
    auto callback = guard(owner.get(), [&](int v, const QString &s) { seen << QString::number(v) + s; });
    callback(1, QStringLiteral("a"));
    owner.reset();
    callback(2, QStringLiteral("b"));
    EXPECT_EQ(seen, QStringList{"1a"});
}

TEST(Guard, ASubscriptionThatOutlivesItsOwnerStopsReachingIt)
{
    Subject<int> source; // lives longer than the owner, as a store does
    QStringList seen;
    auto *owner = new QObject();
    // unowned keeps the subscription alive past owner's deletion, and guard then drops value 2.
    const Disposable unowned = source.signal().subscribe(guard(owner, [&](int v) { seen << QString::number(v); }));
    source.sendNext(1);
    delete owner;
    source.sendNext(2);
    EXPECT_EQ(seen, QStringList{"1"});
}

TEST(Guard, TheCallbackMayDestroyItsObject)
{
    auto *owner = new QObject();
    QPointer<QObject> watch(owner);
    int calls = 0;
    // owner is captured by value and deleted inside the first call, so the second call finds it
    // gone and does nothing; the QPointer confirms the deletion.
    auto callback = guard(owner, [&, owner] {
        ++calls;
        delete owner;
    });
    callback();
    callback();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(calls, 1);
}
