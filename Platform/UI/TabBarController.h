#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>
#include <QPointer>

namespace ui {

class TabBar;

// Screens side by side behind a tab bar; one is shown at a time. A tap on a tab asks
// shouldSelectViewController() first; setSelectedIndex() switches without asking.
// Tapping the selected tab of a navigation stack pops it to its root.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    // Takes ownership; screens left out of the new list are deleted.
    void setViewControllers(const QList<ViewController *> &controllers);
    [[nodiscard]] QList<ViewController *> viewControllers() const;
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    [[nodiscard]] ViewController *selectedViewController() const;
    TabBar *tabBar();

    // What a tap on tab `index` does.
    void tapTabAt(int index);

    // Shows or hides the tab bar as the selected stack asks (see BottomBar.h); the
    // stacks call it when they change.
    void updateBottomBar();

protected:
    // Consulted on each tap on a tab; false keeps the current tab.
    virtual bool shouldSelectViewController(ViewController *controller);

    void loadView() override;
    [[nodiscard]] QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void layoutContainer();
    void installTabs();
    [[nodiscard]] QRectF contentFrame() const;
    [[nodiscard]] bool bottomBarHidden() const;

    QList<QPointer<ViewController>> _tabs;
    QPointer<TabBar> _tabBar;
    int _selectedIndex = -1;
};

} // namespace ui
