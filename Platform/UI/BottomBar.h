#pragma once

namespace ui {

class NavigationController;
class ViewController;

// The phone's "hides bottom bar when pushed": while a screen with the flag is on a tab's
// navigation stack above its root, the tab bar is hidden and the stack takes the whole
// height; it comes back when that screen is popped. Set it before the push.
void setHidesBottomBarWhenPushed(ViewController *controller, bool hides);
[[nodiscard]] bool hidesBottomBarWhenPushed(const ViewController *controller);

// Whether `navigation`'s stack hides the bottom bar now (a flagged screen above its root).
[[nodiscard]] bool stackHidesBottomBar(const NavigationController *navigation);

} // namespace ui
