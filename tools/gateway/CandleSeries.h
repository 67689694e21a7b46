#pragma once

#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/Security.h"

#include <QList>
#include <QString>

namespace gateway {

class MarketData;

// Candles of any of the nine chart periods, oldest first, ending with the bar that
// holds the simulated trading day's latest minute, and the indicators the charts ask
// the gateway to calculate from them.
//
// Prices follow a made-up cash dividend paid kExDividendDaysBack trading days before
// the trading day: unadjusted prices ("split=0") stand higher by the dividend before
// that day; forward-adjusted ("split=1") prices are today's level throughout, so the
// last bar agrees with the quote; backward-adjusted ("split=2") prices keep the old
// level, so every bar stands higher by the dividend.
class CandleSeries
{
public:
    static constexpr int kExDividendDaysBack = 60;
    enum class Split { Unadjusted = 0, Forward = 1, Backward = 2 };

    CandleSeries(const MarketData &market, const Security &security);

    // `count` bars of `period` ("1min" ... "120min", "1day", "week", "month"); empty
    // for an unknown period.
    [[nodiscard]] QList<MinuteBar> bars(const QString &period, int count, Split split) const;

    [[nodiscard]] static bool isPeriod(const QString &period);
    [[nodiscard]] static Split splitOf(const QString &text);
    // The dividend per share, and the first second of the ex-dividend day.
    [[nodiscard]] double dividend() const;
    [[nodiscard]] qint64 exDividendTime() const;

    // Indicators of `bars` (oldest first), one row per bar.
    [[nodiscard]] static QList<QList<double>> movingAverages(const QList<MinuteBar> &bars, const QList<int> &lengths);
    [[nodiscard]] static QList<QList<double>> macd(const QList<MinuteBar> &bars);
    [[nodiscard]] static QList<QList<double>> kdj(const QList<MinuteBar> &bars);
    [[nodiscard]] static QList<QList<double>> rsi(const QList<MinuteBar> &bars);
    [[nodiscard]] static QList<QList<double>> boll(const QList<MinuteBar> &bars);

private:
    [[nodiscard]] QList<MinuteBar> minuteBars(int minutesPerBar, int count, Split split) const;
    [[nodiscard]] QList<MinuteBar> dayBars(int count, Split split) const;
    [[nodiscard]] QList<MinuteBar> longBars(bool monthly, int count, Split split) const;
    void adjust(MinuteBar &bar, Split split) const;

    const MarketData &_market;
    const ChartHistory &_history;
    const Security &_security;
};

} // namespace gateway
