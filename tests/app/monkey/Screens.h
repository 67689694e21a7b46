#pragma once

// What the walk counts and opens: the lifecycle test's 62 screens, each recognised on a
// screen that shows (the coverage the walk reports and its floor reads), and the screens
// that no control of the app opens, which the walk opens as a link from outside would.

#include <QList>

#include <functional>

namespace gateway { class Gateway; }
namespace ui { class ViewController; }

namespace qmtest::monkey {

struct ScreenCase {
    const char *name;  // the case's name in tests/app/ScreenLifecycleTest.cpp
    std::function<bool(ui::ViewController *)> shows;
};

// The 62 cases of tests/app/ScreenLifecycleTest.cpp.
const QList<ScreenCase> &screenCases();

// A screen no control opens, made as a link would make it and pushed on the stack on top.
struct DeepLink {
    const char *name;  // its case in screenCases()
    std::function<ui::ViewController *(gateway::Gateway &)> make;
};

const QList<DeepLink> &deepLinks();

} // namespace qmtest::monkey
