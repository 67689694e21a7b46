#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>

namespace ui {

class NavigationBar;

// A stack of screens under a navigation bar. Pushing slides the new screen in from
// the right, popping slides it out (instantly in instant animation mode). The stack
// owns its screens; popped ones are deleted after the transition.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *rootViewController = nullptr, QObject *parent = nullptr);

    void pushViewController(ViewController *controller, bool animated);
    // The popped screen (deleted once the transition is over), or null at the root.
    ViewController *popViewControllerAnimated(bool animated);
    QList<ViewController *> popToRootViewControllerAnimated(bool animated);
    QList<ViewController *> popToViewController(ViewController *controller, bool animated);
    // Screens left out of the new stack are deleted.
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);

    [[nodiscard]] QList<ViewController *> viewControllers() const;
    [[nodiscard]] ViewController *topViewController() const;
    // What this stack presents (or its top screen presents), else the top screen.
    [[nodiscard]] ViewController *visibleViewController() const;

    NavigationBar *navigationBar();
    // Lays `view` over the whole stack, bar included, at its own frame in the stack's
    // view (a full-screen panel): above the bar and above every screen pushed or popped
    // later, and it takes the touches there. The stack's view owns it from then on;
    // removeFromSuperview() takes it away. Adding it again brings it to the top.
    void addOverlayView(View *view);
    // The overlays on show, bottom first.
    [[nodiscard]] QList<View *> overlayViews() const;
    [[nodiscard]] bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Kept for screens that switch the swipe-back gesture off; there is no such gesture here.
    [[nodiscard]] bool interactivePopGestureEnabled() const { return _interactivePopGestureEnabled; }
    void setInteractivePopGestureEnabled(bool enabled) { _interactivePopGestureEnabled = enabled; }

protected:
    void loadView() override;
    [[nodiscard]] QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void transition(ViewController *from, ViewController *to, bool forward, bool animated,
                    const QList<ViewController *> &removed);
    void layoutContainer();
    void updateBar();
    [[nodiscard]] QRectF contentFrame() const;
    QList<ViewController *> popTo(int index, bool animated);

    void raiseOverlays();

    QList<QPointer<ViewController>> _stack;
    QList<QPointer<View>> _overlays;
    QPointer<NavigationBar> _bar;
    bool _barHidden = false;
    bool _interactivePopGestureEnabled = true;
    bool _transitioning = false;
};

} // namespace ui
