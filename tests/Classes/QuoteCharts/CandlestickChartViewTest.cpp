// The candlestick chart against the local gateway: what a refresh sends, which
// replies it takes and how it merges them, and the drawing data of the price area.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"

#include "Classes/QuoteCharts/IndicatorPaneView.h"
#include "Classes/QuoteCharts/MovingAverageBarView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "tests/Classes/QuoteCharts/CandlestickTestSupport.h"
#include "tests/support/ScopedSubscription.h"

namespace {

using namespace qmtest;

// Tests CandlestickChartView against the fixture's gateway and the shared MarketDataStore. Each
// test builds a chart on a market host and triggers refreshes, indicator switches, direct merges
// or endRefreshData. It then checks either the exact request texts the gateway logged or the
// chart's merged series and drawing data. Replies arrive asynchronously, so the tests poll state
// with QTest::qWaitFor up to kChartWaitMs, and use anyOwner store callbacks to learn that a reply
// was handed out before asserting that the chart ignored it. Some tests put two charts on the same
// request ids to check that answers reach only the id's current owner. kMa is the parameter list
// carried by every ma() text.
const QString kMa = QStringLiteral("P1=5,P2=10,P3=20,P4=30,P5=60,P6=120");

// Builds the expected request texts in one place, so every test compares the same query
// parameters.
class CandlestickChartViewTest : public ChartTest {
protected:
    // The texts `operation` sends. Frames of earlier operations may still be on their
    // way when the log is cleared; they arrive first, so the newest frames are compared.
    QStringList sendsOf(const std::function<void()> &operation, const QStringList &want)
    {
        gateway().clearLog();
        operation();
        // tail takes the newest want.size() frames, for example the last 13 when want lists seven
        // cancels and six requests. It is re-read on every poll because frames keep arriving.
        const auto tail = [&] { return gateway().wsFrames().mid(gateway().wsFrames().size() - want.size()); };
        // On timeout the message prints every logged frame, and the tail is still returned so that
        // the caller's EXPECT_EQ shows the difference.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tail() == want; }, kChartWaitMs))
            << gateway().wsFrames().join('\n').toStdString();
        return tail();
    }
    static QString kline(const QString &code, const QString &period, int qid, int sub, int split = 1)
    {
        // QString::arg fills the lowest-numbered placeholder left, so calling .arg(sub) before
        // .arg(qid) matches %3 before %4. For example, kline("SH600000", "1day", 37, 0) yields
        // "...&sub=0&qid=37&split=1".
        return QStringLiteral("/quote/kline?obj=%1&period=%2&start=-1&count=-160&sub=%3&qid=%4&split=%5")
            .arg(code, period)
            .arg(sub)
            .arg(qid)
            .arg(split);
    }
    static QString ma(const QString &code, const QString &period, int sub, int split = 1)
    {
        // The text always carries qid 40 whatever the period, whereas the bars below use 37 for
        // 1day and 38 for week.
        return QStringLiteral("/indicator/calc?obj=%1&start=-160&period=%2&name=MA&parameter=%3&sub=%4&qid=40&split=%5")
            .arg(code, period, kMa)
            .arg(sub)
            .arg(split);
    }
};

TEST_F(CandlestickChartViewTest, RefreshSendsTheCancelsThenBarsAveragesAndThePaneRequest)
{
    {
        // In the logged texts, period index 6 yields period=1day and 7 yields week, and each
        // request is preceded by a cancel of its own id.
        SCOPED_TRACE("A-share daily with capital chosen");
        auto vc = marketHost();
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        chart.refreshDataWithCode("SH600000", 6);
        chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
        // The first refresh must finish, with 160 capital rows, so that the compared second
        // refresh starts with capital already loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.capitalDataSource().size() == 160; }, kChartWaitMs));
        QStringList want = cancelTexts({27, 41, 28, 29, 37, 40, 43});
        // On the default host, bars and averages ask with sub=0, and the l2stat request on qid 43
        // ends the sequence.
        want << "/cancel?qid=37" << kline("SH600000", "1day", 37, 0) << "/cancel?qid=40" << ma("SH600000", "1day", 0)
             << "/cancel?qid=43"
             << "/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-160&qid=43&sub=1";
        EXPECT_EQ(sendsOf([&] { chart.refreshDataWithCode("SH600000", 6); }, want), want);
        EXPECT_NE(chart.techButton(), nullptr);
    }
    {
        SCOPED_TRACE("other-market daily");
        auto vc = marketHost(core::baseui::MarketType::Global);
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        QStringList want = cancelTexts({27, 41, 28, 29, 31, 40, 43});
        // The Global host asks for bars and averages with sub=1 instead of 0. It has no tech
        // button, and its turnover label starts at x 10.
        want << "/cancel?qid=37" << kline("HKHSI", "1day", 37, 1) << "/cancel?qid=40" << ma("HKHSI", "1day", 1);
        EXPECT_EQ(sendsOf([&] { chart.refreshDataWithCode("HKHSI", 6); }, want), want);
        EXPECT_EQ(chart.techButton(), nullptr);
        EXPECT_EQ(chart.turnoverLabel()->frame().x(), 10);
    }
    {
        SCOPED_TRACE("weekly with capital chosen");
        auto vc = marketHost();
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
        QStringList want = cancelTexts({27, 41, 28, 29, 31, 40, 43});
        // Weekly bars take qid 38, and although Capital is chosen no l2stat request is sent.
        // Instead, the pane shows its message and the turnover label stays empty.
        want << "/cancel?qid=38" << kline("SH600000", "week", 38, 0) << "/cancel?qid=40" << ma("SH600000", "week", 0);
        EXPECT_EQ(sendsOf([&] { chart.refreshDataWithCode("SH600000", 7); }, want), want);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160; }, kChartWaitMs));
        EXPECT_EQ(chart.turnoverLabel()->text(), "");
        EXPECT_EQ(chart.techLineView()->drawing().message, "资金趋势指标仅适用于日K线");
        saveScreenshot(&chart, "kline-weekly-capital-message");
    }
    {
        SCOPED_TRACE("SZ000001 daily draws no capital");
        auto vc = marketHost();
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
        QStringList want = cancelTexts({27, 41, 28, 29, 31, 40, 43});
        // SZ000001 daily with Capital chosen also sends no l2stat, and shouldDrawCapital stays
        // false.
        want << "/cancel?qid=37" << kline("SZ000001", "1day", 37, 0) << "/cancel?qid=40" << ma("SZ000001", "1day", 0);
        EXPECT_EQ(sendsOf([&] { chart.refreshDataWithCode("SZ000001", 6); }, want), want);
        EXPECT_FALSE(chart.techLineView()->shouldDrawCapital);
    }
}

