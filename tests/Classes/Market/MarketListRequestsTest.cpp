// The request objects of the ranking pages, the sector lists, the block constituents
// and the full market lists, against the gateway.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/BlockMembersRequests.h"
#include "Classes/Market/GainersRequests.h"
#include "Classes/Market/MarketKeyListViewModel.h"
#include "Classes/Market/SectorListRequests.h"
#include "Platform/Reactive/Disposable.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/Settle.h"
#include "tools/gateway/MarketBlocks.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

namespace {

using qmtest::cancel;

// The block path that every ranking request names in its gql. The literal's escapes leave two
// backslash characters between each level, exactly as they appear in the expected frame text.
const QString kBlock = QStringLiteral("股票\\\\市场分类\\\\全部A股");

// getBanKuaiByType keeps, in ranking order, the codes of the entries whose Obj falls in the asked
// kind. From this ranking, type 1 gives B$993001 and B$994002, while type 0 and the unlisted type
// 7 both give B$991001 and B$991002.
TEST(MarketSectorFilter, KeepsTheCodesOfOneKindInOrder)
{
    // The third entry has no Obj and must be skipped. The last entry has a null Value but still
    // has an Obj, so it still counts.
    const QJsonArray ranking{QJsonObject{{"Obj", "B$991001"}}, QJsonObject{{"Obj", "B$993001"}},
                             QJsonObject{{"Value", 1.0}},      QJsonObject{{"Obj", "B$994002"}},
                             QJsonObject{{"Obj", "B$992001"}}, QJsonObject{{"Obj", "B$991002"}, {"Value", QJsonValue::Null}}};
    struct Case {
        int type;
        QStringList expected;
    } const cases[] = {
        {1, {"B$993001", "B$994002"}},
        {0, {"B$991001", "B$991002"}},
        {7, {"B$991001", "B$991002"}},
    };
    for (const Case &c : cases) {
        // Labels any failure with the type being checked, since all three cases share one loop.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(market::SectorListRequests::getBanKuaiByType(c.type, ranking), c.expected);
    }
}

// Within each test, every framesSoFar call lists only the frames sent since the previous call. The
// checks below rely on that.
class MarketListRequestsTest : public qmtest::MarketTest {};

// cancelAllSubscribe sends cancel 11 and cancel 12. Each load then cancels its own qid again
// before asking. Column 3 with direction 1 asks ZhangFu with desc=true on qid 11. Column 4 with
// direction 2 asks FenZhongZhangFu5 with an empty desc on qid 12.
TEST_F(MarketListRequestsTest, RankingLoadsCancelThenAskForTheWholeBlockInTheChosenOrder)
{
    QObject vmOwner;
    market::GainersRequests vm(&vmOwner);
    vm.cancelAllSubscribe();
    vm.getAllZhangFu(3, 1);
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(11),
        "/stkdata?gql=block=" + kBlock + "&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu,ZhangDie,ShiFouTingPai&mode=2&sub=1&qid=11"}));
    vm.cancelAllSubscribe();
    vm.getAll5MinZhangFu(4, 2);
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(11), cancel(12), cancel(12), cancel(12),
        "/stkdata?gql=block=" + kBlock + "&orderby=FenZhongZhangFu5&desc=&field=FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu,ShiFouTingPai&mode=2&sub=1&qid=12"}));
}

// Each case asks for the whole block and checks the order of the 200 rows in the first reply.
// Direction 1 must give non-increasing values and direction 0 non-decreasing values. Column 3 with
// direction 2 names no field, so those rows must come in ascending Obj order.
TEST_F(MarketListRequestsTest, GatewayAnswersTheWholeBlockInTheAskedOrder)
{
    for (int i = 0; i < 10; ++i)
        gateway().tick();
    QObject vmOwner;
    market::GainersRequests vm(&vmOwner);
    QList<core::realtime::MarketReplyRecord> replies;
    reactive::CompositeDisposable bag;
    bag.add(vm.getAllZhangFuSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) { replies.append(m); }));
    struct Case {
        int column;
        int direction;
        const char *field;
    } const cases[] = {{3, 1, "ZhangFu"}, {2, 0, "ZuiXinJia"}, {0, 1, "ZhangDie"}, {3, 2, nullptr}};
    for (const Case &c : cases) {
        // Combines the case into one number for the trace, for example 31 for column 3 with
        // direction 1, or 32 for column 3 with direction 2.
        SCOPED_TRACE(c.column * 10 + c.direction);
        // The replies list is emptied before each ask, so the wait below sees only the reply to
        // this case.
        replies.clear();
        vm.getAllZhangFu(c.column, c.direction);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.isEmpty(); }, qmtest::kMarketWaitMs));
        const QList<core::realtime::StockQuoteRecord> rows = replies.first().data().RepDataStkData;
        ASSERT_EQ(rows.size(), 200);
        for (int i = 1; i < rows.size(); ++i) {
            if (!c.field) {
                EXPECT_LT(rows[i - 1].Obj(), rows[i].Obj());
                continue;
            }
            // The field is read as text and converted to a number, so the order is checked
            // numerically rather than as strings.
            const double before = rows[i - 1].toJson().value(c.field).toString().toDouble();
            const double after = rows[i].toJson().value(c.field).toString().toDouble();
            if (c.direction == 1)
                EXPECT_GE(before, after);
            else
                EXPECT_LE(before, after);
        }
    }
}

