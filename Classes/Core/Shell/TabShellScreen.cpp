/*
 * Builds the tab shell from the kTabs rows in bar order. For each row it asks the screen factory
 * for the root and wraps it in a navigation stack that carries the tab item. At load, each tab
 * item gets only the picture it shows at that moment; the other picture is set after the first
 * frame. A grey backing view sits behind the bar and is resized on each layout. Before a tap
 * switches tabs, shouldSelectViewController checks whether the tab is the research root while
 * logged out. If so, it refuses the switch and asks for a login. Once that login completes, the
 * research tab is selected.
 */
#include "Classes/Core/Shell/TabShellScreen.h"

#include "Classes/Core/BaseUI/NavigationStackScreen.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/BaseUI/ScreenRole.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Resources/Resources.h"

#include <QList>
#include <QPointer>

namespace core::shell {

namespace {

// One row per tab. The two picture fields are names passed to ui::Image::named.
struct TabSpec {
    core::baseui::ScreenFactory::TabRoot root;
    const char *title;
    const char *unselectedImage;
    const char *selectedImage;
};

// Row order is the tab bar's order. The Analyst row must stay at kAnalystTabIndex (2), because
// that index is selected after a successful login.
const TabSpec kTabs[TabShellScreen::kTabCount] = {
    {core::baseui::ScreenFactory::TabRoot::HeadLines, "头条内参", "headlines_u.png", "headlines_s.png"},
    {core::baseui::ScreenFactory::TabRoot::Portfolio, "自选", "portifolio_u.png", "portifolio_s.png"},
    {core::baseui::ScreenFactory::TabRoot::Analyst, "研究员", "analyst_Graff", "analyst_Blaff"},
    {core::baseui::ScreenFactory::TabRoot::Market, "行情", "market_u.png", "market_s.png"},
    {core::baseui::ScreenFactory::TabRoot::Mine, "我的", "mine_u.png", "mine_s.png"},
};

} // namespace

TabShellScreen::TabShellScreen(QObject *parent)
    : ui::TabBarController(parent)
{
}

TabShellScreen::~TabShellScreen() = default;

void TabShellScreen::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    qmres::init();
    QList<ui::ViewController *> tabs;
    for (const TabSpec &tab : kTabs) {
        ui::ViewController *root = core::baseui::ScreenFactory::shared().makeTabRoot(tab.root);
        // A tab without an installed maker still gets a plain screen. This keeps five items, so
        // the bar's indices match the rows of kTabs.
        if (!root)
            root = new ui::ViewController();
        // Picture names are passed empty here. The two loops below set the real pictures.
        tabs.append(viewControllerWithController(root, QString::fromUtf8(tab.title), QString(), QString()));
    }
    setViewControllers(tabs);
    // The bar shows the selected tab's selected picture and the others' plain ones; the
    // pictures it does not show yet are decoded after the first frame.
    const int shown = selectedIndex();
    // These are QPointers so that the deferred call skips any item destroyed before it runs.
    QList<QPointer<ui::TabBarItem>> items;
    for (int i = 0; i < kTabCount; ++i) {
        ui::TabBarItem *item = tabs.at(i)->tabBarItem();
        items.append(item);
        if (i == shown)
            item->setSelectedImage(ui::Image::named(QString::fromLatin1(kTabs[i].selectedImage)));
        else
            item->setImage(ui::Image::named(QString::fromLatin1(kTabs[i].unselectedImage)));
    }
    // The deferred call gives each item the picture the first loop skipped, so every item ends
    // with both. `shown` is captured by value, so a tab selected in the meantime still gets both
    // pictures.
    AppDelegate::afterFirstFrame(this, [items, shown] {
        for (int i = 0; i < kTabCount; ++i) {
            ui::TabBarItem *item = items.at(i);
            if (!item)
                continue;
            if (i == shown)
                item->setImage(ui::Image::named(QString::fromLatin1(kTabs[i].unselectedImage)));
            else
                item->setSelectedImage(ui::Image::named(QString::fromLatin1(kTabs[i].selectedImage)));
        }
    });
    setBackGroundColor();
}

void TabShellScreen::viewDidLayoutSubviews()
{
    ui::TabBarController::viewDidLayoutSubviews();
    // The bar follows the window's width; its backing has to follow the bar.
    if (_tabBarBacking)
        _tabBarBacking->setFrame(tabBar()->bounds());
}

// The tab item belongs to the navigation stack made around `controller`, not to `controller`
// itself. The title goes on both.
ui::ViewController *TabShellScreen::viewControllerWithController(ui::ViewController *controller,
                                                                       const QString &title,
                                                                       const QString &unselect,
                                                                       const QString &select)
{
    controller->setTitle(title);
    auto *navigation = new core::baseui::NavigationStackScreen(controller);
    ui::TabBarItem *item = navigation->tabBarItem();
    item->setTitle(title);
    item->setImage(ui::Image::named(unselect));
    item->setSelectedImage(ui::Image::named(select));
    return navigation;
}

void TabShellScreen::setBackGroundColor()
{
    ui::TabBar *bar = tabBar();
    auto *backing = new ui::View();
    backing->setFrame(bar->bounds());
    backing->setBackgroundColor(kTabBarBackingColor);
    // Index 0 puts the backing behind every other subview of the bar.
    bar->insertSubview(backing, 0);
    // Kept so that viewDidLayoutSubviews can resize the backing to the bar's bounds.
    _tabBarBacking = backing;
}

bool TabShellScreen::shouldSelectViewController(ui::ViewController *controller)
{
    auto *navigation = qobject_cast<ui::NavigationController *>(controller);
    const ui::ViewController *top = navigation ? navigation->topViewController() : nullptr;
    // The role is read from the top of the tab's stack. Once another screen has been pushed on the
    // research tab, the top is that screen and the tap passes.
    if (core::baseui::screenRole(top) != core::baseui::ScreenRole::ResearchTabRoot)
        return true;
    // Any non-empty login token counts as logged in.
    if (!core::storage::SettingsStore::getLoginToken().isEmpty())
        return true;
    AppDelegate *delegate = AppDelegate::shareAppDelegate();
    // Without an app delegate there is no login to ask for, so the tap is simply refused.
    if (!delegate)
        return false;
    // set() drops any earlier pending login. Only the third handler is given, so the tab is
    // selected from that handler alone. The guard ties the callback to this screen's lifetime.
    _loginRequest.set(delegate->login().subscribe({}, {}, reactive::guard(this, [this] {
        setSelectedIndex(kAnalystTabIndex);
    })));
    // The tap is refused even when the login later succeeds. The switch then comes from the
    // handler above.
    return false;
}

} // namespace core::shell
