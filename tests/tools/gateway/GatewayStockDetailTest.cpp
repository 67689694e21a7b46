// The stock screen's gateway: the quote of request 17 (with its repeated fields, in
// 万, pushed while it stands), the stocks known by code, the three per-stock lists
// over both transports and a second host that takes the first one's tokens.
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/StockDetailRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Request text for qid 17 with sub=1, so the reply is followed by a push on each tick. KaiPanJia
// and DieTing appear twice in the field list, yet the reply must still hold each key once, plus
// Obj.
const QString kQuote17 = QStringLiteral(
    "/stkdata?obj=%1&field=ZuiXinJia,KaiPanJia,KaiPanJia,ZuiDiJia,ZuiGaoJia,ZuoShou,JunJia,ZhangDie,ZhangFu,"
    "ZhenFu,ChengJiaoLiang,XianShou,HuanShou,ZhangTing,DieTing,DieTing,WeiBi,WaiPan,NeiPan,ChengJiaoE,LiuTongAGu,"
    "ZongGuBen,ZongShiZhi,LiuTongShiZhi,ShiYingLv,ShiJingLv,ShiFouTingPai,LiangBi,ZhongWenJianCheng,"
    "RongZiRongQuanBiaoJi&sub=1&qid=17");

// Returns the first record of a stkdata reply, or an empty object when any level of that path is
// missing.
QJsonObject recordOf(const QJsonObject &reply)
{
    return reply["Data"]["RepDataStkData"][0].toObject();
}

class GatewayStockDetailTest : public MarketSocketTest {
protected:
    // Gets a path on host when one is given, otherwise on the fixture's gateway, and parses the
    // body as a JSON object. When status is not null it receives the HTTP status, so callers can
    // check refusals whose bodies are not JSON.
    QJsonObject httpJson(const QString &pathAndQuery, int *status = nullptr, const gateway::Gateway *host = nullptr)
    {
        const QString base = host ? host->baseUrl() : gateway().baseUrl();
        const gwtest::HttpResult result = _http.get(QUrl(base + pathAndQuery));
        if (status)
            *status = result.status;
        return QJsonDocument::fromJson(result.body).object();
    }

    gwtest::HttpProbe _http;
};

TEST_F(GatewayStockDetailTest, QuoteOfRequest17CarriesItsFieldsInWanAndIsPushedUntilCancelled)
{
    const gateway::Security &s = *gateway().market().find("SZ000001");
    const QJsonObject first = recordOf(ask(kQuote17.arg(s.code), "17"));
    const QStringList expected = {"Obj", "ZuiXinJia", "KaiPanJia", "ZuiDiJia", "ZuiGaoJia", "ZuoShou", "JunJia",
                                  "ZhangDie", "ZhangFu", "ZhenFu", "ChengJiaoLiang", "XianShou", "HuanShou",
                                  "ZhangTing", "DieTing", "WeiBi", "WaiPan", "NeiPan", "ChengJiaoE", "LiuTongAGu",
                                  "ZongGuBen", "ZongShiZhi", "LiuTongShiZhi", "ShiYingLv", "ShiJingLv",
                                  "ShiFouTingPai", "LiangBi", "ZhongWenJianCheng", "RongZiRongQuanBiaoJi"};
    // Sorting both lists makes the check ignore key order while still catching duplicate or
    // missing fields.
    QStringList keys = first.keys();
    QStringList sorted = expected;
    keys.sort();
    sorted.sort();
    EXPECT_EQ(keys, sorted) << "every field asked for, each once";
    // Share counts and market values come divided by 1e4. For example, 2,000,000,000 total shares
    // read as 200000, within a tolerance of 0.006.
    EXPECT_NEAR(first["ZongGuBen"].toDouble(), s.totalShares / 1e4, 0.006);
    EXPECT_NEAR(first["LiuTongAGu"].toDouble(), s.floatShares / 1e4, 0.006);
    EXPECT_NEAR(first["ZongShiZhi"].toDouble(), s.last * s.totalShares / 1e4, 0.006);
    EXPECT_NEAR(first["LiuTongShiZhi"].toDouble(), s.last * s.floatShares / 1e4, 0.006);

    gateway().tick();
    // One tick must bring the second message for qid 17, which is the push that follows the
    // initial reply.
    ASSERT_TRUE(_client.waitForMessage([&](const QJsonObject &) { return _client.messagesFor("17").size() == 2; }));
    EXPECT_EQ(recordOf(_client.messagesFor("17").at(1))["Obj"].toString(), s.code);

    // The cancel is confirmed in the gateway's frame log before the tick, so the tick runs after
    // the subscription is gone.
    _client.send("/cancel?qid=17");
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().wsFrames().contains("/cancel?qid=17"); }));
    gateway().tick();
    // A later request's answer shows that nothing else was sent in between.
    ask("/stkdata?obj=SH600000&field=ZuiXinJia&qid=3", "3");
    EXPECT_EQ(_client.messagesFor("17").size(), 2) << "no push once cancelled";
}

