#pragma once

#include "Platform/Reactive/Signal.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace reactive {

namespace detail {

// Subscribers of a multicast source, in subscription order. Delivery walks a
// snapshot, so a callback may subscribe, dispose or send again; a subscriber
// added during a delivery gets only later values. A subscription that ends leaves
// the list at once, so a source that many subscribe to and leave does not grow.
//
// The list belongs to its source's shared core; whoever delivers holds that core for
// the whole delivery, since a callback may destroy the source's owner.
template <typename T>
class SubscriberList {
public:
    using State = SubscriberState<T>;

    // Adds a subscriber; the returned teardown takes it off the list. It holds the
    // core weakly: the list must not keep alive what keeps the list alive.
    template <typename Core>
    Disposable add(const std::shared_ptr<Core> &core, const std::shared_ptr<State> &state)
    {
        _states.push_back(state);
        std::weak_ptr<Core> weak = core;
        const State *key = state.get(); // only compared: the teardown runs while the state lives
        return Disposable([weak, key] {
            if (auto alive = weak.lock())
                alive->subscribers.remove(key);
        });
    }

    void next(const T &value) const
    {
        const auto snapshot = _states;
        for (const auto &state : snapshot)
            Subscriber<T>(state).sendNext(value);
    }

    void error(const Error &error)
    {
        const auto snapshot = std::exchange(_states, {});
        for (const auto &state : snapshot)
            Subscriber<T>(state).sendError(error);
    }

    void completed()
    {
        const auto snapshot = std::exchange(_states, {});
        for (const auto &state : snapshot)
            Subscriber<T>(state).sendCompleted();
    }

    // Subscribers held; an ended subscription is never among them.
    [[nodiscard]] int count() const { return int(_states.size()); }

private:
    void remove(const State *key)
    {
        // The newest subscribers are the likeliest to leave first.
        const auto it = std::find_if(_states.rbegin(), _states.rend(),
                                     [key](const auto &s) { return s.get() == key; });
        if (it != _states.rend())
            _states.erase(std::next(it).base());
    }

    std::vector<std::shared_ptr<State>> _states;
};

} // namespace detail

// A hot source: subscribers get what is sent after they subscribed, synchronously and
// in subscription order. Owned by one object, which alone sends; others get signal().
// Destroying the subject completes its subscribers, also from inside one of its own
// deliveries (a tap handler that deletes the tapped button): the delivery holds the
// subject's core, and the subscribers it has not reached yet get only the completion.
template <typename T = Unit>
class Subject {
public:
    Subject()
        : _core(std::make_shared<Core>())
    {
    }
    ~Subject() { sendCompleted(); }
    Subject(const Subject &) = delete;
    Subject &operator=(const Subject &) = delete;

    // Each send works on its own reference to the core and a copy of what it sends:
    // a callback may destroy this subject, and with it whatever `value` refers to.
    void sendNext(const T &value)
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        const T copy = value;
        core->subscribers.next(copy);
    }
    void sendError(const Error &error)
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        core->ended = true;
        const Error copy = error;
        core->subscribers.error(copy);
    }
    void sendCompleted()
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        core->ended = true;
        core->subscribers.completed();
    }

    [[nodiscard]] Signal<T> signal() const
    {
        std::weak_ptr<Core> weak = _core;
        return Signal<T>([weak](const Subscriber<T> &out) {
            auto core = weak.lock();
            if (!core || core->ended) {
                out.sendCompleted();
                return Disposable();
            }
            return core->subscribers.add(core, out.state());
        });
    }

    // Subscriptions held now; for tests of the lifetime rules.
    [[nodiscard]] int subscriberCount() const { return _core->subscribers.count(); }

private:
    struct Core {
        detail::SubscriberList<T> subscribers;
        bool ended = false;
    };
    std::shared_ptr<Core> _core;
};

