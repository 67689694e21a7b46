#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rx {

// A handle on something that can be stopped: a subscription, a pending call.
// Copies share one state; the teardown runs exactly once, on the first dispose().
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> teardown);

    void dispose() const;
    [[nodiscard]] bool isDisposed() const;
    [[nodiscard]] bool isEmpty() const { return !_state; }

private:
    struct State {
        std::function<void()> teardown;
        bool disposed = false;
    };
    std::shared_ptr<State> _state;
};

// A bag of disposables owned by one object. Disposing runs the teardowns newest
// first; destroying the bag disposes it, so keep it as the owner's last member.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable();
    CompositeDisposable(const CompositeDisposable &) = delete;
    CompositeDisposable &operator=(const CompositeDisposable &) = delete;

    void add(Disposable disposable);
    CompositeDisposable &operator+=(Disposable disposable)
    {
        add(std::move(disposable));
        return *this;
    }
    // Disposes everything held so far; the bag stays usable for new entries.
    void dispose();
    [[nodiscard]] bool isEmpty() const { return _items.empty(); }

private:
    std::vector<Disposable> _items;
};

// Holds one disposable at a time: assigning a new one disposes the previous first.
class SerialDisposable {
public:
    SerialDisposable() = default;
    ~SerialDisposable() { _current.dispose(); }
    SerialDisposable(const SerialDisposable &) = delete;
    SerialDisposable &operator=(const SerialDisposable &) = delete;

    void set(Disposable disposable)
    {
        auto previous = std::exchange(_current, std::move(disposable));
        previous.dispose();
    }
    void dispose() { set(Disposable()); }

private:
    Disposable _current;
};

} // namespace rx
