/*
 * Implements the screen object: a lazily built root view, a tree of parent and child screens, a
 * chain of presented screens, and an appearance state machine. view() builds the view through
 * loadView() and then viewDidLoad(). addChildViewController makes the parent the child's QObject
 * owner. presentViewController walks to the newest presented screen and hands the new one to the
 * host window. beginAppearanceTransition and endAppearanceTransition run in pairs, and each
 * forwards to childViewControllersForAppearance() while forwarding is on. The parent and
 * presentation links are raw pointers that the destructor clears on both sides.
 */
#include "Platform/UI/ViewController.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    // Children and presented screens are deleted after this body by ~QObject; cut
    // their links first so that they never reach back into this half-destroyed object.
    for (ViewController *child : std::as_const(_children))
        child->_parentViewController = nullptr;
    if (_presented)
        _presented->_presenting = nullptr;
    if (_presenting)
        _presenting->_presented = nullptr;
    // Removes this from the parent's list so that a later walk of _children never reaches a freed
    // pointer.
    if (_parentViewController)
        _parentViewController->_children.removeAll(this);
    // _view is a QPointer: if the view was already deleted elsewhere it is null here, and deleting
    // null does nothing.
    delete _view.data();
}

View *ViewController::view()
{
    // Built on first access only. If an overriding loadView sets no view, a plain View stands in,
    // so view() never returns null. Because _view is a QPointer, a view deleted elsewhere is built
    // again, with viewDidLoad, on the next call.
    if (!_view) {
        loadView();
        if (!_view)
            setView(new View());
        viewDidLoad();
    }
    return _view;
}

void ViewController::loadView()
{
    auto *view = new View();
    view->setFrame(Screen::bounds());
    setView(view);
}

void ViewController::setView(View *view)
{
    // Keeps the view's back link in step: the old view is unlinked before the new one is linked,
    // and setting the same view again does nothing.
    if (_view == view)
        return;
    if (_view)
        _view->_viewController = nullptr;
    _view = view;
    if (view)
        view->_viewController = this;
}

void ViewController::setTitle(const QString &title)
{
    _title = title;
    // This creates the navigation item if none exists yet. tabBarItem() copies the title only when
    // it first creates the item, so later titles do not reach an existing tab bar item.
    navigationItem()->setTitle(title);
}

NavigationItem *ViewController::navigationItem()
{
    // Parented to this controller; if the item is deleted, the QPointer clears and the next call
    // makes a fresh one.
    if (!_navigationItem)
        _navigationItem = new NavigationItem(this);
    return _navigationItem;
}

TabBarItem *ViewController::tabBarItem()
{
    if (!_tabBarItem) {
        _tabBarItem = new TabBarItem(this);
        _tabBarItem->setTitle(_title);
    }
    return _tabBarItem;
}

void ViewController::addChildViewController(ViewController *child)
{
    // Null, this screen itself, and a child already under this screen are ignored.
    if (!child || child == this || child->_parentViewController == this)
        return;
    // A child under another parent leaves that parent's list first. It is then owned by this
    // screen as a QObject. The will/didMove calls are left to the container.
    child->removeFromParentViewController();
    child->setParent(this);
    child->_parentViewController = this;
    _children.append(child);
}

void ViewController::removeFromParentViewController()
{
    // Only the containment links are cut: the QObject parent stays, so the old parent still
    // deletes the screen unless it is reparented.
    if (!_parentViewController)
        return;
    _parentViewController->_children.removeAll(this);
    _parentViewController = nullptr;
}

NavigationController *ViewController::navigationController() const
{
    // Follows parent links only, never presentation links.
    for (ViewController *c = _parentViewController; c; c = c->_parentViewController) {
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = _parentViewController; c; c = c->_parentViewController) {
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    }
    return nullptr;
}

