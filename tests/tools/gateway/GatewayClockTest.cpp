// The market clock the program follows: one step per three seconds of a session, none over
// lunch or after the close, minutes added in order, and steps a market could take.
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gateway::MarketData;

const QTimeZone kClockZone(8 * 3600);
const QDate kClockMonday(2026, 12, 14);

QDateTime clockAt(const QTime &time)
{
    return QDateTime(kClockMonday, time, kClockZone);
}

TEST(GatewayClock, StepsFollowTheSessionsAndPauseOverLunchAndAfterTheClose)
{
    const MarketData market(1, clockAt(QTime(9, 30)));
    struct Case {
        const char *name;
        QTime time;
        int ticks;
    };
    const Case cases[] = {
        {"the open", QTime(9, 30), 0},
        {"half a minute in", QTime(9, 30, 30), 10},
        {"ten minutes in", QTime(9, 40), 200},
        {"the morning's last tick", QTime(11, 29, 57), 119 * 20 + 19},
        {"lunch: the morning complete, the afternoon not begun", QTime(12, 15), 121 * 20 - 1},
        {"the afternoon's first tick", QTime(13, 0), 121 * 20},
        {"the day's last minute", QTime(14, 59, 30), 240 * 20 + 10},
        {"after the close", QTime(15, 0), 241 * 20 - 1},
        {"at night", QTime(23, 20), 241 * 20 - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(market.ticksAt(clockAt(c.time)), c.ticks);
    }
}

TEST(GatewayClock, AClosedMarketHasNothingLeftToPlay)
{
    const MarketData market(1, clockAt(QTime(23, 20)));
    EXPECT_GE(market.tickCount(), market.ticksAt(clockAt(QTime(23, 59))));
}

TEST(GatewayClock, TenMinutesOfSessionAddMinutesInOrderWithPlausibleSteps)
{
    MarketData market(1, clockAt(QTime(9, 30)));
    const int target = market.ticksAt(clockAt(QTime(9, 40)));
    QHash<QString, double> before;
    for (const QList<gateway::Security> *list : {&market.securities(), &market.registered()}) {
        for (const gateway::Security &s : *list)
            before.insert(s.code, s.last);
    }
    while (market.tickCount() < target) {
        market.advance();
        for (const QList<gateway::Security> *list : {&market.securities(), &market.registered()}) {
            for (const gateway::Security &s : *list) {
                const double step = std::abs(s.last - before.value(s.code));
                // A stock moves at most three price ticks a step; a level at most 0.05 %.
                const double most = s.index ? before.value(s.code) * 0.0005 + 0.01 : 0.03 + 1e-9;
                ASSERT_LE(step, most) << s.code.toStdString() << " at tick " << market.tickCount();
                ASSERT_LE(s.last, std::round(s.prevClose * (1 + s.limitRatio) * 100) / 100 + 1e-9) << s.code.toStdString();
                ASSERT_GE(s.last, std::round(s.prevClose * (1 - s.limitRatio) * 100) / 100 - 1e-9) << s.code.toStdString();
                before[s.code] = s.last;
            }
        }
    }
    for (const QString code : {"SH600000", "SZ300001", "SH000001", "B$991004", "B$1001", "HK00001"}) {
        SCOPED_TRACE(code.toStdString());
        const gateway::Security *s = market.find(code);
        ASSERT_NE(s, nullptr);
        // 09:30 to 09:40, one bar a minute in order, the newest ending at the quote.
        ASSERT_EQ(s->minutes.size(), 11);
        for (qsizetype i = 0; i < s->minutes.size(); ++i)
            EXPECT_EQ(s->minutes.at(i).time, MarketData::beijingSeconds(kClockMonday, MarketData::slotTime(int(i))));
        EXPECT_DOUBLE_EQ(s->minutes.constLast().close, s->last);
        // No minute swings more than the steps it held allow.
        for (const gateway::MinuteBar &bar : s->minutes)
            EXPECT_LE(bar.high - bar.low, s->prevClose * 0.02) << bar.time;
    }
}

} // namespace
