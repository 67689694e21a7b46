/*
 * Answers what the window shows for the walk: its navigation stacks, the stack on top, the screen
 * names, the screens on show, any layer over everything, and which widgets a finger could touch.
 * reachablePoint is the test that controlsOnShow, and the walk's moves, build on: a widget counts
 * only when a hit test at the middle of its visible part lands on it or inside it. byPlace orders
 * widget lists by where they lie on the window, so a seeded random pick depends on the layout and
 * not on the order of a widget's children. describeWindow puts the stacks, the presented screens,
 * the animation counts and three hit-test chains into text.
 */
#include "tests/app/monkey/OnShow.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TouchRouter.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <tuple>

namespace qmtest::monkey {

// Tab stacks first, in tab order, then presented stacks in presentation order.
QList<ui::NavigationController *> OnShow::stacks() const
{
    QList<ui::NavigationController *> found;
    if (!window())
        return found;
    if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController())) {
        for (ui::ViewController *tab : tabs->viewControllers()) {
            if (auto *stack = qobject_cast<ui::NavigationController *>(tab))
                found.append(stack);
        }
    }
    for (ui::ViewController *presented : window()->presentedViewControllers()) {
        if (auto *stack = qobject_cast<ui::NavigationController *>(presented))
            found.append(stack);
    }
    return found;
}

// The last presented stack wins. The selected tab's stack is used only when nothing is presented,
// so a presented screen that is not a stack yields null.
ui::NavigationController *OnShow::topStack() const
{
    ui::NavigationController *stack = nullptr;
    for (ui::ViewController *screen : window()->presentedViewControllers()) {
        if (auto *s = qobject_cast<ui::NavigationController *>(screen))
            stack = s;
    }
    if (!stack && window()->presentedViewControllers().isEmpty()) {
        if (auto *tabs = qobject_cast<ui::TabBarController *>(window()->rootViewController()))
            stack = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
    }
    return stack;
}

int OnShow::depth() const
{
    int deepest = 0;
    for (ui::NavigationController *stack : stacks())
        deepest = std::max(deepest, int(stack->viewControllers().size()));
    // The deepest stack plus one per presented screen: stacks of 3 and 1 with one presented screen
    // give 4.
    return deepest + int(window() ? window()->presentedViewControllers().size() : 0);
}

QString OnShow::screenName() const
{
    ui::ViewController *screen = window() ? window()->visibleViewController() : nullptr;
    return screen ? QString::fromLatin1(screen->metaObject()->className()) : QStringLiteral("(none)");
}

QList<ui::ViewController *> OnShow::screensOnShow() const
{
    QList<ui::ViewController *> shown;
    std::function<void(ui::ViewController *)> visit = [&](ui::ViewController *screen) {
        // The contains check stops a screen reached both as a child's presented screen and from
        // the window's list from being added twice; a hidden screen's children are skipped too.
        if (!screen || shown.contains(screen) || !screen->isViewLoaded() || !screen->view()->isVisible())
            return;
        shown.append(screen);
        for (ui::ViewController *child : screen->childViewControllers())
            visit(child);
        visit(screen->presentedViewController());
    };
    visit(window()->rootViewController());
    for (ui::ViewController *presented : window()->presentedViewControllers())
        visit(presented);
    return shown;
}

