// The A-share page's request object against the gateway: the texts it sends, the
// sector choice from the ranking, and the signals the answers reach (the gateway's own
// tests check how it sorts them).
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Market/AShareMarketRequests.h"
#include "Platform/Reactive/Disposable.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tools/gateway/MarketBlocks.h"

#include <QJsonArray>

namespace {

using qmtest::cancel;
using Choice = market::AShareMarketRequests::SectorChoice;

// Builds one ranking element as the chooser reads it: the sector code under "Obj" and its change
// under "Value"; passing QJsonValue::Null gives the null-value case.
QJsonObject entry(const QString &code, const QJsonValue &value)
{
    return {{"Obj", code}, {"Value", value}};
}

// Returns count codes numbered from 1, each number zero-padded to three digits, so codes("B$991",
// 2) gives B$991001 and B$991002.
QStringList codes(const char *prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 3, 10, QLatin1Char('0')));
    return list;
}

TEST(MarketSectorChoice, TakesTheBestThreeAndWorstThreeOfEachKind)
{
    // Forty sectors, the kinds interleaved, best first.
    QJsonArray forty;
    const QStringList industries = codes("B$991", 20);
    const QStringList concepts = codes("B$993", 20);
    for (int i = 0; i < 20; ++i) {
        // Industries take 10, 9, … -9 and concepts 9.5, 8.5, … -9.5, so the array is already best
        // first and each concept sits just below the industry of the same index; the worst of each
        // kind is index 19.
        forty.append(entry(industries.at(i), 10 - i));
        forty.append(entry(concepts.at(i), 9.5 - i));
    }
    // Both B$993 and B$994 codes are expected in GaiNian; with four entries the three best are 1
    // to 3 and the three worst, taken from the end backwards, are 4, 3, 2.
    const QJsonArray fourConcepts{entry("B$993001", 4), entry("B$994002", 3), entry("B$993003", 2),
                                  entry("B$994004", 1)};

    struct Case {
        const char *name;
        QJsonArray ranking;
        Choice expected;
    };
    // Each kind yields up to three best, then up to three worst, so a lone sector appears twice
    // and an empty or code-less ranking gives two empty lists; the B$992 code lands in neither
    // list.
    const Case cases[] = {
        {"null value skipped, other kinds never taken",
         QJsonArray{entry("B$991001", 5.1), entry("B$993001", QJsonValue::Null), entry("B$993002", 4.0),
                    entry("B$992001", 3.0)},
         Choice{{"B$993002", "B$993002"}, {"B$991001", "B$991001"}}},
        {"forty sectors: three best then three worst of each kind", forty,
         Choice{{concepts[0], concepts[1], concepts[2], concepts[19], concepts[18], concepts[17]},
                {industries[0], industries[1], industries[2], industries[19], industries[18], industries[17]}}},
        {"four concepts repeat from the end", fourConcepts,
         Choice{{"B$993001", "B$994002", "B$993003", "B$994004", "B$993003", "B$994002"}, {}}},
        {"an entry without a value counts as having one",
         QJsonArray{QJsonObject{{"Obj", "B$991007"}}}, Choice{{}, {"B$991007", "B$991007"}}},
        {"empty ranking", QJsonArray{}, Choice{}},
        {"entries without a code are ignored", QJsonArray{QJsonObject{{"Value", 1}}, 7}, Choice{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Choice got = market::AShareMarketRequests::getHangyeTop3AndBottom3(c.ranking);
        // The two kinds are compared separately so a failure shows which list differs.
        EXPECT_EQ(got.GaiNian, c.expected.GaiNian);
        EXPECT_EQ(got.HangYe, c.expected.HangYe);
    }
}

class AShareMarketRequestsTest : public qmtest::MarketTest {
protected:
    QObject _vmOwner; // the page that asks
    // _vmOwner is declared first, so it is built before _vm receives its address and destroyed
    // after _vm.
    market::AShareMarketRequests _vm{&_vmOwner};
};

TEST_F(AShareMarketRequestsTest, CancelAllSendsEightCancelsInItsOrder)
{
    // The cancels go out in the order 1, 3, 2, 8, 9, 6, 7, 10, not ascending; qid 8 is the one
    // number that appears in none of the frames of the next test.
    _vm.cancelAllSubscribe();
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(1), cancel(3), cancel(2), cancel(8), cancel(9), cancel(6),
                                          cancel(7), cancel(10)}));
}

TEST_F(AShareMarketRequestsTest, RequestTextsAsTheGatewayReadsThem)
{
    const QString block = QStringLiteral("股票\\\\市场分类\\\\全部A股");
    _vm.getIndexInfo();
    _vm.getZhangFuTop10();
    _vm.getDieFuTop10();
    _vm.get5MinZhangFu();
    _vm.get5MinDieFu();
    _vm.getHangYeSort();
    // The concept codes are sent comma-terminated ("B$993001,B$994002,") and, unlike the other
    // requests, without sub=1, as the last expected frame shows.
    _vm.getGaiNianZhangFu({"B$993001", "B$994002"});
    // An empty code list sends no frame, which is why eight calls produce seven expected texts.
    _vm.getHangYeZhangFu({});
    const QStringList frames = framesSoFar();
    // Each frame's qid (1, 2, 3, 6, 7, 10, 9) is one that cancelAllSubscribe cancels; both
    // rankings ask for count=5 and differ only in desc.
    EXPECT_EQ(frames, (QStringList{
        "/quote/dyna?obj=SH000001,SZ399001,SZ399006,SH000300,SH000016,SH000905&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=1",
        "/stkdata?gql=block=" + block + "&orderby=ZhangFu&desc=true&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=2",
        "/stkdata?gql=block=" + block + "&orderby=ZhangFu&desc=false&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=3",
        "/stkdata?gql=block=" + block + "&orderby=FenZhongZhangFu5&desc=true&start=0&count=5&field=FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=6",
        "/stkdata?gql=block=" + block + "&orderby=FenZhongZhangFu5&desc=false&start=0&count=5&field=FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=7",
        "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=10",
        "/stkdata?obj=B$993001,B$994002,&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&qid=9",
    }));
}

