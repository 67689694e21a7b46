#include "Classes/Core/BaseUI/PushScreen.h"

#include "Platform/UI/BottomBar.h"
#include "Platform/UI/NavigationController.h"

namespace core {

void pushHidingBottomBar(ui::ViewController *from, ui::ViewController *screen)
{
    if (!screen)
        return;
    ui::NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation) {
        delete screen;
        return;
    }
    ui::setHidesBottomBarWhenPushed(screen, true);
    navigation->pushViewController(screen, true);
}

} // namespace core
