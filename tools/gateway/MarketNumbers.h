#pragma once

#include <QtGlobal>

#include <cmath>

namespace gateway {

// The made-up market's units.
inline constexpr double kPercent = 100.0;
// Shares in a lot: volumes are whole lots.
inline constexpr qint64 kLot = 100;
// The lowest price a security trades at.
inline constexpr double kMinPrice = 0.01;
// The market moves a tick every three seconds.
inline constexpr int kSecondsPerTick = 3;
inline constexpr int kTicksPerMinute = 60 / kSecondsPerTick;

// The one-minute bars made up for the past days and for the trading day's session: a
// walk of at most kMinuteMove a minute, wicks of at most kMinuteWick beyond open and
// close, and a volume of kTicksPerMinute typical ticks times a share between
// kLeastMinuteVolume and kMostMinuteVolume.
inline constexpr double kMinuteMove = 0.0015;
inline constexpr double kMinuteWick = 0.001;
inline constexpr double kLeastMinuteVolume = 0.5;
inline constexpr double kMostMinuteVolume = 1.5;

// Rounded to two decimals, as prices (to the fen) and percentages are quoted.
inline double round2(double value)
{
    return std::round(value * kPercent) / kPercent;
}

} // namespace gateway
