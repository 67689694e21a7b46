/*
 * Makes up a reproducible past for each security, going backward from its previous close. Every
 * random draw comes from an Rng seeded by the gateway seed, the security id, how many days back
 * and a salt, so a day's values do not depend on which requests came first. openClose() grows a
 * cached walk of daily opens and closes. pastMinutes() fills one of those days with minute bars,
 * pastDay() folds them into a cached daily bar, and roughPastDays() repeats the same open and
 * close draws without minutes. today() and todayMinutes() reshape the live security instead.
 */
#include "tools/gateway/ChartHistory.h"

#include "tools/gateway/MarketData.h"
#include "tools/gateway/MarketNumbers.h"
#include "tools/gateway/Rng.h"

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

// A day's close is the following day's open moved by at most 1.5% either way.
constexpr double kOpeningGap = 0.015;
// A day's open is its close moved by at most 2% either way.
constexpr double kDailyMove = 0.02;
constexpr quint64 kHistoryStream = 0x686973746F7279ull;

// Rounded to the fen, and never below the lowest price.
double roundedPrice(double value)
{
    return std::max(kMinPrice, round2(value));
}

// Salts in use: 1 for the overnight gap, 2 for the day's move, 3 for its minutes, and 4 for a
// rough bar's wicks and volume.
Rng dayRng(quint32 seed, const Security &security, int back, quint64 salt)
{
    return Rng((quint64(seed) << 40) ^ (quint64(security.id) << 20) ^ quint64(back) ^ kHistoryStream ^ salt);
}

} // namespace

QDate ChartHistory::pastTradingDay(int back) const
{
    return MarketCalendar::tradingDayBefore(_day, back);
}

QPair<double, double> ChartHistory::openClose(const Security &security, int back) const
{
    // A zero or negative `back` gives the previous close as both open and close, without touching
    // the cache.
    if (back < 1)
        return {security.prevClose, security.prevClose};
    QList<QPair<double, double>> &walk = _walks[security.id];
    // Extends the cached walk one day at a time up to `back`; entry b-1 holds day b as (open,
    // close). E.g. prevClose 10.00 and a move draw of +0.01 give day 1 (10.10, 10.00); a gap draw
    // of -0.005 then gives day 2 a close of 10.10 × 0.995 = 10.0495, rounded to 10.05.
    while (walk.size() < back) {
        const int b = int(walk.size()) + 1;
        double close = security.prevClose;
        // Day 1 closes at the previous close. Each older day closes at the gap-shifted open of the
        // day after it, which is the entry already at the end of the walk.
        if (b > 1) {
            Rng gap = dayRng(_seed, security, b, 1);
            close = roundedPrice(walk.constLast().first * (1 + gap.uniform(-kOpeningGap, kOpeningGap)));
        }
        Rng move = dayRng(_seed, security, b, 2);
        walk.append({roundedPrice(close * (1 + move.uniform(-kDailyMove, kDailyMove))), close});
    }
    return walk.at(back - 1);
}

QList<MinuteBar> ChartHistory::pastMinutes(const Security &security, int back) const
{
    const auto [open, close] = openClose(security, back);
    const QDate day = pastTradingDay(back);
    // Salt 3 keeps the minute draws apart from the open and close draws for the same day.
    Rng rng = dayRng(_seed, security, back, 3);

    // A walk from the open, bent so that it ends exactly at the close.
    QList<double> walk{open};
    for (int i = 0; i < kMinutesPerDay; ++i)
        walk.append(walk.constLast() * (1 + rng.uniform(-kMinuteMove, kMinuteMove)));
    // A linear correction that is zero at the open and the whole gap at the last point. E.g. a
    // walk ending at 10.30 for a close of 10.20 gives a bend of -0.10, so point 120 shifts by
    // -0.05 and point 240 lands on 10.20.
    const double bend = close - walk.constLast();
    for (int i = 0; i <= kMinutesPerDay; ++i)
        walk[i] += bend * double(i) / kMinutesPerDay;

    QList<MinuteBar> bars;
    bars.reserve(kMinutesPerDay);
    double dayAmount = 0;
    qint64 dayVolume = 0;
    for (int i = 0; i < kMinutesPerDay; ++i) {
        MinuteBar bar;
        // Slot i + 1 stamps each bar with the minute it closes.
        bar.time = MarketData::beijingSeconds(day, MarketData::slotTime(i + 1));
        bar.open = roundedPrice(walk.at(i));
        // The last bar takes the exact close, so the day ends where openClose() says; the others
        // are rounded walk points.
        bar.close = i + 1 == kMinutesPerDay ? close : roundedPrice(walk.at(i + 1));
        bar.high = roundedPrice(std::max(bar.open, bar.close) * (1 + rng.uniform(0, kMinuteWick)));
        bar.low = roundedPrice(std::min(bar.open, bar.close) * (1 - rng.uniform(0, kMinuteWick)));
        const double shares = double(security.typicalTickVolume) * kTicksPerMinute
            * rng.uniform(kLeastMinuteVolume, kMostMinuteVolume);
        // Volume is rounded to whole lots and is never below one lot; amount is volume times
        // close, rounded to a whole unit.
        bar.volume = std::max<qint64>(kLot, qint64(std::llround(shares / kLot)) * kLot);
        bar.amount = std::round(double(bar.volume) * bar.close);
        dayVolume += bar.volume;
        dayAmount += bar.amount;
        // A running volume-weighted average over the day so far, rounded to two decimals.
        bar.average = std::round(dayAmount / double(dayVolume) * 100) / 100;
        bars.append(bar);
    }
    return bars;
}

