// The gateway's one calendar: trading days (Monday to Friday, Beijing time) ending on the
// market day of its clock, the session made up as far as it is over, and every dated
// series ending on that day.
#include "tests/tools/gateway/HttpProbe.h"
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/ChartHistory.h"
#include "tools/gateway/F10Routes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/WorldLists.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using gateway::MarketCalendar;

// A fixed UTC+8 offset with no daylight saving, so the helpers below read and build Beijing wall
// times whatever the machine's own zone is.
const QTimeZone kBeijing(8 * 3600);

QDateTime beijing(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, kBeijing);
}

// dayOfSeconds and timeOfSeconds are reference conversions through Qt; the gateway's own
// conversions and bar times are checked against them.
QDate dayOfSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, kBeijing).date();
}

QTime timeOfSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, kBeijing).time();
}

// Monday 2026-12-14 and the days around it.
const QDate kFriday(2026, 12, 11);
const QDate kMonday(2026, 12, 14);
const QDate kTuesday(2026, 12, 15);

// The market day turns at 09:30 exactly; until then, and over the weekend, it stays on the
// previous trading day. In the Los Angeles case, 08:30 in December is UTC-8, which is 16:30 UTC or
// 00:30 on Tuesday in Beijing, before Tuesday's open, so Monday. In the UTC case, 02:00 UTC is
// 10:00 in Beijing.
TEST(GatewayCalendar, TheMarketDayIsTheLatestTradingDayWhoseSessionHasOpened)
{
    struct Case {
        const char *name;
        QDateTime instant;
        QDate day;
    };
    // Each instant carries its own zone, so marketDay must convert it to Beijing before choosing
    // the day.
    const Case cases[] = {
        {"Monday at the open", beijing(kMonday, QTime(9, 30)), kMonday},
        {"Monday a second before the open", beijing(kMonday, QTime(9, 29, 59)), kFriday},
        {"Friday evening", beijing(kFriday, QTime(20, 0)), kFriday},
        {"Saturday", beijing(kFriday.addDays(1), QTime(12, 0)), kFriday},
        {"Sunday night", beijing(kFriday.addDays(2), QTime(23, 59)), kFriday},
        {"Tuesday 00:30 in Beijing, Monday in Los Angeles",
         QDateTime(kTuesday.addDays(-1), QTime(8, 30), QTimeZone("America/Los_Angeles")), kMonday},
        {"Monday 10:00 in Beijing given in UTC", QDateTime(kMonday, QTime(2, 0), QTimeZone::utc()), kMonday},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarketCalendar::marketDay(c.instant), c.day);
    }
}

// tradingDayBefore steps back the given count of weekdays; a weekend date first falls back to its
// Friday, as the count 0 on Saturday shows.
TEST(GatewayCalendar, TradingDaysSkipWeekends)
{
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kMonday, 0), kMonday);
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kMonday, 1), kFriday);
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kFriday.addDays(1), 0), kFriday) << "a Saturday steps back first";
    // Five steps from Monday go Friday, Thursday, Wednesday, Tuesday, Monday, which lands a week
    // earlier; six reach the Friday before that.
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kMonday, 5), kMonday.addDays(-7));
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kMonday, 6), kFriday.addDays(-7));
    // Twenty steps back from Tuesday 12-15 are four whole weeks, which is Tuesday 11-17. The
    // twenty-first step is Monday 11-16 and the twenty-second is Friday 11-13.
    EXPECT_EQ(MarketCalendar::tradingDayBefore(kTuesday, 22), QDate(2026, 11, 13));
}