TEST_F(CandlestickChartViewTest, RepliesOfOtherRequestIdsAreIgnored)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshDataWithCode("SH600000", 6);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().size() == 160 && chart.techLineView()->techDataSource().size() == 160;
    }, kChartWaitMs));
    const QJsonArray lastBar = chart.dataSource().constLast();
    // later falls after the newest bar, so if the chart merged any of these replies it would
    // append a row and change constLast.
    const qint64 later = lastBar.at(0).toInteger() + 86400;

    QList<int> seen;
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    // Subscribed with anyOwner, these callbacks see every reply the store hands out. Once `seen`
    // holds a case's qid, that reply has been delivered, so the unchanged state is meaningful.
    const qmtest::ScopedSubscription d1 = client.callBackKlineDataAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const QJsonObject &r) { seen.append(r.value("Qid").toVariant().toInt()); });
    const qmtest::ScopedSubscription d2 = client.callBackTechIndicatorAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const QJsonObject &r) { seen.append(r.value("Qid").toVariant().toInt()); });
    // The three cases are the chart's own code and period under qid 30, weekly bars under 38, and
    // a KDJ indicator under 48 while the pane shows MACD.
    const struct {
        const char *name;
        QString path;
        QString text;
        int qid;
        QJsonObject data;
    } cases[] = {
        {"a theme's daily bars (qid 30)", "/quote/kline",
         "/quote/kline?obj=SH600000&period=1day&start=-1&count=-1&sub=0&qid=30&split=1", 30,
         tableData({candle(later, 1, 2, 0.5, 1.5)})},
        {"weekly bars", "/quote/kline", "/quote/kline?obj=SH600000&period=week&start=-1&count=-1&sub=0&qid=38&split=1",
         38, tableData({candle(later, 1, 2, 0.5, 1.5)})},
        {"another indicator", "/indicator/calc",
         "/indicator/calc?obj=SH600000&type=ind&name=KDJ&period=1day&start=-160&split=1&qid=48", 48,
         indicatorData({{1, 2, 3}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextMarketData(c.path, c.data);
        // The request goes straight through the store, not through the chart, so the chart never
        // asked for these ids.
        client.sendData(c.text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.contains(c.qid); }, kChartWaitMs));
        EXPECT_EQ(chart.dataSource().size(), 160);
        EXPECT_EQ(chart.dataSource().constLast(), lastBar);
        EXPECT_EQ(chart.techLineView()->techDataSource().size(), 160);
        EXPECT_EQ(chart.techLineView()->techLineType, quotecharts::IndicatorPaneView::MACD);
    }
    d1.dispose();
    d2.dispose();
}