// getAllBanKuaiByType asks the B$ market ranking on qid 15. getHangYeZhangFu first cancels qid 16.
// With codes, it then asks their quotes, each code followed by a comma. Column 2 with direction 0
// gives ZuiXinJia with desc=false. With no codes, the cancel is the only frame sent.
TEST_F(MarketListRequestsTest, SectorQuotesAskForTheCodesOfOneKindAndNothingWithoutCodes)
{
    QObject vmOwner;
    market::SectorListRequests vm(&vmOwner);
    vm.cancelAllSubscribe();
    vm.getAllBanKuaiByType(1);
    vm.getHangYeZhangFu({"B$993001", "B$994007"}, 2, 0);
    vm.getHangYeZhangFu({}, 3, 1);
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(15), cancel(16),
        "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=15", cancel(16),
        "/stkdata?obj=B$993001,B$994007,&orderby=ZuiXinJia&desc=false&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&qid=16",
        cancel(16)}));
}

// Asking by name answers through getBlockComponentSignal with one member record. Its codes must
// equal the gateway's members for B$993002. An unknown name still gets a reply, with an empty
// record list.
TEST_F(MarketListRequestsTest, BlockMembersByNameThenTheirQuotes)
{
    QObject vmOwner;
    market::BlockMembersRequests vm(&vmOwner);
    QList<core::realtime::MarketReplyRecord> members;
    reactive::CompositeDisposable bag;
    bag.add(vm.getBlockComponentSignal().subscribe([&](const core::realtime::MarketReplyRecord &m) { members.append(m); }));
    vm.getBlockComponentByName(QStringLiteral("光伏"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !members.isEmpty(); }, qmtest::kMarketWaitMs));
    ASSERT_EQ(members.first().data().RepDataBlockObjOutput.size(), 1);
    const QStringList codes = members.first().data().RepDataBlockObjOutput.first().obj;
    EXPECT_EQ(codes, gateway::MarketBlocks::findSector("B$993002")->members);

    // An unknown name has no member record.
    members.clear();
    vm.getBlockComponentByName(QStringLiteral("没有这个板块"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !members.isEmpty(); }, qmtest::kMarketWaitMs));
    EXPECT_TRUE(members.first().data().RepDataBlockObjOutput.isEmpty());
    // Empties the gateway's log, so the expected frames below begin with the quote requests.
    gateway().clearLog();

    // The quotes ask uses qid 22 and carries sub=1 and mode=2. Column 0 with direction 1 maps to
    // ZhangDie with desc=true. An empty code list again sends only cancel 22.
    vm.getDetailInfoByCodes({"SH600000", "SZ000001"}, 0, 1);
    vm.getDetailInfoByCodes({}, 3, 1);
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(22),
        "/stkdata?obj=SH600000,SZ000001,&orderby=ZhangDie&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&&sub=1&mode=2&qid=22",
        cancel(22)}));
}

