// What the gateway serves the watch list beyond its list: the related headlines as a
// bare array, a stock's web page echoing its cookie, news of an empty code list, and
// the price, suspension and failing-request switches.
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using gwtest::HttpResult;

// Fixture holding a login token issued in SetUp, which is sent as a Bearer header to the
// related-news route.
class GatewayWatchListTest : public MarketSocketTest {
protected:
    void SetUp() override
    {
        MarketSocketTest::SetUp();
        _token = gateway().issueLoginToken();
    }

    // With withBearer false no headers are sent, so the call stands for an anonymous caller.
    HttpResult related(bool withBearer)
    {
        QList<QPair<QByteArray, QByteArray>> headers;
        if (withBearer)
            headers = {{"Authorization", "Bearer " + _token.toUtf8()}};
        return _http.get(QUrl(gateway().baseUrl() + gateway::FavorStocks::kRelatedNewsPath), headers);
    }

    QString _token;
    gwtest::HttpProbe _http;
};

TEST_F(GatewayWatchListTest, RelatedHeadlinesAreABareArrayAboutTheCallersList)
{
    gateway().favorStocks().setCodes({"SZ000001", "SH600000"});
    const HttpResult withToken = related(true);
    EXPECT_EQ(withToken.status, 200);
    const QJsonDocument doc = QJsonDocument::fromJson(withToken.body);
    ASSERT_TRUE(doc.isArray());
    const QJsonArray array = doc.array();
    // Headlines follow the order of the set code list, one per code. Each names its code first
    // under stocks, and their ids are non-empty and distinct.
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array.at(0)["stocks"].toArray().at(0)["eCode"].toString(), "SZ000001");
    EXPECT_EQ(array.at(1)["stocks"].toArray().at(0)["eCode"].toString(), "SH600000");
    EXPECT_FALSE(array.at(0)["_id"].toString().isEmpty());
    EXPECT_NE(array.at(0)["_id"], array.at(1)["_id"]);

    // Without a token the answer is an empty array, not an error status.
    EXPECT_EQ(QJsonDocument::fromJson(related(false).body).array(), QJsonArray{}) << "no token, no headlines";

    // The fail-status switch makes the same route answer with the given status.
    gateway().favorStocks().setRelatedNewsFailStatus(500);
    EXPECT_EQ(related(true).status, 500);
}

TEST_F(GatewayWatchListTest, TheStockPageEchoesItsCodeAndCookie)
{
    // The cookie value holds quotes and a less-than sign. The page must echo it HTML-escaped as
    // &quot; and &lt;, and echo the stockId parameter as given.
    const HttpResult page = _http.get(QUrl(gateway().baseUrl() + gateway::FavorStocks::kStockPagePath + "?stockId=SH600000"),
                                      {{"Cookie", "token=\"abc<\""}});
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<p id=\"stock\">SH600000</p>"));
    EXPECT_TRUE(page.body.contains("<p id=\"cookie\">token=&quot;abc&lt;&quot;</p>")) << page.body.toStdString();
}

TEST_F(GatewayWatchListTest, NewsOfAnEmptyListIsAnsweredWithNoGroups)
{
    // An empty obj still gets an answer, with Err 0 and an empty group array. With a trailing
    // comma, the empty piece after it is dropped, leaving two groups.
    const QJsonObject reply = ask("/news/stock?obj=&start=1&count=20&qid=23", "23");
    EXPECT_EQ(reply["Err"].toInt(), 0);
    EXPECT_EQ(reply["Data"]["RepDataXinWenXinXiOutput"].toArray(), QJsonArray{});
    const QJsonObject two = ask("/news/stock?obj=SH600000,SZ000001,&start=1&count=20&qid=23", "23");
    EXPECT_EQ(two["Data"]["RepDataXinWenXinXiOutput"].toArray().size(), 2) << "the trailing comma is no code";
}

TEST_F(GatewayWatchListTest, PriceAndSuspensionSwitchesShowInTheQuote)
{
    gateway::MarketData &market = gateway().market();
    const double prevClose = market.find("SH600000")->prevClose;
    // Setting last to previous close plus 1 must show ZhangDie near 1. The setters return false
    // for a code the market does not know.
    ASSERT_TRUE(market.setLast("SH600000", prevClose + 1));
    ASSERT_TRUE(market.setSuspended("SZ000001", true));
    EXPECT_FALSE(market.setLast("SH699999", 1));
    const QJsonObject reply =
        ask("/stkdata?obj=SH600000,SZ000001&field=ZhangDie,ShiFouTingPai,ZuiXinJia&sub=1&qid=0", "0");
    const QJsonArray records = reply["Data"]["RepDataStkData"].toArray();
    // Records follow the obj order: SH600000 first, SZ000001 second.
    ASSERT_EQ(records.size(), 2);
    EXPECT_NEAR(records.at(0)["ZhangDie"].toDouble(), 1, 0.001);
    EXPECT_EQ(records.at(1)["ShiFouTingPai"].toInt(), 1);
}

TEST_F(GatewayWatchListTest, AFailingIdAnswersItsRepliesAndPushesWithErr)
{
    // While the error qid is set, both the reply and each push for that qid carry Err -1. The
    // subscription is kept, so once the switch is cleared the next push carries Err 0.
    gateway().setErrorQid("24");
    const QJsonObject reply = ask("/quote/dyna?obj=SH000001,SZ399006,SH000300&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=24", "24");
    EXPECT_EQ(reply["Err"].toInt(), -1);
    // Counting from before lets each wait look only for messages newer than those already seen.
    const qsizetype before = _client.messagesFor("24").size();
    gateway().tick();
    ASSERT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor("24").size() > before; }));
    EXPECT_EQ(_client.messagesFor("24").constLast()["Err"].toInt(), -1) << "the subscription stays and pushes Err";
    gateway().setErrorQid({});
    gateway().tick();
    ASSERT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor("24").size() > before + 1; }));
    EXPECT_EQ(_client.messagesFor("24").constLast()["Err"].toInt(), 0);
}

} // namespace
