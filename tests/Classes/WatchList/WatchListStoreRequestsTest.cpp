// The watch-list store's market-data requests and its set-top and remove calls,
// against the gateway: the exact texts sent, the latest-quote map, and what the
// maker's API does with each call.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/WatchList/WatchListStore.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/MarketData.h"
#include "tests/support/FirstValue.h"

#include <QDateTime>
#include <QJsonArray>

#include <vector>

namespace {

// Limit for every wait in this file, in milliseconds. A wait that runs past it fails the assertion
// around it.
constexpr int kRequestsWaitMs = 5000;
using List = QList<core::models::WatchedStockRecord>;

class WatchListStoreRequestsTest : public qmtest::WatchListTest {
protected:
    // Issues a token from the gateway and stores it as the login token. It returns the token so a
    // test can read that token's list on the gateway with codesOf.
    QString logIn()
    {
        const QString token = gateway().issueLoginToken();
        core::storage::SettingsStore::setLoginToken(token);
        return token;
    }
    static watchlist::WatchListStore &store() { return watchlist::WatchListStore::shared(); }

    // The result and the flag are shared pointers captured by copy, so the callbacks hold no
    // reference into this stack frame. A value or an error both end the wait. On an error or a
    // time-out the result stays empty, so callers get nullopt. The subscription is disposed before
    // returning.
    static std::optional<List> load()
    {
        auto result = std::make_shared<std::optional<List>>();
        auto done = std::make_shared<bool>(false);
        const qmtest::ScopedSubscription d = store().loadDataSource().subscribe(
            [result, done](const List &l) { *result = l; *done = true; },
            [done](const reactive::Error &) { *done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return *done; }, kRequestsWaitMs));
        d.dispose();
        return *result;
    }

    template <typename T>
    static std::optional<T> one(const reactive::Signal<T> &signal)
    {
        // Gives the signal's first value within kRequestsWaitMs, or nullopt if none comes in time.
        return qmtest::firstValue(signal, nullptr, kRequestsWaitMs);
    }

    // Rows are stamped in whole seconds: waits until the clock shows the next one.
    static void nextSecond()
    {
        // Example: if the clock reads second 100, this returns once it reads 101. Two rows saved
        // around it get different stamps, which fixes their load order in the set-top test.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > now; }, kRequestsWaitMs));
    }

    static QStringList codesOf(const List &list)
    {
        // Keeps the eCode of each entry in list order, so comparisons check order as well as
        // content.
        QStringList codes;
        for (const core::models::WatchedStockRecord &entry : list)
            codes.append(entry.eCode);
        return codes;
    }
};

