/*
 * Keeps an ordered stack of child view controllers and shows the top one's view under a
 * NavigationBar inside a container view. Push, pop and setViewControllers first change _stack and
 * the parent–child links, then, once the view is loaded, call transition(). That puts the new
 * top's view in place, drives the appearance callbacks, updates the bar and either sets frames at
 * once or slides both views, ending in one callback that hides the old view and deletes removed
 * screens. _transitioning is set for the length of a slide; while it is set, layoutContainer
 * leaves the top view's frame to the animation, and each stack change first finishes the running
 * slide.
 */
#include "Platform/UI/NavigationController.h"

#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/InteractionHold.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Style.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/View.h"

#include <memory>

namespace ui {

// The root becomes a child and the first stack entry; its view is only added in loadView.
NavigationController::NavigationController(ViewController *rootViewController, QObject *parent)
    : ViewController(parent)
{
    if (rootViewController) {
        addChildViewController(rootViewController);
        _stack.append(rootViewController);
    }
}

void NavigationController::loadView()
{
    // The container reruns layoutContainer whenever it lays out, which keeps the bar and the top
    // view sized to it.
    auto *container = new LayoutView([this] { layoutContainer(); });
    container->setFrame(Screen::bounds());
    setView(container);
    _bar = new NavigationBar(container);
    // The bar's back chevron pops one screen with animation.
    _bar->_backHandler = [this] { popViewControllerAnimated(true); };
    _bar->setHidden(_barHidden);
    if (ViewController *top = topViewController()) {
        View *topView = top->view();
        container->addSubview(topView);
        topView->show();
        // Kept below the bar so the bar stays drawn over the screen.
        topView->stackUnder(_bar);
    }
    layoutContainer();
    updateBar();
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    // A null or already stacked controller is ignored, so a screen never appears twice.
    if (!controller || viewControllers().contains(controller))
        return;
    if (_transitioning)
        Animation::finishAnimationsOf(this); // its own slide, not other views' motions
    // Read before the append so it is the outgoing screen (null on an empty stack).
    ViewController *from = topViewController();
    addChildViewController(controller);
    _stack.append(controller);
    // Before the view loads only the stack changes; loadView shows whatever is on top then.
    if (isViewLoaded())
        transition(from, controller, true, animated, {});
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    // With [A, B, C] the target index is 1 and popTo returns [C]; with only the root the index is
    // −1 and nothing is popped.
    const QList<ViewController *> popped = popTo(int(viewControllers().size()) - 2, animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    return popTo(0, animated);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    // indexOf gives −1 for a controller not in the stack, which popTo rejects.
    return popTo(int(viewControllers().indexOf(controller)), animated);
}

QList<ViewController *> NavigationController::popTo(int index, bool animated)
{
    if (_transitioning)
        Animation::finishAnimationsOf(this); // its own slide, not other views' motions
    const QList<ViewController *> list = viewControllers();
    // Valid targets run from 0 to size − 2; the top itself or an index outside the stack pops
    // nothing.
    if (index < 0 || index >= list.size() - 1)
        return {};
    // For [A, B, C, D] and index 1, removed is [C, D] and the slide goes from D straight back to
    // B.
    const QList<ViewController *> removed = list.mid(index + 1);
    for (ViewController *controller : removed) {
        // Popped screens leave the stack and their parent now, but are deleted only after the
        // transition, or on the next event loop when nothing is shown.
        _stack.removeAll(controller);
        controller->removeFromParentViewController();
    }
    if (isViewLoaded()) {
        transition(list.last(), list.at(index), false, animated, removed);
    } else {
        for (ViewController *controller : removed)
            controller->deleteLater();
    }
    return removed;
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    if (_transitioning)
        Animation::finishAnimationsOf(this); // its own slide, not other views' motions
    // removed holds every old screen absent from the new list; screens in both lists stay
    // children.
    const QList<ViewController *> old = viewControllers();
    QList<ViewController *> removed;
    for (ViewController *controller : old) {
        if (!controllers.contains(controller))
            removed.append(controller);
    }
    _stack.clear();
    for (ViewController *controller : controllers) {
        // Nulls and repeats in the new list are skipped.
        if (!controller || _stack.contains(controller))
            continue;
        addChildViewController(controller);
        _stack.append(controller);
    }
    for (ViewController *controller : removed)
        controller->removeFromParentViewController();

    ViewController *from = old.isEmpty() ? nullptr : old.last();
    ViewController *to = topViewController();
    // With no view or an empty new stack there is nothing to slide: the old top, if its view is
    // loaded, gets a plain disappearance and is hidden.
    if (!isViewLoaded() || !to) {
        if (from && !to && from->isViewLoaded()) {
            from->beginAppearanceTransition(false, false);
            from->view()->hide();
            from->endAppearanceTransition();
        }
        for (ViewController *controller : removed)
            controller->deleteLater();
        updateBar();
        return;
    }
    // The new top slides in as a push only when it was not in the old stack; an old screen brought
    // back to the top slides in as a pop.
    transition(from, to, !old.contains(to), animated, removed);
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> list;
    // Entries of _stack go null when a controller is deleted; they are skipped here rather than
    // removed.
    for (const auto &controller : _stack) {
        if (controller)
            list.append(controller);
    }
    return list;
}

ViewController *NavigationController::topViewController() const
{
    const QList<ViewController *> list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController *NavigationController::visibleViewController() const
{
    if (ViewController *presented = presentedViewController())
        return presented;
    ViewController *top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

NavigationBar *NavigationController::navigationBar()
{
    // Calling view() loads it, so _bar exists on return.
    view();
    return _bar;
}

void NavigationController::addOverlayView(View *overlay)
{
    if (!overlay)
        return;
    // Removing the earlier entry first puts a re-added overlay last, so it ends highest when
    // raiseOverlays runs; dead pointers are pruned at the same time.
    _overlays.removeAll(overlay);
    _overlays.removeIf([](const QPointer<View> &v) { return !v; });
    _overlays.append(overlay);
    view()->addSubview(overlay);
}

QList<View *> NavigationController::overlayViews() const
{
    QList<View *> list;
    for (const QPointer<View> &overlay : _overlays) {
        // An overlay taken off the container drops out even while its pointer still lives.
        if (overlay && isViewLoaded() && overlay->parentWidget() == viewIfLoaded())
            list.append(overlay);
    }
    return list;
}

void NavigationController::raiseOverlays()
{
    // Raised in list order, so the most recently added one ends up on top.
    for (View *overlay : overlayViews())
        overlay->raise();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // contentFrame reads _barHidden, so the relayout gives the top screen the bar's strip or takes
    // it back.
    _barHidden = hidden;
    if (_bar)
        _bar->setHidden(hidden);
    layoutContainer();
}

QList<ViewController *> NavigationController::childViewControllersForAppearance() const
{
    // Only the top screen receives appearance calls forwarded from this controller.
    ViewController *top = topViewController();
    return top ? QList<ViewController *>{top} : QList<ViewController *>{};
}

void NavigationController::transition(ViewController *from, ViewController *to, bool forward, bool animated,
                                      const QList<ViewController *> &removed)
{
    View *container = view();
    View *toView = to->view();
    container->addSubview(toView);
    // Placed below the bar, then the overlays are raised so they stay above the incoming view.
    toView->stackUnder(_bar);
    toView->show();
    raiseOverlays();

    const auto state = appearanceState();
    // Appearance callbacks and animation happen only while this controller is on screen or coming
    // on.
    const bool appeared = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    // from equals to when setViewControllers keeps the same top; then only `to` gets callbacks and
    // nothing slides.
    const bool changing = from && from != to;
    const bool animate = animated && appeared && changing && !Animation::instant();
    if (appeared) {
        if (changing)
            from->beginAppearanceTransition(false, animate);
        to->beginAppearanceTransition(true, animate);
    }
    // The bar shows the new item as soon as the transition starts, not when it ends.
    updateBar();
    // The tab bar goes or comes back as the transition starts.
    if (auto *tabs = qobject_cast<TabBarController *>(parentViewController()))
        tabs->updateBottomBar();

    const QRectF content = contentFrame();
    // Held weakly because a screen may be deleted before the slide finishes.
    QPointer<ViewController> weakFrom(from);
    QPointer<ViewController> weakTo(to);
    QList<QPointer<ViewController>> gone;
    for (ViewController *controller : removed)
        gone.append(controller);
    // No new touch reaches the views while the screens slide (gone with the stack at the latest).
    const auto hold = animate ? std::make_shared<InteractionHold>(this) : nullptr;
    // Runs once: at once without animation, or at the end of the slide.
    const auto finish = reactive::guard(this, [this, weakFrom, weakTo, gone, changing, appeared, content, hold] {
        if (hold)
            hold->end();
        _transitioning = false;
        // The old view is hidden only if it is not top again, and its frame is reset so a later
        // push of it does not start from the shifted spot.
        if (weakFrom && changing && weakFrom->isViewLoaded() && weakFrom != topViewController()) {
            weakFrom->view()->hide();
            weakFrom->view()->setFrame(content);
        }
        if (appeared) {
            if (weakFrom && changing)
                weakFrom->endAppearanceTransition();
            if (weakTo)
                weakTo->endAppearanceTransition();
        }
        for (const auto &controller : gone) {
            if (controller)
                controller->deleteLater();
        }
        // Called after _transitioning is cleared so the top view gets its final frame.
        layoutContainer();
    });

    if (!animate) {
        toView->setFrame(content);
        finish();
        return;
    }
    // From here on layoutContainer leaves the top view's frame alone until finish runs.
    _transitioning = true;
    View *fromView = from->view();
    const qreal width = content.width();
    const qreal shift = width * style::kPushedOutShiftRatio;
    // Push: the new view starts one width to the right and the old one moves left by shift. Pop:
    // the new view starts shift to the left, under the old one, which moves right by a full width.
    // With a width of 320 a pushed view starts at x = 320.
    if (forward) {
        toView->setFrame(content.translated(width, 0));
    } else {
        toView->setFrame(content.translated(-shift, 0));
        toView->stackUnder(fromView);
    }
    QPointer<View> weakToView(toView);
    QPointer<View> weakFromView(fromView);
    Animation::animate(this, style::kPushDuration, [=] {
        if (weakToView)
            weakToView->setFrame(content);
        if (weakFromView)
            weakFromView->setFrame(forward ? content.translated(-shift, 0) : content.translated(width, 0));
    }, finish);
}

void NavigationController::layoutContainer()
{
    if (!isViewLoaded() || !_bar)
        return;
    const QRectF bounds = view()->bounds();
    // The bar always spans the full width at the top, hidden or not.
    _bar->setFrame(0, 0, bounds.width(), NavigationBar::barHeight());
    // During a slide the animation owns the screens' frames.
    if (_transitioning)
        return;
    if (ViewController *top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

void NavigationController::updateBar()
{
    if (!_bar)
        return;
    ViewController *top = topViewController();
    // The back chevron is offered whenever the stack holds more than one screen.
    _bar->setItem(top ? top->navigationItem() : nullptr, viewControllers().size() > 1);
}

QRectF NavigationController::contentFrame() const
{
    const View *container = viewIfLoaded();
    // Before the view loads, the whole screen's bounds are used.
    if (!container)
        return Screen::bounds();
    const QRectF bounds = container->bounds();
    const qreal top = _barHidden ? 0 : NavigationBar::barHeight();
    // The area below the bar, or the full bounds when the bar is hidden; the height never goes
    // below 0, so a container shorter than the bar gives an empty frame.
    return {0, top, bounds.width(), qMax(0.0, bounds.height() - top)};
}

} // namespace ui
