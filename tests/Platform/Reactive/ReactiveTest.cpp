/*
 * Exercises the reactive layer through small synchronous scenarios. Subjects push values, errors
 * and completion to Signal subscribers, and ReplaySubject stores them for subscribers that arrive
 * late. Operators such as take, map, filter, flattenMap and merge wrap signals, while Disposable,
 * CompositeDisposable and SerialDisposable end subscriptions. Most cases record deliveries in a
 * Recorder or a QStringList and compare the whole ordered list, so the order is checked and so is
 * the absence of any extra event. Every delivery is expected inside the send or subscribe call
 * itself, since no event loop runs here.
 */
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "tests/Platform/Reactive/Recorder.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace reactive;

namespace {

using qmtest::Recorder;

} // namespace

// No sendCompleted is ever called, so neither record may contain "completed"; each subscriber gets
// 42 exactly once, early live and late from the stored copy.
TEST(ReplaySubject, LateSubscriberGetsTheOneValueAndNoCompletion)
{
    ReplaySubject<int> request;
    auto signal = request.signal();
    Recorder early;
    early.subscribe(signal);
    request.sendNext(42);
    Recorder late;
    late.subscribe(signal);
    EXPECT_EQ(early.events, QStringList{"42"});
    EXPECT_EQ(late.events, QStringList{"42"});
}

TEST(ReplaySubject, OneErrorReplayedAndNothingAfterIt)
{
    ReplaySubject<int> request;
    auto signal = request.signal();
    Recorder early;
    early.subscribe(signal);
    // After this first error the subject is expected to ignore the following value and the second
    // error, so both records stop at "error:boom".
    request.sendError(Error{500, "http", "boom", {}});
    request.sendNext(1);
    request.sendError(Error{0, "http", "second", {}});
    Recorder late;
    late.subscribe(signal);
    EXPECT_EQ(early.events, QStringList{"error:boom"});
    EXPECT_EQ(late.events, QStringList{"error:boom"});
}

TEST(ReplaySubject, CachedListSendsTwoValuesToLateSubscriber)
{
    ReplaySubject<int> request;
    // Both values are sent before anyone subscribes, and the replay keeps them in send order.
    request.sendNext(1);
    request.sendNext(2);
    Recorder late;
    late.subscribe(request.signal());
    EXPECT_EQ(late.events, (QStringList{"1", "2"}));
}

TEST(ReplaySubject, SignalKeepsTheSourceAlive)
{
    Signal<int> signal;
    {
        ReplaySubject<int> request;
        // The subject leaves scope at the next brace; the test expects the copied signal alone to
        // keep the stored 7 reachable.
        signal = request.signal();
        request.sendNext(7);
    }
    Recorder r;
    r.subscribe(signal);
    EXPECT_EQ(r.events, QStringList{"7"});
}

TEST(ReplaySubject, BoundedCapacityKeepsTheLatest)
{
    // The capacity 1 bounds the buffer: after 1 then 2, only the newer 2 is replayed.
    ReplaySubject<int> last(1);
    last.sendNext(1);
    last.sendNext(2);
    Recorder r;
    r.subscribe(last.signal());
    EXPECT_EQ(r.events, QStringList{"2"});
}

TEST(Subject, IsHotAndDeliversInSubscriptionOrder)
{
    Subject<int> subject;
    QStringList order;
    // A plain Subject stores nothing, so this 0 never reaches the subscribers added below.
    subject.sendNext(0); // nobody listens yet
    // a, b and c hold the Disposables; keeping them alive to the end of the test keeps all three
    // subscriptions running.
    auto a = subject.signal().subscribe([&](int v) { order << "a" + QString::number(v); });
    auto b = subject.signal().subscribe([&](int v) { order << "b" + QString::number(v); });
    auto c = subject.signal().subscribe([&](int v) { order << "c" + QString::number(v); });
    subject.sendNext(1);
    EXPECT_EQ(order, (QStringList{"a1", "b1", "c1"}));
}

