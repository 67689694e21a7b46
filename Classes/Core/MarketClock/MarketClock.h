#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace core::marketclock {

// The market's clock. The exchanges trade on Beijing time (China Standard Time, UTC+8
// all year), so every market-day key and every Beijing-time text of the app comes from
// here, whatever zone the device is in. "Now" is foundation::Clock's, so tests can put the app
// on any day. Thread-safe but today(), which reads foundation::Clock (main thread only).
// Asia/Shanghai; a fixed UTC+8 where the system has no zone database.
[[nodiscard]] const QTimeZone &zone();

// An instant, or seconds or milliseconds since 1970, as Beijing time.
[[nodiscard]] QDateTime beijingTime(const QDateTime &instant);
[[nodiscard]] QDateTime fromSeconds(qint64 seconds);
[[nodiscard]] QDateTime fromMSecs(qint64 msecs);

// The market day of an instant: its date in Beijing. Invalid for an invalid instant.
[[nodiscard]] QDate dayOf(const QDateTime &instant);
[[nodiscard]] QDate dayOfSeconds(qint64 seconds);
// Today's market day: the day of foundation::Clock::now().
[[nodiscard]] QDate today();
// The first instant of a market day (00:00 in Beijing).
[[nodiscard]] QDateTime startOfDay(const QDate &day);

// The Beijing wall time of an instant in a QDateTime pattern ("yyyy-MM-dd HH:mm");
// a null text for an invalid instant.
[[nodiscard]] QString text(const QDateTime &instant, const QString &pattern);
[[nodiscard]] QString textOfSeconds(qint64 seconds, const QString &pattern);

} // namespace core::marketclock
