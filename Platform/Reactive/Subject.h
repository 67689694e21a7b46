#pragma once

#include "Platform/Reactive/Signal.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace rx {

namespace detail {

// Subscribers of a multicast source, in subscription order. Delivery walks a
// snapshot, so a callback may subscribe, dispose or send again; a subscriber
// added during a delivery gets only later values.
template <typename T>
class SubscriberList {
public:
    void add(const std::shared_ptr<SubscriberState<T>> &state) { _states.push_back(state); }

    void next(const T &value)
    {
        const auto snapshot = _states;
        for (const auto &state : snapshot)
            Subscriber<T>(state).sendNext(value);
        prune();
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

    [[nodiscard]] int count() const
    {
        return int(std::count_if(_states.begin(), _states.end(),
                                 [](const auto &s) { return !s->stopped; }));
    }

private:
    void prune()
    {
        std::erase_if(_states, [](const auto &s) { return s->stopped; });
    }

    std::vector<std::shared_ptr<SubscriberState<T>>> _states;
};

} // namespace detail

// A hot source: subscribers get what is sent after they subscribed, synchronously and
// in subscription order. Owned by one object, which alone sends; others get signal().
// Destroying the subject completes its subscribers.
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

    void sendNext(const T &value)
    {
        if (!_core->ended)
            _core->subscribers.next(value);
    }
    void sendError(const Error &error)
    {
        if (_core->ended)
            return;
        _core->ended = true;
        _core->subscribers.error(error);
    }
    void sendCompleted()
    {
        if (_core->ended)
            return;
        _core->ended = true;
        _core->subscribers.completed();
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
            core->subscribers.add(out.state());
            return Disposable();
        });
    }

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
// result needs: whoever holds the signal can still read the answer.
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
        if (_core->ended)
            return;
        _core->values.push_back(value);
        if (_core->capacity > 0 && int(_core->values.size()) > _core->capacity)
            _core->values.pop_front();
        _core->subscribers.next(value);
    }
    void sendError(const Error &error) const
    {
        if (_core->ended)
            return;
        _core->ended = true;
        _core->error = error;
        _core->subscribers.error(error);
    }
    void sendCompleted() const
    {
        if (_core->ended)
            return;
        _core->ended = true;
        _core->subscribers.completed();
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
            if (core->ended) {
                if (core->error)
                    out.sendError(*core->error);
                else
                    out.sendCompleted();
                return Disposable();
            }
            core->subscribers.add(out.state());
            return Disposable();
        });
    }

    [[nodiscard]] bool hasEnded() const { return _core->ended; }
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

} // namespace rx
