// The chart feed against the local gateway: the exact texts it sends, with their
// cancels, and how it reads the replies.
#include "Classes/QuoteCharts/ChartFeedRequests.h"

#include "tests/Classes/QuoteCharts/ChartTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/MarketData.h"

#include <QNetworkReply>

#include <functional>

namespace {

using qmtest::ChartTest;

const QString kFiveRange = QStringLiteral(
    "/stkdata?obj=SH600000&field=WeiTuoMaiRuJia1,WeiTuoMaiRuJia2,WeiTuoMaiRuJia3,WeiTuoMaiRuJia4,"
    "WeiTuoMaiRuJia5,WeiTuoMaiRuLiang1,WeiTuoMaiRuLiang2,WeiTuoMaiRuLiang3,WeiTuoMaiRuLiang4,"
    "WeiTuoMaiRuLiang5,WeiTuoMaiChuJia1,WeiTuoMaiChuJia2,WeiTuoMaiChuJia3,WeiTuoMaiChuJia4,"
    "WeiTuoMaiChuJia5,WeiTuoMaiChuLiang1,WeiTuoMaiChuLiang2,WeiTuoMaiChuLiang3,WeiTuoMaiChuLiang4,"
    "WeiTuoMaiChuLiang5&sub=1&qid=29");

QStringList cancels(std::initializer_list<int> qids)
{
    QStringList texts;
    for (int qid : qids)
        texts.append(QStringLiteral("/cancel?qid=%1").arg(qid));
    return texts;
}

struct SendCase {
    const char *name;
    std::function<void(const quotecharts::ChartFeedRequests &)> operation;
    QStringList frames;
};

class ChartFeedRequestsTest : public ChartTest {};

TEST_F(ChartFeedRequestsTest, EachOperationSendsItsTextAfterItsCancel)
{
    const QString ma = QStringLiteral("P1=5,P2=10,P3=20,P4=30,P5=60,P6=120");
    const SendCase cases[] = {
        {"weekly candles, backward-adjusted, no pushes",
         [](auto &vm) { vm.getKlineDataWithCode("SH600000", 7, 1, false); },
         {"/cancel?qid=38", "/quote/kline?obj=SH600000&period=week&start=-1&count=-160&sub=0&qid=38&split=2"}},
        {"period 9 reads as daily, adjustment 3 as forward",
         [](auto &vm) { vm.getKlineDataWithCode("SH600000", 9, 3, true); },
         {"/cancel?qid=40", "/quote/kline?obj=SH600000&period=1day&start=-1&count=-160&sub=1&qid=40&split=1"}},
        {"daily moving averages are pushed",
         [](auto &vm) { vm.getMaValueWithCode("SH600000", 6, 0, true); },
         {"/cancel?qid=40",
          "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=" + ma + "&sub=1&qid=40&split=1"}},
        {"weekly moving averages are not",
         [](auto &vm) { vm.getMaValueWithCode("SH600000", 7, 2, true); },
         {"/cancel?qid=40",
          "/indicator/calc?obj=SH600000&start=-160&period=week&name=MA&parameter=" + ma + "&sub=0&qid=40&split=0"}},
        {"daily moving averages without the flag are not",
         [](auto &vm) { vm.getMaValueWithCode("SH600000", 6, 0, false); },
         {"/cancel?qid=40",
          "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=" + ma + "&sub=0&qid=40&split=1"}},
        {"KDJ asks for no pushes whatever the flag",
         [](auto &vm) { vm.getTechIndicatorWithCode("SH600000", 3, 6, 2, true); },
         {"/cancel?qid=48", "/indicator/calc?obj=SH600000&type=ind&name=KDJ&period=1day&start=-160&split=0&qid=48"}},
        {"indicator type 0 is MACD on 47",
         [](auto &vm) { vm.getTechIndicatorWithCode("SH600000", 0, 6, 0, false); },
         {"/cancel?qid=47", "/indicator/calc?obj=SH600000&type=ind&name=MACD&period=1day&start=-160&split=1&qid=47"}},
        {"indicator type 1 is MACD on 43",
         [](auto &vm) { vm.getTechIndicatorWithCode("SH600000", 1, 6, 0, true); },
         {"/cancel?qid=43", "/indicator/calc?obj=SH600000&type=ind&name=MACD&period=1day&start=-160&split=1&qid=43"}},
        {"indicator type 6 is MACD on 47",
         [](auto &vm) { vm.getTechIndicatorWithCode("SH600000", 6, 6, 0, true); },
         {"/cancel?qid=47", "/indicator/calc?obj=SH600000&type=ind&name=MACD&period=1day&start=-160&split=1&qid=47"}},
        {"index capital flow by block name, two backslashes per separator",
         [](auto &vm) { vm.getCapitalWithCode(QStringLiteral("沪深300"), true, false); },
         {"/cancel?qid=43",
          QStringLiteral("/blockstat?gql=block=股票\\\\rir自定义\\\\指数板块\\\\沪深300&cfdays=50&field=ZiJinLiuXiang&qid=43")}},
        {"stock capital flow",
         [](auto &vm) { vm.getCapitalWithCode("SZ000001", false, true); },
         {"/cancel?qid=43", "/quote/l2stat?obj=SZ000001&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1"
                            "&count=-160&qid=43&sub=1"}},
        {"minutes without pushes", [](auto &vm) { vm.getQuoteMinWithCode("SH600000", false); },
         {"/cancel?qid=27", "/quote/min?obj=SH600000&sub=0&qid=27"}},
        {"ticks", [](auto &vm) { vm.getQuoteTickWithCode("SH600000"); },
         {"/cancel?qid=28", "/quote/tick?obj=SH600000&sub=1&start=-1&count=-16&qid=28"}},
        {"order book", [](auto &vm) { vm.getFiveRangeWithCode("SH600000"); }, {"/cancel?qid=29", kFiveRange}},
        {"five daily bars", [](auto &vm) { vm.getFiveDaysKLineWithCode("SH600000"); },
         {"/cancel?qid=31", "/quote/kline?obj=SH600000&period=1day&start=-1&count=-5&qid=31"}},
        {"five days of minutes", [](auto &vm) { vm.getFiveDaysMLineWithCode("SH600000", "20250224-070008-008-8"); },
         {"/cancel?qid=41", "/quote/kline?obj=SH600000&period=1min&begin_time=20250224-070008-008-8&qid=41"}},
        {"intraday averages", [](auto &vm) { vm.getTimeMaValueWithCode("SH600000", true); },
         {"/cancel?qid=40",
          "/indicator/calc?obj=SH600000&start=-241&period=1min&name=MA&parameter=" + ma + "&split=0&sub=1&qid=40"}},
        {"cancel list", [](auto &vm) { vm.cancelAllSubscribes(); }, cancels({27, 41, 28, 29, 31, 40, 43})},
        {"cancel list of weekly candles", [](auto &vm) { vm.cancelAllSubscribesWithKlineType(7); },
         cancels({27, 41, 28, 29, 38, 40, 43})},
    };
    QObject vmOwner;
    const quotecharts::ChartFeedRequests vm(&vmOwner);
    for (const SendCase &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        c.operation(vm);
        EXPECT_EQ(framesAfter(int(c.frames.size())), c.frames);
    }
}

TEST_F(ChartFeedRequestsTest, LookupsFallBackOutsideTheirTables)
{
    EXPECT_EQ(quotecharts::ChartFeedRequests::getKlineTypeByType(-1), "1day");
    EXPECT_EQ(quotecharts::ChartFeedRequests::getKlineTypeByType(2), "15min");
    EXPECT_EQ(quotecharts::ChartFeedRequests::getDRKlineTypeByType(2), "0");
    EXPECT_EQ(quotecharts::ChartFeedRequests::getDRKlineTypeByType(-4), "1");
    EXPECT_EQ(quotecharts::ChartFeedRequests::getQidByTechIndicatorType(5), 50);
    EXPECT_EQ(quotecharts::ChartFeedRequests::getTechIndicatorNameByType(5), "BOLL");
    EXPECT_EQ(quotecharts::ChartFeedRequests::getEncodeStringByString("a b=1,2"), "a%20b=1,2");
}

TEST_F(ChartFeedRequestsTest, MinuteRepliesMapToTheSecurityTableOrToNothing)
{
    QObject vmOwner;
    const quotecharts::ChartFeedRequests vm(&vmOwner);
    QList<std::optional<QJsonObject>> got;
    const qmtest::ScopedSubscription d = vm.getQuoteMinSignal().subscribe([&](const auto &t) { got.append(t); });

    vm.getQuoteMinWithCode("SH600000", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, qmtest::kChartWaitMs));
    ASSERT_TRUE(got[0].has_value());
    const QJsonArray r = got[0]->value("data").toArray().at(0).toArray();
    EXPECT_EQ(r.at(0).toString(), "SH600000");
    EXPECT_EQ(r.at(4).toInt(), 1);
    const gateway::Security &s = *gateway().market().find("SH600000");
    EXPECT_EQ(r.at(6).toDouble(), s.prevClose);

