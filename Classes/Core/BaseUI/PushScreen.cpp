/*
 * Pushes screens onto the caller's navigation stack with the bottom bar hidden. The message centre
 * opens at once when a login token is stored, and otherwise after a login completes.
 */
#include "Classes/Core/BaseUI/PushScreen.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/NavigationController.h"

namespace core::baseui {

void pushHidingBottomBar(ui::ViewController *from, ui::ViewController *screen)
{
    if (!screen)
        return;
    ui::NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (!navigation) {
        // The caller has already handed the screen over, so it is deleted here rather than left
        // behind when there is no stack.
        delete screen;
        return;
    }
    ui::setHidesBottomBarWhenPushed(screen, true);
    navigation->pushViewController(screen, true);
}

void openMessageCentre(ui::ViewController *from, reactive::SerialDisposable &loginRequest)
{
    // A non-empty stored token counts as logged in.
    if (!core::storage::SettingsStore::getLoginToken().isEmpty()) {
        pushHidingBottomBar(from, ScreenFactory::shared().makeMessageCenter());
        return;
    }
    const auto &login = core::appservices::AppServices::shared().login;
    if (!login)
        return;
    // Only a completion handler is given, so the push follows the login's completion, not its
    // value; the guard ties the callback to from.
    loginRequest.set(login().subscribe({}, {}, reactive::guard(from, [from] {
        pushHidingBottomBar(from, ScreenFactory::shared().makeMessageCenter());
    })));
}

} // namespace core::baseui
