#pragma once

// What the window shows, as the walk reads it: the navigation stacks and the screens on
// show, the controls a finger can reach, and where it lands on them. Controls are listed by
// their place on the window (top left to bottom right), not by the order of their parents'
// children, which follows the history of reused cells: the walk picks from what the user
// sees, the same way on every run.

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
namespace ui {
class NavigationController;
class ViewController;
class Window;
} // namespace ui

namespace qmtest::monkey {

// Where a screen without a navigation bar keeps its close button.
constexpr int kTopStrip = 90;

class OnShow {
public:
    // `window`: the app's window now (null before the app starts).
    explicit OnShow(std::function<ui::Window *()> window) : _window(std::move(window)) {}

    // Every navigation stack in the window: the tabs' and those presented.
    [[nodiscard]] QList<ui::NavigationController *> stacks() const;
    // The stack the user acts on: the last presented one, or the selected tab's.
    [[nodiscard]] ui::NavigationController *topStack() const;
    // The deepest stack's screens, plus the presented ones.
    [[nodiscard]] int depth() const;
    // The screen the user sees, by class.
    [[nodiscard]] QString screenName() const;
    // Every screen on show: the visible ones of the window's tree of screens.
    [[nodiscard]] QList<ui::ViewController *> screensOnShow() const;
    // What the window shows: its stacks, what is presented, and what lies under a few points.
    [[nodiscard]] QString describeWindow() const;

    // Where a finger lands on `widget` (the middle of its part in the window), when
    // nothing else lies over that point.
    [[nodiscard]] std::optional<QPointF> reachablePoint(QWidget *widget) const;
    // The buttons, rows, cells, fields and segments a finger can reach, by place.
    [[nodiscard]] QList<QWidget *> controlsOnShow() const;
    // A layer over the whole window that is no screen's view (a popup's dimming layer).
    [[nodiscard]] QWidget *overlayOnShow() const;
    // `widgets` from the top left to the bottom right of the window.
    [[nodiscard]] QList<QWidget *> byPlace(QList<QWidget *> widgets) const;

    [[nodiscard]] ui::Window *window() const { return _window(); }

private:
    std::function<ui::Window *()> _window;
};

} // namespace qmtest::monkey
