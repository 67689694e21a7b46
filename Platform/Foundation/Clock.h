#pragma once

#include <QDateTime>

#include <optional>

namespace foundation {

// The app's one source of "now". Screens that decide by the day (calendars, labels
// of today) read it here, so tests can put the app on any day. Main thread only.
class Clock {
public:
    Clock() = delete;

    // The current instant (UTC), or the fixed one while set.
    [[nodiscard]] static QDateTime now();
    // Fixes now at `instant`; nullopt goes back to the system's clock.
    static void setNow(std::optional<QDateTime> instant);
};

} // namespace foundation
