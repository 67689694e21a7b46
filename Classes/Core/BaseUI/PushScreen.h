#pragma once

namespace reactive {
class SerialDisposable;
}

namespace ui {
class ViewController;
}

namespace core::baseui {

// Pushes `screen` on the navigation stack of `from`, animated, with the tab bar hidden
// while it is there (the lists and tab roots open their screens so). Without a stack the
// screen is deleted: the caller has handed it over. A null screen does nothing.
void pushHidingBottomBar(ui::ViewController *from, ui::ViewController *screen);

// The message button of the tab roots: pushes the message centre (ScreenFactory) on the
// stack of `from` as pushHidingBottomBar does, asking for a login first when logged out.
// Then it opens once the login succeeds, if `from` is still there; a login closed
// without success, or no login service, opens nothing. `loginRequest` (the caller's)
// holds the login's subscription; a new one replaces it.
void openMessageCentre(ui::ViewController *from, reactive::SerialDisposable &loginRequest);

} // namespace core::baseui
