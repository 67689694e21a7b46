/*
 * Stores the flag as a dynamic Qt property on the screen, so any controller can carry it without a
 * field of its own; a null controller is ignored when setting and reads as false.
 */
#include "Platform/UI/BottomBar.h"

#include "Platform/UI/NavigationController.h"

namespace ui {

namespace {
constexpr char kHidesBottomBarProperty[] = "hidesBottomBarWhenPushed";
}

void setHidesBottomBarWhenPushed(ViewController *controller, bool hides)
{
    if (controller)
        controller->setProperty(kHidesBottomBarProperty, hides);
}

bool hidesBottomBarWhenPushed(const ViewController *controller)
{
    return controller && controller->property(kHidesBottomBarProperty).toBool();
}

bool stackHidesBottomBar(const NavigationController *navigation)
{
    if (!navigation)
        return false;
    const QList<ViewController *> stack = navigation->viewControllers();
    // Starts at index 1: the root never hides the bar, even when flagged.
    for (qsizetype i = 1; i < stack.size(); ++i) {
        if (hidesBottomBarWhenPushed(stack.at(i)))
            return true;
    }
    return false;
}

} // namespace ui
