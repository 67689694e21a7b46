#pragma once

#include <QColor>

namespace market {

// The market pages' tab bars: the selected tab and the navigation bar's buttons in the
// accent, the other tabs in grey.
inline const QColor kAccentBlue{90, 150, 255};
inline const QColor kGrey{160, 160, 160};

} // namespace market