TEST_F(AShareMarketRequestsTest, RankingRowsReachTheirSignalsInTheOrderReceived)
{
    // The gateway sorts; the page shows the rows as they come (the gateway's own tests
    // check its sorting).
    const QJsonArray unsorted{QJsonObject{{"Obj", "SZ000002"}, {"ZhangFu", 1.0}},
                              QJsonObject{{"Obj", "SZ000001"}, {"ZhangFu", 3.0}},
                              QJsonObject{{"Obj", "SH600000"}, {"ZhangFu", 2.0}}};
    QList<core::realtime::MarketReplyRecord> gainers;
    QList<core::realtime::MarketReplyRecord> losers;
    QList<core::realtime::MarketReplyRecord> indexes;
    reactive::CompositeDisposable bag;
    bag.add(_vm.getZhangFuTop10Signal().subscribe([&](const core::realtime::MarketReplyRecord &m) { gainers.append(m); }));
    bag.add(_vm.getDieFuTop10Signal().subscribe([&](const core::realtime::MarketReplyRecord &m) { losers.append(m); }));
    bag.add(_vm.getIndexInfoSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) { indexes.append(m); }));
    // Only the next /stkdata reply carries these rows, in ZhangFu order 1, 3, 2.
    gateway().setNextMarketData("/stkdata", QJsonObject{{"RepDataStkData", unsorted}});
    _vm.getZhangFuTop10();
    // Replies arrive asynchronously, so the test waits up to kMarketWaitMs for the first gainers
    // emission before reading it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gainers.isEmpty(); }, qmtest::kMarketWaitMs));
    QStringList codes;
    for (const core::realtime::StockQuoteRecord &row : gainers.first().data().RepDataStkData)
        codes.append(row.Obj());
    EXPECT_EQ(codes, (QStringList{"SZ000002", "SZ000001", "SH600000"}));
    // A reply to the gainers request reaches the gainers signal alone, not the losers or index
    // signals.
    EXPECT_TRUE(losers.isEmpty());
    EXPECT_TRUE(indexes.isEmpty());

    _vm.getIndexInfo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indexes.isEmpty(); }, qmtest::kMarketWaitMs));
    // Six rows, one for each code in the qid 1 request's obj list.
    EXPECT_EQ(indexes.first().data().RepDataQuoteDynaSingle.size(), 6);
    EXPECT_EQ(gainers.size(), 1);
}

TEST_F(AShareMarketRequestsTest, EachRankingPushCancelsTheSectorQuotesAndChoosesFromTheGatewaysRanking)
{
    QList<Choice> choices;
    reactive::CompositeDisposable bag;
    bag.add(_vm.getHangYeSortSignal().subscribe([&](const Choice &c) { choices.append(c); }));
    _vm.getHangYeSort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !choices.isEmpty(); }, qmtest::kMarketWaitMs));
    // The expected choice comes from running the same static chooser over the gateway's own
    // ranking, so this checks the path from push to signal rather than the chooser itself.
    const QJsonArray ranking = gateway::MarketBlocks::ranking(gateway().market());
    EXPECT_EQ(choices.first(), market::AShareMarketRequests::getHangyeTop3AndBottom3(ranking));
    // Six entries per kind means the gateway ranking holds at least three sectors of each kind,
    // since n sectors give min(n, 3) best plus min(n, 3) worst.
    EXPECT_EQ(choices.first().HangYe.size(), 6);
    EXPECT_EQ(choices.first().GaiNian.size(), 6);
    // After the ranking push the object cancels qids 8 and 9 and sends no quote request for the
    // chosen sectors.
    EXPECT_EQ(framesSoFar(), (QStringList{"/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=10",
                                          cancel(8), cancel(9)}));

    // A push without the ranking: cancels all the same, and nothing to ask for.
    gateway().setNextMarketData("/sort/range", QJsonObject{{"Id", 30}});
    // tick makes the gateway push the /sort/range subscription again, now with the ranking-less
    // reply set above.
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices.size() >= 2; }, qmtest::kMarketWaitMs));
    EXPECT_EQ(choices.at(1), Choice{});
    // framesSoFar gives only the frames sent since its previous call, so the sort request from
    // above is not listed again.
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(8), cancel(9)}));
}

TEST_F(AShareMarketRequestsTest, SectorQuotesReachTheirSignalWithTheirLeadingStock)
{
    QList<core::realtime::MarketReplyRecord> replies;
    reactive::CompositeDisposable bag;
    bag.add(_vm.getHangYeZhangFuSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) { replies.append(m); }));
    // Three industry codes in, three rows out, each with a name and a LingZhangGu object that
    // carries its own ZhongWenJianCheng.
    _vm.getHangYeZhangFu({"B$991001", "B$991002", "B$991003"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.isEmpty(); }, qmtest::kMarketWaitMs));
    const QList<core::realtime::StockQuoteRecord> rows = replies.first().data().RepDataStkData;
    ASSERT_EQ(rows.size(), 3);
    for (const core::realtime::StockQuoteRecord &row : rows) {
        EXPECT_FALSE(row.ZhongWenJianCheng().isEmpty());
        EXPECT_FALSE(row.LingZhangGu().value("ZhongWenJianCheng").toString().isEmpty());
    }
}

} // namespace
