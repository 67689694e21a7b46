// The routes' table and the walk's errands on purpose: a route, back to a tab, the login
// and the logout, each step an event of its own.
#include "tests/app/monkey/Routes.h"

#include "tests/app/monkey/Walk.h"

#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlineCardView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/Gateway.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace qmtest::monkey {
namespace {

// The most backs on the way to the mine tab's login or logout button.
constexpr int kMaxWayBack = 30;
// The number typed into the login screen's field; the same number is then given to the gateway's
// accounts to get the code, so the two always match.
const QString kMobile = QStringLiteral("13800138000");

// Where the routes tap: nothing when it is not on show.

std::optional<QPointF> textOnShow(const OnShow &on, const QString &text)
{
    // Controls come in place order, so among several with this title the top-left one wins; a
    // button matches by its normal-state title, a segment button by its own title.
    for (QWidget *control : on.controlsOnShow()) {
        if (auto *button = qobject_cast<ui::Button *>(control); button && button->title(ui::Button::State::Normal) == text)
            return on.reachablePoint(control);
        if (auto *segment = qobject_cast<component::SegmentButton *>(control); segment && segment->getTitle() == text)
            return on.reachablePoint(control);
    }
    // Segments of a segmented control are no controls of their own, so each visible segmented
    // control in the window is searched segment by segment.
    for (ui::SegmentedControl *control : on.window()->findChildren<ui::SegmentedControl *>()) {
        if (!control->isVisible())
            continue;
        for (int i = 0; i < control->numberOfSegments(); ++i) {
            if (control->titleForSegment(i) != text)
                continue;
            // The segment's middle is mapped into the window and rounded; the hit test then makes
            // sure the point lands on the control or one of its children, not on something lying
            // over it.
            const QPoint at = control->convertPoint(control->segmentRect(i).center(), on.window()).toPoint();
            QWidget *top = ui::hitTest(on.window(), at);
            if (top == control || (top && control->isAncestorOf(top)))
                return QPointF(at);
        }
    }
    // Nothing when no button, segment button or segment with this exact title can be reached.
    return std::nullopt;
}

std::optional<QPointF> barButton(const OnShow &on, bool right)
{
    // The top stack may be missing, or empty of screens: either way there is no bar button to tap.
    ui::NavigationController *stack = on.topStack();
    ui::ViewController *top = stack ? stack->topViewController() : nullptr;
    if (!top)
        return std::nullopt;
    // The item's custom view is what the finger touches; a covered or hidden one gives nothing.
    ui::BarButtonItem *item = right ? top->navigationItem()->rightBarButtonItem() : top->navigationItem()->leftBarButtonItem();
    return item ? on.reachablePoint(item->customView()) : std::nullopt;
}

std::optional<QPointF> firstControlOf(const OnShow &on, const char *className)
{
    // Place order again makes the first match the top-left one; `inherits` compares meta-object
    // class names, so `className` carries its namespace (as in "ui::TableViewCell").
    for (QWidget *control : on.controlsOnShow()) {
        if (control->inherits(className))
            return on.reachablePoint(control);
    }
    return std::nullopt;
}

std::optional<QPointF> moreOfSection(const OnShow &on, const QString &title)
{
    // A section's header: its title, and the "more" button beside it.
    for (ui::Label *label : on.window()->findChildren<ui::Label *>()) {
        // Only a visible label whose text equals the title exactly counts as the section's header,
        // and it needs a parent to hold the button.
        if (!label->isVisible() || label->text() != title || !label->parentWidget())
            continue;
        // Only the header's direct child buttons are looked at; the first reachable one is taken,
        // in the order the parent lists its children.
        for (ui::Button *button : label->parentWidget()->findChildren<ui::Button *>(Qt::FindDirectChildrenOnly)) {
            if (const std::optional<QPointF> at = on.reachablePoint(button))
                return at;
        }
    }
    return std::nullopt;
}

std::optional<QPointF> buttonWithLabel(const OnShow &on, const QString &part)
{
    // Non-button controls are skipped; the label may sit at any depth inside the button, and its
    // text need only contain `part`.
    for (QWidget *control : on.controlsOnShow()) {
        if (!qobject_cast<ui::Button *>(control))
            continue;
        for (ui::Label *label : control->findChildren<ui::Label *>()) {
            if (label->text().contains(part))
                return on.reachablePoint(control);
        }
    }
    return std::nullopt;
}

std::optional<QPointF> anyMoreButton(const OnShow &on)
{
    // The "more" buttons of list headers: untitled, at the right end of a header row.
    const int width = on.window()->width();
    // Controls in place order: the first header button found is the top-left one.
    for (QWidget *control : on.controlsOnShow()) {
        auto *button = qobject_cast<ui::Button *>(control);
        // A titled button is no header's "more", and one without a parent has no header row to
        // check.
        if (!button || !button->title(ui::Button::State::Normal).isEmpty() || !button->parentWidget())
            continue;
        const QRect at(button->mapTo(on.window(), QPoint()), button->size());
        // On a window 375 wide the button's right edge must pass 355 and its left edge 295, so it
        // sits at the right end; its top below kTopStrip keeps the bar's buttons out; a label
        // beside it marks a header row.
        if (at.right() > width - 20 && at.left() > width - 80 && at.top() > kTopStrip
            && !button->parentWidget()->findChildren<ui::Label *>(Qt::FindDirectChildrenOnly).isEmpty())
            return on.reachablePoint(button);
    }
    return std::nullopt;
}

std::optional<QPointF> influenceButton(const OnShow &on)
{
    QList<QWidget *> buttons;
    // Every headline card's influence button that a finger can reach is gathered, whatever its
    // card's place among the window's children.
    for (headlines::HeadlineCardView *card : on.window()->findChildren<headlines::HeadlineCardView *>()) {
        if (card->influenceButton() && on.reachablePoint(card->influenceButton()))
            buttons.append(card->influenceButton());
    }
    // Sorted by place, the top-left influence button is tapped; none reachable gives nothing.
    return buttons.isEmpty() ? std::nullopt : on.reachablePoint(on.byPlace(buttons).constFirst());
}
} // namespace

