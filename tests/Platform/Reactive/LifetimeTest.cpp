// The lifetime contract of the signals: who may die, dispose or subscribe while a
// delivery is running, and what each subscriber sees then.
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

using namespace reactive;

namespace {

// A multicast source as its owner holds it, seen through the signal it hands out
// (straight, or shaped by operators the way view models chain them).
class Source {
public:
    virtual ~Source() = default;
    [[nodiscard]] virtual Signal<int> signal() const = 0;
    virtual void sendNext(int value) = 0;
    virtual void sendError(const Error &error) = 0;
    virtual void sendCompleted() = 0;
    [[nodiscard]] virtual int subscriberCount() const = 0;
};

using Shape = std::function<Signal<int>(const Signal<int> &)>;

template <typename S>
class SourceOf : public Source {
public:
    explicit SourceOf(Shape shape)
        : _shape(std::move(shape))
    {
    }
    Signal<int> signal() const override { return _shape(_subject.signal()); }
    void sendNext(int value) override { _subject.sendNext(value); }
    void sendError(const Error &error) override { _subject.sendError(error); }
    void sendCompleted() override { _subject.sendCompleted(); }
    int subscriberCount() const override { return _subject.subscriberCount(); }

private:
    Shape _shape;
    S _subject;
};

Signal<int> straight(const Signal<int> &s)
{
    return s;
}

Signal<int> chained(const Signal<int> &s)
{
    return s.map([](int v) { return v * 10; }).filter([](int) { return true; }).doNext([](int) {}).map([](int v) {
        return v / 10;
    });
}

enum class Kind { Subject, Replay };

struct SourceCase {
    const char *name;
    Kind kind;
    Shape shape;
    // Subscribe/dispose cycles to run: the plain sources a million; a chain makes four
    // subscriptions a cycle, and any growth shows on the second cycle already.
    int cycles = 1'000'000;
};

std::unique_ptr<Source> makeSource(const SourceCase &c)
{
    if (c.kind == Kind::Subject)
        return std::make_unique<SourceOf<Subject<int>>>(c.shape);
    return std::make_unique<SourceOf<ReplaySubject<int>>>(c.shape);
}

const SourceCase kSources[] = {
    {"subject", Kind::Subject, straight},
    {"replay subject", Kind::Replay, straight},
    {"operator chain on a subject", Kind::Subject, chained, 10'000},
    {"operator chain on a replay subject", Kind::Replay, chained, 10'000},
};

enum class Ending { Next, Error, Completed };

struct LifetimeRecorder {
    QStringList events;
    std::function<void()> onEvent; // runs after each event is written down

    Disposable subscribe(const Signal<int> &signal)
    {
        return signal.subscribe(
            [this](int v) { note(QString::number(v)); },
            [this](const Error &e) { note("error:" + e.message); }, [this] { note("completed"); });
    }
    void note(const QString &event)
    {
        events << event;
        if (onEvent)
            onEvent();
    }
};

} // namespace

// The owner of a source dies from a callback of that source (a button whose tap
// replaces it): the delivery in progress must not touch the freed source, the
// subscribers after the one that killed it see a consistent end, and the call that was
// sending returns normally.
TEST(SourceLifetime, DestroyedInsideItsOwnDeliveryIsSafe)
{
    struct Case {
        const char *name;
        Ending ending;
        QStringList wantFirst;
        QStringList wantSecond;
    };
    // A destroyed subject completes whoever is still subscribed; a replay subject does
    // not complete, and the delivery it had begun reaches everyone.
    const Case kEndings[] = {
        {"value", Ending::Next, {"1", "completed"}, {"completed"}},
        {"error", Ending::Error, {"error:bad"}, {"error:bad"}},
        {"completion", Ending::Completed, {"completed"}, {"completed"}},
    };
    const Case kReplayEndings[] = {
        {"value", Ending::Next, {"1"}, {"1"}},
        {"error", Ending::Error, {"error:bad"}, {"error:bad"}},
        {"completion", Ending::Completed, {"completed"}, {"completed"}},
    };
    for (const SourceCase &source : kSources) {
        for (const Case &c : source.kind == Kind::Subject ? kEndings : kReplayEndings) {
            SCOPED_TRACE(std::string(source.name) + ", destroyed while delivering its " + c.name);
            std::unique_ptr<Source> owner = makeSource(source);
            LifetimeRecorder first;
            LifetimeRecorder second;
            first.onEvent = [&] { owner.reset(); };
            CompositeDisposable bag;
            bag += first.subscribe(owner->signal());
            bag += second.subscribe(owner->signal());
            Source *sender = owner.get();
            switch (c.ending) {
            case Ending::Next:
                sender->sendNext(1);
                break;
            case Ending::Error:
                sender->sendError(Error{1, "test", "bad", {}});
                break;
            case Ending::Completed:
                sender->sendCompleted();
                break;
            }
            EXPECT_EQ(owner, nullptr);
            EXPECT_EQ(first.events, c.wantFirst);
            EXPECT_EQ(second.events, c.wantSecond);
        }
    }
}

// A subscriber that disposes itself, or another one, during a delivery is taken off
// the list at once and gets nothing more, not even the rest of that delivery.
TEST(SourceLifetime, DisposeInsideDeliveryRemovesTheSubscriberAtOnce)
{
    for (const SourceCase &source : kSources) {
        SCOPED_TRACE(source.name);
        std::unique_ptr<Source> owner = makeSource(source);
        LifetimeRecorder self;
        LifetimeRecorder later;
        LifetimeRecorder bystander;
        Disposable selfSubscription;
        Disposable laterSubscription;
        int countInside = -1;
        self.onEvent = [&] {
            selfSubscription.dispose();
            laterSubscription.dispose();
            countInside = owner->subscriberCount();
        };
        selfSubscription = self.subscribe(owner->signal());
        laterSubscription = later.subscribe(owner->signal());
        auto kept = bystander.subscribe(owner->signal());
        ASSERT_EQ(owner->subscriberCount(), 3);
        owner->sendNext(1);
        owner->sendNext(2);
        EXPECT_EQ(countInside, 1) << "both disposed subscribers left the list during the delivery";
        EXPECT_EQ(self.events, QStringList{"1"});
        EXPECT_TRUE(later.events.isEmpty());
        EXPECT_EQ(bystander.events, (QStringList{"1", "2"}));
        kept.dispose();
        EXPECT_EQ(owner->subscriberCount(), 0);
    }
}

// A subscriber added during a delivery sees what comes after it (and, from a replay
// subject, what was sent before it, once), never the value being delivered twice.
TEST(SourceLifetime, SubscribeInsideDeliveryGetsEachValueOnce)
{
    struct Case {
        const char *name;
        Kind kind;
        QStringList wantInner;
    };
    const Case kCases[] = {
        {"subject: only later values", Kind::Subject, {"2"}},
        {"replay subject: the replay, then later values", Kind::Replay, {"1", "2"}},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Source> owner = makeSource({c.name, c.kind, straight});
        LifetimeRecorder outer;
        LifetimeRecorder inner;
        CompositeDisposable bag;
        outer.onEvent = [&] {
            if (outer.events.size() == 1)
                bag += inner.subscribe(owner->signal());
        };
        bag += outer.subscribe(owner->signal());
        owner->sendNext(1);
        owner->sendNext(2);
        EXPECT_EQ(outer.events, (QStringList{"1", "2"}));
        EXPECT_EQ(inner.events, c.wantInner);
        EXPECT_EQ(owner->subscriberCount(), 2);
    }
}

// A screen that binds and unbinds a silent source over and over (cells scrolled
// through, a view model rebound on each appearance) must not leave entries behind.
TEST(SourceLifetime, SubscribeAndDisposeCyclesLeaveNothingBehind)
{
    for (const SourceCase &source : kSources) {
        SCOPED_TRACE(source.name);
        LifetimeRecorder steady;
        std::unique_ptr<Source> owner = makeSource(source);
        auto kept = steady.subscribe(owner->signal());
        int most = 0;
        for (int i = 0; i < source.cycles; ++i) {
            Disposable d = owner->signal().subscribe([](int) {});
            d.dispose();
            most = std::max(most, owner->subscriberCount());
        }
        EXPECT_EQ(most, 1) << "only the steady subscriber stays held";
        owner->sendNext(5);
        EXPECT_EQ(steady.events, QStringList{"5"});
    }
}

// A source destroyed before its subscribers: their handles stay safe to dispose, and
// a late subscriber to a dead subject is completed at once.
TEST(SourceLifetime, SourceDestroyedBeforeItsSubscribersIsSafe)
{
    for (const SourceCase &source : kSources) {
        SCOPED_TRACE(source.name);
        std::unique_ptr<Source> owner = makeSource(source);
        Signal<int> signal = owner->signal();
        LifetimeRecorder r;
        Disposable d = r.subscribe(signal);
        owner->sendNext(3);
        owner.reset();
        d.dispose();
        d.dispose();
        EXPECT_EQ(r.events.first(), "3");
    }
    Signal<int> deadSubject;
    {
        Subject<int> subject;
        deadSubject = subject.signal();
    }
    LifetimeRecorder late;
    late.subscribe(deadSubject);
    EXPECT_EQ(late.events, QStringList{"completed"});
}

// The teardown a producer returns runs exactly once however the subscription ends:
// disposed (twice), its owner's bag destroyed, or the source ending first.
TEST(SourceLifetime, TeardownRunsExactlyOnceHoweverTheSubscriptionEnds)
{
    enum class End { DisposedTwice, OwnerDies, CompletedThenOwnerDies, FailedThenOwnerDies };
    const struct {
        const char *name;
        End end;
    } kCases[] = {
        {"disposed twice", End::DisposedTwice},
        {"owner dies", End::OwnerDies},
        {"completed, then the owner dies", End::CompletedThenOwnerDies},
        {"failed, then the owner dies", End::FailedThenOwnerDies},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        int teardowns = 0;
        std::function<void(int)> send;
        std::function<void()> finish;
        Signal<int> source([&](const Subscriber<int> &out) {
            send = [out](int v) { out.sendNext(v); };
            finish = [out, c] {
                if (c.end == End::FailedThenOwnerDies)
                    out.sendError(Error{});
                else
                    out.sendCompleted();
            };
            return Disposable([&] { ++teardowns; });
        });
        LifetimeRecorder r;
        {
            CompositeDisposable ownerBag;
            Disposable d = r.subscribe(source.map([](int v) { return v; }));
            ownerBag += d;
            send(1);
            if (c.end == End::DisposedTwice) {
                d.dispose();
                d.dispose();
            } else if (c.end != End::OwnerDies) {
                finish();
                EXPECT_EQ(teardowns, 1) << "the source's own end tears down at once";
            }
        }
        send(2);
        EXPECT_EQ(teardowns, 1);
        EXPECT_EQ(r.events.first(), "1");
        EXPECT_FALSE(r.events.contains("2")) << "nothing reaches a subscription that ended";
    }
}
