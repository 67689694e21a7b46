// The shared watch-list store against the gateway's watch-list API and the local
// table: loading the list (server when logged in, device when logged out), and
// following or unfollowing a stock, where only a confirmed change touches the
// followed-code map.
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Classes/WatchList/WatchListStore.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Waits.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/MarketData.h"

#include <QTest>

namespace {

using qmtest::kWaitMs;
using List = QList<core::models::WatchedStockRecord>;

class WatchListStoreTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Each test has its own home: its own database and a new store.
        core::storage::DatabaseStore::resetShared();
        watchlist::WatchListStore::resetShared();
    }

    void TearDown() override
    {
        // Undoes SetUp and also removes the login token, so the next test starts logged out.
        watchlist::WatchListStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        AppTest::TearDown();
    }

    // Unlike the requests test, this logIn does not return the token.
    void logIn() { core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken()); }
    static watchlist::WatchListStore &store() { return watchlist::WatchListStore::shared(); }

    // Loads the list and waits for it; nullopt on an error or a time-out.
    static std::optional<List> load()
    {
        auto result = std::make_shared<std::optional<List>>();
        auto failed = std::make_shared<bool>(false);
        const qmtest::ScopedSubscription d = store().loadDataSource().subscribe([result](const List &l) { *result = l; },
                                                                          [failed](const reactive::Error &) { *failed = true; });
        // Success is judged by the result having a value, so an empty list still ends the wait. An
        // error ends it with nullopt.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value() || *failed; }, kWaitMs));
        d.dispose();
        return *result;
    }

    // Gives the followed state the call emits, or nullopt on a time-out. No error callback is
    // passed; every case below, error status included, expects a bool.
    static std::optional<bool> switchFollow(const QString &code, const QString &name)
    {
        auto result = std::make_shared<std::optional<bool>>();
        const qmtest::ScopedSubscription d =
            store().switchFollowWithCode(code, name).subscribe([result](bool followed) { *result = followed; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, kWaitMs));
        d.dispose();
        return *result;
    }

    static QStringList localCodes()
    {
        QStringList codes;
        // The device table's rows, as getPortfolioStocksArray returns them.
        for (const core::models::WatchedStockRecord &row : core::storage::DatabaseStore::shareManager().getPortfolioStocksArray())
            codes.append(row.eCode);
        return codes;
    }

    // Counts logged requests on the watch-list path. After clearLog it shows whether a follow went
    // to the server.
    int favorRequests()
    {
        int count = 0;
        for (const gateway::LoggedRequest &r : gateway().requests())
            count += r.path == gateway::FavorStocks::kPath ? 1 : 0;
        return count;
    }
};

TEST_F(WatchListStoreTest, LoggedInLoadTakesTheServerListAndPutsANewMapInPlace)
{
    logIn();
    gateway().favorStocks().setCodes({"SZ000001", "SH600000"});
    const auto before = store().getFollowedCodeMap();
    EXPECT_TRUE(before->isEmpty());

    bool storeHadTheListFirst = false;
    std::optional<List> got;
    const qmtest::ScopedSubscription d = store().loadDataSource().subscribe([&](const List &list) {
        // Checked inside the callback: the store's map already has both codes when the first
        // caller sees the list.
        storeHadTheListFirst = store().getFollowedCodeMap()->size() == 2;
        got = list;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kWaitMs));
    d.dispose();
    EXPECT_TRUE(storeHadTheListFirst) << "the store takes the list before its callers";
    ASSERT_EQ(got->size(), 2);
    EXPECT_EQ(got->at(0).eCode, "SZ000001");
    // The name is the one the gateway's market data gives for the code.
    EXPECT_EQ(got->at(0).name, gateway().market().find("SZ000001")->name);

    const auto after = store().getFollowedCodeMap();
    EXPECT_NE(after, before) << "a load puts a new map object in place";
    EXPECT_TRUE(before->isEmpty()) << "a holder of the old map sees none of it";
    EXPECT_EQ(*after, (watchlist::WatchListStore::FollowedCodeMap{
                          {"SZ000001", gateway().favorStocks().iCodeOf("SZ000001")},
                          {"SH600000", gateway().favorStocks().iCodeOf("SH600000")}}));
    EXPECT_EQ(store().mutCodesString(), "SZ000001,SH600000,");
    // A logged-in load writes nothing to the device table.
    EXPECT_TRUE(localCodes().isEmpty());
}