void ViewController::presentViewController(ViewController *controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller)
        return;
    ViewController *presenter = this;
    // Presentations stack. For example, if A presents B, A->presentViewController(C) walks from A
    // to B, so B presents C.
    while (presenter->_presented)
        presenter = presenter->_presented;
    if (controller == presenter || controller->_presenting) {
        qWarning("ui::ViewController: the controller is already presented");
        return;
    }
    Window *window = presenter->hostWindow();
    if (!window) {
        qWarning("ui::ViewController: cannot present from a screen that is in no window");
        // Ownership was taken from the caller, so the controller is disposed of here.
        controller->deleteLater();
        return;
    }
    // The controller is detached from any container, owned by the presenter and linked both ways
    // before the window is told.
    controller->removeFromParentViewController();
    controller->setParent(presenter);
    controller->_presenting = presenter;
    presenter->_presented = controller;
    window->presentController(controller, animated, std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // From a presenter, the target is what it presents. Otherwise the target is the nearest
    // presented screen up the parent chain, this one included. This method clears no links itself.
    ViewController *target = _presented;
    if (!target) {
        for (ViewController *c = this; c; c = c->_parentViewController) {
            if (c->_presenting) {
                target = c;
                break;
            }
        }
    }
    if (!target)
        return;
    // A target in no window stays shown, and its completion is never called.
    if (Window *window = target->hostWindow())
        window->dismissController(target, animated, std::move(completion));
}

ViewController *ViewController::presentingViewController() const
{
    for (const ViewController *c = this; c; c = c->_parentViewController) {
        if (c->_presenting)
            return c->_presenting;
    }
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Repeated calls in the same direction are ignored, but the direction may flip
        // mid-transition, for example from Appearing to Disappearing.
        if (_appearance == AppearanceState::Appeared || _appearance == AppearanceState::Appearing)
            return;
        // The view is built before viewWillAppear, so overrides can use it.
        view();
        _appearance = AppearanceState::Appearing;
        _appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (_appearance == AppearanceState::Disappeared || _appearance == AppearanceState::Disappearing)
            return;
        _appearance = AppearanceState::Disappearing;
        _appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    // Children are picked after the will* call, so a child shown during viewWillAppear is
    // forwarded too.
    const QList<ViewController *> children =
        _forwardsAppearance ? childViewControllersForAppearance() : QList<ViewController *>{};
    for (ViewController *child : children)
        child->beginAppearanceTransition(appearing, animated);
    if (appearing && _view)
        _view->layoutIfNeeded();
}

void ViewController::endAppearanceTransition()
{
    // The did* call gets the animated flag recorded at begin. With no transition in progress,
    // neither this screen nor its children are touched.
    if (_appearance == AppearanceState::Appearing) {
        _appearance = AppearanceState::Appeared;
        if (_view)
            _view->layoutIfNeeded();
        viewDidAppear(_appearanceAnimated);
    } else if (_appearance == AppearanceState::Disappearing) {
        _appearance = AppearanceState::Disappeared;
        viewDidDisappear(_appearanceAnimated);
    } else {
        return;
    }
    // Children are picked again, so visibility changes made between begin and end count.
    const QList<ViewController *> children =
        _forwardsAppearance ? childViewControllersForAppearance() : QList<ViewController *>{};
    for (ViewController *child : children)
        child->endAppearanceTransition();
}

void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

QList<ViewController *> ViewController::childViewControllersForAppearance() const
{
    QList<ViewController *> list;
    if (!_view)
        return list;
    for (ViewController *child : _children) {
        // A child counts only when its view is loaded, lies inside this view's tree, and would be
        // visible when this view is.
        if (child->_view && child->_view->isVisibleTo(_view) && _view->isAncestorOf(child->_view))
            list.append(child);
    }
    return list;
}

Window *ViewController::hostWindow() const
{
    for (const ViewController *c = this; c; c = c->_parentViewController) {
        // The first loaded view up the parent chain decides: if its top-level widget is not a
        // Window, the result is null, even when a higher screen's view is in one.
        if (c->_view)
            return qobject_cast<Window *>(c->_view->window());
    }
    return nullptr;
}

} // namespace ui
