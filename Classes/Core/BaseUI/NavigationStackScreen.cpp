/*
 * Keeps the navigation stack in portrait by answering every orientation query with BaseScreen's
 * portrait values.
 */
#include "Classes/Core/BaseUI/NavigationStackScreen.h"

#include "Classes/Core/BaseUI/BaseScreen.h"

namespace core::baseui {

NavigationStackScreen::NavigationStackScreen(ui::ViewController *rootViewController, QObject *parent)
    : ui::NavigationController(rootViewController, parent)
{
}

int NavigationStackScreen::supportedInterfaceOrientations() const
{
    return BaseScreen::kOrientationMaskPortrait;
}

bool NavigationStackScreen::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    // Every landscape value returns false, so no rotation away from portrait is accepted.
    return orientation == BaseScreen::kOrientationPortrait
        || orientation == BaseScreen::kOrientationPortraitUpsideDown;
}

} // namespace core::baseui