TEST_F(WatchListStoreRequestsTest, LiveQuotesSendTheCodesTextOrOnlyTheCancel)
{
    // With no codes, getRealStockInfo sends only this cancel and no data request.
    const QString empty = QStringLiteral("/cancel?qid=0");
    store().getRealStockInfo(2);
    // The second frame being getIndexInfo's cancel of 24 shows that no quote request went out
    // after the lone cancel.
    store().getIndexInfo(); // a later frame proves nothing else went out in between
    const QStringList emptyFrames = framesAfter(3);
    EXPECT_EQ(emptyFrames.first(), empty);
    EXPECT_EQ(emptyFrames.at(1), "/cancel?qid=24");

    logIn();
    gateway().favorStocks().setCodes({"SH600000", "SZ000001"});
    ASSERT_TRUE(load().has_value());
    // Each code is followed by a comma, trailing one included: two codes give
    // "SH600000,SZ000001,". The same text goes into the stkdata obj field.
    EXPECT_EQ(store().mutCodesString(), "SH600000,SZ000001,");
    // Clearing the log makes framesAfter count only the frames of the next call.
    gateway().clearLog();
    store().getRealStockInfo(2);
    const QStringList frames = framesAfter(2);
    EXPECT_EQ(frames.at(0), empty);
    EXPECT_EQ(frames.at(1), "/stkdata?obj=SH600000,SZ000001,&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                            "ShiFouTingPai,ZuiXinJia&sub=1&qid=0");
}

TEST_F(WatchListStoreRequestsTest, CancellingEndsTheThreeRequestsInOrder)
{
    // The call is static and needs no loaded list. It always ends qid 0, 23 and 24, in that order.
    watchlist::WatchListStore::cancelAllSubscribe();
    EXPECT_EQ(framesAfter(3), (QStringList{"/cancel?qid=0", "/cancel?qid=23", "/cancel?qid=24"}));
}

TEST_F(WatchListStoreRequestsTest, QuoteRepliesFillTheMapWhichOnlyClearDataEmpties)
{
    logIn();
    gateway().favorStocks().setCodes({"SH600000", "SZ000001"});
    ASSERT_TRUE(load().has_value());
    // The map is held by pointer, so identity can be compared after a reload and after clearData.
    const auto map = store().getStockModelMap();
    QList<core::realtime::StockQuoteRecord> seen;
    const qmtest::ScopedSubscription d = store().getRealStockInfoSignal().subscribe([&](const auto &records) {
        // The map is filled before a subscriber sees the records.
        for (const core::realtime::StockQuoteRecord &r : records)
            EXPECT_TRUE(map->contains(r.Obj()));
        seen = records;
    });
    store().getRealStockInfo(2);
    // Waits for a reply carrying both codes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, kRequestsWaitMs));
    EXPECT_EQ(QSet<QString>(map->keyBegin(), map->keyEnd()), (QSet<QString>{"SH600000", "SZ000001"}));
    const QString price = map->value("SH600000").ZuiXinJia();
    EXPECT_FALSE(price.isEmpty());

    // A reload with another list keeps every quote; only clearData lets them go.
    gateway().favorStocks().setCodes({"SH600000"});
    ASSERT_TRUE(load().has_value());
    // Same object after the reload: a load does not replace the quote map. This differs from the
    // followed-code map, which a load replaces.
    EXPECT_EQ(store().getStockModelMap(), map);
    EXPECT_EQ(map->size(), 2);
    d.dispose();
    // clearData puts a new, empty map in place and empties the codes string. The old map kept here
    // is not checked afterwards.
    store().clearData();
    EXPECT_NE(store().getStockModelMap(), map);
    EXPECT_TRUE(store().getStockModelMap()->isEmpty());
    EXPECT_TRUE(store().mutCodesString().isEmpty());
}

TEST_F(WatchListStoreRequestsTest, EachQuotePushIsMergedOnceHoweverManySubscribe)
{
    logIn();
    gateway().favorStocks().setCodes({"SH600000", "SZ000001"});
    ASSERT_TRUE(load().has_value());
    const auto map = store().getStockModelMap();
    // Three subscribers on the same signal, each counting the replies it receives.
    constexpr int kSubscribers = 3;
    QList<int> seen(kSubscribers, 0);
    std::vector<qmtest::ScopedSubscription> subscriptions;
    for (int i = 0; i < kSubscribers; ++i) {
        subscriptions.push_back(store().getRealStockInfoSignal().subscribe([&seen, map, i](const auto &records) {
            for (const core::realtime::StockQuoteRecord &r : records)
                EXPECT_TRUE(map->contains(r.Obj())) << "merged before any subscriber sees it";
            ++seen[i];
        }));
    }
    // Only the difference in quoteMergeCount is checked, so merges from earlier in the test do not
    // count.
    const quint64 mergesBefore = store().quoteMergeCount();
    store().getRealStockInfo(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.at(0) == 1; }, kRequestsWaitMs));
    // The first reply came from the request. Two ticks bring the first subscriber to three
    // replies, so three replies in all.
    gateway().tick();
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.at(0) == 3; }, kRequestsWaitMs));
    EXPECT_EQ(seen, QList<int>(kSubscribers, 3));
    // Three replies with three subscribers give three merges, not nine.
    EXPECT_EQ(store().quoteMergeCount() - mergesBefore, 3u) << "one merge per reply, not one per subscriber";

    // One subscriber leaving ends nothing for the others.
    subscriptions.front().dispose();
    // After the first subscriber leaves, a fourth reply reaches the other two only. The counts
    // become {3,4,4} and there are four merges in all.
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.at(1) == 4; }, kRequestsWaitMs));
    EXPECT_EQ(seen, (QList<int>{3, 4, 4}));
    EXPECT_EQ(store().quoteMergeCount() - mergesBefore, 4u);
}

TEST_F(WatchListStoreRequestsTest, IndexAndNewsRequestsCancelFirst)
{
    store().getIndexInfo();
    store().getPortfolioNewsByCodes();
    // Logged out with an empty list, each request is preceded by a cancel of its own qid. The news
    // obj is empty.
    EXPECT_EQ(framesAfter(4),
              (QStringList{"/cancel?qid=24",
                           "/quote/dyna?obj=SH000001,SZ399006,SH000300&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=24",
                           "/cancel?qid=23", "/news/stock?obj=&start=1&count=20&qid=23"}));
}

TEST_F(WatchListStoreRequestsTest, IndexRepliesReachTheSignalUnchanged)
{
    std::optional<core::realtime::MarketReplyRecord> reply;
    QObject owner;
    const qmtest::ScopedSubscription d =
        watchlist::WatchListStore::getIndexInfoSignal(&owner).subscribe([&](const auto &m) { reply = m; });
    store().getIndexInfo(&owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, kRequestsWaitMs));
    QStringList codes;
    for (const core::realtime::CodeQuoteRecord &element : reply->data().RepDataQuoteDynaSingle)
        codes.append(element.Obj);
    // The codes come back in the order they were requested.
    EXPECT_EQ(codes, (QStringList{"SH000001", "SZ399006", "SH000300"}));
    d.dispose();
}