TEST(Subject, DisposeInsideDeliveryStopsThatSubscriberAndOthersGoOn)
{
    Subject<int> subject;
    QStringList seen;
    Disposable second;
    auto first = subject.signal().subscribe([&](int v) {
        seen << "first" + QString::number(v);
        // first runs before second on every send, so second is disposed before its turn and sees
        // neither 1 nor 2.
        second.dispose(); // a later subscriber, disposed before its turn
    });
    second = subject.signal().subscribe([&](int v) { seen << "second" + QString::number(v); });
    Disposable self;
    self = subject.signal().subscribe([&](int v) {
        seen << "self" + QString::number(v);
        // self still gets 1 but not 2; of the three subscribers, second and self are gone, which
        // leaves the count of 1 checked below.
        self.dispose(); // disposing itself while its own callback runs
    });
    subject.sendNext(1);
    subject.sendNext(2);
    EXPECT_EQ(seen, (QStringList{"first1", "self1", "first2"}));
    EXPECT_EQ(subject.subscriberCount(), 1);
}

TEST(Subject, SubscribeInsideDeliveryGetsOnlyLaterValues)
{
    Subject<int> subject;
    QStringList seen;
    CompositeDisposable bag;
    bool subscribed = false;
    bag += subject.signal().subscribe([&](int v) {
        seen << "outer" + QString::number(v);
        // The flag adds the inner subscriber only once; without it, value 2 would add a second
        // inner subscriber.
        if (!subscribed) {
            subscribed = true;
            // Added while 1 is being delivered, this subscriber is expected to miss 1 and get 2
            // only after outer2.
            bag += subject.signal().subscribe([&](int w) { seen << "inner" + QString::number(w); });
        }
    });
    subject.sendNext(1);
    subject.sendNext(2);
    EXPECT_EQ(seen, (QStringList{"outer1", "outer2", "inner2"}));
}