QList<Route> routes(const OnShow &onShow)
{
    // Every step's find function keeps this pointer and runs only when the step is taken, so
    // `onShow` must outlive the list returned.
    const OnShow *const on = &onShow;
    const auto text = [on](const QString &t) { return RouteStep{t, [on, t] { return textOnShow(*on, t); }}; };
    const auto bar = [on](bool right) {
        return RouteStep{right ? QStringLiteral("the right bar button") : QStringLiteral("the left bar button"),
                         [on, right] { return barButton(*on, right); }};
    };
    const auto first = [on](const char *className) {
        return RouteStep{QString::fromLatin1(className), [on, className] { return firstControlOf(*on, className); }};
    };
    const auto more = [on](const QString &t) {
        return RouteStep{QStringLiteral("more of %1").arg(t), [on, t] { return moreOfSection(*on, t); }};
    };
    // A scroll: the finger goes down in the middle of the list, below the bars.
    const RouteStep scroll{QStringLiteral("a scroll"), [] { return std::optional<QPointF>(QPointF(187, 520)); }, 320};
    const RouteStep toTop{QStringLiteral("a scroll to the top"), [] { return std::optional<QPointF>(QPointF(187, 200)); },
                          -300};
    const RouteStep anyMore{QStringLiteral("a header's more"), [on] { return anyMoreButton(*on); }};
    const RouteStep influence{QStringLiteral("a headline's influence"), [on] { return influenceButton(*on); }};
    // Tab indices as the tab bar orders them; a route's tab is reached by toTab before its first
    // step.
    constexpr int kHeadlines = 0;
    constexpr int kWatchList = 1;
    constexpr int kResearch = 2;
    constexpr int kMarket = 3;
    constexpr int kMine = 4;
    // Each route is a target, its tab, whether it needs a login, and its steps; the mine tab's
    // route has no steps, so reaching the tab is the whole route.
    return {
        {"HongKongPage", kMarket, false, {text(QStringLiteral("港股"))}},
        {"UsPage", kMarket, false, {text(QStringLiteral("美股"))}},
        {"WorldPage", kMarket, false, {text(QStringLiteral("环球"))}},
        {"HongKongBlock", kMarket, false, {text(QStringLiteral("港股")), anyMore}},
        {"ConceptSectors", kMarket, false, {text(QStringLiteral("沪深")), toTop, more(QStringLiteral("概念涨跌"))}},
        {"IndustrySectors", kMarket, false, {text(QStringLiteral("沪深")), toTop, more(QStringLiteral("行业涨跌"))}},
        {"Rankings", kMarket, false, {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅"))}},
        {"FiveMinuteRankings", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, scroll, more(QStringLiteral("5分钟涨幅榜"))}},
        {"IpoCalendar", kMarket, false,
         {text(QStringLiteral("沪深")), toTop,
          RouteStep{QStringLiteral("the new stocks' button"), [on] { return buttonWithLabel(*on, QStringLiteral("新股")); }}}},
        {"MessageCenter", kMarket, false, {bar(false)}},
        {"PriceMessages", kHeadlines, true, {bar(false), first("alerts::MessageCategoryCell")}},
        {"HeadlineInfluence", kHeadlines, true, {influence}},
        {"AnalystSearch", kResearch, true, {bar(false)}},
        {"StockJudgment", kResearch, true, {text(QStringLiteral("热股榜")), first("ui::TableViewCell")}},
        {"AnalystDetail", kResearch, true, {text(QStringLiteral("研究员")), first("ui::TableViewCell")}},
        {"ThemeSearch", kWatchList, false, {text(QStringLiteral("题材")), bar(true)}},
        {"StockSearch", kWatchList, false, {text(QStringLiteral("股票")), bar(true)}},
        // A stock of the rankings, then its tabs below the charts.
        {"EventMonitor", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅")), first("ui::TableViewCell"), scroll,
          text(QStringLiteral("异动"))}},
        {"TextReader", kMarket, false,
         {text(QStringLiteral("沪深")), scroll, more(QStringLiteral("涨跌幅")), first("ui::TableViewCell"), scroll,
          text(QStringLiteral("新闻")), first("stockdetail::StockNewsCell")}},
        {"MineTab", kMine, false, {}},
    };
}

