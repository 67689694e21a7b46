// The stock detail requests against the local gateway: the texts sent over the
// market socket (with the cancels of request 17), the addresses of the HTTP form
// (host, path, code, token), the replies mapped to messages, and the owner record
// of request 17.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/StockDetail/StockDetailRequests.h"

#include "tests/Classes/StockDetail/StockDetailTestSupport.h"
#include "tests/support/LoggedMessages.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/MarketData.h"

#include <QLoggingCategory>
#include <QTest>

#include <functional>

namespace {

using qmtest::StockDetailTest;
constexpr int kWaitMs = qmtest::kStockDetailWaitMs;
using Message = std::optional<core::realtime::MarketReplyRecord>;

const QString kQuoteText = QStringLiteral(
    "/stkdata?obj=%1&field=ZuiXinJia,KaiPanJia,KaiPanJia,ZuiDiJia,ZuiGaoJia,ZuoShou,JunJia,ZhangDie,ZhangFu,"
    "ZhenFu,ChengJiaoLiang,XianShou,HuanShou,ZhangTing,DieTing,DieTing,WeiBi,WaiPan,NeiPan,ChengJiaoE,LiuTongAGu,"
    "ZongGuBen,ZongShiZhi,LiuTongShiZhi,ShiYingLv,ShiJingLv,ShiFouTingPai,LiangBi,ZhongWenJianCheng,"
    "RongZiRongQuanBiaoJi&sub=1&qid=17");
const QByteArray kSecondHostVariable = "QUILLMERE_GATEWAY_SECOND_HOST";

class StockDetailRequestsTest : public StockDetailTest {
protected:
    void SetUp() override
    {
        StockDetailTest::SetUp();
        ASSERT_TRUE(_second.listen());
        _second.setTickInterval(0);
        _second.trustAccessTokensOf(&gateway());
        qputenv(kSecondHostVariable, _second.hostPort().toUtf8());
    }

    void TearDown() override
    {
        qunsetenv(kSecondHostVariable);
        StockDetailTest::TearDown();
    }

    static QString storedToken()
    {
        return core::storage::SettingsStore::getGatewayAccessToken();
    }

    // Subscribes to an HTTP operation's signal and waits for its value or error.
    struct Outcome {
        std::optional<Message> value;
        std::optional<reactive::Error> error;
    };
    static Outcome await(const reactive::Signal<Message> &signal)
    {
        auto outcome = std::make_shared<Outcome>();
        const qmtest::ScopedSubscription d = signal.subscribe([outcome](const Message &m) { outcome->value = m; },
                                                        [outcome](const reactive::Error &e) { outcome->error = e; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->value || outcome->error; }, kWaitMs));
        d.dispose();
        return *outcome;
    }

    gateway::Gateway _second;
    QObject _vmOwner; // the screen that asks
    const stockdetail::StockDetailRequests _vm{&_vmOwner};
};

