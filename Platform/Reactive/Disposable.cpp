#include "Platform/Reactive/Disposable.h"

#include <utility>

namespace reactive {

Disposable::Disposable(std::function<void()> teardown)
    : _state(std::make_shared<State>(State{std::move(teardown), nullptr, false}))
{
}

void Disposable::dispose() const
{
    if (!_state || _state->disposed)
        return;
    _state->disposed = true;
    // Move the teardown out first: it may drop the last reference to whatever
    // owns this state.
    auto teardown = std::move(_state->teardown);
    _state->teardown = nullptr;
    _state->ended = nullptr;
    if (teardown)
        teardown();
}

Disposable::Disposable(std::function<void()> teardown, std::function<bool()> ended)
    : _state(std::make_shared<State>(State{std::move(teardown), std::move(ended), false}))
{
}

bool Disposable::isDisposed() const
{
    return _state && (_state->disposed || (_state->ended && _state->ended()));
}

CompositeDisposable::~CompositeDisposable()
{
    dispose();
}

void CompositeDisposable::add(Disposable disposable)
{
    // Drop entries that already ended so a long-lived bag does not grow without bound;
    // an entry that ended by itself still runs its teardown.
    std::erase_if(_items, [](const Disposable &d) {
        if (!d.isDisposed())
            return false;
        d.dispose();
        return true;
    });
    _items.push_back(std::move(disposable));
}

void CompositeDisposable::dispose()
{
    // A teardown may add to this bag; take the list first and run newest-first.
    auto items = std::move(_items);
    _items.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        it->dispose();
}

} // namespace reactive
