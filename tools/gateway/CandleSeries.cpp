/*
 * Builds a security's bars for minute, day, week and month periods from the market history and
 * today's minutes, and adjusts them for one simulated cash dividend paid a fixed number of trading
 * days back. Forward adjustment leaves prices as stored, backward raises every bar by the
 * dividend, and unadjusted raises only the bars before the ex-dividend day. The static indicator
 * functions take bars oldest first and return one row per bar, so callers can compute over extra
 * warm-up bars and keep the tail.
 */
#include "tools/gateway/CandleSeries.h"

#include "tools/gateway/MarketData.h"
#include "tools/gateway/MarketNumbers.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace gateway {
namespace {

// The minute periods and their bar lengths; any other valid period is "1day", "week" or "month".
const QHash<QString, int> kMinutesPerBar = {
    {QStringLiteral("1min"), 1},   {QStringLiteral("5min"), 5},   {QStringLiteral("15min"), 15},
    {QStringLiteral("30min"), 30}, {QStringLiteral("60min"), 60}, {QStringLiteral("120min"), 120},
};
const QString kDay = QStringLiteral("1day");
const QString kWeek = QStringLiteral("week");
const QString kMonth = QStringLiteral("month");
// The dividend is 3% of the previous close, never less than 0.01.
constexpr double kDividendShare = 0.03;
constexpr double kLeastDividend = 0.01;
// These only size the history fetch for long bars; grouping itself goes by the calendar.
constexpr int kTradingDaysPerWeek = 5;
constexpr int kTradingDaysPerMonth = 23;

// One bar over `bars` (oldest first): first open, last close, extremes and sums.
MinuteBar merged(const QList<MinuteBar> &bars, qint64 time)
{
    // Needs a non-empty list, since it starts from the first bar; volume and amount are reset and
    // then summed over all the bars.
    MinuteBar bar = bars.constFirst();
    bar.time = time;
    bar.close = bars.constLast().close;
    bar.volume = 0;
    bar.amount = 0;
    for (const MinuteBar &b : bars) {
        bar.high = std::max(bar.high, b.high);
        bar.low = std::min(bar.low, b.low);
        bar.volume += b.volume;
        bar.amount += b.amount;
    }
    return bar;
}

// Simple moving average of `values` over the last `length` values up to each row;
// the first rows average what there is.
QList<double> average(const QList<double> &values, int length)
{
    // A running sum drops the value that leaves the window: length 3 over 1, 2, 3, 4 gives 1, 1.5,
    // 2, 3.
    QList<double> out;
    out.reserve(values.size());
    double sum = 0;
    for (int i = 0; i < values.size(); ++i) {
        sum += values.at(i);
        if (i >= length)
            sum -= values.at(i - length);
        out.append(sum / std::min(i + 1, length));
    }
    return out;
}

QList<double> ema(const QList<double> &values, int length)
{
    QList<double> out;
    out.reserve(values.size());
    // Weight 2/(n+1), seeded with the first value: n = 12 gives about 0.154.
    const double k = 2.0 / (length + 1);
    for (int i = 0; i < values.size(); ++i)
        out.append(i == 0 ? values.at(0) : out.constLast() + k * (values.at(i) - out.constLast()));
    return out;
}

// The smoothed average the vendors use for RSI and KDJ: y = (x + (n - 1) · y') / n.
QList<double> smoothed(const QList<double> &values, int length)
{
    QList<double> out;
    out.reserve(values.size());
    // Example: n = 6, previous 10, new value 4 gives (4 + 50) / 6 = 9.
    for (int i = 0; i < values.size(); ++i)
        out.append(i == 0 ? values.at(0) : (values.at(i) + (length - 1) * out.constLast()) / length);
    return out;
}

QList<double> closes(const QList<MinuteBar> &bars)
{
    QList<double> out;
    out.reserve(bars.size());
    for (const MinuteBar &bar : bars)
        out.append(bar.close);
    return out;
}

} // namespace

// Holds references to the market, its history and the security, so all three must outlive the
// series.
CandleSeries::CandleSeries(const MarketData &market, const Security &security)
    : _market(market)
    , _history(market.history())
    , _security(security)
{
}

bool CandleSeries::isPeriod(const QString &period)
{
    return kMinutesPerBar.contains(period) || period == kDay || period == kWeek || period == kMonth;
}

// "0" is unadjusted, "2" backward, and anything else, empty included, forward.
CandleSeries::Split CandleSeries::splitOf(const QString &text)
{
    if (text == QLatin1String("0"))
        return Split::Unadjusted;
    if (text == QLatin1String("2"))
        return Split::Backward;
    return Split::Forward;
}

double CandleSeries::dividend() const
{
    // A previous close of 10.00 gives 0.30; 0.20 gives 0.006, which rounds to 0.01, the floor.
    return std::max(kLeastDividend, round2(_security.prevClose * kDividendShare));
}

