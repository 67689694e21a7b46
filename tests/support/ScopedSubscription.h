#pragma once

#include "Platform/Reactive/Disposable.h"

#include <utility>

namespace qmtest {

// A test's subscription, ended when the scope that holds it ends. A test's callbacks capture
// its locals by reference, and a reactive::Disposable ends its subscription only when disposed:
// a subscription to a store or a client that outlives the test would otherwise write into the
// stack of a block that has already left (ASan: stack-use-after-scope). Declare it after what
// its callbacks capture, so that it ends first; a failed ASSERT leaving early ends it too.
//
//   int answers = 0;
//   const qmtest::ScopedSubscription watch = store.answers().subscribe([&](auto) { ++answers; });
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    // Not explicit: `const ScopedSubscription d = signal.subscribe(...)` reads as the plain form.
    ScopedSubscription(reactive::Disposable disposable) // NOLINT(google-explicit-constructor)
        : _disposable(std::move(disposable))
    {
    }
    ~ScopedSubscription() { _disposable.dispose(); }

    ScopedSubscription(const ScopedSubscription &) = delete;
    ScopedSubscription &operator=(const ScopedSubscription &) = delete;
    ScopedSubscription(ScopedSubscription &&other) noexcept
        : _disposable(std::exchange(other._disposable, reactive::Disposable()))
    {
    }
    // Taking another subscription ends the one held first.
    ScopedSubscription &operator=(ScopedSubscription &&other) noexcept
    {
        if (this != &other)
            std::exchange(_disposable, std::exchange(other._disposable, reactive::Disposable())).dispose();
        return *this;
    }

    void dispose() const { _disposable.dispose(); }
    [[nodiscard]] bool isDisposed() const { return _disposable.isDisposed(); }

private:
    reactive::Disposable _disposable;
};

} // namespace qmtest
