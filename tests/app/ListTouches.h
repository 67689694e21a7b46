#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace qmtest {

// Touches and the wheel on the lists of a window, through the window as a user's come.

// Each section header on show below `root` that a plain table keeps pinned under its top
// while the section's rows scroll under it: the table is scrolled so that rows lie under
// the header, and each of the header's items (its buttons, segments and tab bar items; the
// header itself when it has none) is tapped through the window, the one shown as chosen
// last. One line for each tap that something beneath took: the table's delegate told of a
// selected row, or a screen pushed or presented, an alert or a popup shown, where the same
// tap with no rows under the header does not do that. What beneath reacted is undone and
// the tables' offsets are put back. `settle` runs before each tap (the requests a tab
// switch sent answered, what they brought shown).
[[nodiscard]] QStringList pinnedHeaderTapsReachingRows(QWidget *root, const std::function<void()> &settle);

// One notch of the wheel through the window over a row or item, a button, a label and a
// line edit on show in each scroll view below `root` (a list, a grid, a page) that can
// scroll, where no scroll view inside it lies under the point (turned sideways for one
// that scrolls only across): one line for each that
// leaves its scroll view where it was. The offsets are put back.
[[nodiscard]] QStringList wheelsNotMovingTheirLists(QWidget *root);

} // namespace qmtest
