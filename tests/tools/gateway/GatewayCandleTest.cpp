// The gateway's candlestick services: candles of the nine periods with price
// adjustment, the indicators calculated from them, and daily capital flow.
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/CandleSeries.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/MarketData.h"

#include <QDateTime>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture on MarketSocketTest, whose ask sends a request text with its qid and whose _client holds
// the messages that arrive for each qid.
class GatewayCandleTest : public MarketSocketTest {
protected:
    // Daily-type kline request for SH600000 with a negative count. The split value selects the
    // adjustment: the adjustment test uses 1 as forward, 2 as backward and 0 as none.
    QJsonArray bars(const QString &period, const QString &split, int count = 160)
    {
        const QJsonObject reply = ask(QStringLiteral("/quote/kline?obj=SH600000&period=%1&start=-1&count=-%2&sub=0&qid=37&split=%3")
                                          .arg(period)
                                          .arg(count)
                                          .arg(split),
                                      "37");
        return rowsOf(reply);
    }

    static QJsonArray rowsOf(const QJsonObject &reply)
    {
        // Path to the rows: JsonTbl, data[0][0], its data[0], then the second element's data
        // array.
        const QJsonArray security = reply["Data"]["JsonTbl"]["data"].toArray().at(0).toArray().at(0).toObject()["data"].toArray().at(0).toArray();
        return security.at(1)["data"].toArray();
    }

    static QJsonArray indicatorRows(const QJsonObject &reply)
    {
        return reply["Data"]["RepDataZhiBiaoShuChu"].toArray().at(0)["ShuJu"].toArray();
    }

};

// Thirty ticks first move the quote. Then every period must serve 160 rows of seven fields, end at
// the current last price, and rise strictly in time.
TEST_F(GatewayCandleTest, EveryPeriodServes160BarsEndingAtTheQuote)
{
    for (int i = 0; i < 30; ++i)
        gateway().tick();
    const gateway::Security &s = *gateway().market().find("SH600000");
    for (const char *period : {"1min", "5min", "15min", "30min", "60min", "120min", "1day", "week", "month"}) {
        SCOPED_TRACE(period);
        const QJsonArray rows = bars(period, "1");
        ASSERT_EQ(rows.size(), 160);
        EXPECT_EQ(rows.at(159).toArray().size(), 7);
        EXPECT_DOUBLE_EQ(rows.at(159)[4].toDouble(), s.last);
        for (int i = 1; i < rows.size(); ++i)
            ASSERT_LT(rows.at(i - 1)[0].toInteger(), rows.at(i)[0].toInteger()) << i;
        for (const QJsonValue &row : rows) {
            // Fields 1 to 4 are read as open, high, low and close. The 1e-9 slack absorbs floating
            // rounding when high equals open or close.
            ASSERT_GE(row[2].toDouble(), std::max(row[1].toDouble(), row[4].toDouble()) - 1e-9);
            ASSERT_LE(row[3].toDouble(), std::min(row[1].toDouble(), row[4].toDouble()) + 1e-9);
        }
    }
    // Five-minute bars are timed at their closing minute, Beijing time.
    const QJsonArray five = bars("5min", "1");
    // The minute of the second-to-last bar is checked; a multiple of five means the bar is stamped
    // at its closing minute.
    const QTime last = QDateTime::fromSecsSinceEpoch(five.at(158)[0].toInteger(), gateway::MarketData::beijing()).time();
    EXPECT_EQ(last.minute() % 5, 0);
}

TEST_F(GatewayCandleTest, AdjustmentsShiftPricesByTheDividend)
{
    const gateway::Security &s = *gateway().market().find("SH600000");
    const gateway::CandleSeries series(gateway().market(), s);
    const double dividend = series.dividend();
    const QJsonArray forward = bars("1day", "1");
    const QJsonArray backward = bars("1day", "2");
    const QJsonArray none = bars("1day", "0");
    const qint64 ex = series.exDividendTime();
    for (int i = 0; i < 160; ++i) {
        const double f = forward.at(i)[4].toDouble();
        const bool before = forward.at(i)[0].toInteger() < ex;
        ASSERT_NEAR(backward.at(i)[4].toDouble(), f + dividend, 1e-6) << i;
        ASSERT_NEAR(none.at(i)[4].toDouble(), before ? f + dividend : f, 1e-6) << i;
        ASSERT_EQ(none.at(i)[5], forward.at(i)[5]);
    }
    EXPECT_DOUBLE_EQ(none.at(159)[4].toDouble(), s.last);
}

