#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Error.h"

#include <functional>
#include <memory>
#include <utility>

namespace reactive {

namespace detail {

// One subscription. Callbacks may dispose it, subscribe elsewhere or send from inside a
// delivery: the state is kept alive by the delivering call and callbacks are only
// released once no delivery is running.
template <typename T>
struct SubscriberState {
    std::function<void(const T &)> next;
    std::function<void(const Error &)> error;
    std::function<void()> completed;
    Disposable upstream;
    bool stopped = false;
    int depth = 0;

    void releaseCallbacks()
    {
        if (depth > 0)
            return;
        next = nullptr;
        error = nullptr;
        completed = nullptr;
    }

    void stop()
    {
        if (stopped)
            return;
        stopped = true;
        auto up = std::exchange(upstream, Disposable());
        up.dispose();
        releaseCallbacks();
    }
};

} // namespace detail

// The sending end of one subscription, handed to a signal's producer.
// After an error or completion nothing more is delivered.
template <typename T>
class Subscriber {
public:
    explicit Subscriber(std::shared_ptr<detail::SubscriberState<T>> state)
        : _state(std::move(state))
    {
    }

    void sendNext(const T &value) const
    {
        auto state = _state; // keeps the state alive while the callback runs
        if (state->stopped || !state->next)
            return;
        ++state->depth;
        state->next(value);
        --state->depth;
        if (state->stopped)
            state->releaseCallbacks();
    }

    void sendError(const Error &error) const
    {
        auto state = _state;
        if (state->stopped)
            return;
        auto callback = std::move(state->error);
        state->stop();
        if (callback)
            callback(error);
    }

    void sendCompleted() const
    {
        auto state = _state;
        if (state->stopped)
            return;
        auto callback = std::move(state->completed);
        state->stop();
        if (callback)
            callback();
    }

    [[nodiscard]] bool isStopped() const { return _state->stopped; }

    // For multicast sources that keep their subscribers in a list.
    [[nodiscard]] const std::shared_ptr<detail::SubscriberState<T>> &state() const { return _state; }

private:
    std::shared_ptr<detail::SubscriberState<T>> _state;
};

} // namespace reactive
