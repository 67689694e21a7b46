#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <memory>

namespace reactive {

// A value that others observe: value() sends the current value at once, then every
// change; changes() only the later changes. Setting an equal value sends nothing.
// Destroying the variable completes its observers.
template <typename T>
class Variable {
public:
    explicit Variable(T initial = T{})
        : _core(std::make_shared<Core>(std::move(initial)))
    {
    }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

    [[nodiscard]] const T &current() const { return _core->value; }
    void set(const T &value)
    {
        if (_core->value == value)
            return;
        _core->value = value;
        _core->changes.sendNext(value);
    }

    [[nodiscard]] Signal<T> value() const
    {
        std::weak_ptr<Core> weak = _core;
        return Signal<T>([weak](const Subscriber<T> &out) {
            auto core = weak.lock();
            if (!core) {
                out.sendCompleted();
                return Disposable();
            }
            out.sendNext(core->value);
            if (out.isStopped())
                return Disposable();
            return core->changes.signal().subscribe([out](const T &v) { out.sendNext(v); },
                                                    [out](const Error &e) { out.sendError(e); },
                                                    [out] { out.sendCompleted(); });
        });
    }
    [[nodiscard]] Signal<T> changes() const { return _core->changes.signal(); }

private:
    struct Core {
        explicit Core(T initial)
            : value(std::move(initial))
        {
        }
        T value;
        Subject<T> changes;
    };
    std::shared_ptr<Core> _core;
};

} // namespace reactive
