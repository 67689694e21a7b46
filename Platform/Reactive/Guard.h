#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace reactive {

// Wraps a callback that may run after `object` is gone (an HTTP reply, a delayed call, a
// subscription whose source outlives its owner) so that it does nothing once `object`
// has been destroyed:
//     _api.request(query, reactive::guard(this, [this](const Reply &reply) { showReply(reply); }));
// The callback may then use `object` freely, but it still runs when `object` is being
// destroyed and its own destructor has not reached QObject's yet: a subscription that
// may fire from there belongs in the object's bag, which ends it first. Arguments are
// passed on; whatever the callback returns is dropped.
template <typename F>
[[nodiscard]] auto guard(const QObject *object, F fn)
{
    return [weak = QPointer<const QObject>(object), fn = std::move(fn)](auto &&...args) {
        if (weak)
            std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

} // namespace reactive
