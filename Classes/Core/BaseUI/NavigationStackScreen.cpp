#include "Classes/Core/BaseUI/NavigationStackScreen.h"

#include "Classes/Core/BaseUI/BaseScreen.h"

QVNBaseNavigationController::QVNBaseNavigationController(ui::ViewController *rootViewController, QObject *parent)
    : ui::NavigationController(rootViewController, parent)
{
}

int QVNBaseNavigationController::supportedInterfaceOrientations() const
{
    return QVNBaseVC::kOrientationMaskPortrait;
}

bool QVNBaseNavigationController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return orientation == QVNBaseVC::kOrientationPortrait
        || orientation == QVNBaseVC::kOrientationPortraitUpsideDown;
}