QString Walk::followRoute()
{
    QList<Route> all;
    // Routes that need a login are left out while the app is logged out.
    for (const Route &route : routes(_onShow)) {
        if (!route.login || loggedIn())
            all.append(route);
    }
    // The screens not reached yet first.
    QList<int> weights;
    for (const Route &route : std::as_const(all)) {
        // A target not reached yet weighs eight times one reached: with three routes and one
        // unreached, the weights are 8, 1, 1.
        const int weight = _reachedCases.contains(QString::fromLatin1(route.target)) ? 1 : 8;
        weights.append(weight);
    }
    const qsizetype index = pickIndex(weights);
    const Route &route = all.at(index);
    const QString name = QStringLiteral("route to %1").arg(QString::fromLatin1(route.target));
    // Counted when picked, whether or not the route gets there.
    ++_routesTaken[QString::fromLatin1(route.target)];
    // The route starts from its tab with the stack at its root; a tab out of reach ends it at
    // once.
    if (!toTab(route.tab, name))
        return QStringLiteral("%1: the tabs are out of reach").arg(name);
    for (const RouteStep &step : route.steps) {
        std::optional<QPointF> at = step.find();
        // What is still loading gets a moment, as a user waits for it; what lies further down
        // a list comes up with a scroll or two.
        for (int look = 0; !at && look < 3 && !_failed; ++look) {
            // At most three looks: the first moves the clock half a step and lets the app run, the
            // other two scroll up by 200 from y 450; a drag that fails stops the looking.
            if (look == 0) {
                stepClock(0.5);
                afterEvent(QStringLiteral("%1: wait for %2").arg(name, step.what));
            } else if (!dragUp(QPointF(187, 450), 200, QStringLiteral("%1: a scroll to find %2").arg(name, step.what))) {
                break;
            }
            at = step.find();
        }
        // A failure during the looks ends the route with just its name.
        if (_failed)
            return name;
        if (!at)
            return QStringLiteral("%1: %2 is not on show").arg(name, step.what);
        const QString what = QStringLiteral("%1: %2").arg(name, step.what);
        // A step with a scroll distance drags from the point it found; any other step taps there.
        if (!(step.scroll != 0 ? dragUp(*at, step.scroll, what) : tapAt(*at, what)))
            return name;
    }
    // Every step was found and taken.
    return QStringLiteral("%1: there").arg(name);
}