// The name is percent-encoded inside gql. The frame therefore keeps exactly one qid (21), and gql
// decodes back to the full name with its reserved characters.
TEST_F(MarketListRequestsTest, ABlockNameCannotAddOrReplaceParameters)
{
    QObject vmOwner;
    market::BlockMembersRequests vm(&vmOwner);
    vm.getBlockComponentByName(QStringLiteral("A&qid=99 #?%+B=C"));
    const QStringList frames = framesSoFar(QStringLiteral("/cancel?qid=98"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first(),
              QStringLiteral("/block/obj?gql=block=股票\\\\rir自定义\\\\指数板块\\\\A%26qid%3D99%20%23%3F%25%2BB%3DC&qid=21"));
    // Only the text after the first '?' is parsed as the query.
    const QUrlQuery query(frames.first().mid(frames.first().indexOf('?') + 1));
    EXPECT_EQ(query.allQueryItemValues("qid"), QStringList{"21"});
    EXPECT_EQ(query.queryItemValue("gql", QUrl::FullyDecoded),
              QStringLiteral("block=股票\\\\rir自定义\\\\指数板块\\\\A&qid=99 #?%+B=C"));
}

// Stored lists map list keys to market keys: HSI and AH give 10, DJ and CN give 11. The URL for
// HSI lists only the stored entries that have an obj, each followed by a comma. The name map holds
// only the entry that has both an obj and a name.
TEST_F(MarketListRequestsTest, FullListReadsTheMarketsStoredListsAndNamesFromThem)
{
    core::storage::SettingsStore::updateGlobalMarketInfo(
        {{"HSI", QVariantList{QVariantMap{{"obj", "HK00001"}, {"name", "恒指甲"}}, QVariantMap{{"name", "无代码"}},
                              QVariantMap{{"obj", "HK00012"}}}}},
        core::storage::SettingsStore::kGlobalMarketOtherKey);
    core::storage::SettingsStore::updateGlobalMarketInfo({{"DJ", QVariantList{QVariantMap{{"obj", "USAQM"}, {"name", "道指甲"}}}}},
                                              core::storage::SettingsStore::kGlobalMarketUSKey);
    struct Case {
        const char *key;
        int market;
    } const cases[] = {{"HSI", 10}, {"AH", 10}, {"DJ", 11}, {"CN", 11}};
    for (const Case &c : cases)
        EXPECT_EQ(market::MarketKeyListViewModel::marketKeyForListKey(c.key), c.market) << c.key;

    market::MarketKeyListViewModel vm;
    const std::optional<QString> url = vm.urlForKey("HSI", 3, 1);
    ASSERT_TRUE(url.has_value());
    const QUrlQuery query(QUrl(*url).query());
    EXPECT_EQ(query.queryItemValue("obj"), "HK00001,HK00012,");
    EXPECT_EQ(query.queryItemValue("orderby"), "ZhangFu");
    EXPECT_EQ(query.queryItemValue("desc"), "true");
    EXPECT_EQ(vm.nameCodeMap(), (QHash<QString, QString>{{"HK00001", "恒指甲"}}));

    std::optional<QList<core::realtime::StockQuoteRecord>> rows;
    reactive::CompositeDisposable bag;
    // Column 2 with direction 0 must return both HSI rows in non-decreasing ZuiXinJia order,
    // fetched from /stkdata.
    bag.add(vm.getGlobalStkdataByKey("HSI", 2, 0).subscribe([&](const QList<core::realtime::StockQuoteRecord> &r) { rows = r; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.has_value(); }, qmtest::kMarketWaitMs));
    ASSERT_EQ(rows->size(), 2);
    EXPECT_LE(rows->at(0).ZuiXinJia().toDouble(), rows->at(1).ZuiXinJia().toDouble());
    EXPECT_EQ(gateway().requests().last().path, "/stkdata");
}

// A stored code containing '&' and a token item stays encoded inside obj. The query keeps one
// token value, the stored gateway token, and obj decodes back to the stored text plus a comma.
TEST_F(MarketListRequestsTest, FullListCodesAndTokenCannotAddParameters)
{
    core::storage::SettingsStore::updateGlobalMarketInfo({{"DJ", QVariantList{QVariantMap{{"obj", "USAQM&token=stolen"}}}}},
                                              core::storage::SettingsStore::kGlobalMarketUSKey);
    market::MarketKeyListViewModel vm;
    const QUrlQuery query(QUrl(*vm.urlForKey("DJ", 3, 1)).query());
    EXPECT_EQ(query.allQueryItemValues("token"), QStringList{core::storage::SettingsStore::getGatewayAccessToken()});
    EXPECT_EQ(query.queryItemValue("obj", QUrl::FullyDecoded), "USAQM&token=stolen,");
}

// With nothing stored, a full-list fetch neither emits nor errors. urlForKey returns nothing, and
// after pending HTTP settles the gateway has logged no request.
TEST_F(MarketListRequestsTest, FullListWithoutStoredListsSendsNothing)
{
    market::MarketKeyListViewModel vm;
    bool answered = false;
    reactive::CompositeDisposable bag;
    bag.add(vm.getGlobalStkdataByKey("HSI", 3, 1).subscribe([&](const auto &) { answered = true; },
                                                             [&](const reactive::Error &) { answered = true; }));
    EXPECT_FALSE(vm.urlForKey("DJ", 3, 1).has_value());
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(gateway().requests().isEmpty());
}

} // namespace
