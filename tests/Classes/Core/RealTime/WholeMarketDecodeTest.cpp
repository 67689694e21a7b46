// The whole-market rankings (ids 11 and 12) decoded off the main thread: delivered in
// order, each with the rows that changed against the reply before it.
#include "Classes/Core/RealTime/RankingReplyDecoder.h"
#include "tests/Classes/Core/RealTime/MarketDataStoreTest.h"
#include "tests/support/ScopedSubscription.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Each generated ranking has this many rows; this size makes the reply decode off the main thread.
constexpr int kRows = 300; // well above the size decoded off the main thread

// Builds kRows rows. Row i gets code SH(600000+i), a price from `prices` or else 10 + i/100, and a
// change of (i % 40 − 20)/10. For example, row 7 has price 10.07 unless overridden, and a change
// of −1.3.
QJsonArray rankingRows(const QHash<int, double> &prices)
{
    QJsonArray rows;
    for (int i = 0; i < kRows; ++i) {
        rows.append(QJsonObject{{QStringLiteral("Obj"), QStringLiteral("SH%1").arg(600000 + i)},
                                {QStringLiteral("ZhongWenJianCheng"), QStringLiteral("股票%1").arg(i)},
                                {QStringLiteral("ZuiXinJia"), prices.value(i, 10.0 + i / 100.0)},
                                {QStringLiteral("ZhangFu"), (i % 40 - 20) / 10.0},
                                {QStringLiteral("ShiFouTingPai"), 0}});
    }
    return rows;
}

