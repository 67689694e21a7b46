#pragma once

#include <QColor>
#include <QMarginsF>
#include <QSize>

// The one source of sizes, colours and timings of the phone-UI layer.
// Points are pixels: a 375 x 667 window is 375 x 667 widget pixels.
namespace ui::style {

inline constexpr QSize kDefaultScreenSize{375, 667};

// Bars
inline constexpr qreal kStatusBarHeight = 20;
inline constexpr qreal kNavigationBarHeight = 44;
inline constexpr qreal kTabBarHeight = 49;
inline constexpr qreal kBarItemMargin = 16;
inline constexpr qreal kBarTitleMaxWidthRatio = 0.6;
inline const QColor kNavigationBarColor{40, 40, 40};
inline const QColor kNavigationTitleColor{255, 255, 255};
inline constexpr qreal kNavigationTitleFontSize = 17;
inline constexpr qreal kBackChevronWidth = 12;
inline constexpr qreal kBackChevronHeight = 20;
inline constexpr qreal kBackButtonWidth = 44;
inline const QColor kTabBarColor{247, 247, 247};
inline const QColor kTabBarTitleColor{146, 146, 146};
inline const QColor kTabBarSelectedTitleColor{0, 122, 255};
inline constexpr qreal kTabBarTitleFontSize = 10;
inline constexpr qreal kTabBarImageTop = 5;
inline constexpr qreal kTabBarTitleBottom = 3;
inline constexpr qreal kTabBarImageMaxSide = 30;

// Defaults of views and controls
inline constexpr qreal kLabelFontSize = 17;
inline constexpr qreal kButtonFontSize = 15;
inline const QColor kButtonTitleColor{255, 255, 255};
inline constexpr qreal kAlphaHiddenThreshold = 0.01; // below this a view takes no touches
inline const QColor kWindowColor{0, 0, 0};

// Transitions (seconds)
inline constexpr qreal kPushDuration = 0.3;
inline constexpr qreal kPresentDuration = 0.3;
inline constexpr qreal kPushedOutShiftRatio = 0.3; // how far the covered screen slides left
inline constexpr int kDefaultAnimationFrameMs = 33; // image animation frame when no duration is set

// Alerts and action sheets
inline const QColor kAlertDimColor{0, 0, 0, 102};
inline const QColor kAlertBoxColor{248, 248, 248};
inline const QColor kAlertSeparatorColor{204, 204, 204};
inline const QColor kAlertActionColor{0, 122, 255};
inline const QColor kAlertDestructiveColor{255, 59, 48};
inline const QColor kAlertTextColor{0, 0, 0};
inline const QColor kAlertHighlightColor{225, 225, 225};
inline constexpr qreal kAlertWidth = 270;
inline constexpr qreal kAlertCornerRadius = 13;
inline constexpr qreal kAlertPadding = 16;
inline constexpr qreal kAlertTitleTop = 20;
inline constexpr qreal kAlertTitleFontSize = 17;
inline constexpr qreal kAlertMessageFontSize = 13;
inline constexpr qreal kAlertTextSpacing = 4;
inline constexpr qreal kAlertTextBottom = 20;
inline constexpr qreal kAlertButtonHeight = 44;
inline constexpr qreal kAlertButtonFontSize = 17;
inline constexpr qreal kSheetMargin = 10;
inline constexpr qreal kSheetButtonHeight = 57;
inline constexpr qreal kSheetCancelGap = 8;
inline constexpr qreal kSheetButtonFontSize = 20;
inline constexpr qreal kHairline = 0.5;

// Scrolling
inline constexpr qreal kDragSlop = 8;          // movement before a press becomes a drag
inline constexpr qreal kMaxOverscrollRatio = 0.5;
inline constexpr qreal kMomentumSeconds = 0.35; // how far a flick carries: velocity x this
inline constexpr qreal kDecelerationDuration = 0.4;
inline constexpr qreal kScrollAnimationDuration = 0.3;
inline constexpr qreal kPagingFlickVelocity = 300; // points per second that turn a page on their own
inline constexpr int kVelocityWindowMs = 100;
inline constexpr qreal kWheelStep = 40;
// Wheel events without phases further apart than this start a new gesture (a touchpad's
// on X11 sends its swipe so).
inline constexpr qint64 kWheelPauseMs = 200;

// Tables
inline constexpr qreal kDefaultRowHeight = 44;
inline constexpr qreal kGroupedHeaderHeight = 18;
inline constexpr qreal kGroupedFooterHeight = 18;
inline const QColor kGroupedBackgroundColor{239, 239, 244};
inline const QColor kPlainBackgroundColor{255, 255, 255};
inline const QColor kCellBackgroundColor{255, 255, 255};
inline const QColor kCellSelectedColor{217, 217, 217};
inline const QColor kSeparatorColor{200, 199, 204};
inline constexpr qreal kSeparatorInsetLeft = 15;

// Pull-to-refresh
inline constexpr qreal kRefreshHeaderHeight = 54;
inline constexpr qreal kRefreshFooterHeight = 44;
inline constexpr qreal kRefreshFontSize = 14;
inline const QColor kRefreshTextColor{136, 136, 136};
inline constexpr qreal kRefreshSpinnerSize = 18;
inline constexpr qreal kRefreshSpinnerGap = 10;
inline constexpr int kRefreshSpinnerStepMs = 80;

// Gestures
inline constexpr int kLongPressMs = 500;

} // namespace ui::style
