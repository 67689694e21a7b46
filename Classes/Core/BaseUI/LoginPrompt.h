#pragma once

#include "Platform/Reactive/Signal.h"

#include <functional>

namespace core {

// Asking for a login from screens that may not link the shell. The shell's delegate
// installs its login (ends the current login, shows the login screen, sends one value
// and completes after a successful login); tests install their own.
class LoginPrompt {
public:
    using Requester = std::function<rx::Signal<rx::Unit>()>;
    static void setRequester(Requester requester);
    // The installed login; without one, a signal that never sends.
    [[nodiscard]] static rx::Signal<rx::Unit> login();
};

} // namespace core
