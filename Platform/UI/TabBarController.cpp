/*
 * Keeps the tab screens in _tabs and shows only the selected one's view, stacked under the TabBar
 * inside the container. A change of selection is bracketed in appearance transitions while this
 * controller is appearing or on screen. setViewControllers() and setSelectedIndex() update the
 * index, then installTabs() rebuilds the bar's items, hides the other loaded views and lays out.
 * layoutContainer() puts the bar at the bottom and gives the selected view the rest, or the full
 * height when the selected stack hides the bar. Taps on the bar come back through tapTabAt().
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/BottomBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/View.h"

namespace ui {

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent)
{
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    // The old selection is read before _tabs is cleared, so it can be kept if it appears in the
    // new list.
    ViewController *previous = selectedViewController();
    const QList<ViewController *> old = viewControllers();
    _tabs.clear();
    for (ViewController *controller : controllers) {
        // Null entries and repeats are skipped, so [A, B, A] becomes [A, B].
        if (!controller || _tabs.contains(controller))
            continue;
        addChildViewController(controller);
        _tabs.append(controller);
    }
    const auto state = appearanceState();
    const bool appeared = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    const qsizetype keptIndex = _tabs.indexOf(previous);
    // The old selection keeps its new position if it is still listed; otherwise the first tab is
    // selected, and an empty list gives -1. With B selected in [A, B, C], the new list [C, B]
    // selects index 1.
    _selectedIndex = _tabs.isEmpty() ? -1 : int(keptIndex >= 0 ? keptIndex : 0);
    ViewController *selected = selectedViewController();
    // Transitions begin before installTabs() swaps the views and end after it, so both children
    // see the start before the change and the end after it.
    if (appeared && previous != selected) {
        if (previous)
            previous->beginAppearanceTransition(false, false);
        if (selected)
            selected->beginAppearanceTransition(true, false);
    }
    installTabs();
    if (appeared && previous != selected) {
        if (previous)
            previous->endAppearanceTransition();
        if (selected)
            selected->endAppearanceTransition();
    }
    // Screens left out of the new list lose their parent and get their loaded view hidden. They
    // are then deleted by deleteLater(), once control returns to the event loop.
    for (ViewController *controller : old) {
        if (!_tabs.contains(controller)) {
            controller->removeFromParentViewController();
            if (controller->isViewLoaded())
                controller->view()->hide();
            controller->deleteLater();
        }
    }
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> list;
    for (const auto &controller : _tabs) {
        if (controller)
            list.append(controller);
    }
    return list;
}

ViewController *TabBarController::selectedViewController() const
{
    return _selectedIndex >= 0 && _selectedIndex < _tabs.size() ? _tabs.at(_selectedIndex).data() : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // An out-of-range index or the current index does nothing. Unlike tapTabAt(), this never
    // consults shouldSelectViewController().
    if (index < 0 || index >= _tabs.size() || index == _selectedIndex)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = _tabs.at(index);
    const auto state = appearanceState();
    const bool appeared = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    if (appeared) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    _selectedIndex = index;
    installTabs();
    if (appeared) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

TabBar *TabBarController::tabBar()
{
    // view() is called only for its side effect of loading the view, which is where _tabBar is
    // created.
    view();
    return _tabBar;
}

void TabBarController::tapTabAt(int index)
{
    // A slot whose controller has been deleted is ignored as well.
    if (index < 0 || index >= _tabs.size() || !_tabs.at(index))
        return;
    ViewController *controller = _tabs.at(index);
    if (!shouldSelectViewController(controller))
        return;
    // Tapping the current tab pops a navigation stack to its root, animated. Other kinds of screen
    // get nothing.
    if (index == _selectedIndex) {
        if (auto *navigation = qobject_cast<NavigationController *>(controller))
            navigation->popToRootViewControllerAnimated(true);
        return;
    }
    setSelectedIndex(index);
}

bool TabBarController::shouldSelectViewController(ViewController *)
{
    return true;
}

void TabBarController::loadView()
{
    // The container is given layoutContainer() as its layout step.
    auto *container = new LayoutView([this] { layoutContainer(); });
    container->setFrame(Screen::bounds());
    setView(container);
    _tabBar = new TabBar(container);
    // Taps on the bar go through tapTabAt(), so shouldSelectViewController() applies to them.
    _tabBar->_tapHandler = [this](int index) { tapTabAt(index); };
    // installTabs() does nothing while there is no view, so tabs set before loading are installed
    // here.
    installTabs();
}

QList<ViewController *> TabBarController::childViewControllersForAppearance() const
{
    ViewController *selected = selectedViewController();
    // Only the selected tab takes part in this controller's appearance changes.
    return selected ? QList<ViewController *>{selected} : QList<ViewController *>{};
}

void TabBarController::installTabs()
{
    View *container = viewIfLoaded();
    if (!container || !_tabBar)
        return;
    QList<TabBarItem *> items;
    for (const auto &controller : std::as_const(_tabs))
        items.append(controller ? controller->tabBarItem() : nullptr);
    _tabBar->setItems(items);
    _tabBar->setSelectedIndex(_selectedIndex);
    ViewController *selected = selectedViewController();
    for (const auto &controller : std::as_const(_tabs)) {
        // Only views that are already loaded get hidden; hiding never loads a view.
        if (!controller || controller == selected)
            continue;
        if (View *view = controller->viewIfLoaded())
            view->hide();
    }
    if (selected) {
        // The selected view is loaded if needed and stacked beneath the bar, so the bar draws on
        // top of it.
        View *view = selected->view();
        container->addSubview(view);
        view->stackUnder(_tabBar);
        view->show();
    }
    layoutContainer();
}

void TabBarController::layoutContainer()
{
    View *container = viewIfLoaded();
    if (!container || !_tabBar)
        return;
    const QRectF bounds = container->bounds();
    // The bar always takes the bottom kTabBarHeight of the container, even when it is hidden.
    _tabBar->setFrame(0, bounds.height() - style::kTabBarHeight, bounds.width(), style::kTabBarHeight);
    _tabBar->setHidden(bottomBarHidden());
    if (ViewController *selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(contentFrame());
}

QRectF TabBarController::contentFrame() const
{
    const View *container = viewIfLoaded();
    const QRectF bounds = container ? container->bounds() : Screen::bounds();
    // With the bar shown, a 568-high container and a bar height of 49 give content 519 high. The
    // height is clamped at zero when the container is shorter than the bar.
    const qreal bar = bottomBarHidden() ? 0.0 : style::kTabBarHeight;
    return {0, 0, bounds.width(), qMax(0.0, bounds.height() - bar)};
}

bool TabBarController::bottomBarHidden() const
{
    // qobject_cast gives null when the selected screen is not a navigation stack.
    return stackHidesBottomBar(qobject_cast<const NavigationController *>(selectedViewController()));
}

void TabBarController::updateBottomBar()
{
    // Relaying out reads bottomBarHidden() again, which shows or hides the bar and resizes the
    // content.
    layoutContainer();
}

} // namespace ui
