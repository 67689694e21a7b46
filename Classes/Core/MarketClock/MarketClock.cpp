/*
 * Converts instants, epoch seconds and dates to Beijing time. Every function goes through zone(),
 * so results never depend on the device's zone. An invalid input comes out as an invalid date or a
 * null text, not as a local value.
 */
#include "Classes/Core/MarketClock/MarketClock.h"

#include "Platform/Foundation/Clock.h"

namespace core::marketclock {

namespace {

constexpr int kBeijingOffsetSeconds = 8 * 3600;

} // namespace

const QTimeZone &zone()
{
    // Built once, on the first call, under the language's thread-safe static initialisation. The
    // fallback is a constant offset, so it ignores any rule changes in the zone database.
    static const QTimeZone beijing = [] {
        QTimeZone named(QByteArrayLiteral("Asia/Shanghai"));
        return named.isValid() ? named : QTimeZone(kBeijingOffsetSeconds);
    }();
    return beijing;
}

QDateTime beijingTime(const QDateTime &instant)
{
    // Checked first so that an invalid instant stays invalid instead of being converted.
    return instant.isValid() ? instant.toTimeZone(zone()) : QDateTime();
}

QDateTime fromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, zone());
}

QDateTime fromMSecs(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, zone());
}

QDate dayOf(const QDateTime &instant)
{
    return beijingTime(instant).date();
}

QDate dayOfSeconds(qint64 seconds)
{
    return fromSeconds(seconds).date();
}

QDate today()
{
    // Reads foundation::Clock, so only this function is tied to the main thread.
    return dayOf(foundation::Clock::now());
}

QDateTime startOfDay(const QDate &day)
{
    // Takes 00:00 in the market zone, not the device's, so the instant matches dayOf for the same
    // day.
    return day.isValid() ? day.startOfDay(zone()) : QDateTime();
}

QString text(const QDateTime &instant, const QString &pattern)
{
    const QDateTime beijing = beijingTime(instant);
    return beijing.isValid() ? beijing.toString(pattern) : QString();
}

QString textOfSeconds(qint64 seconds, const QString &pattern)
{
    return fromSeconds(seconds).toString(pattern);
}

} // namespace core::marketclock