TEST_F(CandlestickChartViewTest, MergingKeepsTheLastBarByTime)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    const QList<QJsonArray> first = risingCandles(3);
    const qint64 t2 = first.at(2).at(0).toInteger();
    // sameTime matches the third bar's time with volume 77, and newTime is 86400 seconds later
    // with volume 88.
    const QJsonArray sameTime = candle(t2, 1, 3, 1, 2, 77);
    const QJsonArray newTime = candle(t2 + 86400, 2, 4, 2, 3, 88);
    const struct {
        const char *name;
        QList<QJsonArray> rows;
        int count;
        QJsonArray last;
    } steps[] = {
        {"first reply fills", first, 3, first.at(2)},
        {"one row of the same time replaces the last", {sameTime}, 3, sameTime},
        {"one row of a new time appends", {newTime}, 4, newTime},
        {"several rows change nothing", risingCandles(2), 4, newTime},
        {"an older row changes nothing", {first.at(0)}, 4, newTime},
    };
    // The steps run in order on one chart, so each count builds on the step before: 3, 3, 4, 4, 4.
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        // refreshView takes a reply body built by klinePart, bypassing the gateway, so the merge
        // can be checked without waiting.
        chart.refreshView(klinePart(s.rows));
        EXPECT_EQ(chart.dataSource().size(), s.count);
        EXPECT_EQ(chart.dataSource().constLast(), s.last);
        EXPECT_EQ(chart.techLineView()->dataSource().size(), s.count);
        // Capital rows merge by their time the same way.
        QList<QJsonArray> capital;
        for (const QJsonArray &row : s.rows)
            capital.append(QJsonArray{row.at(0), row.at(5), 1});
        chart.mergeCapital(tableData(capital));
        EXPECT_EQ(chart.capitalDataSource().size(), s.count);
        EXPECT_EQ(chart.capitalDataSource().constLast().at(1), s.last.at(5));
    }
}