bool Walk::toTab(int index, const QString &why)
{
    // Backs and tab taps share the kMaxWayBack tries, so a screen that never goes away ends this
    // with false.
    int unmoved = 0;  // backs in a row that brought the stack no lower
    int lowest = _onShow.depth();
    for (int tries = 0; tries < kMaxWayBack && !_failed; ++tries) {
        // Anything presented, any alert, or a stack deeper than its root is taken away first,
        // before the tab is tapped.
        if (!window()->presentedViewControllers().isEmpty() || !ui::AlertController::visibleAlerts().isEmpty()
            || (_onShow.topStack() && _onShow.topStack()->viewControllers().size() > 1)) {
            // Four backs in a row that brought the stack no lower than its lowest depth yet, with
            // screens still pushed, call for the pop.
            if (unmoved >= 4 && _onShow.topStack() && _onShow.topStack()->viewControllers().size() > 1) {
                // A screen opened as a link whose left button is no back (the legacy lists):
                // the system's back takes it away.
                _onShow.topStack()->popViewControllerAnimated(true);
                afterEvent(QStringLiteral("%1: the system's back").arg(why));
                unmoved = 0;
                continue;
            }
            const QString back = pressBack();
            // A back can leave the finger down; it is lifted before the event ends, so the next
            // press starts clean.
            if (_fingerDown)
                release();
            afterEvent(QStringLiteral("%1: %2").arg(why, back));
            // `lowest` keeps the shallowest depth seen since the start; only a back that goes
            // below it clears the count of backs that did nothing.
            if (_onShow.depth() < lowest) {
                lowest = _onShow.depth();
                unmoved = 0;
            } else {
                ++unmoved;
            }
            continue;
        }
        auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController());
        // Without a tab bar controller at the root there is no tab to reach.
        if (!tabs)
            return false;
        if (tabs->selectedIndex() == index)
            return true;
        ui::TabBar *bar = tabs->tabBar();
        // Press and release at the tab item's middle form one event, with one wait for quiet after
        // both.
        press(inWindow(bar, bar->itemRect(index).center()));
        release();
        afterEvent(QStringLiteral("%1: tap tab %2").arg(why).arg(index));
    }
    return false;
}

bool Walk::tapAt(const QPointF &point, const QString &what)
{
    // Press and release are two events, each followed by its wait; a failure after the press ends
    // the tap there.
    press(point);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(point.x()).arg(point.y()));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

bool Walk::dragUp(const QPointF &point, int by, const QString &what)
{
    press(point);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(point.x()).arg(point.y()));
    if (_failed)
        return false;
    // The target height is kept between 1 and two above the window's bottom, so a long drag stops
    // at the edge instead of leaving the window.
    moveFinger(QPointF(point.x(), std::clamp<qreal>(point.y() - by, 1, window()->height() - 2)), 6);
    afterEvent(QStringLiteral("move %1 by %2").arg(what).arg(-by));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

