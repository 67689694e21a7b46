#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace reactive {

// A handle on something that can be stopped: a subscription, a pending call.
// Copies share one state; the teardown runs exactly once, on the first dispose().
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> teardown);
    // `ended` tells whether what this handle stops has already finished by itself (a
    // subscription that completed or failed): such a handle reports itself disposed.
    Disposable(std::function<void()> teardown, std::function<bool()> ended);

    void dispose() const;
    // Disposed, or ended by itself.
    [[nodiscard]] bool isDisposed() const;
    [[nodiscard]] bool isEmpty() const { return !_state; }

private:
    struct State {
        std::function<void()> teardown;
        std::function<bool()> ended;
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
    // Entries held: ended ones are dropped at the next add(), so a bag that lives as
    // long as its screen stays as large as what is still running.
    [[nodiscard]] std::size_t size() const { return _items.size(); }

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

} // namespace reactive