TEST_F(CandlestickChartViewTest, AveragesFollowTheBars)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // Only the RepDataZhiBiaoShuChu member is passed to mergeMaValue. Each inner list becomes one
    // row whose JieGuo holds its four values.
    const auto maReply = [](const QList<QList<double>> &rows) {
        return indicatorData(rows).value("RepDataZhiBiaoShuChu");
    };
    chart.refreshView(klinePart(risingCandles(2)));
    chart.mergeMaValue(maReply({{1, 1, 1, 1}, {2, 2, 2, 2}}));
    EXPECT_EQ(chart.maDataSource().size(), 2);
    EXPECT_EQ(chart.maLabelView()->ma5Label()->text(), "MA5:2.00");

    chart.mergeMaValue(maReply({{3, 3, 3, 3}}));
    EXPECT_EQ(chart.maDataSource().size(), 2) << "a push of the same bar replaces";
    EXPECT_EQ(chart.maDataSource().constLast().value("JieGuo").toArray().at(0).toDouble(), 3);

    // This third bar is newer than the two present, so the bar series grows to 3 before the next
    // single-row push.
    chart.refreshView(klinePart({risingCandles(3).at(2)}));
    chart.mergeMaValue(maReply({{4, 4, 4, 4}}));
    EXPECT_EQ(chart.maDataSource().size(), 3) << "a push after a new bar appends";
    // Each row's four values become four lines, once there are as many average rows as bars.
    EXPECT_EQ(chart.drawing().averages.size(), 4);

    chart.mergeMaValue(maReply({{5, 5, 5, 5}, {6, 6, 6, 6}}));
    EXPECT_EQ(chart.maDataSource().size(), 3) << "several rows change nothing";
}

TEST_F(CandlestickChartViewTest, PushedRowsReachTheChartFromTheGateway)
{
    // Other-market charts ask for pushed bars and averages.
    auto vc = marketHost(core::baseui::MarketType::Global);
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
    chart.refreshDataWithCode("SH600000", 6);
    // All three series must reach 160 before ticking, otherwise the later counts of 160 and 161
    // could be read from the initial load.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().size() == 160 && chart.maDataSource().size() == 160
            && chart.capitalDataSource().size() == 160;
    }, kChartWaitMs));
    const gateway::Security &s = *gateway().market().find("SH600000");
    // Column 4 of the newest bar holds the security's last price on the gateway.
    EXPECT_DOUBLE_EQ(chart.dataSource().constLast().at(4).toDouble(), s.last);

    // Two ticks move the price. Because the pushed bar has the same time, it replaces the newest
    // bar, and every series stays at 160.
    gateway().tick();
    gateway().tick();
    const gateway::Security &moved = *gateway().market().find("SH600000");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().constLast().at(4).toDouble() == moved.last;
    }, kChartWaitMs));
    EXPECT_EQ(chart.dataSource().size(), 160);
    EXPECT_EQ(chart.maDataSource().size(), 160);
    EXPECT_EQ(chart.capitalDataSource().size(), 160);

    // A push of a new day appends a bar, its averages and its capital row.
    const qint64 next = chart.dataSource().constLast().at(0).toInteger() + 86400;
    // These primed replies share the time `next`. The following tick pushes them, and each of the
    // three series must grow to 161.
    gateway().setNextMarketData("/quote/kline", tableData({candle(next, 1, 2, 0.5, 1.5)}));
    gateway().setNextMarketData("/quote/l2stat", tableData({QJsonArray{next, 500, 100}}));
    gateway().setNextMarketData("/indicator/calc", indicatorData({{1, 2, 3, 4, 5, 6}}));
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().size() == 161 && chart.maDataSource().size() == 161
            && chart.capitalDataSource().size() == 161;
    }, kChartWaitMs));
    // 400 is the pushed capital row's 500 minus 100.
    EXPECT_EQ(chart.turnoverLabel()->text(), "400元");
}

TEST_F(CandlestickChartViewTest, PushesForTheChartThatHeldTheIdsBeforeAreDropped)
{
    // Charts of other markets ask for pushed bars, averages and capital flow.
    auto vc = marketHost(core::baseui::MarketType::Global);
    const QString before = gateway::MarketData::pennyStockCode();
    quotecharts::CandlestickChartView covered(kChartFrame, vc.get(), nullptr);
    covered.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
    // The covered chart loads a different code on the same ids first, so its pushes are the ones
    // that must not land on the new chart.
    covered.refreshDataWithCode(before, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return covered.dataSource().size() == 160 && covered.maDataSource().size() == 160
            && covered.capitalDataSource().size() == 160;
    }, kChartWaitMs));

    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
    // The gateway pushes the covered chart's newest bar, averages and capital row; they are
    // on their way when the new chart takes ids 37, 40 and 43, so they reach it.
    gateway().tick();
    chart.refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160; }, kChartWaitMs));
    // roundTrip must succeed before the counts are read, so the checks follow a further exchange
    // with the gateway rather than racing the pushed rows.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(chart.maDataSource().size(), 160) << "the other code's averages would have taken the empty series";
    EXPECT_EQ(chart.capitalDataSource().size(), 160) << "the other code's capital row would have taken the empty series";
}

