#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Error.h"
#include "Platform/Reactive/Subscriber.h"

#include <QList>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace reactive {

template <typename T = Unit>
class Signal;

namespace detail {
template <typename S>
struct SignalValue;
template <typename U>
struct SignalValue<Signal<U>> {
    using type = U;
};
} // namespace detail

// A stream of values that ends with at most one error or one completion.
// A signal is a recipe: each subscribe() runs its producer for that subscriber.
// Everything runs synchronously on the calling thread (the main thread).
template <typename T>
class Signal {
public:
    using ValueType = T;
    using Producer = std::function<Disposable(const Subscriber<T> &)>;

    // A signal that never sends anything.
    Signal()
        : _producer([](const Subscriber<T> &) { return Disposable(); })
    {
    }
    explicit Signal(Producer producer)
        : _producer(std::move(producer))
    {
    }

    // Runs the signal for these callbacks until it ends or the returned disposable is
    // disposed. Keep the disposable where the callbacks' owner keeps its subscriptions
    // (its bag, or a SerialDisposable for one that is replaced); a subscription whose
    // disposable is dropped can never be ended. startDetached() is the one exception.
    [[nodiscard]] Disposable subscribe(std::function<void(const T &)> next,
                                       std::function<void(const Error &)> error = {},
                                       std::function<void()> completed = {}) const
    {
        auto state = std::make_shared<detail::SubscriberState<T>>();
        state->next = std::move(next);
        state->error = std::move(error);
        state->completed = std::move(completed);
        auto upstream = _producer(Subscriber<T>(state));
        if (state->stopped)
            upstream.dispose(); // finished while subscribing (a replay, or take(1))
        else
            state->upstream = std::move(upstream);
        std::weak_ptr<detail::SubscriberState<T>> weak = state;
        return Disposable(
            [weak] {
                if (auto s = weak.lock())
                    s->stop();
            },
            [weak] {
                const auto s = weak.lock();
                return !s || s->stopped;
            });
    }

    // Subscribes with nobody able to end the subscription. Only for a call that answers
    // once and whose answer must land even when whoever asked has gone (a store writing
    // its cache, a setting saved on the server): the signal must end by itself, and the
    // callbacks must reach only what outlives it (a process-wide store, or an object
    // behind reactive::guard). `reason` says at the call site why no owner holds it; it is a
    // string literal so that it cannot be left empty.
    template <std::size_t N>
    void startDetached(const char (&reason)[N], std::function<void(const T &)> next,
                       std::function<void(const Error &)> error = {},
                       std::function<void()> completed = {}) const
    {
        static_assert(N > 1, "say why this subscription has no owner");
        (void)reason;
        const Disposable unowned = subscribe(std::move(next), std::move(error), std::move(completed));
        (void)unowned;
    }

    template <typename F>
    [[nodiscard]] auto map(F transform) const -> Signal<std::decay_t<std::invoke_result_t<F, const T &>>>
    {
        using U = std::decay_t<std::invoke_result_t<F, const T &>>;
        auto source = *this;
        return Signal<U>([source, transform](const Subscriber<U> &out) {
            return source.subscribe([out, transform](const T &v) { out.sendNext(transform(v)); },
                                    [out](const Error &e) { out.sendError(e); },
                                    [out] { out.sendCompleted(); });
        });
    }

    template <typename F>
    [[nodiscard]] Signal<T> filter(F predicate) const
    {
        auto source = *this;
        return Signal<T>([source, predicate](const Subscriber<T> &out) {
            return source.subscribe(
                [out, predicate](const T &v) {
                    if (predicate(v))
                        out.sendNext(v);
                },
                [out](const Error &e) { out.sendError(e); }, [out] { out.sendCompleted(); });
        });
    }

    // Runs a side effect for each value before passing it on.
    template <typename F>
    [[nodiscard]] Signal<T> doNext(F effect) const
    {
        return filter([effect](const T &v) {
            effect(v);
            return true;
        });
    }

    // The first `count` values, then completion.
    [[nodiscard]] Signal<T> take(int count) const
    {
        auto source = *this;
        return Signal<T>([source, count](const Subscriber<T> &out) {
            if (count <= 0) {
                out.sendCompleted();
                return Disposable();
            }
            auto remaining = std::make_shared<int>(count);
            return source.subscribe(
                [out, remaining](const T &v) {
                    if (*remaining <= 0)
                        return;
                    --*remaining;
                    out.sendNext(v);
                    if (*remaining == 0)
                        out.sendCompleted();
                },
                [out](const Error &e) { out.sendError(e); }, [out] { out.sendCompleted(); });
        });
    }

    // Maps each value to a signal and merges what those send. Completes when this
    // signal and every inner signal have completed; the first error ends everything.
    template <typename F>
    [[nodiscard]] auto flattenMap(F transform) const
        -> Signal<typename detail::SignalValue<std::decay_t<std::invoke_result_t<F, const T &>>>::type>
    {
        using Inner = std::decay_t<std::invoke_result_t<F, const T &>>;
        using U = typename detail::SignalValue<Inner>::type;
        auto source = *this;
        return Signal<U>([source, transform](const Subscriber<U> &out) {
            struct Shared {
                std::vector<Disposable> inner;
                int active = 1; // the outer signal counts as one
            };
            auto shared = std::make_shared<Shared>();
            auto finishOne = [out, shared] {
                if (--shared->active == 0)
                    out.sendCompleted();
            };
            auto outer = source.subscribe(
                [out, shared, transform, finishOne](const T &v) {
                    ++shared->active;
                    shared->inner.push_back(transform(v).subscribe(
                        [out](const U &u) { out.sendNext(u); },
                        [out](const Error &e) { out.sendError(e); }, finishOne));
                },
                [out](const Error &e) { out.sendError(e); }, finishOne);
            return Disposable([outer, shared] {
                outer.dispose();
                auto inner = std::move(shared->inner);
                for (const auto &d : inner)
                    d.dispose();
            });
        });
    }

    // Sends the values of all given signals as they come; completes when all have.
    [[nodiscard]] static Signal<T> merge(QList<Signal<T>> sources)
    {
        return Signal<Signal<T>>([sources](const Subscriber<Signal<T>> &out) {
                   for (const auto &s : sources)
                       out.sendNext(s);
                   out.sendCompleted();
                   return Disposable();
               })
            .flattenMap([](const Signal<T> &s) { return s; });
    }

    [[nodiscard]] static Signal<T> just(T value)
    {
        return Signal<T>([value](const Subscriber<T> &out) {
            out.sendNext(value);
            out.sendCompleted();
            return Disposable();
        });
    }

    [[nodiscard]] static Signal<T> error(Error error)
    {
        return Signal<T>([error](const Subscriber<T> &out) {
            out.sendError(error);
            return Disposable();
        });
    }

    [[nodiscard]] static Signal<T> empty()
    {
        return Signal<T>([](const Subscriber<T> &out) {
            out.sendCompleted();
            return Disposable();
        });
    }

    [[nodiscard]] static Signal<T> never() { return Signal<T>(); }

    // A signal whose producer runs only when subscribed, built by `factory` at that moment.
    template <typename F>
    [[nodiscard]] static Signal<T> defer(F factory)
    {
        return Signal<T>([factory](const Subscriber<T> &out) {
            return factory().subscribe([out](const T &v) { out.sendNext(v); },
                                       [out](const Error &e) { out.sendError(e); },
                                       [out] { out.sendCompleted(); });
        });
    }

private:
    Producer _producer;
};

} // namespace reactive