TEST_F(WatchListStoreTest, LoggedOutLoadTakesTheLocalTableAtOnce)
{
    core::models::CodeMatchRecord stock;
    stock.DaiMa = "SH600000";
    stock.MingCheng = "本地";
    core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);

    std::optional<List> got;
    const qmtest::ScopedSubscription d = store().loadDataSource().subscribe([&](const List &list) { got = list; });
    // Asserted right after subscribe, with no wait: the logged-out load emits during the subscribe
    // call itself.
    ASSERT_TRUE(got.has_value()) << "delivered at once";
    d.dispose();
    ASSERT_EQ(got->size(), 1);
    EXPECT_EQ(got->at(0).name, "本地");
    // Device rows have no iCode, so the code maps to the empty text.
    EXPECT_EQ(*store().getFollowedCodeMap(), (watchlist::WatchListStore::FollowedCodeMap{{"SH600000", ""}}));
    EXPECT_EQ(favorRequests(), 0);
}

TEST_F(WatchListStoreTest, FailedLoadKeepsTheListAndMapAndAReplyWithoutAListEmptiesThem)
{
    logIn();
    gateway().favorStocks().setCodes({"SH600000"});
    ASSERT_TRUE(load().has_value());
    const auto map = store().getFollowedCodeMap();

    // A status of 500 makes the load fail. The store keeps the same map object, its contents and
    // its list.
    gateway().favorStocks().setFailStatus(500);
    EXPECT_FALSE(load().has_value());
    EXPECT_EQ(store().getFollowedCodeMap(), map);
    EXPECT_TRUE(map->contains("SH600000"));
    EXPECT_EQ(store().dataSource().size(), 1);

    gateway().favorStocks().setFailStatus(0);
    // A 200 reply without a payload counts as an empty list. The store empties its list, its map
    // and its codes string before callers see the result.
    gateway().setNextReply(gateway::FavorStocks::kPath, 200, "application/json", R"({"message":"ok"})");
    bool storeWasEmptiedFirst = false;
    const std::optional<List> none = [&] {
        std::optional<List> got;
        const qmtest::ScopedSubscription d = store().loadDataSource().subscribe([&](const List &list) {
            storeWasEmptiedFirst = store().dataSource().isEmpty() && store().getFollowedCodeMap()->isEmpty();
            got = list;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kWaitMs));
        d.dispose();
        return got;
    }();
    ASSERT_TRUE(none.has_value()) << "callers get the empty list";
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(storeWasEmptiedFirst);
    EXPECT_TRUE(store().getFollowedCodeMap()->isEmpty());
    EXPECT_TRUE(store().mutCodesString().isEmpty());
}

TEST_F(WatchListStoreTest, LoggingOutEmptiesTheStoreWithANewMap)
{
    logIn();
    gateway().favorStocks().setCodes({"SH600000"});
    ASSERT_TRUE(load().has_value());
    const auto map = store().getFollowedCodeMap();
    ASSERT_FALSE(map->isEmpty());

    // Removing the token is the only step, yet the store ends up empty with a new map object.
    core::storage::SettingsStore::removeLoginToken();
    EXPECT_NE(store().getFollowedCodeMap(), map);
    EXPECT_TRUE(store().getFollowedCodeMap()->isEmpty());
    EXPECT_TRUE(store().dataSource().isEmpty());
    EXPECT_TRUE(store().mutCodesString().isEmpty());
}

// OtherMessage is a reply whose message is not "ok"; ErrorStatus is a failing status (503 below).
enum class Reply { Ok, OtherMessage, ErrorStatus };

struct FollowCase {
    // followed says whether the code is in the list before the switch; followedAfter is the state
    // the switch must report and leave.
    const char *name;
    bool followed;
    bool loggedIn;
    Reply reply;
    bool followedAfter;
};

