#pragma once

// The routes: the way a user goes to a screen on purpose, a tab, then taps on what a
// user reads there (a segment's title, a section's "more", a bar button, the first row)
// and scrolls. The walk follows one now and then, the screens it has not reached yet
// first (Walk::followRoute, in Routes.cpp beside the table).

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

namespace qmtest::monkey {

class OnShow;

struct RouteStep {
    QString what;
    // Where to tap (or start the scroll): nothing when it is not on show.
    std::function<std::optional<QPointF>()> find;
    int scroll = 0;  // a drag up (down when negative) by this much from there in place of a tap
};

struct Route {
    const char *target;  // the lifecycle case it leads to (Screens.h)
    int tab;
    bool login;          // only while logged in
    QList<RouteStep> steps;
};

// Every route, each step looking at what `onShow` shows when it is taken.
[[nodiscard]] QList<Route> routes(const OnShow &onShow);

} // namespace qmtest::monkey