TEST_F(WatchListStoreRequestsTest, SetTopMovesTheEntryOnTheServerAndLocally)
{
    // Logged in: the server's list changes; the store's list waits for the next load.
    const QString token = logIn();
    gateway().favorStocks().setCodes({"SH600000", "SZ000001", "SH000001"});
    ASSERT_TRUE(load().has_value());
    // Only the reply, the logged request and the lists are checked; the meaning of the extra
    // argument is not.
    const auto reply = one(store().settopStockWithCode("SH000001", 2));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("message").toString(), "ok");
    EXPECT_EQ(gateway().requests().constLast().path, gateway::FavorStocks::kSetTopPath);
    EXPECT_EQ(gateway().requests().constLast().formValue("associatedKey"), "SH000001");
    // The store's own list keeps the old order until the next load.
    EXPECT_EQ(codesOf(store().dataSource()), (QStringList{"SH600000", "SZ000001", "SH000001"}));
    EXPECT_EQ(gateway().favorStocks().codesOf(token), (QStringList{"SH000001", "SH600000", "SZ000001"}));
    EXPECT_EQ(codesOf(*load()), (QStringList{"SH000001", "SH600000", "SZ000001"}));

    // Logged out: the local row goes first at the next load, and the answer is always ok.
    core::storage::SettingsStore::removeLoginToken();
    // SH600000 is saved one second before SZ000001. The later row loads first, as the load right
    // after shows.
    for (const char *code : {"SH600000", "SZ000001"}) {
        core::models::CodeMatchRecord stock;
        stock.DaiMa = QString::fromLatin1(code);
        stock.MingCheng = QStringLiteral("名");
        core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
        nextSecond();
    }
    EXPECT_EQ(codesOf(*load()), (QStringList{"SZ000001", "SH600000"}));
    // Logged out, no request is sent and the reply is exactly {"message":"ok"}. The store's list
    // only changes at the next load, which then puts SH600000 first.
    const auto local = one(store().settopStockWithCode("SH600000"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, (QJsonObject{{"message", "ok"}}));
    EXPECT_EQ(codesOf(store().dataSource()), (QStringList{"SZ000001", "SH600000"}));
    EXPECT_EQ(codesOf(*load()), (QStringList{"SH600000", "SZ000001"}));
}

TEST_F(WatchListStoreRequestsTest, RemoveSendsEveryCodeInTheFormBody)
{
    const QString token = logIn();
    gateway().favorStocks().setCodes({"SH600000", "SZ000001", "SH000001"});
    ASSERT_TRUE(load().has_value());
    const auto reply = one(store().delPortfolioStockWithCode({"SZ000001", "SH000001"}));
    ASSERT_TRUE(reply.has_value());
    const gateway::LoggedRequest del = gateway().requests().constLast();
    EXPECT_EQ(del.method, "DELETE");
    // associatedKeys[] is repeated once per code, in the order given.
    EXPECT_EQ(del.formValues("associatedKeys[]"), (QStringList{"SZ000001", "SH000001"}));
    EXPECT_EQ(gateway().favorStocks().codesOf(token), QStringList{"SH600000"});
    EXPECT_EQ(store().dataSource().size(), 3) << "the store's list waits for the next load";
}

TEST_F(WatchListStoreRequestsTest, EachLoginTokenHasItsOwnSeededList)
{
    // With a seed, every newly issued token starts with the default list.
    gateway().favorStocks().setSeed(gateway::FavorStocks::defaultSeed());
    const QString first = logIn();
    const List seeded = *load();
    EXPECT_EQ(codesOf(seeded), gateway::FavorStocks::defaultSeed());
    ASSERT_TRUE(one(store().delPortfolioStockWithCode({"SH600000"})).has_value());

    logIn();
    EXPECT_EQ(codesOf(*load()), gateway::FavorStocks::defaultSeed()) << "another user's remove does not reach this list";
    // The first token's list lost SH600000, while the second token's list still had all of the
    // default seed.
    EXPECT_FALSE(gateway().favorStocks().codesOf(first).contains("SH600000"));
}

TEST_F(WatchListStoreRequestsTest, EntriesWithoutECodeAreDroppedAndAMissingICodeIsEmpty)
{
    logIn();
    const QByteArray body = R"({"message":"ok","payload":[{"eCode":"SH600000"},{"iCode":"9","name":"x"},
                               {"eCode":"SZ000001","iCode":"7"}]})";
    // The next reply on the watch-list path is replaced by this body. Its middle entry has an
    // iCode but no eCode.
    gateway().setNextReply(gateway::FavorStocks::kPath, 200, "application/json", body);
    const List list = *load();
    EXPECT_EQ(codesOf(list), (QStringList{"SH600000", "SZ000001"}));
    // An entry without an iCode maps to the empty text; the entry without an eCode is not in the
    // map at all.
    EXPECT_EQ(*store().getFollowedCodeMap(),
              (watchlist::WatchListStore::FollowedCodeMap{{"SH600000", ""}, {"SZ000001", "7"}}));
    EXPECT_EQ(store().mutCodesString(), "SH600000,SZ000001,");
}

} // namespace