TEST_F(WatchListStoreTest, FollowingChangesTheMapAndTablesOnlyWhenTheChangeIsConfirmed)
{
    // Logged in, only an "ok" reply changes anything. Logged out, the device table is edited
    // directly, so the switch always succeeds.
    const FollowCase cases[] = {
        {"follow, logged in, ok", false, true, Reply::Ok, true},
        {"follow, logged in, other message", false, true, Reply::OtherMessage, false},
        {"follow, logged in, error", false, true, Reply::ErrorStatus, false},
        {"unfollow, logged in, ok", true, true, Reply::Ok, false},
        {"unfollow, logged in, other message", true, true, Reply::OtherMessage, true},
        {"unfollow, logged in, error", true, true, Reply::ErrorStatus, true},
        {"follow, logged out", false, false, Reply::Ok, true},
        {"unfollow, logged out", true, false, Reply::Ok, false},
    };
    const QString code = "SZ000001";
    const QString name = gateway().market().find(code)->name;
    for (const FollowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start: empty server list, empty local table, empty store.
        core::storage::SettingsStore::removeLoginToken();
        // Each case rebuilds from nothing, and SH600000 is always present as another entry that
        // must survive the switch.
        core::storage::DatabaseStore::shareManager().clearPortfolioStocks();
        gateway().favorStocks().setCodes({});
        gateway().favorStocks().setFailStatus(0);
        gateway().favorStocks().setReplyMessage("ok");
        // Resetting after the token is removed gives each case a new store that loads only that
        // case's data.
        watchlist::WatchListStore::resetShared();
        if (c.loggedIn) {
            logIn();
            gateway().favorStocks().setCodes(c.followed ? QStringList{"SH600000", code} : QStringList{"SH600000"});
        } else {
            core::models::CodeMatchRecord other;
            other.DaiMa = "SH600000";
            core::storage::DatabaseStore::shareManager().savePortfolioStocks(other);
            if (c.followed) {
                core::models::CodeMatchRecord stock;
                stock.DaiMa = code;
                stock.MingCheng = name;
                core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
            }
        }
        ASSERT_TRUE(load().has_value());
        const auto map = store().getFollowedCodeMap();
        const watchlist::WatchListStore::FollowedCodeMap mapBefore = *map;
        const QStringList localBefore = localCodes();
        // Precondition: the map matches the case's starting state.
        ASSERT_EQ(map->contains(code), c.followed);

        if (c.reply == Reply::OtherMessage)
            gateway().favorStocks().setReplyMessage("busy");
        if (c.reply == Reply::ErrorStatus)
            gateway().favorStocks().setFailStatus(503);
        gateway().clearLog();

        EXPECT_EQ(switchFollow(code, name), c.followedAfter);
        // A switch edits the map object in place, whereas a load replaces it.
        EXPECT_EQ(store().getFollowedCodeMap(), map) << "the same map object, edited in place";
        EXPECT_EQ(map->contains(code), c.followedAfter);
        if (c.followedAfter && !c.followed) {
            EXPECT_EQ(map->value(code), "") << "an added code maps to the empty text";
        }
        if (c.followedAfter == c.followed) {
            EXPECT_EQ(*map, mapBefore) << "an unconfirmed change leaves the map as it was";
        }
        EXPECT_EQ(map->contains("SH600000"), true);

        if (c.loggedIn) {
            // Logged in, exactly one request goes to the watch-list path per switch, whatever the
            // reply.
            EXPECT_EQ(favorRequests(), 1);
            EXPECT_EQ(localCodes(), localBefore) << "logged in, the local table is not touched";
            EXPECT_EQ(gateway().favorStocks().codes().contains(code), c.followedAfter);
        } else {
            EXPECT_EQ(favorRequests(), 0) << "logged out, nothing is sent";
            EXPECT_EQ(localCodes().contains(code), c.followedAfter);
            EXPECT_TRUE(localCodes().contains("SH600000"));
        }
    }
}

TEST_F(WatchListStoreTest, AddAndDeleteSendTheApisFormFields)
{
    logIn();
    QObject searchOwner;
    const watchlist::StockSearchRequests search(&searchOwner);
    std::optional<QJsonObject> added;
    const qmtest::ScopedSubscription a = search.addPortfolioStockWithCode("SH600000").subscribe([&](const auto &r) { added = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.has_value(); }, kWaitMs));
    // isOk needs a message of exactly "ok": "OK" and a missing message both fail, as the last two
    // checks show.
    EXPECT_TRUE(watchlist::StockSearchRequests::isOk(*added));
    const gateway::LoggedRequest post = gateway().requests().constLast();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.formValue("associatedKey"), "SH600000");

    std::optional<QJsonObject> deleted;
    const qmtest::ScopedSubscription r = search.delPortfolioStockWithCode("SH600000").subscribe([&](const auto &x) { deleted = x; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.has_value(); }, kWaitMs));
    EXPECT_TRUE(watchlist::StockSearchRequests::isOk(*deleted));
    const gateway::LoggedRequest del = gateway().requests().constLast();
    EXPECT_EQ(del.method, "DELETE");
    EXPECT_EQ(del.formValues("associatedKeys[]"), QStringList{"SH600000"});
    // The add and the delete cancel out, leaving the logged-in list empty.
    EXPECT_TRUE(gateway().favorStocks().codes().isEmpty());

    EXPECT_FALSE(watchlist::StockSearchRequests::isOk(QJsonObject{{"message", "OK"}}));
    EXPECT_FALSE(watchlist::StockSearchRequests::isOk(QJsonObject{}));
}

} // namespace