bool Walk::tapAsEvents(QWidget *widget, const QString &what)
{
    // A widget that is covered or off the window gets no events at all, and the tap reports false.
    const std::optional<QPointF> at = _onShow.reachablePoint(widget);
    if (!at)
        return false;
    press(*at);
    afterEvent(QStringLiteral("press %1 at %2,%3").arg(what).arg(at->x()).arg(at->y()));
    if (_failed)
        return false;
    release();
    afterEvent(QStringLiteral("release %1").arg(what));
    return !_failed;
}

void Walk::logIn()
{
    // The login screen: over the mine tab by its bar button, as a user finds it.
    const auto loginScreen = [this]() -> account::LoginScreen * {
        return qobject_cast<account::LoginScreen *>(visibleScreen());
    };
    // Each try goes to the last tab and taps its right bar button, until the login screen is the
    // visible screen.
    for (int tries = 0; !loginScreen() && tries < kMaxWayBack && !_failed; ++tries) {
        if (!toTab(core::shell::TabShellScreen::kTabCount - 1, QStringLiteral("login")))
            break;
        ui::ViewController *mine = _onShow.topStack() ? _onShow.topStack()->topViewController() : nullptr;
        ui::BarButtonItem *right = mine ? mine->navigationItem()->rightBarButtonItem() : nullptr;
        if (!right || !tapAsEvents(right->customView(), QStringLiteral("login: the login button")))
            break;
    }
    account::LoginScreen *login = loginScreen();
    if (login && login->isViewLoaded()) {
        // Any event can close the login screen, so it is held by a QPointer and checked after
        // every tap.
        const QPointer<account::LoginScreen> screen(login);
        if (tapAsEvents(screen->userNameField(), QStringLiteral("login: the number field")) && screen) {
            screen->userNameField()->insertText(kMobile);
            afterEvent(QStringLiteral("login: type the number"));
        }
        if (screen && tapAsEvents(screen->getVCodeButton(), QStringLiteral("login: get the code")) && screen
            && tapAsEvents(screen->vCodeField(), QStringLiteral("login: the code field")) && screen) {
            // The gateway's accounts give the code for the number typed above.
            screen->vCodeField()->insertText(gateway().accounts().codeFor(kMobile));
            afterEvent(QStringLiteral("login: type the gateway's code"));
            if (screen)
                tapAsEvents(screen->loginButton(), QStringLiteral("login: the login button"));
        }
        // The question whether to upload the local lists.
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            const QString answer = QString::fromUtf8(randomInt(0, 1) == 0 ? account::LoginScreen::kUploadPromptSync
                                                                           : account::LoginScreen::kUploadPromptCancel);
            if (QWidget *button = alert->buttonWithTitle(answer))
                tapAsEvents(button, QStringLiteral("login: \"%1\"").arg(answer));
            break;
        }
    }
    if (_failed)
        return;
    // A login by the screen counts apart from one by token.
    if (loggedIn()) {
        ++_logins;
        return;
    }
    // The screen was out of reach (or a fault got in the way): the gateway's token.
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    ++_tokenLogins;
    afterEvent(QStringLiteral("login by the gateway's token"));
}

void Walk::logOut()
{
    // Each try goes to the last tab and taps its right bar button, which logs out while the app is
    // logged in.
    for (int tries = 0; loggedIn() && tries < kMaxWayBack && !_failed; ++tries) {
        if (!toTab(core::shell::TabShellScreen::kTabCount - 1, QStringLiteral("logout")))
            break;
        ui::ViewController *mine = _onShow.topStack() ? _onShow.topStack()->topViewController() : nullptr;
        ui::BarButtonItem *right = mine ? mine->navigationItem()->rightBarButtonItem() : nullptr;
        if (!right || !tapAsEvents(right->customView(), QStringLiteral("logout: the logout button")))
            break;
    }
    // Still logged in after the tries: the stored token is removed, and an event lets the app
    // notice.
    if (loggedIn() && !_failed) {
        core::storage::SettingsStore::removeLoginToken();
        afterEvent(QStringLiteral("logout: the token removed"));
    }
    // Counted for every call, however the logout went.
    ++_logouts;
}

} // namespace qmtest::monkey