TEST_F(StockDetailRequestsTest, EachSocketOperationSendsItsText)
{
    struct Case {
        const char *name;
        std::function<void(const stockdetail::StockDetailRequests &)> operation;
        QStringList frames;
    };
    const Case cases[] = {
        {"a quote request follows the cancel of 17",
         [](auto &vm) { vm.getAllStockInfoByCode("SH600000"); },
         {"/cancel?qid=17", kQuoteText.arg("SH600000")}},
        {"two quote requests, two cancels",
         [](auto &vm) {
             vm.getAllStockInfoByCode("SH600000");
             vm.getAllStockInfoByCode("SZ000001");
         },
         {"/cancel?qid=17", kQuoteText.arg("SH600000"), "/cancel?qid=17", kQuoteText.arg("SZ000001")}},
        {"cancelAllSubscribe cancels 17 only", [](auto &vm) { vm.cancelAllSubscribe(); }, {"/cancel?qid=17"}},
        {"news, without a cancel", [](auto &vm) { vm.getStockNewsByCode("SH600000"); },
         {"/news/stock?obj=SH600000&sort=desc&start=-20&qid=19"}},
        {"announcements, without a cancel", [](auto &vm) { vm.getStockGongGaoByCode("SH600000"); },
         {"/announcemt/stock?obj=SH600000&sort=desc&start=-20&qid=20"}},
        {"reports carry neither sort nor start", [](auto &vm) { vm.getStockYanBaoByCode("SH600000"); },
         {"/forecasts/ggtzyb?obj=SH600000&qid=18"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().clearLog();
        c.operation(_vm);
        EXPECT_EQ(framesAfter(int(c.frames.size())), c.frames);
    }
}

TEST_F(StockDetailRequestsTest, SocketRepliesArriveOnTheirChannels)
{
    QList<core::realtime::MarketReplyRecord> quotes;
    QList<core::realtime::MarketReplyRecord> news;
    QList<core::realtime::MarketReplyRecord> gongGao;
    QList<core::realtime::MarketReplyRecord> yanBao;
    reactive::CompositeDisposable bag;
    bag.add(_vm.getAllStockInfoSignal().subscribe([&](const auto &m) { quotes.append(m); }));
    bag.add(_vm.getStockNewsSignal().subscribe([&](const auto &m) { news.append(m); }));
    bag.add(_vm.getStockGongGaoSignal().subscribe([&](const auto &m) { gongGao.append(m); }));
    bag.add(_vm.getStockYanBaoSignal().subscribe([&](const auto &m) { yanBao.append(m); }));

    _vm.getAllStockInfoByCode("SZ000001");
    _vm.getStockNewsByCode("SZ000001");
    _vm.getStockGongGaoByCode("SZ000001");
    _vm.getStockYanBaoByCode("SZ000001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !quotes.isEmpty() && !news.isEmpty() && !gongGao.isEmpty() && !yanBao.isEmpty(); },
                                kWaitMs));
    ASSERT_EQ(quotes[0].data().RepDataStkData.size(), 1);
    EXPECT_EQ(quotes[0].data().RepDataStkData[0].Obj(), "SZ000001");
    EXPECT_EQ(quotes[0].data().RepDataStkData[0].ZhongWenJianCheng(), gateway().market().find("SZ000001")->name);
    EXPECT_EQ(news[0].data().RepDataXinWenXinXiOutput.value(0).Data.size(), 20);
    EXPECT_EQ(gongGao[0].data().RepDataGongGaoXinXiOutput.value(0).Data.size(), 20);
    EXPECT_EQ(yanBao[0].data().RepDataGeGuTouZiYanBaoOutPut.value(0).Data.size(), 20);

    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quotes.size() == 2; }, kWaitMs)) << "the quote is pushed";
    EXPECT_EQ(news.size(), 1) << "the lists are not";
    bag.dispose();
}

struct HttpCase {
    const char *name;
    std::function<reactive::Signal<Message>(const stockdetail::StockDetailRequests &)> operation;
    bool secondHost;
    QString path;
    bool listQuery; // "sort=desc&start=-20"
};

const HttpCase kHttpCases[] = {
    {"news", [](auto &vm) { return vm.getStockNewsSignalByCode("SH600000"); }, false, "/news/stock", true},
    {"reports", [](auto &vm) { return vm.getStockYanBaoSignalByCode("SH600000"); }, false, "/forecasts/ggtzyb", true},
    {"announcements", [](auto &vm) { return vm.getStockGongGaoSignalByCode("SH600000"); }, true, "/announcemt/stock",
     true},
    {"F10", [](auto &vm) { return vm.getStockF10SignalByCode("SH600000", "f10/gdjc/sdgd"); }, false,
     "/f10/gdjc/sdgd", false},
};