qint64 CandleSeries::exDividendTime() const
{
    // Midnight of the ex-dividend trading day; bars timed before it are pre-dividend.
    return MarketData::beijingSeconds(_history.pastTradingDay(kExDividendDaysBack), QTime(0, 0));
}

void CandleSeries::adjust(MinuteBar &bar, Split split) const
{
    const bool raised = split == Split::Backward || (split == Split::Unadjusted && bar.time < exDividendTime());
    if (!raised)
        return;
    const double d = dividend();
    bar.open = round2(bar.open + d);
    bar.high = round2(bar.high + d);
    bar.low = round2(bar.low + d);
    bar.close = round2(bar.close + d);
}

QList<MinuteBar> CandleSeries::bars(const QString &period, int count, Split split) const
{
    // Gives no bars for a count of zero or less, or for a security without minutes.
    if (count <= 0 || _security.minutes.isEmpty())
        return {};
    if (kMinutesPerBar.contains(period))
        return minuteBars(kMinutesPerBar.value(period), count, split);
    if (period == kDay)
        return dayBars(count, split);
    if (period == kWeek || period == kMonth)
        return longBars(period == kMonth, count, split);
    return {};
}

QList<MinuteBar> CandleSeries::minuteBars(int minutesPerBar, int count, Split split) const
{
    // Each day's minutes fall into bars of `minutesPerBar` by their place in the day;
    // a bar is timed at its scheduled closing minute, so a growing bar keeps its time.
    const auto dayBarsOf = [&](const QList<MinuteBar> &minutes, const QDate &day) {
        QList<MinuteBar> out;
        // The last chunk of today may be short while the day is in progress, yet it keeps its
        // scheduled time.
        for (int start = 0; start < minutes.size(); start += minutesPerBar) {
            QList<MinuteBar> chunk = minutes.mid(start, minutesPerBar);
            for (MinuteBar &m : chunk)
                adjust(m, split);
            const int closingSlot = std::min(MarketData::kLastMinuteSlot, start + minutesPerBar);
            out.append(merged(chunk, MarketData::beijingSeconds(day, MarketData::slotTime(closingSlot))));
        }
        return out;
    };
    // Days newest first, joined oldest first once enough bars are made.
    QList<QList<MinuteBar>> days{dayBarsOf(ChartHistory::todayMinutes(_security), _market.tradingDay())};
    qsizetype made = days.constFirst().size();
    // Pulls whole past days until at least `count` bars exist, which relies on past days having
    // minutes.
    for (int back = 1; made < count; ++back) {
        days.append(dayBarsOf(_history.pastMinutes(_security, back), _history.pastTradingDay(back)));
        made += days.constLast().size();
    }
    QList<MinuteBar> out;
    out.reserve(made);
    for (auto day = days.crbegin(); day != days.crend(); ++day)
        out.append(*day);
    // `made` is at least `count` here, so the start index is never negative.
    return out.mid(out.size() - count);
}

QList<MinuteBar> CandleSeries::dayBars(int count, Split split) const
{
    QList<MinuteBar> out;
    out.reserve(count);
    // count - 1 past days oldest first, then today; count 1 gives today alone. Adjustment is
    // applied after gathering, by each bar's own time.
    for (int back = count - 1; back >= 1; --back)
        out.append(_history.pastDay(_security, back));
    out.append(_history.today(_security));
    for (MinuteBar &bar : out)
        adjust(bar, split);
    return out;
}

QList<MinuteBar> CandleSeries::longBars(bool monthly, int count, Split split) const
{
    const int perBar = monthly ? kTradingDaysPerMonth : kTradingDaysPerWeek;
    // Fetches (count + 1) bars' worth of days so that a partial oldest group is covered: 10 weeks
    // fetch 55 days.
    QList<MinuteBar> days = _history.roughPastDays(_security, (count + 1) * perBar);
    days.append(_history.today(_security));
    const auto groupOf = [monthly](const MinuteBar &day) {
        const QDate date = MarketCalendar::beijingDate(day.time);
        if (monthly)
            return date.year() * 100 + date.month();
        int year = 0;
        const int week = date.weekNumber(&year);
        // Uses the ISO week's own year, so late-December days in week 1 join the next year's
        // group.
        return year * 100 + week;
    };
    QList<MinuteBar> out;
    QList<MinuteBar> group;
    for (int i = 0; i < days.size(); ++i) {
        MinuteBar day = days.at(i);
        adjust(day, split);
        group.append(day);
        // A group closes at the last day or when the next day's group differs; the merged bar
        // takes its last day's time.
        if (i + 1 == days.size() || groupOf(days.at(i + 1)) != groupOf(day)) {
            out.append(merged(group, day.time));
            group.clear();
        }
    }
    // The oldest group may be partial, so only the newest `count` bars are kept.
    return out.mid(std::max<qsizetype>(0, out.size() - count));
}