// The MA request has six periods, so each row holds six values, and the first must be the mean of
// the last five daily closes, rows 155 to 159.
TEST_F(GatewayCandleTest, IndicatorsComeRowForRowWithTheBars)
{
    const QJsonArray daily = bars("1day", "1");
    const QJsonArray ma = indicatorRows(ask(
        "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=P1=5,P2=10,P3=20,P4=30,P5=60,P6=120&sub=0&qid=40&split=1",
        "40"));
    ASSERT_EQ(ma.size(), 160);
    double sum = 0;
    for (int i = 155; i < 160; ++i)
        sum += daily.at(i)[4].toDouble();
    const QJsonArray last = ma.at(159)["JieGuo"].toArray();
    ASSERT_EQ(last.size(), 6);
    EXPECT_NEAR(last.at(0).toDouble(), sum / 5, 1e-3);

    const struct {
        const char *name;
        int qid;
        double low;
        double high;
    } cases[] = {{"MACD", 47, -1e9, 1e9}, {"KDJ", 48, -200, 300}, {"RSI", 49, 0, 100}, {"BOLL", 50, 0, 1e9}};
    // Each of the four indicators gives three values per row, all within loose bounds; RSI must
    // stay within 0 to 100.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject reply = ask(QStringLiteral("/indicator/calc?obj=SH600000&type=ind&name=%1&period=1day&start=-160&split=1&qid=%2")
                                          .arg(c.name)
                                          .arg(c.qid),
                                      QString::number(c.qid));
        const QJsonArray rows = indicatorRows(reply);
        ASSERT_EQ(rows.size(), 160);
        EXPECT_EQ(reply["Data"]["RepDataZhiBiaoShuChu"][0]["Obj"].toString(), "SH600000") << "the output names its code";
        for (const QJsonValue &row : rows) {
            const QJsonArray v = row["JieGuo"].toArray();
            ASSERT_EQ(v.size(), 3);
            for (const QJsonValue &x : v) {
                ASSERT_GE(x.toDouble(), c.low);
                ASSERT_LE(x.toDouble(), c.high);
            }
        }
        if (QLatin1String(c.name) == QLatin1String("MACD")) {
            const QJsonArray v = rows.at(100)["JieGuo"].toArray();
            // MACD's third value is twice the difference of the first two, checked on a row far
            // enough in for the series to have started.
            EXPECT_NEAR(v.at(2).toDouble(), 2 * (v.at(0).toDouble() - v.at(1).toDouble()), 1e-3);
        }
        // For BOLL, the first value lies between the second (upper) and the third (lower).
        if (QLatin1String(c.name) == QLatin1String("BOLL")) {
            const QJsonArray v = rows.at(100)["JieGuo"].toArray();
            EXPECT_GE(v.at(1).toDouble(), v.at(0).toDouble());
            EXPECT_LE(v.at(2).toDouble(), v.at(0).toDouble());
        }
    }
}

// Daily flow rows carry the same times as the daily candles, with non-negative inflow and outflow.
// Because sub=1, a tick then pushes one row for the current trading day.
TEST_F(GatewayCandleTest, CapitalFlowIsDailyAndPushesTheTradingDay)
{
    const QJsonObject reply = ask(
        "/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-160&qid=43&sub=1", "43");
    const QJsonArray rows = rowsOf(reply);
    ASSERT_EQ(rows.size(), 160);
    const QJsonArray daily = bars("1day", "1");
    EXPECT_EQ(rows.at(0)[0].toInteger(), daily.at(0)[0].toInteger()) << "timed as the daily bars";
    EXPECT_EQ(rows.at(159)[0].toInteger(), daily.at(159)[0].toInteger());
    for (const QJsonValue &row : rows) {
        ASSERT_GE(row[1].toDouble(), 0);
        ASSERT_GE(row[2].toDouble(), 0);
    }
    // The count is taken before the tick so the wait sees a new push rather than the initial
    // reply.
    const qsizetype before = _client.messagesFor("43").size();
    gateway().tick();
    ASSERT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor("43").size() > before; }));
    const QJsonArray pushed = rowsOf(_client.messagesFor("43").constLast());
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.at(0)[0].toInteger(), rows.at(159)[0].toInteger());
}

TEST_F(GatewayCandleTest, CodelessOutputsCarryTheSameRowsWithoutTheirCode)
{
    const QString folder = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");
    const struct {
        const char *what;
        QString text;
        QString qid;
        QString list;
    } cases[] = {
        {"moving averages",
         "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=P1=5,P2=10,P3=20,P4=30,P5=60,P6=120"
         "&sub=0&qid=40&split=1",
         "40", "RepDataZhiBiaoShuChu"},
        {"MACD", "/indicator/calc?obj=SH600000&type=ind&name=MACD&period=1day&start=-160&split=1&qid=47", "47",
         "RepDataZhiBiaoShuChu"},
        {"block statistics", "/blockstat?gql=block=" + folder + "光伏&cfdays=50&field=ZiJinLiuXiang&qid=43", "43",
         "RepDataTongJiApp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is switched back off at each iteration, since the previous iteration leaves
        // it on.
        gateway().setCodelessOutputs(false);
        const QJsonObject named = ask(c.text, c.qid)["Data"][c.list].toArray().at(0).toObject();
        ASSERT_FALSE(named.value("Obj").toString().isEmpty()) << "by default each output names its security";
        gateway().setCodelessOutputs(true);
        QJsonObject codeless = ask(c.text, c.qid)["Data"][c.list].toArray().at(0).toObject();
        EXPECT_FALSE(codeless.contains("Obj"));
        // Putting the named reply's Obj back into the codeless object must make the two equal,
        // which shows Obj is the only difference.
        codeless.insert("Obj", named.value("Obj"));
        EXPECT_EQ(codeless, named) << "only the code is left out";
    }
}

} // namespace