MinuteBar ChartHistory::pastDay(const Security &security, int back) const
{
    // A past day never changes: each is made from its minutes once.
    const quint64 key = (quint64(quint32(security.id)) << 32) | quint32(back);
    if (const auto it = _days.constFind(key); it != _days.cend())
        return *it;
    const QList<MinuteBar> minutes = pastMinutes(security, back);
    // Copying the first minute keeps its open, high and low. The loop then widens high and low
    // over all minutes; the first minute's own values leave them unchanged.
    MinuteBar day = minutes.constFirst();
    day.time = MarketData::beijingSeconds(pastTradingDay(back), MarketCalendar::kClosingTime);
    day.close = minutes.constLast().close;
    day.volume = 0;
    day.amount = 0;
    for (const MinuteBar &bar : minutes) {
        day.high = std::max(day.high, bar.high);
        day.low = std::min(day.low, bar.low);
        day.volume += bar.volume;
        day.amount += bar.amount;
    }
    // Unlike the minute bars' averages, this one is left unrounded; with no volume it falls back
    // to the close.
    day.average = day.volume > 0 ? day.amount / double(day.volume) : day.close;
    _days.insert(key, day);
    return day;
}

MinuteBar ChartHistory::today(const Security &security) const
{
    MinuteBar day;
    // Built from the live security fields on each call, so it follows the market and is never
    // cached.
    day.time = MarketData::beijingSeconds(_day, MarketCalendar::kClosingTime);
    day.open = security.open;
    day.high = security.high;
    day.low = security.low;
    day.close = security.last;
    day.volume = security.volume;
    day.amount = security.amount;
    day.average = security.volume > 0 ? security.amount / double(security.volume) : security.last;
    return day;
}

QList<MinuteBar> ChartHistory::todayMinutes(const Security &security)
{
    // The opening minute (09:30) counts into the 09:31 bar, as in the past days' bars.
    QList<MinuteBar> bars = security.minutes;
    // With fewer than two bars there is nothing to merge, and the list passes through unchanged.
    if (bars.size() >= 2) {
        const MinuteBar opening = bars.takeFirst();
        MinuteBar &first = bars.first();
        first.open = opening.open;
        first.high = std::max(first.high, opening.high);
        first.low = std::min(first.low, opening.low);
        first.volume += opening.volume;
        first.amount += opening.amount;
    }
    // Caps the list at kMinutesPerDay bars; mid() returns fewer when fewer exist.
    return bars.mid(0, kMinutesPerDay);
}

QList<MinuteBar> ChartHistory::roughPastDays(const Security &security, int days) const
{
    constexpr double kRoughWick = 0.012;
    QList<MinuteBar> bars;
    bars.reserve(days);
    double close = security.prevClose;
    double open = close;
    QDate date = _day;
    // Steps back one calendar day at a time, skipping Saturday and Sunday (dayOfWeek 6 and 7).
    for (int b = 1; b <= days; ++b) {
        do {
            date = date.addDays(-1);
        } while (date.dayOfWeek() > 5);
        // Uses the same salts 1 and 2 and the same chaining as openClose(), so opens and closes
        // match pastDay(). Salt 4 draws the wicks and volume that pastDay() would derive from
        // minutes.
        if (b > 1) {
            Rng gap = dayRng(_seed, security, b, 1);
            close = roundedPrice(open * (1 + gap.uniform(-kOpeningGap, kOpeningGap)));
        }
        Rng move = dayRng(_seed, security, b, 2);
        open = roundedPrice(close * (1 + move.uniform(-kDailyMove, kDailyMove)));
        Rng rest = dayRng(_seed, security, b, 4);
        MinuteBar day;
        day.time = MarketData::beijingSeconds(date, MarketCalendar::kClosingTime);
        day.open = open;
        day.close = close;
        day.high = roundedPrice(std::max(open, close) * (1 + rest.uniform(0, kRoughWick)));
        day.low = roundedPrice(std::min(open, close) * (1 - rest.uniform(0, kRoughWick)));
        const double shares = double(security.typicalTickVolume) * kTicksPerMinute * kMinutesPerDay
            * rest.uniform(kLeastMinuteVolume, kMostMinuteVolume);
        day.volume = std::max<qint64>(kLot, qint64(std::llround(shares / kLot)) * kLot);
        // Prices the day at the midpoint of open and close, so the average equals that midpoint up
        // to the rounding of the amount.
        day.amount = std::round(double(day.volume) * (open + close) / 2);
        day.average = day.amount / double(day.volume);
        bars.append(day);
    }
    // The bars are built newest first while stepping back, then reversed to oldest first.
    std::reverse(bars.begin(), bars.end());
    return bars;
}

} // namespace gateway