QList<QList<double>> CandleSeries::movingAverages(const QList<MinuteBar> &bars, const QList<int> &lengths)
{
    // Each row holds one value per length, in the order of `lengths`.
    const QList<double> c = closes(bars);
    QList<QList<double>> series;
    for (int length : lengths)
        series.append(average(c, length));
    QList<QList<double>> rows;
    for (int i = 0; i < bars.size(); ++i) {
        QList<double> row;
        for (const QList<double> &s : series)
            row.append(s.at(i));
        rows.append(row);
    }
    return rows;
}

QList<QList<double>> CandleSeries::macd(const QList<MinuteBar> &bars)
{
    // DIF is EMA12 minus EMA26, DEA is EMA9 of DIF, and the third column is twice their
    // difference.
    constexpr int kFast = 12, kSlow = 26, kSignal = 9;
    const QList<double> c = closes(bars);
    const QList<double> fast = ema(c, kFast);
    const QList<double> slow = ema(c, kSlow);
    QList<double> dif;
    for (int i = 0; i < c.size(); ++i)
        dif.append(fast.at(i) - slow.at(i));
    const QList<double> dea = ema(dif, kSignal);
    QList<QList<double>> rows;
    for (int i = 0; i < c.size(); ++i)
        rows.append({dif.at(i), dea.at(i), 2 * (dif.at(i) - dea.at(i))});
    return rows;
}

QList<QList<double>> CandleSeries::kdj(const QList<MinuteBar> &bars)
{
    constexpr int kLength = 9, kSmooth = 3;
    constexpr double kNeutral = 50;
    QList<double> rsv;
    for (int i = 0; i < bars.size(); ++i) {
        double high = bars.at(i).high;
        double low = bars.at(i).low;
        // RSV places the close within the high-low range of the last 9 bars; a flat window gives
        // the neutral 50.
        for (int j = std::max(0, i - kLength + 1); j <= i; ++j) {
            high = std::max(high, bars.at(j).high);
            low = std::min(low, bars.at(j).low);
        }
        rsv.append(high > low ? (bars.at(i).close - low) / (high - low) * 100 : kNeutral);
    }
    QList<QList<double>> rows;
    // K and D start at 50 and take a third of each new value: a first RSV of 80 gives K = (80 +
    // 100) / 3 = 60, D = (60 + 100) / 3 ≈ 53.33 and J = 3K - 2D ≈ 73.33.
    double k = kNeutral;
    double d = kNeutral;
    for (double r : rsv) {
        k = (r + (kSmooth - 1) * k) / kSmooth;
        d = (k + (kSmooth - 1) * d) / kSmooth;
        rows.append({k, d, 3 * k - 2 * d});
    }
    return rows;
}

QList<QList<double>> CandleSeries::rsi(const QList<MinuteBar> &bars)
{
    constexpr double kNeutral = 50;
    const QList<double> c = closes(bars);
    // The first bar has no previous close, so it counts as no move.
    QList<double> up{0};
    QList<double> move{0};
    for (int i = 1; i < c.size(); ++i) {
        up.append(std::max(0.0, c.at(i) - c.at(i - 1)));
        move.append(std::abs(c.at(i) - c.at(i - 1)));
    }
    QList<QList<double>> columns;
    // RSI for 6, 12 and 24 is the smoothed rise over the smoothed absolute move, times 100; with
    // no move it is 50.
    for (int length : {6, 12, 24}) {
        const QList<double> u = smoothed(up, length);
        const QList<double> m = smoothed(move, length);
        QList<double> column;
        for (int i = 0; i < c.size(); ++i)
            column.append(m.at(i) > 0 ? u.at(i) / m.at(i) * 100 : kNeutral);
        columns.append(column);
    }
    QList<QList<double>> rows;
    for (int i = 0; i < c.size(); ++i)
        rows.append({columns.at(0).at(i), columns.at(1).at(i), columns.at(2).at(i)});
    return rows;
}

QList<QList<double>> CandleSeries::boll(const QList<MinuteBar> &bars)
{
    // The middle band is the 20-bar average, and the outer bands lie two population standard
    // deviations (over the window's actual count) above and below it.
    constexpr int kLength = 20;
    constexpr double kWidth = 2;
    const QList<double> c = closes(bars);
    const QList<double> mid = average(c, kLength);
    QList<QList<double>> rows;
    for (int i = 0; i < c.size(); ++i) {
        const int from = std::max(0, i - kLength + 1);
        double variance = 0;
        for (int j = from; j <= i; ++j)
            variance += (c.at(j) - mid.at(i)) * (c.at(j) - mid.at(i));
        const double sd = std::sqrt(variance / (i - from + 1));
        rows.append({mid.at(i), mid.at(i) + kWidth * sd, mid.at(i) - kWidth * sd});
    }
    return rows;
}

} // namespace gateway