TEST_F(GatewayStockDetailTest, StocksKnownByCodeAreMarginableSuspendedAndFlat)
{
    struct Case {
        QString code;
        int margin;
        int suspended;
    };
    const Case cases[] = {
        {gateway::MarketData::marginStockCode(), 1, 0},
        {gateway::MarketData::suspendedStockCode(), 0, 1},
        {gateway::MarketData::flatStockCode(), 0, 0},
    };
    // Thirty ticks move prices first, so the flat stock's last price equalling its previous close
    // belongs to that stock rather than to untouched seed data.
    for (int i = 0; i < 30; ++i)
        gateway().tick();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const QJsonObject r = recordOf(ask(kQuote17.arg(c.code), "17"));
        EXPECT_EQ(r["RongZiRongQuanBiaoJi"].toInt(), c.margin);
        EXPECT_EQ(r["ShiFouTingPai"].toInt(), c.suspended);
        if (c.code == gateway::MarketData::flatStockCode()) {
            EXPECT_DOUBLE_EQ(r["ZuiXinJia"].toDouble(), r["ZuoShou"].toDouble());
            EXPECT_EQ(r["ZhangDie"].toDouble(), 0);
            EXPECT_EQ(r["ZhangFu"].toDouble(), 0);
            EXPECT_GT(r["ChengJiaoLiang"].toDouble(), 0) << "it trades";
        }
    }
    // The other seeds know them too.
    const gateway::MarketData other(7, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(other.find(gateway::MarketData::suspendedStockCode())->suspended);
    EXPECT_TRUE(other.find(gateway::MarketData::marginStockCode())->marginTrading);
    EXPECT_FALSE(other.find(gateway::MarketData::flatStockCode())->suspended);
}

// One per-stock list: its route, the array name in the reply, the item keys for title, date and
// document address, and a pattern the address must match.
struct ListCase {
    const char *name;
    QString path;
    QString array;
    QString titleKey;
    QString dateKey;
    QString addressKey;
    QString addressPattern;
};

// Order matters, because the WebSocket test pairs these entries by index with its request forms
// and qids.
const ListCase kLists[] = {
    {"news", "/news/stock", "RepDataXinWenXinXiOutput", "title", "date", "context",
     R"(^http://127\.0\.0\.1:\d+(/txt/news/SH600000/\d+\.gz|/m/news/SH600000/\d+)$)"},
    {"announcements", "/announcemt/stock", "RepDataGongGaoXinXiOutput", "title", "date", "context",
     R"(^http://127\.0\.0\.1:\d+/doc/gonggao/SH600000/\d+\.pdf$)"},
    {"reports", "/forecasts/ggtzyb", "RepDataGeGuTouZiYanBaoOutPut", "yanBaoBiaoTi", "baoGaoRiQi",
     "yanBaoNeiRong", R"(^http://127\.0\.0\.1:\d+/doc/yanbao/SH600000/\d+\.pdf$)"},
};

// Checks one list reply. It expects a single block for SH600000 whose TotalCount is
// kStockListTotal while only twenty items are carried. Dates must be valid yyyyMMddHHmmss and
// strictly falling, titles non-empty, and addresses on the local host. For news, both .gz text
// files and other pages must appear among the twenty.
void expectLatestTwentyNewestFirst(const QJsonObject &reply, const ListCase &c)
{
    const QJsonArray blocks = reply["Data"][c.array].toArray();
    ASSERT_EQ(blocks.size(), 1);
    const QJsonObject block = blocks.at(0).toObject();
    EXPECT_EQ(block["Obj"].toString(), "SH600000");
    EXPECT_EQ(block["TotalCount"].toInt(), gateway::kStockListTotal);
    const QJsonArray items = block["Data"].toArray();
    ASSERT_EQ(items.size(), 20);
    QString previous;
    QSet<QString> kinds;
    for (const QJsonValue &item : items) {
        const QString date = item[c.dateKey].toString();
        ASSERT_TRUE(QDateTime::fromString(date, "yyyyMMddHHmmss").isValid()) << date.toStdString();
        // Strict less-than on fixed-width date strings compares them as times, and it also rejects
        // two items that share a date.
        if (!previous.isEmpty()) {
            EXPECT_LT(date, previous) << "newest first";
        }
        previous = date;
        EXPECT_FALSE(item[c.titleKey].toString().isEmpty());
        const QString address = item[c.addressKey].toString();
        EXPECT_TRUE(QRegularExpression(c.addressPattern).match(address).hasMatch()) << address.toStdString();
        kinds.insert(address.endsWith(".gz") ? "text file" : "other");
    }
    if (c.path == "/news/stock") {
        EXPECT_EQ(kinds.size(), 2) << "news holds both text files and pages";
    }
}

