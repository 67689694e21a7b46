#pragma once

#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;
class Window;

// A screen: owns a lazily made root view and receives the life-cycle calls.
//
// view() makes the view on first access (loadView(), then viewDidLoad() once).
// Containers (navigation, tab bar, window, presentation) call will/did appear and
// disappear, and only while the screen is part of a window that is shown: the
// disappearing screen's viewWillDisappear comes before the appearing one's
// viewWillAppear, and both did* calls come after the transition has ended. A screen
// that is already appeared gets no second viewWillAppear.
//
// Ownership: a container owns its children, a presenter what it presents, a window its
// root. A screen popped, dismissed or replaced is deleted once control returns to the
// event loop; keep QPointers to screens that may go away.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    // FullScreen presentations make the screens below disappear; OverFullScreen ones
    // (alerts) leave them appeared.
    enum class ModalPresentationStyle { FullScreen, OverFullScreen };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    View *view();
    [[nodiscard]] bool isViewLoaded() const { return _view != nullptr; }
    [[nodiscard]] View *viewIfLoaded() const { return _view; }

    [[nodiscard]] QString title() const { return _title; }
    // Also the navigation item's title.
    void setTitle(const QString &title);
    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();

    // Containment: the parent owns the child; a container lays out the child's view.
    [[nodiscard]] ViewController *parentViewController() const { return _parentViewController; }
    [[nodiscard]] QList<ViewController *> childViewControllers() const { return _children; }
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    // Told by a container around adding a child (`parent` the container) and around
    // removing it (`parent` null). The layer itself never calls them: containers that
    // switch children do, before and after.
    virtual void willMoveToParentViewController(ViewController *parent) { Q_UNUSED(parent); }
    virtual void didMoveToParentViewController(ViewController *parent) { Q_UNUSED(parent); }
    // The nearest container of that kind above this screen.
    [[nodiscard]] NavigationController *navigationController() const;
    [[nodiscard]] TabBarController *tabBarController() const;

    // Shows `controller` over the whole window and takes ownership of it. When this
    // screen already presents one, the new one goes on top of the newest. A screen that
    // is in no window cannot present: the controller is then deleted, with a warning.
    void presentViewController(ViewController *controller, bool animated,
                               std::function<void()> completion = {});
    // On a presenter: dismisses what it presents (and anything above that). On a
    // presented screen, or a screen inside a presented container: dismisses that.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // The screen that presented this one, or this one's container.
    [[nodiscard]] ViewController *presentingViewController() const;
    [[nodiscard]] ViewController *presentedViewController() const { return _presented; }
    [[nodiscard]] ModalPresentationStyle modalPresentationStyle() const { return _presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { _presentationStyle = style; }

    [[nodiscard]] AppearanceState appearanceState() const { return _appearance; }
    // For containers: the will* call, then (when the transition ends) the did* call.
    // A screen already appeared (or appearing) gets no second appearing call, one already
    // gone none for disappearing.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // On by default: this screen's own appearance calls reach its children
    // (childViewControllersForAppearance()). Off, they stop here, and the screen decides
    // itself when a child appears or disappears (a pager's pages), with the child's
    // beginAppearanceTransition / endAppearanceTransition.
    [[nodiscard]] bool automaticallyForwardsAppearanceMethods() const { return _forwardsAppearance; }
    void setAutomaticallyForwardsAppearanceMethods(bool forwards) { _forwardsAppearance = forwards; }

    // Called on every screen of the key window with a loaded view by
    // Application::sendMemoryWarning().
    virtual void didReceiveMemoryWarning() {}

protected:
    // Makes the root view; an override calls setView(). The default makes a plain view
    // the size of the screen.
    virtual void loadView();
    void setView(View *view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Around each layout pass of the root view.
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The children that appear and disappear with this screen. The default: children
    // whose views are shown inside this screen's view.
    [[nodiscard]] virtual QList<ViewController *> childViewControllersForAppearance() const;

private:
    friend class View;
    friend class Window;

    [[nodiscard]] Window *hostWindow() const;

    QPointer<View> _view;
    QString _title;
    QPointer<NavigationItem> _navigationItem;
    QPointer<TabBarItem> _tabBarItem;
    ViewController *_parentViewController = nullptr;
    QList<ViewController *> _children;
    ViewController *_presenting = nullptr;
    ViewController *_presented = nullptr;
    QList<QPointer<ViewController>> _covered; // screens this presentation made disappear
    ModalPresentationStyle _presentationStyle = ModalPresentationStyle::FullScreen;
    AppearanceState _appearance = AppearanceState::Disappeared;
    bool _appearanceAnimated = false;
    bool _forwardsAppearance = true;
};

} // namespace ui