// Probes both sides of a Beijing midnight. epochMidnight is 1970-01-01 00:00 in Beijing, that is
// -28800 seconds, so seconds 0 and -1 still fall on 1970-01-01 and only epochMidnight - 1 gives
// 1969-12-31.
TEST(GatewayCalendar, TheBeijingDateOfSecondsTurnsAtBeijingsMidnight)
{
    const qint64 mondayMidnight = beijing(kMonday, QTime(0, 0)).toSecsSinceEpoch();
    const qint64 epochMidnight = beijing(QDate(1970, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    for (const qint64 seconds : {mondayMidnight - 1, mondayMidnight, mondayMidnight + 86399, mondayMidnight + 86400,
                                 epochMidnight - 1, epochMidnight, qint64(0), qint64(-1)}) {
        EXPECT_EQ(MarketCalendar::beijingDate(seconds), dayOfSeconds(seconds)) << seconds;
        // The QDateTime overload gets an instant in the machine's local zone and must still give
        // the Beijing date.
        EXPECT_EQ(MarketCalendar::beijingDate(seconds), MarketCalendar::beijingDate(QDateTime::fromSecsSinceEpoch(seconds)))
            << seconds;
    }
    EXPECT_EQ(MarketCalendar::beijingDate(mondayMidnight - 1), kMonday.addDays(-1));
    EXPECT_EQ(MarketCalendar::beijingDate(mondayMidnight), kMonday);
}

// From the table: the count rises by one each minute from 09:31 and reaches 121 at 11:30. It stays
// there through lunch until 13:01, then climbs again to 241 at 15:00 and stays at 241 afterwards.
TEST(GatewayCalendar, SlotsOverFollowTheTwoSessions)
{
    struct Case {
        QTime time;
        int over;
    };
    const Case cases[] = {
        {QTime(9, 30), 0},       {QTime(9, 30, 59), 0},  {QTime(9, 31), 1},      {QTime(11, 29, 59), 119},
        {QTime(11, 30), 121},    {QTime(12, 59, 59), 121}, {QTime(13, 0), 121},  {QTime(13, 1), 122},
        {QTime(14, 59, 59), 240}, {QTime(15, 0), 241},    {QTime(23, 0), 241},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarketCalendar::slotsOver(kMonday, beijing(kMonday, c.time)), c.over) << c.time.toString().toStdString();
    // Any day earlier than the instant's own date counts as wholly over, giving all kMinuteSlots.
    EXPECT_EQ(MarketCalendar::slotsOver(kFriday, beijing(kMonday, QTime(9, 0))), MarketCalendar::kMinuteSlots)
        << "a day before the instant's is over";
}

// The market made up at an instant: the session's minutes as far as it is over.
TEST(GatewayCalendar, TheSessionHoldsTheMinutesSoFarOrAllOfThem)
{
    struct Case {
        const char *name;
        QDateTime instant;
        QDate day;
        int bars;        // minute bars, the current one included
        QTime lastBar;   // the time of the last one
        bool closed;
    };
    // The bar counts are slotsOver at the instant plus the current minute while the session runs.
    // For example, 10:00:30 has 30 minutes over, plus 1, giving 31 bars timed 09:30 to 10:00.
    // After the close the count is the whole 241. At lunch, 121 plus the current one gives 122,
    // and the table stamps that last bar 13:01.
    const Case cases[] = {
        {"at the open: one empty minute", beijing(kMonday, QTime(9, 30, 10)), kMonday, 1, QTime(9, 30), false},
        {"half an hour in", beijing(kMonday, QTime(10, 0, 30)), kMonday, 31, QTime(10, 0), false},
        {"at lunch: the whole morning", beijing(kMonday, QTime(12, 0)), kMonday, 122, QTime(13, 1), false},
        {"after the close: the whole session", beijing(kMonday, QTime(20, 0)), kMonday, 241, QTime(15, 0), true},
        {"on Sunday: Friday's whole session", beijing(kFriday.addDays(2), QTime(10, 0)), kFriday, 241, QTime(15, 0), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the same seed value throughout; the instant alone picks the
        // trading day and how much of its session exists.
        const gateway::MarketData market(5, c.instant);
        EXPECT_EQ(market.tradingDay(), c.day);
        EXPECT_EQ(market.sessionClosed(), c.closed);
        EXPECT_TRUE(market.timeText().startsWith(c.day.toString(Qt::ISODate))) << market.timeText().toStdString();
        for (const QString code : {"SH600000", "SZ300001", "SH000001"}) {
            SCOPED_TRACE(code.toStdString());
            const gateway::Security &s = *market.find(code);
            ASSERT_EQ(s.minutes.size(), c.bars);
            EXPECT_EQ(dayOfSeconds(s.minutes.first().time), c.day);
            EXPECT_EQ(timeOfSeconds(s.minutes.first().time), QTime(9, 30));
            EXPECT_EQ(timeOfSeconds(s.minutes.last().time), c.lastBar);
            EXPECT_EQ(timeOfSeconds(s.auction.time), QTime(9, 25));
            // Rebuilds the day's totals from the parts. Volume starts from the 09:25 auction, high
            // and low start from the open, and each minute bar is folded in. The full record's
            // totals must match.
            qint64 volume = s.auction.volume;
            double high = s.open;
            double low = s.open;
            for (const gateway::MinuteBar &bar : s.minutes) {
                volume += bar.volume;
                high = std::max(high, bar.high);
                low = std::min(low, bar.low);
            }
            const QJsonObject quote = market.fullRecord(s);
            EXPECT_EQ(quote["ChengJiaoLiang"].toInteger(), volume);
            EXPECT_DOUBLE_EQ(quote["ZuiGaoJia"].toDouble(), high);
            EXPECT_DOUBLE_EQ(quote["ZuiDiJia"].toDouble(), low);
            EXPECT_DOUBLE_EQ(quote["ZuiXinJia"].toDouble(), s.minutes.last().close);
            // The tape is checked only once there is more than the opening bar. It must then be
            // full, and its last trade must carry the cumulative day volume.
            if (c.bars > 1) {
                ASSERT_EQ(s.tape.size(), gateway::MarketData::kTapeLength);
                EXPECT_EQ(s.tape.last().volume, volume) << "the last trade's day volume";
                EXPECT_EQ(dayOfSeconds(s.tape.last().time), c.day);
            }
        }
        // The suspended stock does not trade; the flat one stays at its previous close.
        const gateway::Security &suspended = *market.find(gateway::MarketData::suspendedStockCode());
        EXPECT_EQ(suspended.minutes.size(), 1);
        EXPECT_EQ(market.fullRecord(suspended)["ChengJiaoLiang"].toInteger(), 0);
        const QJsonObject flat = market.fullRecord(*market.find(gateway::MarketData::flatStockCode()));
        EXPECT_EQ(flat["ZhangDie"].toDouble(), 0);
        EXPECT_EQ(flat["ZuiGaoJia"].toDouble(), flat["ZuoShou"].toDouble());
    }
}

// Two markets with equal seed and instant, advanced the same ten times, must give equal records
// and bar counts. The same seed one day later must give a different session.
TEST(GatewayCalendar, OneSeedAndOneInstantMakeOneMarket)
{
    const QDateTime instant = beijing(kMonday, QTime(14, 0));
    gateway::MarketData one(9, instant);
    gateway::MarketData two(9, instant);
    const gateway::MarketData otherDay(9, instant.addDays(1));
    for (int i = 0; i < 10; ++i) {
        one.advance();
        two.advance();
    }
    for (const gateway::Security &s : one.securities()) {
        ASSERT_EQ(one.fullRecord(s), two.fullRecord(*two.find(s.code))) << s.code.toStdString();
        EXPECT_EQ(s.minutes.size(), two.find(s.code)->minutes.size());
    }
    const auto closes = [](const gateway::MarketData &market) {
        QList<double> out;
        for (const gateway::MinuteBar &bar : market.find("SH600000")->minutes)
            out.append(bar.close);
        return out;
    };
    EXPECT_NE(closes(one), closes(otherDay)) << "another day, another session";
}

// The messages assume each advance moves the clock three seconds. From 10:00:30, twenty advances
// reach 10:01:30, which opens exactly one new bar, stamped 10:01, whose close follows the last
// price.
TEST(GatewayCalendar, TicksGoOnInTheCurrentMinuteAndAfterTheCloseInTheLast)
{
    gateway::MarketData during(5, beijing(kMonday, QTime(10, 0, 30)));
    const qsizetype before = during.find("SH600000")->minutes.size();
    for (int i = 0; i < 20; ++i)
        during.advance();
    const gateway::Security &moving = *during.find("SH600000");
    EXPECT_EQ(moving.minutes.size(), before + 1) << "twenty ticks of three seconds fill a minute";
    EXPECT_EQ(timeOfSeconds(moving.minutes.last().time), QTime(10, 1));
    EXPECT_DOUBLE_EQ(moving.minutes.last().close, moving.last);

    // After the close, advances add no bars. The last bar and the tape stay at 15:00, and timeText
    // is held at 15:00:00.
    gateway::MarketData after(5, beijing(kMonday, QTime(20, 0)));
    for (int i = 0; i < 30; ++i)
        after.advance();
    const gateway::Security &late = *after.find("SH600000");
    EXPECT_EQ(late.minutes.size(), MarketCalendar::kMinuteSlots);
    EXPECT_EQ(timeOfSeconds(late.minutes.last().time), QTime(15, 0));
    EXPECT_DOUBLE_EQ(late.minutes.last().close, late.last);
    EXPECT_EQ(timeOfSeconds(late.tape.last().time), QTime(15, 0));
    EXPECT_EQ(after.timeText(), kMonday.toString(Qt::ISODate) + " 15:00:00");
}

// todayMinutes reshapes the 241 session minutes into kMinutesPerDay bars timed like a past day's.
// Indices 0, 119, 120 and 239 are the first and last bar of each half-session.
TEST(GatewayCalendar, TodaysOneMinuteBarsAreTimedAsThePastDays)
{
    const gateway::MarketData market(5, beijing(kMonday, QTime(20, 0)));
    const gateway::Security &s = *market.find("SH600000");
    const QList<gateway::MinuteBar> today = gateway::ChartHistory::todayMinutes(s);
    const QList<gateway::MinuteBar> friday = market.history().pastMinutes(s, 1);
    ASSERT_EQ(today.size(), gateway::ChartHistory::kMinutesPerDay);
    ASSERT_EQ(friday.size(), gateway::ChartHistory::kMinutesPerDay);
    for (int i : {0, 119, 120, 239})
        EXPECT_EQ(timeOfSeconds(today.at(i).time), timeOfSeconds(friday.at(i).time)) << i;
    EXPECT_EQ(dayOfSeconds(friday.first().time), kFriday);
    // The opening minute counts into the first bar.
    EXPECT_EQ(today.first().volume, s.minutes.at(0).volume + s.minutes.at(1).volume);
    // The first bar opens at the 09:30 minute's open because that minute is merged into it.
    EXPECT_DOUBLE_EQ(today.first().open, s.minutes.at(0).open);
    EXPECT_DOUBLE_EQ(today.last().close, s.last);
}

// Every dated series of a gateway ends on its market day.
class GatewayCalendarSeriesTest : public MarketSocketTest {
protected:
    void SetUp() override
    {
        MarketSocketTest::SetUp();
        // Issued once per test, because the company-data route further down takes the token in its
        // query.
        _token = gateway().issueAccessToken();
    }

    static QJsonArray seriesRows(const QJsonObject &reply)
    {
        const QJsonArray tables = reply["Data"]["JsonTbl"]["data"].toArray();
        // Path to the series: JsonTbl, data[0][0], its data[0], then the second element's data
        // array.
        return tables.at(0).toArray().at(0).toObject()["data"].toArray().at(0).toArray().at(1)["data"].toArray();
    }
    // Plain HTTP GET. A non-200 status is reported as a failure, but the body is still parsed, so
    // the following checks run on whatever came back.
    QJsonObject getJson(const QString &pathAndQuery)
    {
        const gwtest::HttpResult result = _http.get(QUrl(gateway().baseUrl() + pathAndQuery));
        EXPECT_EQ(result.status, 200) << pathAndQuery.toStdString();
        return QJsonDocument::fromJson(result.body).object();
    }

    gwtest::HttpProbe _http;
    QString _token;
};

TEST_F(GatewayCalendarSeriesTest, EverySeriesEndsOnTheMarketDay)
{
    struct Case {
        const char *name;
        QDateTime now;
        QDate day;
        int todayMinutes;
    };
    const Case cases[] = {
        {"Saturday: Friday's session", beijing(kFriday.addDays(1), QTime(12, 0)), kFriday, 241},
        {"Tuesday before the open: Monday's", beijing(kTuesday, QTime(2, 45)), kMonday, 241},
        {"Wednesday during the session", beijing(kTuesday.addDays(1), QTime(10, 0, 20)), kTuesday.addDays(1), 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the gateway's clock. Every route asked below in this iteration must follow this
        // new time, not the previous case's.
        gateway().setNow(c.now);
        EXPECT_EQ(gateway().marketDay(), c.day);
        // The trading day before the market day; it is used as the second-to-last date of several
        // series.
        const QDate before = MarketCalendar::tradingDayBefore(c.day, 1);

        // Intraday minutes: the auction, then the session so far, on the market day.
        const QJsonObject min = ask("/quote/min?obj=SH600000&sub=0&qid=27", "27");
        // Field 2 of the security row is the market day as a yyyyMMdd integer.
        const QJsonArray security = min["Data"]["JsonTbl"]["data"][0][0]["data"][0].toArray();
        EXPECT_EQ(security.at(2).toInt(), c.day.toString("yyyyMMdd").toInt());
        // One auction row plus the session minutes so far, such as 1 + 31 on Wednesday at
        // 10:00:20.
        EXPECT_EQ(seriesRows(min).size(), 1 + c.todayMinutes);
        EXPECT_EQ(dayOfSeconds(seriesRows(min).last()[0].toInteger()), c.day);

        // Daily candles: the market day last, the trading day before it second-last.
        const QJsonArray days = seriesRows(ask("/quote/kline?obj=SH600000&period=1day&start=-1&count=-5&qid=31", "31"));
        ASSERT_EQ(days.size(), 5);
        // The last daily candle falls on the market day and the one before it on the previous
        // trading day, across the weekend on Monday.
        EXPECT_EQ(dayOfSeconds(days.at(4)[0].toInteger()), c.day);
        EXPECT_EQ(dayOfSeconds(days.at(3)[0].toInteger()), before);
        const QJsonArray candles =
            seriesRows(ask("/quote/kline?obj=SH600000&period=1day&start=-1&count=-3&sub=0&qid=37&split=1", "37"));
        ASSERT_EQ(candles.size(), 3);
        EXPECT_EQ(dayOfSeconds(candles.at(2)[0].toInteger()), c.day);

        // Five-day minutes: from the fifth trading day back to the market day.
        const QDate first = MarketCalendar::tradingDayBefore(c.day, 4);
        const QJsonArray five = seriesRows(ask(
            "/quote/kline?obj=SH600000&period=1min&begin_time=" + first.toString("yyyyMMdd") + "-070008-008-8&qid=41",
            "41"));
        ASSERT_FALSE(five.isEmpty());
        EXPECT_EQ(dayOfSeconds(five.first()[0].toInteger()), first);
        EXPECT_EQ(dayOfSeconds(five.last()[0].toInteger()), c.day);
        // Four whole past days plus today's bars. Today has one bar fewer than todayMinutes
        // because the opening minute is merged into the first bar, with at least one bar. On
        // Wednesday at 10:00:20 that is 4 × kMinutesPerDay + 30; after a close it is 4 ×
        // kMinutesPerDay + 240.
        EXPECT_EQ(five.size(), 4 * gateway::ChartHistory::kMinutesPerDay + std::max(1, c.todayMinutes - 1));

        // Capital flow, daily and today's.
        const QJsonArray flow = seriesRows(
            ask("/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-30&qid=44", "44"));
        ASSERT_EQ(flow.size(), 30);
        // Flow rows are stamped at 15:00 Beijing on each trading day, so the last is the market
        // day and index 28 is the day before.
        EXPECT_EQ(flow.last()[0].toInteger(), MarketCalendar::beijingSeconds(c.day, QTime(15, 0)));
        EXPECT_EQ(flow.at(28)[0].toInteger(), MarketCalendar::beijingSeconds(before, QTime(15, 0)));
        const QJsonArray todayFlow = seriesRows(ask(
            "/quote/l2stat?obj=SH600000&field=ShiJian,WeiTuoMaiRu,WeiTuoMaiChu,MaiRuZhongDanBiLi,MaiRuDaDanBiLi,"
            "MaiRuTeDaDanBiLi,MaiChuZhongDanBiLi,MaiChuDaDanBiLi,MaiChuTeDaDanBiLi,DaDanLiuRuJinE,DaDanLiuChuJinE"
            "&start=-1&qid=45",
            "45"));
        ASSERT_EQ(todayFlow.size(), 1);
        // The today-only request returns one row, stamped like the daily rows at 15:00 on the
        // market day.
        EXPECT_EQ(todayFlow.at(0)[0].toInteger(), MarketCalendar::beijingSeconds(c.day, QTime(15, 0)));

        // The vendor's stock news: the newest at the market day's 08:00.
        const QJsonObject news = ask("/news/stock?obj=SH600000&sort=desc&start=-20&qid=19", "19");
        EXPECT_EQ(news["Data"]["RepDataXinWenXinXiOutput"][0]["Data"][0]["date"].toString(),
                  c.day.toString("yyyyMMdd") + "080000");

        // The maker's monitor posts: two and four days before the market day.
        const QJsonArray posts = getJson("/main/stocks/SH600000/abnormal?sourceType=0")["payload"].toArray();
        ASSERT_EQ(posts.size(), 2);
        // These offsets are calendar days from addDays, not trading days. On Wednesday 12-16 they
        // are 12-14 and 12-12.
        EXPECT_EQ(posts.at(0)["date"].toString(), c.day.addDays(-2).toString("yyyyMMdd") + "120000");
        EXPECT_EQ(posts.at(1)["date"].toString(), c.day.addDays(-4).toString("yyyyMMdd") + "080000");

        // Company data: the newest report period is 03-31 of the report year.
        const QJsonObject holders = getJson("/f10/gdjc/gdhs?obj=SH600000&token=" + _token);
        const QJsonArray dates = holders["Data"]["RepDataF10GdjcGdhsOutput"][0]["Data"].toArray();
        ASSERT_FALSE(dates.isEmpty());
        // All three cases are in December, past the May turn checked below, so the report year is
        // the market day's own year.
        EXPECT_EQ(dates.last()["date"].toString(), QString::number(c.day.year()) + "-03-31 00:00:00");
        EXPECT_EQ(gateway::f10::reportYear(c.day), c.day.year());

        // The IPO calendar's current week holds the market day.
        const QJsonArray week = gateway().worldLists().week(0);
        // dayOfWeek is 1 for Monday, so this steps back to the Monday of the same week. For
        // example, Wednesday 12-16 has dayOfWeek 3, and 1 - 3 gives 12-14.
        const QDate monday = c.day.addDays(1 - c.day.dayOfWeek());
        EXPECT_EQ(week.at(0)["ipoPurchaseDate"].toString(), gateway::WorldLists::stampOf(monday));

        // Headlines: day 0 on the market day, day 1 on the trading day before.
        const QList<QJsonArray> &headlineDays = gateway().headlines().days();
        // Headline day 0 is dated on the market day and day 1 on the trading day before, not on
        // the calendar day before.
        EXPECT_TRUE(headlineDays.at(0).at(0)["publishedAt"].toString().startsWith(c.day.toString(Qt::ISODate)));
        EXPECT_TRUE(headlineDays.at(1).at(0)["publishedAt"].toString().startsWith(before.toString(Qt::ISODate)));

        // Alerts are sent now, by the gateway's clock.
        EXPECT_EQ(gateway().alerts().alertMessage(11, 1, "SH600000", "10.50")["time"].toInteger(),
                  c.now.toSecsSinceEpoch());
    }
}

// The report year moves to the current year from May 6. A date on or before May 5, including early
// January, still belongs to the previous year.
TEST(GatewayCalendar, TheReportYearTurnsWithTheNewestDividend)
{
    EXPECT_EQ(gateway::f10::reportYear(QDate(2026, 5, 5)), 2025);
    EXPECT_EQ(gateway::f10::reportYear(QDate(2026, 5, 6)), 2026);
    EXPECT_EQ(gateway::f10::reportYear(QDate(2026, 1, 2)), 2025);
}

} // namespace