    gateway().setNextMarketData("/quote/min", QJsonObject{{"JsonTbl", QJsonObject{{"data", QJsonArray{}}}}});
    vm.getQuoteMinWithCode("SH600000", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, qmtest::kChartWaitMs));
    EXPECT_FALSE(got[1].has_value());
    d.dispose();
}

TEST_F(ChartFeedRequestsTest, MarginQueryCarriesCodeWindowAndTokenAndMapsTheDays)
{
    QObject vmOwner;
    const quotecharts::ChartFeedRequests vm(&vmOwner);
    std::optional<std::optional<QList<quotecharts::MarginDayRecord>>> got;
    const qmtest::ScopedSubscription d =
        vm.getRongZiRongQuanWithCode("SH600000").subscribe([&](const auto &rows) { got = rows; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, qmtest::kChartWaitMs));

    const gateway::LoggedRequest request = gateway().requests().constLast();
    EXPECT_EQ(request.path, "/f10/dstx/rzrq");
    EXPECT_EQ(request.queryValue("obj"), "SH600000");
    EXPECT_EQ(request.queryValue("start"), "-51");
    EXPECT_EQ(request.queryValue("count"), "51");
    EXPECT_TRUE(gateway().isAccessToken(request.queryValue("token")));

    ASSERT_TRUE(got->has_value());
    const QList<quotecharts::MarginDayRecord> &rows = **got;
    ASSERT_EQ(rows.size(), 51);
    EXPECT_LT(rows.first().date, rows.last().date);
    EXPECT_EQ(rows.last().date.size(), QStringLiteral("yyyy-MM-dd HH:mm:ss").size());
    EXPECT_TRUE(rows.last().rzje.has_value());
    EXPECT_TRUE(rows.last().rqye.has_value());
    d.dispose();
}