TEST_F(StockDetailRequestsTest, EachHttpAddressNamesItsHostPathCodeAndTheStoredToken)
{
    for (const bool withToken : {true, false}) {
        if (!withToken)
            core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kGatewayAccessTokenKey);
        for (const HttpCase &c : kHttpCases) {
            SCOPED_TRACE(std::string(c.name) + (withToken ? "" : ", no stored token"));
            gateway().clearLog();
            _second.clearLog();
            const Outcome outcome = await(c.operation(_vm));
            gateway::Gateway &host = c.secondHost ? _second : gateway();
            gateway::Gateway &other = c.secondHost ? gateway() : _second;
            ASSERT_EQ(host.requests().size(), 1);
            EXPECT_TRUE(other.requests().isEmpty());
            const gateway::LoggedRequest request = host.requests().constFirst();
            EXPECT_EQ(request.method, "GET");
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(request.queryValue("obj"), "SH600000");
            EXPECT_TRUE(request.hasQueryValue("token"));
            EXPECT_EQ(request.queryValue("token"), storedToken());
            const QStringList keys = [&] {
                QStringList names;
                for (const auto &item : request.query.queryItems())
                    names.append(item.first);
                return names;
            }();
            const QStringList expected = c.listQuery ? QStringList{"obj", "sort", "start", "token"}
                                                     : QStringList{"obj", "token"};
            EXPECT_EQ(keys, expected);
            if (c.listQuery) {
                EXPECT_EQ(request.queryValue("sort"), "desc");
                EXPECT_EQ(request.queryValue("start"), "-20");
            }
            if (!withToken) {
                EXPECT_TRUE(outcome.error.has_value()) << "the gateway refuses the request";
            } else if (c.path != "/f10/gdjc/sdgd") {
                ASSERT_TRUE(outcome.value.has_value());
                EXPECT_TRUE(outcome.value->has_value());
            }
        }
    }
}

TEST_F(StockDetailRequestsTest, ListRepliesMapToMessagesAndAnUnfitReplyToNone)
{
    const Outcome news = await(_vm.getStockNewsSignalByCode("SZ000001"));
    ASSERT_TRUE(news.value && *news.value);
    const core::realtime::MarketReplyDataRecord &data = (*news.value)->data();
    ASSERT_EQ(data.RepDataXinWenXinXiOutput.size(), 1);
    EXPECT_EQ(data.RepDataXinWenXinXiOutput[0].Obj, "SZ000001");
    ASSERT_EQ(data.RepDataXinWenXinXiOutput[0].Data.size(), 20);
    EXPECT_EQ(data.RepDataXinWenXinXiOutput[0].Data[0].date.size(), 14);

    const Outcome reports = await(_vm.getStockYanBaoSignalByCode("SZ000001"));
    ASSERT_TRUE(reports.value && *reports.value);
    EXPECT_FALSE((*reports.value)->data().RepDataGeGuTouZiYanBaoOutPut.value(0).Data.value(0).yanBaoBiaoTi.isEmpty());

    gateway().setNextReply("/news/stock", 200, "application/json",
                           R"({"Qid":"19","Data":{"RepDataXinWenXinXiOutput":[{"Data":[{"title":{}}]}]}})");
    const Outcome unfit = await(_vm.getStockNewsSignalByCode("SZ000001"));
    ASSERT_TRUE(unfit.value.has_value()) << "a value, not an error";
    EXPECT_FALSE(unfit.value->has_value());
}

TEST_F(StockDetailRequestsTest, AnnouncementsUseTheGatewayHostUnlessTheSecondHostIsSet)
{
    qunsetenv(kSecondHostVariable);
    EXPECT_EQ(stockdetail::StockDetailRequests::secondHost(), gateway().hostPort());
    const Outcome outcome = await(_vm.getStockGongGaoSignalByCode("SH600000"));
    EXPECT_TRUE(outcome.value && *outcome.value);
    EXPECT_EQ(gateway().requests().constLast().path, "/announcemt/stock");
    EXPECT_TRUE(_second.requests().isEmpty());
}

TEST_F(StockDetailRequestsTest, F10AddressIsLoggedWithoutItsToken)
{
    const QString token = storedToken();
    ASSERT_FALSE(token.isEmpty());
    const qmtest::LoggedMessages log("qm.stockdetail");
    await(_vm.getStockF10SignalByCode("SZ000001", "f10/gsgk"));
    ASSERT_EQ(log.lines().size(), 1);
    const QString line = log.lines().constFirst();
    EXPECT_TRUE(line.contains("/f10/gsgk?obj=SZ000001")) << line.toStdString();
    EXPECT_FALSE(line.contains(token)) << line.toStdString();
    EXPECT_TRUE(gateway().isAccessToken(gateway().requests().constLast().queryValue("token")))
        << "the request itself carries the token";
}

} // namespace
