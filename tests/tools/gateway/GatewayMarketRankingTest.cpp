// The market page's rankings as the gateway serves them: a block's top and bottom five
// by change, the six index tiles in the order asked, and sector quotes best first with
// their leading stock. The app shows these rows in the order received.
#include "tests/tools/gateway/MarketSocketTest.h"

#include <QJsonArray>

namespace {

// The block name placed after gql=block= in the ranking requests, used as it stands.
const QString kBlock = QStringLiteral("股票\\\\市场分类\\\\全部A股");

// Figures may arrive as JSON strings or as numbers; both are read as double so rows can be
// compared.
double numberOf(const QJsonValue &value)
{
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

class GatewayMarketRankingTest : public MarketSocketTest {
protected:
    void SetUp() override
    {
        MarketSocketTest::SetUp();
        // Prices away from the opening, so that changes differ.
        for (int i = 0; i < 20; ++i)
            gateway().tick();
    }

    // Sends the request under its qid and returns the Data.RepDataStkData records, or an empty
    // array if the reply lacks them.
    QJsonArray recordsOf(const QString &text, const QString &qid)
    {
        return ask(text, qid).value("Data").toObject().value("RepDataStkData").toArray();
    }
};

TEST_F(GatewayMarketRankingTest, ABlocksTopAndBottomFiveComeSortedByChange)
{
    // desc=true with count=5 asks for the five highest by ZhangFu, and desc=false below asks for
    // the five lowest. Both subscribe with sub=1.
    const QString top = "/stkdata?gql=block=" + kBlock
        + "&orderby=ZhangFu&desc=true&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=2";
    const QString bottom = "/stkdata?gql=block=" + kBlock
        + "&orderby=ZhangFu&desc=false&start=0&count=5&field=ZhongWenJianCheng,ZuiXinJia,ZhangFu&mode=2&sub=1&qid=3";
    const QJsonArray gainers = recordsOf(top, "2");
    const QJsonArray losers = recordsOf(bottom, "3");
    ASSERT_EQ(gainers.size(), 5);
    ASSERT_EQ(losers.size(), 5);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Neighbouring rows are checked pairwise: gainers never rise going down the list, and
        // losers never fall.
        EXPECT_GE(numberOf(gainers.at(i - 1)["ZhangFu"]), numberOf(gainers.at(i)["ZhangFu"]));
        EXPECT_LE(numberOf(losers.at(i - 1)["ZhangFu"]), numberOf(losers.at(i)["ZhangFu"]));
    }
    // The best gainer must strictly beat the worst loser, so the two lists did not come out the
    // same.
    EXPECT_GT(numberOf(gainers.at(0)["ZhangFu"]), numberOf(losers.at(0)["ZhangFu"]));
    for (const QJsonValue &row : gainers)
        EXPECT_FALSE(row["ZhongWenJianCheng"].toString().isEmpty());
}

TEST_F(GatewayMarketRankingTest, TheSixIndexesComeInTheOrderAskedAndArePushedOnEachTick)
{
    const QStringList codes{"SH000001", "SZ399001", "SZ399006", "SH000300", "SH000016", "SH000905"};
    const QJsonObject reply = ask("/quote/dyna?obj=" + codes.join(',')
                                      + "&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=1",
                                  "1");
    QStringList shown;
    for (const QJsonValue &element : reply.value("Data").toObject().value("RepDataQuoteDynaSingle").toArray())
        shown.append(element["Obj"].toString());
    EXPECT_EQ(shown, codes);
    // Counted before the tick, so any new message under qid 1 after it shows the subscription
    // pushed an update.
    const qsizetype before = _client.messagesFor("1").size();
    gateway().tick();
    EXPECT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor("1").size() > before; }));
}

TEST_F(GatewayMarketRankingTest, SectorQuotesComeBestFirstWithTheirLeadingStock)
{
    // The trailing comma leaves an empty code, which must not add a row: exactly three rows come
    // back.
    const QJsonArray rows = recordsOf("/stkdata?obj=B$991001,B$991002,B$991003,&orderby=ZhangFu&desc=true"
                                      "&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&qid=9",
                                      "9");
    ASSERT_EQ(rows.size(), 3);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_GE(numberOf(rows.at(i - 1)["ZhangFu"]), numberOf(rows.at(i)["ZhangFu"])) << i;
    for (const QJsonValue &row : rows) {
        EXPECT_FALSE(row["ZhongWenJianCheng"].toString().isEmpty());
        // LingZhangGu is a nested record carrying its own ZhongWenJianCheng.
        EXPECT_FALSE(row["LingZhangGu"]["ZhongWenJianCheng"].toString().isEmpty());
    }
}

} // namespace