TEST_F(ChartFeedRequestsTest, MarginReplyWithoutDaysIsNothing)
{
    struct Case {
        const char *name;
        QJsonObject reply;
    };
    const Case cases[] = {
        {"no Data", QJsonObject{{"Qid", "0"}}},
        {"empty output", QJsonObject{{"Data", QJsonObject{{"RepDataF10DstxRzrqOutput", QJsonArray{}}}}}},
        {"output of a non-object", QJsonObject{{"Data", QJsonObject{{"RepDataF10DstxRzrqOutput", QJsonArray{1}}}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(quotecharts::ChartFeedRequests::marginRows(c.reply).has_value());
    }
    // A stock that is not open for margin trading gets an empty output from the gateway.
    const gateway::Security *plain = nullptr;
    for (const gateway::Security &s : gateway().market().securities()) {
        if (!s.index && !s.marginTrading) {
            plain = &s;
            break;
        }
    }
    ASSERT_NE(plain, nullptr);
    std::optional<std::optional<QList<quotecharts::MarginDayRecord>>> got;
    const qmtest::ScopedSubscription d = quotecharts::ChartFeedRequests().getRongZiRongQuanWithCode(plain->code).subscribe(
        [&](const auto &rows) { got = rows; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, qmtest::kChartWaitMs));
    EXPECT_FALSE(got->has_value());
    d.dispose();
}

} // namespace