TEST_F(CandlestickChartViewTest, AnIndicatorAnswerForTheChartThatHeldTheIdBeforeIsNotShown)
{
    auto vc = marketHost();
    const QString before = gateway::MarketData::pennyStockCode();
    quotecharts::CandlestickChartView covered(kChartFrame, vc.get(), nullptr);
    covered.refreshDataWithCode(before, 7); // weekly: its bars keep their own id
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshDataWithCode("SH600000", 6);
    // Both charts are loaded before the watcher subscribes, so `answered` collects only the two
    // MACD answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return covered.dataSource().size() == 160 && chart.dataSource().size() == 160; },
                                kChartWaitMs));

    // What the chart's indicator pane holds each time an answer of id 47 has been handed out.
    QList<QJsonArray> answered;
    QList<QList<QJsonObject>> shown;
    const qmtest::ScopedSubscription watch =
        core::realtime::MarketDataStore::shareManager()
            .callBackTechIndicatorAmong(core::realtime::MarketDataStore::anyOwner)
            .subscribe([&](const QJsonObject &reply) {
                answered.append(reply.value("Data")["RepDataZhiBiaoShuChu"][0]["ShuJu"].toArray());
                shown.append(chart.techLineView()->techDataSource());
            });
    // The covered chart asks for MACD and, before the answer comes, the chart takes id 47.
    covered.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 2; }, kChartWaitMs));
    ASSERT_NE(answered.at(0), answered.at(1)) << "two codes, two series";
    // Converts ShuJu into the list-of-objects form that techDataSource holds, so the two can be
    // compared.
    const auto rowsOf = [](const QJsonArray &shuJu) {
        QList<QJsonObject> rows;
        for (const QJsonValue &row : shuJu)
            rows.append(row.toObject());
        return rows;
    };
    // The first entry is the pane right after the covered chart's answer, which the chart did not
    // take.
    EXPECT_TRUE(shown.at(0) != rowsOf(answered.at(0))) << "the covered chart's answer came first and was shown";
    EXPECT_TRUE(shown.at(1) == rowsOf(answered.at(1)));
    EXPECT_TRUE(covered.techLineView()->techDataSource().isEmpty()) << "the answer went to the id's owner";
}

TEST_F(CandlestickChartViewTest, AveragesAndIndicatorsThatNameNoCodeAreDrawn)
{
    // Market servers send indicator outputs without the code they were asked for.
    gateway().setCodelessOutputs(true);
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
    chart.refreshDataWithCode("SH600000", 6);
    // The message prints all three counts, so a timeout shows which series never arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return chart.dataSource().size() == 160 && chart.maDataSource().size() == 160
            && chart.techLineView()->techDataSource().size() == 160;
    }, kChartWaitMs)) << "bars " << chart.dataSource().size() << ", averages " << chart.maDataSource().size()
                      << ", MACD rows " << chart.techLineView()->techDataSource().size();
    EXPECT_FALSE(chart.drawing().averages.isEmpty()) << "the MA lines are drawn";
    EXPECT_NE(chart.maLabelView()->ma5Label()->text(), "MA5:--");
    EXPECT_EQ(chart.techLineView()->techLineType, quotecharts::IndicatorPaneView::MACD);
    saveScreenshot(&chart, "kline-daily-codeless-ma-macd");
}

