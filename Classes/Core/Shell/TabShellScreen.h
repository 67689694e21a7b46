#pragma once

#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/TabBarController.h"

#include <QColor>
#include <QPointer>
#include <QString>

namespace core::shell {

// The tab shell: five tabs, each a navigation stack around the tab root that the
// screen factory makes for it. It decides itself which tab taps may switch: the
// research tab wants a login first.
class TabShellScreen : public ui::TabBarController {
    Q_OBJECT

public:
    static constexpr int kTabCount = 5;
    static constexpr int kAnalystTabIndex = 2;
    // What lies behind the tab bar's items.
    static inline const QColor kTabBarBackingColor{36, 36, 36};

    explicit TabShellScreen(QObject *parent = nullptr);
    ~TabShellScreen() override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The research tab (its root declares ScreenRole::ResearchTabRoot; the core cannot
    // link it) while logged out: asks for a login, refuses the switch, and
    // selects the tab once the login has succeeded. Every other tap switches.
    bool shouldSelectViewController(ui::ViewController *controller) override;

private:
    // Titles `controller` and wraps it in the tab's navigation stack, which carries the
    // tab item (`unselect` shown normally, `select` while selected).
    ui::ViewController *viewControllerWithController(ui::ViewController *controller, const QString &title,
                                                     const QString &unselect, const QString &select);
    // Lays the grey backing behind everything in the tab bar.
    void setBackGroundColor();

    QPointer<ui::View> _tabBarBacking;
    // The pending login of a research-tab tap; a new tap replaces it.
    reactive::SerialDisposable _loginRequest;  // keep last
};

} // namespace core::shell
