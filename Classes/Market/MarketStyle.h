#pragma once

#include "Classes/Component/ComponentStyle.h"

namespace market {

// The market pages' tab bars: the selected tab and the navigation bar's buttons in the
// accent, the other tabs in grey.
using component::style::kAccentBlue;
using component::style::kTextGrey;

} // namespace market