TEST_F(CandlestickChartViewTest, AveragesAndIndicatorsNamingAnotherCodeAreDropped)
{
    gateway().setCodelessOutputs(true);
    const QList<QList<double>> rows = {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}};
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    {
        SCOPED_TRACE("moving averages");
        auto vc = marketHost();
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        int answers = 0;
        // Counting answers on the averages callback shows that the foreign-code reply reached the
        // store before the empty series is asserted.
        const qmtest::ScopedSubscription watch = client.callBackMaValueAmong(core::realtime::MarketDataStore::anyOwner)
                                                     .subscribe([&](const QJsonValue &) { ++answers; });
        // The chart's own averages, named for another security.
        gateway().setNextMarketData("/indicator/calc", indicatorData(rows, "SZ000001"));
        chart.refreshDataWithCode("SH600000", 6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160 && answers == 1; }, kChartWaitMs));
        ASSERT_TRUE(roundTrip());
        EXPECT_TRUE(chart.maDataSource().isEmpty());
        EXPECT_TRUE(chart.drawing().averages.isEmpty());
    }
    {
        SCOPED_TRACE("an indicator");
        auto vc = marketHost();
        quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
        chart.refreshDataWithCode("SH600000", 6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.dataSource().size() == 160; }, kChartWaitMs));
        int answers = 0;
        // Subscribing after the bars load means `answers` counts only the reply to the MACD
        // request.
        const qmtest::ScopedSubscription watch = client.callBackTechIndicatorAmong(core::realtime::MarketDataStore::anyOwner)
                                                     .subscribe([&](const QJsonObject &) { ++answers; });
        gateway().setNextMarketData("/indicator/calc", indicatorData(rows, "SZ000001"));
        chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::MACD);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 1; }, kChartWaitMs));
        ASSERT_TRUE(roundTrip());
        EXPECT_TRUE(chart.techLineView()->techDataSource().isEmpty());
        EXPECT_EQ(chart.techLineView()->techLineType, quotecharts::IndicatorPaneView::Volume)
            << "the pane turns to an indicator with its answer";
    }
}

TEST_F(CandlestickChartViewTest, ThePriceAreaShowsTheNewestBarsThatFit)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshView(klinePart(risingCandles(160)));
    const quotecharts::CandlestickDrawing &d = chart.drawing();
    // 44 bars fit, so with 160 rows the window starts at 160 - 44 = 116 and its times run from
    // index 116 to index 159.
    EXPECT_EQ(chart.iKLineCanShowCount(), 44);
    EXPECT_EQ(chart.windowStart(), 116);
    ASSERT_EQ(d.candles.size(), 44);
    EXPECT_EQ(d.startTime, chart.getTimeAtIndex(116));
    EXPECT_EQ(d.endTime, chart.getTimeAtIndex(159));
    EXPECT_EQ(chart.startTimeLabel()->text(), d.startTime);
    EXPECT_EQ(chart.getTimeAtIndex(0), "20250102");
    EXPECT_TRUE(d.averages.isEmpty()) << "no averages yet";

    // Thirty bars on a chart that fits 44 start at the left edge.
    quotecharts::CandlestickChartView few(kChartFrame, vc.get(), nullptr);
    few.refreshView(klinePart(risingCandles(30)));
    ASSERT_EQ(few.drawing().candles.size(), 30);
    // With 30 rows the window starts at 0, so the first body sits at the client left of 10 plus
    // half a point.
    EXPECT_DOUBLE_EQ(few.drawing().candles.at(0).body.x(), 10.5);
    EXPECT_EQ(few.drawing().startTime, "20250102");
}

TEST_F(CandlestickChartViewTest, PriceLabelsStepFromTheHighestHighToTheLowestLow)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshView(klinePart({candle(1735747200, 11, 12, 10.5, 11.5), candle(1735833600, 11, 11.5, 10, 10.5)}));
    // The range from 12 down to 10 is split into five steps of (12 - 10) / 5 = 0.4, giving six
    // labels with the highest first.
    const QStringList want{"12.00", "11.60", "11.20", "10.80", "10.40", "10.00"};
    EXPECT_EQ(chart.drawing().priceTexts, want);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chart.priceLabel(i)->text(), want.at(i));
    EXPECT_EQ(chart.priceLabel(0)->tag(), 65535);
}