TEST_F(GatewayStockDetailTest, ListsServeTheLatestTwentyOverHttpWithAnIssuedToken)
{
    const QString token = gateway().issueAccessToken();
    for (const ListCase &c : kLists) {
        SCOPED_TRACE(c.name);
        int status = 0;
        // The query asks for the last twenty, sorted descending; only the token changes across the
        // three requests.
        const QJsonObject reply = httpJson(c.path + "?obj=SH600000&sort=desc&start=-20&token=" + token, &status);
        EXPECT_EQ(status, 200);
        expectLatestTwentyNewestFirst(reply, c);

        // Each list route is checked for both refusals separately.
        httpJson(c.path + "?obj=SH600000&sort=desc&start=-20&token=notIssued", &status);
        EXPECT_EQ(status, 401) << "a token it did not issue";
        httpJson(c.path + "?obj=SH600000&sort=desc&start=-20&token=", &status);
        EXPECT_EQ(status, 401) << "no token";
    }
}

TEST_F(GatewayStockDetailTest, ListsServeOverTheWebSocketWithoutPushes)
{
    // The reports form carries no sort or start, yet it must still answer with twenty items,
    // newest first.
    const QString forms[] = {"/news/stock?obj=SH600000&sort=desc&start=-20&qid=19",
                             "/announcemt/stock?obj=SH600000&sort=desc&start=-20&qid=20",
                             "/forecasts/ggtzyb?obj=SH600000&qid=18"};
    const QString qids[] = {"19", "20", "18"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kLists[i].name);
        const QJsonObject reply = ask(forms[i], qids[i]);
        EXPECT_EQ(reply["Err"].toInt(), 0);
        expectLatestTwentyNewestFirst(reply, kLists[i]);
    }
}

TEST_F(GatewayStockDetailTest, UnknownCodesAndIndexesGiveEmptyLists)
{
    const QString token = gateway().issueAccessToken();
    // An unknown code yields no block at all. An index such as SH000001 gets a report block with
    // no items, but a full twenty news items.
    const QJsonObject unknown = httpJson("/news/stock?obj=SH699999&sort=desc&start=-20&token=" + token);
    EXPECT_TRUE(unknown["Data"]["RepDataXinWenXinXiOutput"].toArray().isEmpty());

    const QJsonObject indexReports = httpJson("/forecasts/ggtzyb?obj=SH000001&sort=desc&start=-20&token=" + token);
    const QJsonArray blocks = indexReports["Data"]["RepDataGeGuTouZiYanBaoOutPut"].toArray();
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_TRUE(blocks.at(0)["Data"].toArray().isEmpty());
    const QJsonObject indexNews = httpJson("/news/stock?obj=SH000001&sort=desc&start=-20&token=" + token);
    EXPECT_EQ(indexNews["Data"]["RepDataXinWenXinXiOutput"][0]["Data"].toArray().size(), 20);
}

TEST_F(GatewayStockDetailTest, SecondHostTakesTheTokensOfTheHostItTrusts)
{
    gateway::Gateway second(2); // another seed: the same seed would issue the same tokens
    ASSERT_TRUE(second.listen());
    second.setTickInterval(0);
    const QString token = gateway().issueAccessToken();
    const QString address = "/announcemt/stock?obj=SH600000&sort=desc&start=-20&token=" + token;

    int status = 0;
    httpJson(address, &status, &second);
    EXPECT_EQ(status, 401) << "not trusted yet";

    // After this call the second host accepts tokens the first one issued, and the document
    // addresses it returns use its own base URL.
    second.trustAccessTokensOf(&gateway());
    const QJsonObject reply = httpJson(address, &status, &second);
    EXPECT_EQ(status, 200);
    const QString document = reply["Data"]["RepDataGongGaoXinXiOutput"][0]["Data"][0]["context"].toString();
    EXPECT_TRUE(document.startsWith(second.baseUrl() + "/doc/gonggao/")) << document.toStdString();
    // The first host was never told to trust the second, so a token issued by the second is
    // refused there.
    EXPECT_FALSE(gateway().isAccessToken(second.issueAccessToken())) << "trust goes one way";
}

} // namespace
