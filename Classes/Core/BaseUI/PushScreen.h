#pragma once

namespace ui {
class ViewController;
}

namespace core {

// Pushes `screen` on the navigation stack of `from`, animated, with the tab bar hidden
// while it is there (the lists and tab roots open their screens so). Without a stack the
// screen is deleted: the caller has handed it over. A null screen does nothing.
void pushHidingBottomBar(ui::ViewController *from, ui::ViewController *screen);

} // namespace core