TEST_F(CandlestickChartViewTest, CandlesAreBodiesAndWicksAndAveragesNeedMatchingRows)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // max 12, min 10 over a 148.57-point area: 74.29 points per yuan.
    const QList<QJsonArray> rows{candle(1735747200, 11.5, 12, 11, 11),   // falling
                                 candle(1735833600, 10.5, 11.5, 10, 11),  // rising
                                 candle(1735920000, 11, 11.2, 10.8, 11)}; // unchanged
    chart.refreshView(klinePart(rows));
    const QRectF r = chart.clientRect;
    const double per = r.height() / 2;
    // per is the height of one yuan because the range is 12 - 10 = 2. y(v) measures down from the
    // client top, so y(12) is the top and y(10) the bottom.
    const auto y = [&](double v) { return r.y() + (12 - v) * per; };
    const auto &c = chart.drawing().candles;
    ASSERT_EQ(c.size(), 3);
    // Open 11.5 above close 11 gives a filled body from y(11.5) down to y(11). The rising bar that
    // follows is outlined in red.
    EXPECT_TRUE(c[0].filled);
    EXPECT_EQ(c[0].color, QColor(0, 255, 255));
    EXPECT_NEAR(c[0].body.y(), y(11.5), 1e-3);
    EXPECT_NEAR(c[0].body.height(), y(11) - y(11.5), 1e-3);
    EXPECT_NEAR(c[0].upperWick.y1(), y(12), 1e-3);
    EXPECT_NEAR(c[0].lowerWick.y2(), y(11), 1e-3);
    EXPECT_DOUBLE_EQ(c[0].upperWick.x1(), 13.5) << "down the middle of the pixel after the slot's middle";
    EXPECT_FALSE(c[1].filled);
    EXPECT_EQ(c[1].color, QColor(255, 0, 0));
    EXPECT_NEAR(c[1].body.y(), y(11), 1e-3);
    EXPECT_NEAR(c[1].body.height(), y(10.5) - y(11), 1e-3);
    // Bar 1's slot starts at 10 + 6 = 16, so its body starts at 16.5 and is 5 wide, one point less
    // than the pitch.
    EXPECT_DOUBLE_EQ(c[1].body.x(), 16.5);
    EXPECT_DOUBLE_EQ(c[1].body.width(), 5);
    EXPECT_FALSE(c[2].filled);
    EXPECT_DOUBLE_EQ(c[2].body.height(), 0);
    EXPECT_NEAR(c[2].upperWick.y1(), y(11.2), 1e-3);
    EXPECT_NEAR(c[2].lowerWick.y2(), y(10.8), 1e-3);

    const auto maReply = [](int n) {
        QList<QList<double>> rows;
        for (int i = 0; i < n; ++i)
            rows.append({11, 11.5, 10, 13});
        return indicatorData(rows).value("RepDataZhiBiaoShuChu");
    };
    // Two average rows for three bars draw no lines, while the three candles are still drawn.
    chart.mergeMaValue(maReply(2));
    EXPECT_TRUE(chart.drawing().averages.isEmpty()) << "fewer average rows than bars";
    EXPECT_EQ(chart.drawing().candles.size(), 3);
    // A fresh chart is used so that the three average rows meet exactly three bars.
    quotecharts::CandlestickChartView matched(kChartFrame, vc.get(), nullptr);
    matched.refreshView(klinePart(rows));
    matched.mergeMaValue(maReply(3));
    const auto &a = matched.drawing().averages;
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0].color, QColor(160, 160, 160));
    EXPECT_EQ(a[3].color, QColor(0, 160, 0));
    EXPECT_NEAR(a[0].points.at(1).y(), y(11), 1e-3);
    EXPECT_DOUBLE_EQ(a[0].points.at(1).x(), 19.5) << "through the wick";
    // The value 13 lies above the maximum of 12, so y(13) = top - per, about 74 points above the
    // client area.
    EXPECT_NEAR(a[3].points.at(0).y(), y(13), 1e-3) << "averages outside the window are drawn outside";
}