// Wraps rows in a compact reply frame with a string Qid, in the form the client reads from the
// socket.
QByteArray frame(const QString &qid, const QJsonValue &rows)
{
    const QJsonObject reply{{QStringLiteral("Qid"), qid}, {QStringLiteral("Err"), 0}, {QStringLiteral("Counter"), 1},
                            {QStringLiteral("Data"), QJsonObject{{QStringLiteral("RepDataStkData"), rows}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

class WholeMarketDecodeTest : public MarketDataSocketTest {
protected:
    void SetUp() override
    {
        MarketDataSocketTest::SetUp();
        // The route builds its rows from _prices on each request, so changing _prices changes what
        // the next tick pushes.
        gateway().wsRoute(QStringLiteral("/ranking"),
                          [this](const gateway::WsRequest &) {
                              return QJsonObject{{QStringLiteral("RepDataStkData"), rankingRows(_prices)}};
                          });
        storeToken(gateway());
        // Collects every id 11 reply for any owner; the tests take replies from _rankings as they
        // check them.
        _subscriptions += manager().callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
            [this](const core::realtime::MarketReplyRecord &message) { _rankings.append(message); });
    }

    QHash<int, double> _prices;
    QList<core::realtime::MarketReplyRecord> _rankings;
};

TEST_F(WholeMarketDecodeTest, EachPushListsTheRowsThatChangedSinceThePushBefore)
{
    ASSERT_TRUE(waitOpen());
    manager().sendData(QStringLiteral("/ranking?qid=11&sub=1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _rankings.size() == 1; }, kWaitMs));
    const core::realtime::MarketReplyRecord first = _rankings.takeFirst();
    ASSERT_EQ(first.data().RepDataStkData.size(), kRows);
    ASSERT_TRUE(first.stockRowChanges);
    // The first reply has no previous one, so all 300 row indices are listed as changed.
    EXPECT_EQ(first.stockRowChanges->changed.size(), kRows) << "nothing to compare with: every row is new";

    // Only rows 7 and 123 differ from the defaults on the next push.
    _prices = {{7, 55.5}, {123, 66.25}};
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _rankings.size() == 1; }, kWaitMs));
    const core::realtime::MarketReplyRecord second = _rankings.takeFirst();
    ASSERT_TRUE(second.stockRowChanges);
    // The changed list holds exactly the indices whose values differ, in row order.
    EXPECT_EQ(second.stockRowChanges->changed, (QList<int>{7, 123}));
    // The comparison was made against the very rows delivered before.
    EXPECT_EQ(second.stockRowChanges->previous.constData(), first.data().RepDataStkData.constData());
    EXPECT_EQ(second.data().RepDataStkData.at(7).ZuiXinJia(), QStringLiteral("55.5"));

    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return _rankings.size() == 1; }, kWaitMs));
    ASSERT_TRUE(_rankings.first().stockRowChanges);
    // A push with the same prices as the one before reports no changed rows.
    EXPECT_TRUE(_rankings.first().stockRowChanges->changed.isEmpty());

    // After a cancel the next reply is compared with nothing.
    manager().cancelWithQid(core::realtime::MarketRequestId::AllZhangFu);
    manager().sendData(QStringLiteral("/ranking?qid=11&sub=1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _rankings.size() == 2; }, kWaitMs));
    EXPECT_EQ(_rankings.last().stockRowChanges->changed.size(), kRows);
}

TEST_F(WholeMarketDecodeTest, RepliesOfOneIdKeepTheirOrderWhateverTheirSize)
{
    ASSERT_TRUE(waitOpen());
    core::realtime::MarketDataStore &client = manager();
    // A whole-market push (parsed on the worker) and a small error reply right behind it,
    // both read before the main thread runs again.
    client.webSocketDidReceiveMessage(client.webSocket(), frame(QStringLiteral("11"), rankingRows({})));
    // This empty error reply is small and read on the main thread, yet it must wait behind the
    // large push ahead of it.
    client.webSocketDidReceiveMessage(client.webSocket(), frame(QStringLiteral("11"), QJsonArray()));
    EXPECT_TRUE(_rankings.isEmpty()) << "the large push is still on the worker";
    ASSERT_TRUE(QTest::qWaitFor([&] { return _rankings.size() == 2; }, kWaitMs));
    EXPECT_EQ(_rankings[0].data().RepDataStkData.size(), kRows);
    EXPECT_TRUE(_rankings[1].data().RepDataStkData.isEmpty());

    // Nothing is held back once the worker is idle: a small reply is delivered at once.
    _rankings.clear();
    client.webSocketDidReceiveMessage(client.webSocket(), frame(QStringLiteral("11"), QJsonArray()));
    // With nothing ahead of it, the small reply is delivered inside the call, before it returns.
    EXPECT_EQ(_rankings.size(), 1);
}

TEST_F(WholeMarketDecodeTest, RepliesOfEveryIdAreDeliveredInTheOrderTheyArrived)
{
    ASSERT_TRUE(waitOpen());
    QStringList order;
    // Returns a handler that records "id:rowcount" for each reply it gets, so one list shows the
    // order of delivery across ids.
    const auto note = [&order](const char *what) {
        return [&order, what](const core::realtime::MarketReplyRecord &message) {
            order.append(QStringLiteral("%1:%2").arg(QLatin1String(what)).arg(message.data().RepDataStkData.size()));
        };
    };
    // Declared after `order`, so it is destroyed first and no handler can write to a list that is
    // gone.
    reactive::CompositeDisposable noting; // ends before `order` goes
    noting += manager().callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe(note("0"));
    noting += manager().callBackHangqingAmong(core::realtime::MarketDataStore::anyOwner).subscribe(note("1"));
    noting += manager().callBackAllZhangFuAmong(core::realtime::MarketDataStore::anyOwner).subscribe(note("11"));
    core::realtime::MarketDataStore &client = manager();
    // Large watch-list and ranking pushes (read on the worker) between small replies of
    // other ids (read here), all before the main thread runs again.
    const QByteArray frames[] = {
        frame(QStringLiteral("0"), rankingRows({})),  frame(QStringLiteral("1"), QJsonArray()),
        frame(QStringLiteral("11"), rankingRows({})), frame(QStringLiteral("0"), QJsonArray()),
        QByteArray("not json"),                       frame(QStringLiteral("1"), rankingRows({})),
        frame(QStringLiteral("0"), rankingRows({})),  frame(QStringLiteral("1"), QJsonArray()),
    };
    for (const QByteArray &bytes : frames)
        client.webSocketDidReceiveMessage(client.webSocket(), bytes);
    // Nothing can be delivered yet, because everything queues behind the large id 0 push on the
    // worker.
    EXPECT_TRUE(order.isEmpty()) << "the first push is still on the worker";
    const QStringList expected{QStringLiteral("0:300"), QStringLiteral("1:0"), QStringLiteral("11:300"),
                               QStringLiteral("0:0"),   QStringLiteral("0:0"), QStringLiteral("1:300"),
                               QStringLiteral("0:300"), QStringLiteral("1:0")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == expected.size(); }, kWaitMs)) << order.join(u' ').toStdString();
    EXPECT_EQ(order, expected);

    // Once the worker is idle, a small reply is delivered at once.
    order.clear();
    client.webSocketDidReceiveMessage(client.webSocket(), frame(QStringLiteral("1"), QJsonArray()));
    // An empty list of results is impossible here: a small reply with nothing queued ahead is
    // delivered inside the call.
    EXPECT_EQ(order, QStringList{QStringLiteral("1:0")});
}

