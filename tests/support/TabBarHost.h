#pragma once

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

namespace qmtest {

// Shows `root` the way the app shows its screens: on a navigation stack in the selected
// tab of a tab bar, the root of `window`, made the key window. The screen on top of the
// stack is then the app's visible screen (core::baseui::BaseListScreen::visibleViewController),
// the one that a new market connection reloads. The window owns tab bar, stack and root.
inline ui::NavigationController *showInTabBar(ui::Window &window, ui::ViewController *root)
{
    auto *stack = new ui::NavigationController(root);
    auto *tabs = new ui::TabBarController();
    tabs->setViewControllers({stack});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    return stack;
}

} // namespace qmtest
