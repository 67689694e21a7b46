#pragma once

#include <QColor>

namespace core::baseui {

// The app's colours, each value once. The folders' style headers take their colours from
// here, under these names or under a name of their own role (a chart's border, a tile's
// fall); a colour that only one view uses stays with that view.
namespace palette {

inline constexpr QColor kRed{255, 0, 0};
inline constexpr QColor kGreen{0, 238, 48};
inline constexpr QColor kDarkGreen{0, 160, 0};
inline constexpr QColor kOrange{255, 148, 46};
inline constexpr QColor kPurple{208, 60, 180};
inline constexpr QColor kAccentBlue{90, 150, 255};
inline constexpr QColor kWhite{255, 255, 255};
inline constexpr QColor kBlack{0, 0, 0};
// Greys, light to dark: secondary texts and lines, page backgrounds, cards, ink.
inline constexpr QColor kPageGrey{241, 241, 241};
inline constexpr QColor kGrey{160, 160, 160};
inline constexpr QColor kSystemGrey{128, 128, 128}; // the platform's grey, 50 % white
inline constexpr QColor kFlatGrey{125, 125, 125};
inline constexpr QColor kCardGrey{68, 68, 68};
inline constexpr QColor kGrey40{40, 40, 40};
inline constexpr QColor kInk{36, 36, 36};
// The dark blue behind headers, readers and keyboards.
inline constexpr QColor kNight{30, 31, 43};

// A price that rose is red, one that fell green.
inline constexpr const QColor &kRise = kRed;
inline constexpr const QColor &kFall = kGreen;

} // namespace palette

} // namespace core::baseui