TEST(Subject, SendInsideDeliveryReachesEveryoneSynchronously)
{
    Subject<int> subject;
    QStringList seen;
    auto a = subject.signal().subscribe([&](int v) {
        seen << "a" + QString::number(v);
        // The nested send of 2 reaches a and then b before b gets 1, which gives a1, a2, b2, b1.
        // The v == 1 test stops the recursion.
        if (v == 1)
            subject.sendNext(2);
    });
    auto b = subject.signal().subscribe([&](int v) { seen << "b" + QString::number(v); });
    subject.sendNext(1);
    EXPECT_EQ(seen, (QStringList{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, DestroyedSubjectCompletesSubscribersAndLateOnesAtOnce)
{
    Recorder r;
    Signal<int> signal;
    {
        Subject<int> subject;
        signal = subject.signal();
        r.subscribe(signal);
        // When subject is destroyed at the brace, r (still subscribed) is expected to get
        // "completed", and a later subscription to the same signal completes at once.
        subject.sendNext(3);
    }
    EXPECT_EQ(r.events, (QStringList{"3", "completed"}));
    Recorder late;
    late.subscribe(signal);
    EXPECT_EQ(late.events, QStringList{"completed"});
}

TEST(Operators, TakeOneCompletesAndUnsubscribes)
{
    Subject<int> subject;
    Recorder r;
    // take(1) completes after 5 and releases its subscription on the subject, so 6 is dropped and
    // the count falls to 0.
    r.subscribe(subject.signal().take(1));
    subject.sendNext(5);
    subject.sendNext(6);
    EXPECT_EQ(r.events, (QStringList{"5", "completed"}));
    EXPECT_EQ(subject.subscriberCount(), 0);
}

TEST(Operators, TakeOneOfAReplayCompletesDuringSubscribe)
{
    ReplaySubject<int> request;
    request.sendNext(9);
    Recorder r;
    // The replayed 9 arrives inside subscribe, so take completes and unsubscribes before subscribe
    // returns.
    r.subscribe(request.signal().take(1));
    EXPECT_EQ(r.events, (QStringList{"9", "completed"}));
    EXPECT_EQ(request.subscriberCount(), 0);
}

TEST(Operators, MapFilterAndErrorsPassThrough)
{
    Subject<int> subject;
    Recorder r;
    // filter runs before map: 1 is dropped and 2 becomes 20, while the error passes both and still
    // reaches the recorder.
    r.subscribe(subject.signal().filter([](int v) { return v % 2 == 0; }).map([](int v) { return v * 10; }));
    subject.sendNext(1);
    subject.sendNext(2);
    subject.sendError(Error{1, "x", "bad", {}});
    EXPECT_EQ(r.events, (QStringList{"20", "error:bad"}));
}

TEST(Operators, FlattenMapMergesInnerSignalsAndCompletesAfterAll)
{
    Subject<int> outer;
    Subject<int> innerA;
    Recorder r;
    r.subscribe(outer.signal().flattenMap([&](int v) {
        // Value 1 maps to the still-open innerA and value 2 to just(200), which emits at once.
        // Outer completion therefore cannot complete the result until innerA completes.
        return v == 1 ? innerA.signal() : Signal<int>::just(v * 100);
    }));
    outer.sendNext(1);
    outer.sendNext(2);
    innerA.sendNext(11);
    outer.sendCompleted();
    EXPECT_EQ(r.events, (QStringList{"200", "11"}));
    innerA.sendCompleted();
    EXPECT_EQ(r.events, (QStringList{"200", "11", "completed"}));
}

TEST(Operators, MergeSendsFromAll)
{
    Recorder r;
    // Each just emits and completes synchronously; merge is expected to forward 1, then 2, and
    // complete once after both.
    r.subscribe(Signal<int>::merge({Signal<int>::just(1), Signal<int>::just(2)}));
    EXPECT_EQ(r.events, (QStringList{"1", "2", "completed"}));
}

TEST(Disposables, TeardownRunsExactlyOnceAndDisposedGetsNothing)
{
    int teardowns = 0;
    std::function<void(int)> send;
    Signal<int> source([&](const Subscriber<int> &out) {
        // The subscribe function stores a sender that captures the subscriber, and it returns a
        // teardown that counts its runs.
        send = [out](int v) { out.sendNext(v); };
        return Disposable([&] { ++teardowns; });
    });
    Recorder r;
    auto d = r.subscribe(source);
    send(1);
    d.dispose();
    // The second dispose must not run the teardown again, and send(2) must not reach the recorder
    // even though the sender still holds out.
    d.dispose();
    send(2);
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(r.events, QStringList{"1"});
}

TEST(Disposables, BagDisposesNewestFirstAndOnDestruction)
{
    QStringList order;
    {
        CompositeDisposable bag;
        // When the bag is destroyed it runs the teardowns in reverse order of addition, newest
        // first.
        bag += Disposable([&] { order << "first"; });
        bag += Disposable([&] { order << "second"; });
    }
    EXPECT_EQ(order, (QStringList{"second", "first"}));
}

TEST(Disposables, OwnerDestroyedStopsCallbacks)
{
    Subject<int> subject;
    int received = 0;
    {
        CompositeDisposable bag;
        // The bag holds the only handle, so its destruction at the brace unsubscribes and 2 is
        // never counted.
        bag += subject.signal().subscribe([&](int) { ++received; });
        subject.sendNext(1);
    }
    subject.sendNext(2);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(subject.subscriberCount(), 0);
}

TEST(Disposables, SerialDisposesPreviousOnRebind)
{
    Subject<int> subject;
    QStringList seen;
    SerialDisposable holder;
    holder.set(subject.signal().subscribe([&](int v) { seen << "old" + QString::number(v); }));
    // set disposes the subscription it held before keeping the new one, so only "new" sees 1.
    holder.set(subject.signal().subscribe([&](int v) { seen << "new" + QString::number(v); }));
    subject.sendNext(1);
    EXPECT_EQ(seen, QStringList{"new1"});
}

#include "Platform/Reactive/Variable.h"

namespace {

TEST(Variable, SendsTheCurrentValueThenOnlyChanges)
{
    reactive::Variable<bool> shown(false);
    QList<bool> values;
    QList<bool> changes;
    // value() sends the current false at once and then each change; changes() skips the current
    // value. The repeated set(true) sends nothing to either, because the value is unchanged.
    const reactive::Disposable a = shown.value().subscribe([&](bool v) { values.append(v); });
    const reactive::Disposable b = shown.changes().subscribe([&](bool v) { changes.append(v); });
    shown.set(true);
    shown.set(true);
    shown.set(false);
    EXPECT_EQ(values, QList<bool>({false, true, false}));
    EXPECT_EQ(changes, QList<bool>({true, false}));
    a.dispose();
    // After a is disposed, set still updates current() even though no one hears it.
    shown.set(true);
    EXPECT_EQ(values.size(), 3) << "a disposed observer hears nothing more";
    EXPECT_TRUE(shown.current());
}

TEST(Variable, DestroyingItCompletesItsObservers)
{
    bool completed = false;
    auto variable = std::make_unique<reactive::Variable<int>>(1);
    // The empty braces leave out the error callback; the third callback records the completion
    // sent when reset destroys the Variable.
    const reactive::Disposable d = variable->value().subscribe([](int) {}, {}, [&] { completed = true; });
    variable.reset();
    EXPECT_TRUE(completed);
}

} // namespace

// A long-lived bag (a screen's) keeps only what is still running: subscriptions that ended
// by completion or error count as disposed and are dropped at the next add.
TEST(CompositeDisposable, StaysBoundedWhenItsSubscriptionsEndByThemselves)
{
    CompositeDisposable bag;
    Subject<int> live;
    for (int i = 0; i < 1000; ++i) {
        // Each iteration adds three subscriptions that have already ended when subscribe returns:
        // a replayed completion, a replayed error handled by its callback, and just(i).
        ReplaySubject<int> reply; // a request answered and ended
        reply.sendNext(i);
        reply.sendCompleted();
        bag += reply.signal().subscribe([](int) {});
        ReplaySubject<int> failed;
        failed.sendError(Error{1, QStringLiteral("x"), QStringLiteral("x"), {}});
        bag += failed.signal().subscribe([](int) {}, [](const Error &) {});
        bag += Signal<int>::just(i).subscribe([](int) {});
    }
    bag += live.signal().subscribe([](int) {});
    // Ended entries are pruned on each add, so after 3000 ended adds plus the live one the bag
    // stays at no more than two entries.
    EXPECT_LE(bag.size(), 2U) << "only the live subscription (and the newest entry) may stay";
}

TEST(CompositeDisposable, KeepsRunningSubscriptionsAndDisposesThemWithTheBag)
{
    int seen = 0;
    Subject<int> source;
    {
        CompositeDisposable bag;
        for (int i = 0; i < 3; ++i)
            bag += source.signal().subscribe([&seen](int) { ++seen; });
        // Running subscriptions are never pruned, so all three stay in the bag and each one counts
        // the value.
        EXPECT_EQ(bag.size(), 3U);
        source.sendNext(1);
        EXPECT_EQ(seen, 3);
    }
    source.sendNext(2);
    EXPECT_EQ(seen, 3) << "the bag's end disposed every subscription";
}

TEST(Disposable, ReportsDisposedOnceItsSubscriptionEndedByAnyPath)
{
    Subject<int> completes;
    Subject<int> fails;
    Subject<int> disposed;
    const Disposable a = completes.signal().subscribe([](int) {});
    const Disposable b = fails.signal().subscribe([](int) {}, [](const Error &) {});
    const Disposable c = disposed.signal().subscribe([](int) {});
    EXPECT_FALSE(a.isDisposed());
    EXPECT_FALSE(b.isDisposed());
    EXPECT_FALSE(c.isDisposed());
    completes.sendCompleted();
    fails.sendError(Error{1, QStringLiteral("x"), QStringLiteral("x"), {}});
    c.dispose();
    // isDisposed turns true after completion or error as well as after an explicit dispose, and
    // the completed subscriber leaves the subject's count.
    EXPECT_TRUE(a.isDisposed());
    EXPECT_TRUE(b.isDisposed());
    EXPECT_TRUE(c.isDisposed());
    EXPECT_EQ(completes.subscriberCount(), 0);
}

TEST(Disposable, AnEndedEntryDroppedFromABagStillRunsItsTeardown)
{
    bool ended = false;
    int teardowns = 0;
    CompositeDisposable bag;
    // The second argument reports whether the entry has ended. Once ended is true, the empty
    // Disposable added next triggers pruning, which still runs the teardown once and leaves only
    // the new entry.
    bag += Disposable([&teardowns] { ++teardowns; }, [&ended] { return ended; });
    ended = true;
    bag += Disposable();
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(bag.size(), 1U);
}