TEST_F(WholeMarketDecodeTest, ALargeReplyThatDoesNotMapIsAnEmptyMessageOnIdZero)
{
    ASSERT_TRUE(waitOpen());
    QList<core::realtime::MarketReplyRecord> portfolio;
    const qmtest::ScopedSubscription watch = manager().callBackPortfolioAmong(core::realtime::MarketDataStore::anyOwner).subscribe(
        [&](const core::realtime::MarketReplyRecord &message) { portfolio.append(message); });
    // 5000 numbers form a large rows array whose entries are not objects, so it cannot map to
    // rows.
    QJsonArray numbers;
    for (int i = 0; i < 5000; ++i)
        numbers.append(i); // rows must be objects
    core::realtime::MarketDataStore &client = manager();
    client.webSocketDidReceiveMessage(client.webSocket(), frame(QStringLiteral("11"), numbers));
    QByteArray cut = frame(QStringLiteral("12"), rankingRows({}));
    // Dropping the final brace keeps the frame large and its Qid readable, but makes the JSON
    // invalid.
    cut.chop(1); // its "Qid" is there, but it is no JSON
    client.webSocketDidReceiveMessage(client.webSocket(), cut);
    // Both bad frames end up on the id 0 subject as empty messages with no Qid, and nothing
    // reaches the id 11 subscriber.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portfolio.size() == 2; }, kWaitMs));
    for (const core::realtime::MarketReplyRecord &message : std::as_const(portfolio)) {
        EXPECT_TRUE(message.Qid.isEmpty());
        EXPECT_TRUE(message.data().RepDataStkData.isEmpty());
    }
    EXPECT_TRUE(_rankings.isEmpty());
}

TEST(ReplyDecoderPeek, FindsTheTopLevelIdWithoutParsing)
{
    struct Case {
        const char *json;
        // An empty optional means the peek gives up and the full parse decides.
        std::optional<int> qid;
    } const cases[] = {
        {R"({"Counter":1,"Data":{"RepDataStkData":[]},"Err":0,"Qid":"11"})", 11},
        {R"({"Qid":12,"Data":{}})", 12},
        {R"({ "Qid" : "  12abc" , "Data":{}})", 12},
        {R"({"Qid":-3})", -3},
        {R"({"Data":{"RepDataStkData":[{"ZhongWenJianCheng":"say \"Qid\":11"}]},"Qid":"0"})", 0},
        {R"({"Qid":"1\u0031"})", std::nullopt},
        {R"({"Qid":1.1e1})", std::nullopt},
        {R"({"Qid":"x"})", std::nullopt},
        // An id inside the rows is not the reply's, in a text or as a key.
        {R"({"Qid":"11","Data":{"Qid":"12"}})", 11},
        {R"({"Counter":1,"Data":{"Qid":"11","RepDataStkData":[{"Qid":12}]},"Err":0,"Qid":"0"})", 0},
        {R"({"Data":{"RepDataStkData":[{"Obj":"\\","ZhongWenJianCheng":"\"Qid\":11"}]},"Qid":"0"})", 0},
        {R"({"Data":{"RepDataStkData":[{"Qid":"11"}]}})", std::nullopt},
        {R"({"Data":{},"Note":"a\\","Qid":"0"})", 0},
        {R"({"Data":{},"Note":"say \"Qid\":\"1\"","Qid":"0"})", 0},
        // Given twice at the top, or only between the rows: the full parse decides.
        {R"({"Qid":"11","Data":{},"Qid":"12"})", std::nullopt},
        {R"({"Qid":"11","Qid":"11","Data":{}})", std::nullopt},
        {R"({"Data":{},"Qid":"11","Rows":[]})", std::nullopt},
        {R"({"Data":{}})", std::nullopt},
        {R"({"Qid")", std::nullopt},
        {R"({"Qid":"11)", std::nullopt},
        {R"({"Qid":11)", std::nullopt},
        {"", std::nullopt},
    };
    // Both sides fall back to −999, so a missing value on one side fails the same way as a wrong
    // number.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        // The cases show the rules. A Qid may be a string or a number and may have leading spaces,
        // and digits followed by other text still count. Escapes or an exponent in the Qid give no
        // result. Keys and quoted text inside nested values or escaped strings are skipped. A
        // duplicated top-level Qid, or a truncated frame, gives no result.
        EXPECT_EQ(core::realtime::RankingReplyDecoder::peekQid(QByteArrayView(c.json)).value_or(-999), c.qid.value_or(-999));
    }
    // Only ids 11 and 12 are decoded into rankings, as the earlier tests rely on.
    EXPECT_TRUE(core::realtime::RankingReplyDecoder::decodesQid(11));
    EXPECT_TRUE(core::realtime::RankingReplyDecoder::decodesQid(12));
    EXPECT_FALSE(core::realtime::RankingReplyDecoder::decodesQid(0));
    // Large id 0 replies are read on the worker, as the ordering test feeds them, while id 1
    // replies are read on the main thread.
    EXPECT_TRUE(core::realtime::RankingReplyDecoder::readsOffThread(0));
    EXPECT_FALSE(core::realtime::RankingReplyDecoder::readsOffThread(1));
}

} // namespace