TEST_F(CandlestickChartViewTest, FlatPricesDrawAFlatMiddleLine)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    // High equals low on every row, so the price range is zero. The bodies must still get finite
    // positions, centred vertically in the client area.
    chart.refreshView(klinePart({candle(1735747200, 10, 10, 10, 10, 0), candle(1735833600, 10, 10, 10, 10, 0)}));
    const QRectF r = chart.clientRect;
    for (const quotecharts::ChartCandle &c : chart.drawing().candles) {
        EXPECT_TRUE(quotecharts::isFinite(c.body.topLeft()));
        EXPECT_NEAR(c.body.y(), r.center().y(), 1e-3);
    }
    EXPECT_TRUE(chart.techLineView()->drawing().bars.isEmpty()) << "no volume, no bars";
}

TEST_F(CandlestickChartViewTest, EndingClearsBarsAndLabelsButKeepsCapital)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.refreshView(klinePart(risingCandles(5)));
    // This capital row is the one that must survive endRefreshData.
    chart.mergeCapital(tableData({QJsonArray{1, 2, 1}}));
    gateway().clearLog();
    chart.endRefreshData();
    // The marker cancel follows endRefreshData, so if the chart had sent any cancel it would
    // appear before the marker among the newest frames.
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=99"));
    EXPECT_EQ(framesAfter(1), QStringList{"/cancel?qid=99"}) << "a chart that asked nothing cancels nothing";
    EXPECT_TRUE(chart.dataSource().isEmpty());
    EXPECT_EQ(chart.capitalDataSource().size(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chart.priceLabel(i)->text(), "--");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chart.techScaleLabel(i)->text(), "--");
    EXPECT_EQ(chart.startTimeLabel()->text(), "--");
    EXPECT_EQ(chart.endTimeLabel()->text(), "--");
    EXPECT_EQ(chart.turnoverLabel()->text(), "--");
    EXPECT_EQ(chart.maLabelView()->ma5Label()->text(), "MA5:--");
}

TEST_F(CandlestickChartViewTest, EndingCancelsWhatItAskedAndStillOwns)
{
    auto vc = marketHost();
    quotecharts::CandlestickChartView chart(kChartFrame, vc.get(), nullptr);
    chart.updateTechIndicatorWithIndex(quotecharts::CandlestickChartView::Capital);
    chart.refreshDataWithCode("SH600000", 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.capitalDataSource().size() == 160; }, kChartWaitMs));
    // A theme detail screen shown after it asks its capital flow under 43 too.
    QObject themeScreen;
    // ThemeCapital shares CapitalData's qid, so this request passes that id's ownership to
    // themeScreen, which is what the last check reads.
    core::realtime::MarketDataStore::shareManager().sendRequest(
        core::realtime::MarketRequestId::ThemeCapital,
        QStringLiteral("/blockstat?gql=block=光伏&cfdays=50&field=ZiJinLiuXiang&qid=%1").arg(core::realtime::qidValue(core::realtime::MarketRequestId::ThemeCapital)),
        &themeScreen);
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=98"));
    // Waiting for marker 98 makes sure the theme request has gone out before the log is cleared,
    // so no frame of it can be mistaken for the chart's cancels.
    ASSERT_TRUE(waitForFrame(QStringLiteral("/cancel?qid=98")));
    gateway().clearLog();
    chart.endRefreshData();
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=99"));
    EXPECT_EQ(framesAfter(3), (QStringList{"/cancel?qid=37", "/cancel?qid=40", "/cancel?qid=99"}))
        << "its candles and averages; the capital flow is the theme screen's now";
    EXPECT_EQ(core::realtime::MarketDataStore::shareManager().ownerOf(core::realtime::MarketRequestId::CapitalData), &themeScreen);
}

} // namespace