QString OnShow::describeWindow() const
{
    QStringList lines;
    for (ui::NavigationController *stack : stacks()) {
        QStringList screens;
        for (ui::ViewController *screen : stack->viewControllers())
            screens.append(QString::fromLatin1(screen->metaObject()->className()));
        lines.append(QStringLiteral("stack%1: %2").arg(stack->isNavigationBarHidden() ? " (bar hidden)" : "",
                                                          screens.join(QStringLiteral(" > "))));
    }
    for (ui::ViewController *presented : window()->presentedViewControllers())
        lines.append(QStringLiteral("presented: %1").arg(QString::fromLatin1(presented->metaObject()->className())));
    lines.append(QStringLiteral("animations running: %1, transitions held: %2")
                     .arg(ui::Animation::runningCount())
                     .arg(ui::Animation::heldTransitionCount()));
    for (const QPoint point : {QPoint(40, 41), QPoint(187, 333), QPoint(187, 640)}) {
        QStringList chain;
        // From the touched widget up to, but not including, the window.
        for (QWidget *w = ui::hitTest(window(), point); w && w != window(); w = w->parentWidget())
            chain.append(QStringLiteral("%1 %2,%3 %4x%5")
                             .arg(QString::fromLatin1(w->metaObject()->className()))
                             .arg(w->x())
                             .arg(w->y())
                             .arg(w->width())
                             .arg(w->height()));
        lines.append(QStringLiteral("under %1,%2: %3").arg(point.x()).arg(point.y()).arg(chain.join(QStringLiteral(" < "))));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QPointF> OnShow::reachablePoint(QWidget *widget) const
{
    if (!widget || !widget->isVisible())
        return std::nullopt;
    // A view takes touches over its bounds, whatever its widget also holds past them.
    const auto *view = qobject_cast<const ui::View *>(widget);
    // A View is measured by its bounds; a plain widget by its position and size.
    const QRect place = view ? view->convertRect(view->bounds(), window()).toAlignedRect()
                             : QRect(widget->mapTo(window(), QPoint()), widget->size());
    const QRect shown = place & window()->rect();
    // Two pixels or fewer showing either way, such as a row scrolled nearly out of sight, counts
    // as unreachable.
    if (shown.width() <= 2 || shown.height() <= 2)
        return std::nullopt;
    const QPoint middle = shown.center();
    // What a finger there would touch: the widget or something inside it.
    QWidget *top = ui::hitTest(window(), middle);
    // Something else on top, like an overlay or a sibling, hides the widget even though it is
    // visible.
    if (top != widget && !(top && widget->isAncestorOf(top)))
        return std::nullopt;
    return QPointF(middle);
}

QList<QWidget *> OnShow::controlsOnShow() const
{
    QList<QWidget *> controls;
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
        // SegmentButton is matched by its class name, so its type needs no include here.
        if (!(qobject_cast<ui::Button *>(widget) || qobject_cast<ui::TableViewCell *>(widget)
              || qobject_cast<ui::CollectionViewCell *>(widget) || qobject_cast<ui::TextField *>(widget)
              || widget->inherits("component::SegmentButton")))
            continue;
        if (reachablePoint(widget))
            controls.append(widget);
    }
    return byPlace(controls);
}

QWidget *OnShow::overlayOnShow() const
{
    QWidget *top = ui::hitTest(window(), window()->rect().center());
    // Climbs from the touched widget to the window's direct child that holds it.
    while (top && top->parentWidget() && top->parentWidget() != window())
        top = top->parentWidget();
    if (!top || top->parentWidget() != window())
        return nullptr;
    // The screens' own views are not layers over them.
    if (window()->rootViewController() && window()->rootViewController()->view() == top)
        return nullptr;
    for (ui::ViewController *presented : window()->presentedViewControllers()) {
        if (presented->isViewLoaded() && presented->view() == top)
            return nullptr;
    }
    // Only a child covering the whole window counts as a layer; a smaller one is not reported.
    return top->geometry().contains(window()->rect()) ? top : nullptr;
}

QList<QWidget *> OnShow::byPlace(QList<QWidget *> widgets) const
{
    // The order of a widget's children follows the history of its reused cells: where they
    // lie on the window is what the user sees, and what the walk picks from.
    const auto place = [this](QWidget *w) {
        const QPoint at = w->mapTo(window(), QPoint());
        // Ordered top to bottom, then left to right; size and class name break ties, and the
        // stable sort keeps the given order when all of them match.
        return std::make_tuple(at.y(), at.x(), w->height(), w->width(),
                               QByteArray(w->metaObject()->className()));
    };
    std::stable_sort(widgets.begin(), widgets.end(), [&](QWidget *a, QWidget *b) { return place(a) < place(b); });
    return widgets;
}

} // namespace qmtest::monkey
