// The gateway's chart services: minutes, ticks, candles and margin days agree with
// the quote record and with each other.
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Thirty ticks of three seconds each are 90 seconds, enough to open the 09:31 minute.
constexpr int kTicks = 30;

// The market opened on Monday 2025-03-03 at 09:30 Beijing time: its session starts
// with the test's ticks.
class GatewayChartTest : public MarketSocketTest {
protected:
    // Moves the clock to the open after the base SetUp, so the session begins with this test's own
    // ticks.
    void SetUp() override
    {
        MarketSocketTest::SetUp();
        gateway().setNow(QDateTime(QDate(2025, 3, 3), QTime(9, 30), gateway::MarketData::beijing()));
    }

    // "JsonTbl" → "data"[0][0] → "data"[0].
    static QJsonArray securityRow(const QJsonObject &reply)
    {
        const QJsonArray rows = reply["Data"]["JsonTbl"]["data"].toArray();
        return rows.at(0).toArray().at(0).toObject()["data"].toArray().at(0).toArray();
    }

    static QJsonArray seriesRows(const QJsonObject &reply) { return securityRow(reply).at(1)["data"].toArray(); }

    QJsonObject record(const QString &code)
    {
        const gateway::MarketData &market = gateway().market();
        return market.fullRecord(*market.find(code));
    }

};

// For each code, the minute chart, the tick list and the daily candles are checked against the
// same full quote record.
TEST_F(GatewayChartTest, MinutesTicksAndDailyBarsAgreeWithTheQuote)
{
    for (int i = 0; i < kTicks; ++i)
        gateway().tick();
    for (const QString code : {"SH600000", "SZ000003", "SH000001"}) {
        SCOPED_TRACE(code.toStdString());
        const QJsonObject quote = record(code);
        const QJsonObject min = ask("/quote/min?obj=" + code + "&sub=0&qid=27", "27");
        const QJsonArray r = securityRow(min);
        ASSERT_EQ(r.size(), 7);
        EXPECT_EQ(r.at(0).toString(), code);
        // Row fields used here: 0 is the code, 6 is the previous close, and 4 is expected to be 1.
        EXPECT_EQ(r.at(4).toInt(), 1);
        EXPECT_EQ(r.at(6).toDouble(), quote["ZuoShou"].toDouble());
        // With kTicks = 30, the count is 1 + 1 + 90 / 60 = 3 in integer division: the auction row,
        // 09:30 and 09:31.
        const QJsonArray minutes = seriesRows(min);
        // The auction row, then 09:30 up to the gateway's time (3 s per tick).
        EXPECT_EQ(minutes.size(), 1 + 1 + kTicks * 3 / 60);
        const QDateTime first = QDateTime::fromSecsSinceEpoch(minutes.at(1)[0].toInteger(), gateway::MarketData::beijing());
        EXPECT_EQ(first.time(), QTime(9, 30));
        EXPECT_EQ(minutes.last()[1].toDouble(), quote["ZuiXinJia"].toDouble());

        const QJsonArray ticks = seriesRows(ask("/quote/tick?obj=" + code + "&sub=1&start=-1&count=-16&qid=28", "28"));
        EXPECT_EQ(ticks.size(), 16);
        // The newest tick carries the cumulative day volume and the latest price.
        EXPECT_EQ(ticks.last()[2].toInteger(), quote["ChengJiaoLiang"].toInteger());
        EXPECT_EQ(ticks.last()[1].toDouble(), quote["ZuiXinJia"].toDouble());

        const QJsonArray days = seriesRows(ask("/quote/kline?obj=" + code + "&period=1day&start=-1&count=-5&qid=31", "31"));
        ASSERT_EQ(days.size(), 5);
        // The second-to-last candle closes at the previous close and the last at the latest price.
        EXPECT_EQ(days.at(3)[4].toDouble(), quote["ZuoShou"].toDouble());
        EXPECT_EQ(days.at(4)[4].toDouble(), quote["ZuiXinJia"].toDouble());
    }
    // The penny stock's latest price stays below 1.0.
    EXPECT_LT(record(gateway::MarketData::pennyStockCode())["ZuiXinJia"].toDouble(), 1.0);
}

TEST_F(GatewayChartTest, PushesCarryTheCurrentMinuteAndTheNewestTick)
{
    ask("/quote/min?obj=SH600000&sub=1&qid=27", "27");
    ask("/quote/tick?obj=SH600000&sub=1&start=-1&count=-16&qid=28", "28");
    // Both routes are subscribed. The wait needs a new minute push, and more than one message
    // under 28 because the first of those is the request's own reply.
    const qsizetype minutesBefore = _client.messagesFor("27").size();
    gateway().tick();
    ASSERT_TRUE(_client.waitForMessage([&](const QJsonObject &) {
        return _client.messagesFor("27").size() > minutesBefore && _client.messagesFor("28").size() > 1;
    }));
    const QJsonArray minute = seriesRows(_client.messagesFor("27").constLast());
    ASSERT_EQ(minute.size(), 1);
    EXPECT_EQ(minute.at(0)[1].toDouble(), record("SH600000")["ZuiXinJia"].toDouble());
    const QJsonArray tick = seriesRows(_client.messagesFor("28").constLast());
    ASSERT_EQ(tick.size(), 1);
    EXPECT_EQ(tick.at(0)[2].toInteger(), record("SH600000")["ChengJiaoLiang"].toInteger());
}

TEST_F(GatewayChartTest, OneMinuteBarsFromABeijingWallTimeHold240PerPastDay)
{
    // After the close of 02-26: bars of 02-27, 02-28 and the trading day so far.
    const QJsonArray bars =
        seriesRows(ask("/quote/kline?obj=SH600000&period=1min&begin_time=20250226-150008-008-8&qid=41", "41"));
    // At 09:30 with no ticks the session so far has one bar.
    const int todayBars = 1;
    // From after the close of Wednesday 02-26, the reply holds Thursday 02-27 and Friday 02-28 in
    // full, skips the weekend, and adds today's bar on Monday 03-03.
    EXPECT_EQ(bars.size(), 2 * gateway::ChartHistory::kMinutesPerDay + todayBars);
    const QJsonArray fromMidnight =
        seriesRows(ask("/quote/kline?obj=SH600000&period=1min&begin_time=20250226-000008-008-8&qid=41", "41"));
    // A begin time at midnight also takes in all of 02-26, so the reply holds three full days.
    EXPECT_EQ(fromMidnight.size(), 3 * gateway::ChartHistory::kMinutesPerDay + todayBars);
}

TEST_F(GatewayChartTest, NextMarketDataSwitchAnswersOnce)
{
    const QJsonObject canned{{"JsonTbl", QJsonObject{{"data", QJsonArray{}}}}};
    // The canned data is served once, for the next /quote/min only. The second request is
    // generated again and shows its usual seven-field security row.
    gateway().setNextMarketData("/quote/min", canned);
    EXPECT_EQ(ask("/quote/min?obj=SH600000&sub=0&qid=27", "27")["Data"].toObject(), canned);
    EXPECT_EQ(securityRow(ask("/quote/min?obj=SH600000&sub=0&qid=27", "27")).size(), 7);
}

} // namespace