// A source that remembers what it sent (all of it, or the last `capacity` values, and
// its end) and replays that to every subscriber, late ones included, before going on
// live. Copies share one source; its signal keeps it alive, which is what a request's
// result needs: whoever holds the signal can still read the answer. A delivery holds
// the source too, so a callback may drop the last copy.
template <typename T = Unit>
class ReplaySubject {
public:
    explicit ReplaySubject(int capacity = 0)
        : _core(std::make_shared<Core>())
    {
        _core->capacity = capacity;
    }

    void sendNext(const T &value) const
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        // Delivered from a copy: a callback may send again and push this value out of
        // a bounded buffer.
        const T copy = value;
        core->values.push_back(copy);
        if (core->capacity > 0 && int(core->values.size()) > core->capacity)
            core->values.pop_front();
        core->subscribers.next(copy);
    }
    void sendError(const Error &error) const
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        core->ended = true;
        core->error = error;
        const Error copy = error;
        core->subscribers.error(copy);
    }
    void sendCompleted() const
    {
        const std::shared_ptr<Core> core = _core;
        if (core->ended)
            return;
        core->ended = true;
        core->subscribers.completed();
    }

    [[nodiscard]] Signal<T> signal() const
    {
        auto core = _core;
        return Signal<T>([core](const Subscriber<T> &out) {
            const auto values = core->values; // a callback may send more while we replay
            for (const auto &v : values) {
                if (out.isStopped())
                    return Disposable();
                out.sendNext(v);
            }
            if (out.isStopped())
                return Disposable();
            if (core->ended) {
                if (core->error)
                    out.sendError(*core->error);
                else
                    out.sendCompleted();
                return Disposable();
            }
            return core->subscribers.add(core, out.state());
        });
    }

    [[nodiscard]] bool hasEnded() const { return _core->ended; }
    // Subscriptions held now; for tests of the lifetime rules.
    [[nodiscard]] int subscriberCount() const { return _core->subscribers.count(); }

private:
    struct Core {
        detail::SubscriberList<T> subscribers;
        std::deque<T> values;
        std::optional<Error> error;
        int capacity = 0;
        bool ended = false;
    };
    std::shared_ptr<Core> _core;
};

// A request shared by its subscribers. The first subscriber subscribes to `source`,
// which starts it; every subscriber, late ones included, gets what it has sent so far
// and then the rest, its error and its completion. When the last subscriber leaves
// before `source` has ended, `source` is disposed (an HTTP GET is given up) and the
// next subscriber starts it afresh; once it has ended, its result stays for late
// subscribers. Map before sharing, so that the mapping runs once per answer:
//     return reactive::shareReplay(http.get(...).map(readRows));
template <typename T>
[[nodiscard]] Signal<T> shareReplay(const Signal<T> &source)
{
    struct Core {
        Signal<T> source;
        std::optional<ReplaySubject<T>> answer; // the current run's
        Disposable upstream;
        int subscribers = 0;
    };
    auto core = std::make_shared<Core>();
    core->source = source;
    return Signal<T>([core](const Subscriber<T> &out) {
        const bool start = !core->answer;
        if (start)
            core->answer.emplace();
        const ReplaySubject<T> answer = *core->answer;
        ++core->subscribers;
        // Joined before the source starts, so a source that answers at once reaches
        // this subscriber through the replay list like any later one.
        const Disposable joined = answer.signal().subscribe([out](const T &v) { out.sendNext(v); },
                                                            [out](const Error &e) { out.sendError(e); },
                                                            [out] { out.sendCompleted(); });
        if (start) {
            core->upstream = core->source.subscribe([answer](const T &v) { answer.sendNext(v); },
                                                    [answer](const Error &e) { answer.sendError(e); },
                                                    [answer] { answer.sendCompleted(); });
        }
        return Disposable([core, answer, joined] {
            joined.dispose();
            if (--core->subscribers > 0 || answer.hasEnded())
                return;
            // Nobody waits for this run any more: give it up, and start afresh for the next.
            core->answer.reset();
            const Disposable upstream = std::exchange(core->upstream, Disposable());
            upstream.dispose();
        });
    });
}

} // namespace reactive
