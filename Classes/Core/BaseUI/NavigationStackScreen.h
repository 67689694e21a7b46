#pragma once

#include "Platform/UI/NavigationController.h"

namespace core::baseui {

// The navigation stack around every tab root. It keeps the app in portrait: being the
// container, its answers are the ones that count for every screen pushed inside it.
class NavigationStackScreen : public ui::NavigationController {
    Q_OBJECT
public:
    explicit NavigationStackScreen(ui::ViewController *rootViewController = nullptr,
                                         QObject *parent = nullptr);

    [[nodiscard]] virtual bool shouldAutorotate() const { return false; }
    // Portrait only (mask 2).
    [[nodiscard]] virtual int supportedInterfaceOrientations() const;
    // True for portrait and portrait upside down.
    [[nodiscard]] virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const;
};

} // namespace core::baseui
