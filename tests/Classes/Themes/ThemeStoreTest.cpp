// The followed-theme store against the gateway: loads logged in and out, the code
// lists and the follow map, the influence refresh, the live quotes of request 25,
// set-top and the follow calls, and clearing.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/SearchRoutes.h"
#include "tests/support/FirstValue.h"
#include "tests/support/Waits.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qmtest::kWaitMs;
using List = QList<core::models::FollowedThemeRecord>;
// The gateway's paths as QStrings, used to queue replies and to pick requests out of the log.
const QString kListPath = QString::fromLatin1(gateway::FavorThemes::kListPath);
const QString kEffectsPath = QString::fromLatin1(gateway::FavorThemes::kEffectsPath);

// Every test starts with a fresh database and store and an empty request log, so asked() and
// framesAfter() see only that test's traffic.
class ThemeStoreTest : public qmtest::MarketClientTest {
protected:
    // Passed as the owner when asking for live quotes.
    QObject _themeOwner; // the screen that asks for the live quotes
    void SetUp() override
    {
        MarketClientTest::SetUp();
        core::storage::DatabaseStore::resetShared();
        themes::FollowedThemeStore::resetShared();
        gateway().clearLog();
    }
    void TearDown() override
    {
        themes::FollowedThemeStore::resetShared();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::DatabaseStore::resetShared();
        MarketClientTest::TearDown();
    }

    // Takes a token issued by the gateway and stores it, so later store calls take the logged-in,
    // server-backed path.
    QString logIn()
    {
        const QString token = gateway().issueLoginToken();
        core::storage::SettingsStore::setLoginToken(token);
        return token;
    }
    static themes::FollowedThemeStore &store() { return themes::FollowedThemeStore::shared(); }

    // The first value the signal delivers within kWaitMs, or nothing. When failed is given, it is
    // set if the signal errors instead.
    template <typename T>
    static std::optional<T> one(const reactive::Signal<T> &signal, bool *failed = nullptr)
    {
        return qmtest::firstValue(signal, failed, kWaitMs);
    }

    // Rows are stamped in whole seconds: waits until the clock shows the next one.
    static void nextSecond()
    {
        // Two rows saved within one second would carry the same stamp, and the newest-first order
        // could not be told apart.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > now; }, kWaitMs));
    }

    static QStringList eCodesOf(const List &list)
    {
        QStringList codes;
        for (const core::models::FollowedThemeRecord &entry : list)
            codes.append(entry.theme ? entry.theme->eCode : QString());
        return codes;
    }

    void nextListReply(const QByteArray &body, int status = 200)
    {
        // Only the next request to the list path gets this body and status; later requests reach
        // the seeded list again.
        gateway().setNextReply(kListPath, status, "application/json", body);
    }

    // The HTTP requests of `path` since the last clearLog(), each as path?query.
    QStringList asked(const QString &path)
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            // Queries are fully decoded, so tests compare readable codes rather than
            // percent-encoded ones.
            if (r.path == path)
                out.append(r.path + QLatin1Char('?') + r.query.toString(QUrl::FullyDecoded));
        }
        return out;
    }
};

TEST_F(ThemeStoreTest, LoggedInLoadBuildsTheCodeListsAndANewFollowMap)
{
    logIn();
    // Three entries: the first two share iCode T1, the third has no iCode, and only the first has
    // a stock.
    nextListReply(R"({"message":"ok","payload":[)"
                  R"({"theme":{"name":"甲","iCode":"T1","eCode":"B$1"},"stock":{"name":"龙一"}},)"
                  R"({"theme":{"name":"乙","iCode":"T1","eCode":"B$2"}},)"
                  R"({"theme":{"name":"丙","eCode":"B$3"}}]})");
    const auto before = store().getFollowedCodeMap();
    // The old map is marked so the test can see whether the load edited it or replaced it.
    before->insert(QStringLiteral("stale"), QString());

    // The store takes the list before a caller's handler runs.
    std::optional<QString> codesSeen;
    // The codes are read inside the subscriber. This proves the store has already taken the list
    // when the caller's handler runs.
    const qmtest::ScopedSubscription d = store().loadDataSource().subscribe(
        [&](const List &) { codesSeen = store().getAllCodesString(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return codesSeen.has_value(); }, kWaitMs));
    d.dispose();

    // Every code is followed by a comma, the last one included.
    EXPECT_EQ(*codesSeen, "B$1,B$2,B$3,");
    // The influence ids are the same codes, each with ".index" appended.
    EXPECT_EQ(store().powerCodesString(), "B$1.index,B$2.index,B$3.index,");
    EXPECT_EQ(eCodesOf(store().dataSource()), (QStringList{"B$1", "B$2", "B$3"}));
    ASSERT_TRUE(store().dataSource().first().stock.has_value());
    EXPECT_EQ(store().dataSource().first().stock->name, "龙一");
    // Two entries of one iCode give one key; an entry without an iCode gives none.
    const auto map = store().getFollowedCodeMap();
    // The load builds a new map; anyone holding the old one keeps it, "stale" key and all.
    EXPECT_NE(map, before);
    EXPECT_EQ(map->keys(), QStringList{"T1"});
    EXPECT_EQ(map->value("T1"), "");
    EXPECT_TRUE(before->contains("stale"));
}

TEST_F(ThemeStoreTest, LoggedInLoadFollowsTheServerListAndItsChanges)
{
    logIn();
    gateway().favorThemes().setSeed({"B$993001", "B$993002", "B$1001"});
    auto list = one(store().loadDataSource());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(eCodesOf(*list), (QStringList{"B$993001", "B$993002", "B$1001"}));
    // The gateway gives the seeded code B$993001 the iCode T993001.
    EXPECT_EQ(list->first().theme->iCode, "T993001");

    // Set-top and a follow change the server's order; the store changes at the next load.
    EXPECT_EQ(one(store().settopThemeWithCode("B$1001", 2))->value("message").toString(), "ok");
    // Set-top changes only the server's order; the store's list stays as loaded until the next
    // load.
    EXPECT_EQ(eCodesOf(store().dataSource()), (QStringList{"B$993001", "B$993002", "B$1001"}));
    EXPECT_EQ(one(store().addPortfolioTopicWithCode("B$1002"))->value("message").toString(), "ok");
    EXPECT_EQ(one(store().deletePortfolioTopicWithCode({"B$993001", "B$993002"}))->value("message").toString(), "ok");
    list = one(store().loadDataSource());
    ASSERT_TRUE(list.has_value());
    // After following B$1002 and unfollowing two codes, the reload puts the new follow first.
    EXPECT_EQ(eCodesOf(*list), (QStringList{"B$1002", "B$1001"}));
    EXPECT_EQ(store().getAllCodesString(), "B$1002,B$1001,");
}

TEST_F(ThemeStoreTest, LoggedOutLoadReadsTheLocalTableNewestFirstAndEmptiesTheInfluence)
{
    // Two local rows are saved a second apart, so B$2 is the newer one.
    for (const char *code : {"1", "2"}) {
        core::models::FollowedThemeRecord entry;
        entry.theme = core::models::ThemeRecord();
        entry.theme->name = QStringLiteral("题材") + code;
        entry.theme->iCode = QStringLiteral("T") + code;
        entry.theme->eCode = QStringLiteral("B$") + code;
        core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry);
        nextSecond();
    }
    core::models::InfluenceRecord old;
    old.rid = QStringLiteral("B$9.index");
    // An influence map set beforehand, to show that a logged-out load replaces it.
    store().setPowerMap({{old.rid, old}});
    const core::models::InfluenceMap *powerBefore = store().powerMap();

    const auto list = one(store().loadDataSource());
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(eCodesOf(*list), (QStringList{"B$2", "B$1"}));
    EXPECT_EQ(store().getAllCodesString(), "B$2,B$1,");
    EXPECT_EQ(store().powerCodesString(), "B$2.index,B$1.index,");
    EXPECT_EQ(store().getFollowedCodeMap()->keys(), (QStringList{"T1", "T2"}));
    // The logged-out load swaps in a new, empty influence map instead of clearing the old one.
    EXPECT_NE(store().powerMap(), powerBefore);
    EXPECT_TRUE(store().powerMap()->isEmpty());
    // Logged out, the list path is never requested.
    EXPECT_TRUE(asked(kListPath).isEmpty());
}

TEST_F(ThemeStoreTest, UnmappablePayloadEmptiesTheStoreAndAFailedRequestChangesNothing)
{
    logIn();
    gateway().favorThemes().setSeed({"B$993001", "B$993002"});
    ASSERT_TRUE(one(store().loadDataSource()).has_value());
    const auto map = store().getFollowedCodeMap();

    struct Case {
        const char *name;
        QByteArray body;
        int status;
        bool fails;
    };
    // HTTP failures: the load errors, and the lists and the map object stay as they were.
    const Case failing[] = {
        {"server error", R"({"message":"serverError"})", 500, true},
        {"unauthorized", R"({"message":"unauthorized"})", 401, true},
    };
    for (const Case &c : failing) {
        SCOPED_TRACE(c.name);
        // A 401 ends the login; the store still keeps what it had.
        logIn();
        // Logging in again for each case keeps the request on the server path, since a 401 ends
        // the login.
        nextListReply(c.body, c.status);
        bool failed = false;
        EXPECT_FALSE(one(store().loadDataSource(), &failed).has_value());
        EXPECT_TRUE(failed);
        EXPECT_EQ(store().getAllCodesString(), "B$993001,B$993002,");
        EXPECT_EQ(store().getFollowedCodeMap(), map);
        EXPECT_EQ(store().dataSource().size(), 2);
    }

    // Replies with status 200 but an unusable payload are delivered as an empty list, and they
    // empty every list and map in the store.
    const Case emptying[] = {
        {"payload missing", R"({"message":"ok"})", 200, false},
        {"payload not a list", R"({"message":"ok","payload":"x"})", 200, false},
        {"entries not objects", R"({"message":"ok","payload":[1,2]})", 200, false},
    };
    for (const Case &c : emptying) {
        SCOPED_TRACE(c.name);
        logIn();
        // A good load first makes the store non-empty, so each case really has something to empty.
        ASSERT_TRUE(one(store().loadDataSource()).has_value());
        ASSERT_FALSE(store().getAllCodesString().isEmpty());
        nextListReply(c.body, c.status);
        const auto list = one(store().loadDataSource());
        ASSERT_TRUE(list.has_value());
        EXPECT_TRUE(list->isEmpty());
        EXPECT_TRUE(store().getAllCodesString().isEmpty());
        EXPECT_TRUE(store().powerCodesString().isEmpty());
        EXPECT_TRUE(store().getFollowedCodeMap()->isEmpty());
        EXPECT_TRUE(store().dataSource().isEmpty());
    }
}

TEST_F(ThemeStoreTest, InfluenceRefreshMergesByRidAndIsNotSentForAnEmptyList)
{
    EXPECT_EQ(store().powerTimerInterval(), themes::FollowedThemeStore::kPowerIntervalMs);
    // Before any list is loaded there is nothing to ask for, so no signal is returned.
    EXPECT_FALSE(store().getThemesPower().has_value());
    store().updateThemesPower();

    logIn();
    gateway().favorThemes().setSeed({"B$993001", "B$993002"});
    ASSERT_TRUE(one(store().loadDataSource()).has_value());
    core::models::InfluenceRecord other;
    other.rid = QStringLiteral("B$1.index");
    other.effect = 0.5;
    core::models::InfluenceRecord older;
    older.rid = QStringLiteral("B$993001.index");
    older.effect = 0.9;
    // B$1.index is not followed, and B$993001.index carries an old effect. Both exist before the
    // refresh.
    store().setPowerMap({{other.rid, other}, {older.rid, older}});

    auto power = store().getThemesPower();
    ASSERT_TRUE(power.has_value());
    const auto map = one(*power);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->get(), store().powerMap());
    // Three entries: B$1.index kept as it was, and both followed ids updated from the reply.
    EXPECT_EQ((*map)->size(), 3);
    EXPECT_DOUBLE_EQ((*map)->value("B$1.index").effect, 0.5);
    EXPECT_DOUBLE_EQ((*map)->value("B$993001.index").effect, gateway::FavorThemes::effectOf("B$993001.index"));
    EXPECT_DOUBLE_EQ((*map)->value("B$993002.index").effect, gateway::FavorThemes::effectOf("B$993002.index"));
    // The rids are the followed codes with ".index" appended, each followed by a comma.
    EXPECT_EQ(asked(kEffectsPath), QStringList{kEffectsPath + "?rids=B$993001.index,B$993002.index,"});

    // A reply without usable records leaves the map and still delivers it.
    gateway().setNextReply(kEffectsPath, 200, "application/json", R"({"payload":[{"effect":0.7},3]})");
    // The reply holds a record without a rid and a bare number. Neither is merged, and no
    // empty-string key appears.
    power = store().getThemesPower();
    ASSERT_TRUE(power.has_value());
    EXPECT_EQ(one(*power).value_or(nullptr).get(), store().powerMap());
    EXPECT_EQ(store().powerMap()->size(), 3);
    EXPECT_FALSE(store().powerMap()->contains(QString()));
}

TEST_F(ThemeStoreTest, ALateSubscriberAfterTheMapWasReplacedReadsTheMergedMap)
{
    logIn();
    gateway().favorThemes().setSeed({"B$993001", "B$993002"});
    ASSERT_TRUE(one(store().loadDataSource()).has_value());
    const auto power = store().getThemesPower();
    ASSERT_TRUE(power.has_value());
    // Nothing of the first value is kept: only the signal's replay may hold the map.
    ASSERT_EQ(one(*power).value_or(nullptr).get(), store().powerMap());

    // Clearing and setting anew both replace the store's map object after the first value has been
    // dropped.
    const struct {
        const char *name;
        std::function<void()> replace;
    } replacements[] = {
        {"cleared", [] { store().clearData(); }},
        {"set anew", [] { store().setPowerMap({}); }},
    };
    for (const auto &r : replacements) {
        SCOPED_TRACE(r.name);
        r.replace();
        // Subscribing again replays the earlier merged map. It still has its two entries, though
        // the store now holds a different map.
        const auto late = one(*power);
        ASSERT_TRUE(late.has_value());
        ASSERT_NE(*late, nullptr);
        EXPECT_NE(late->get(), store().powerMap());
        EXPECT_EQ((*late)->size(), 2);
        EXPECT_DOUBLE_EQ((*late)->value("B$993002.index").effect, gateway::FavorThemes::effectOf("B$993002.index"));
    }
}

TEST_F(ThemeStoreTest, AfterClearDataTheNextTickAsksForTheOldIds)
{
    logIn();
    gateway().favorThemes().setSeed({"B$993003"});
    ASSERT_TRUE(one(store().loadDataSource()).has_value());
    ASSERT_TRUE(one(store().getAllThemeList()).has_value());
    ASSERT_FALSE(store().getAllThemes().isEmpty());
    const auto map = store().getFollowedCodeMap();

    // clearData empties the theme list, the codes and the influence map, and swaps in a new, empty
    // follow map.
    store().clearData();
    EXPECT_TRUE(store().getAllThemes().isEmpty());
    EXPECT_TRUE(store().getFollowedCodeMap()->isEmpty());
    EXPECT_NE(store().getFollowedCodeMap(), map);
    EXPECT_TRUE(store().getAllCodesString().isEmpty());
    EXPECT_TRUE(store().powerMap()->isEmpty());

    gateway().clearLog();
    // The refresh after clearing still asks for B$993003.index, so the ids it sends survive
    // clearData.
    store().updateThemesPower();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().powerMap()->contains("B$993003.index"); }, kWaitMs));
    EXPECT_EQ(asked(kEffectsPath), QStringList{kEffectsPath + "?rids=B$993003.index,"});
}

TEST_F(ThemeStoreTest, LiveQuotesCancelThenSendTheCodeListAndMakeANewMapPerPush)
{
    // Nothing followed: the signal ends at once and nothing is sent.
    bool completed = false;
    // With nothing followed, the signal completes within the subscribe call, so the checks need no
    // wait.
    int values = 0;
    const qmtest::ScopedSubscription ended = store().getRealThemeInfo(&_themeOwner).subscribe(
        [&](const auto &) { ++values; }, [](const reactive::Error &) {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(values, 0);

    logIn();
    gateway().favorThemes().setSeed({"B$993001", "B$993002"});
    ASSERT_TRUE(one(store().loadDataSource()).has_value());
    gateway().clearLog();
    QList<std::shared_ptr<const themes::FollowedThemeStore::QuoteMap>> maps;
    const qmtest::ScopedSubscription d = store().getRealThemeInfo(&_themeOwner).subscribe([&](const auto &m) { maps.append(m); });
    // Subscribing first cancels qid 25 and then requests the followed codes, with these fields,
    // under qid 25.
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=25",
                                           "/stkdata?obj=B$993001,B$993002,&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                           "ZuiXinJia,LingZhangGu&sub=1&mode=2&qid=25"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !maps.isEmpty(); }, kWaitMs));
    const auto first = maps.first();
    // The quote keys are the plain eCodes, without ".index".
    EXPECT_EQ(QSet<QString>(first->keyBegin(), first->keyEnd()), (QSet<QString>{"B$993001", "B$993002"}));
    EXPECT_FALSE(first->value("B$993001").ZhangFu().isEmpty());

    // A gateway tick causes another push; each push delivers a new map object, so an earlier map
    // never changes under its holder.
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return maps.size() >= 2; }, kWaitMs));
    EXPECT_NE(maps.at(1), first);
    d.dispose();

    gateway().clearLog();
    // Cancelling all sends one cancel for qid 25.
    themes::FollowedThemeStore::cancelAllSubscribe();
    EXPECT_EQ(framesAfter(1), QStringList{"/cancel?qid=25"});
}

TEST_F(ThemeStoreTest, SetTopLoggedOutTouchesOnlyTheLocalTable)
{
    // Without a row it still answers ok.
    EXPECT_EQ(one(store().settopThemeWithCode("B$404"))->value("message").toString(), "ok");
    // One record is reused for both rows; only its codes change before each save.
    core::models::FollowedThemeRecord entry;
    entry.theme = core::models::ThemeRecord();
    for (const char *code : {"1", "2"}) {
        entry.theme->iCode = QStringLiteral("T") + code;
        entry.theme->eCode = QStringLiteral("B$") + code;
        core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry);
        nextSecond();
    }
    // B$1 was saved first, so newest-first would list it second; set-top moves it to the front.
    EXPECT_EQ(one(store().settopThemeWithCode("B$1"))->value("message").toString(), "ok");
    EXPECT_EQ(eCodesOf(*one(store().loadDataSource())), (QStringList{"B$1", "B$2"}));
    // Logged out, neither set-top nor load sends any HTTP request.
    EXPECT_TRUE(gateway().requests().isEmpty());
}

TEST_F(ThemeStoreTest, FollowCallsSendEachCodeAsOneValue)
{
    logIn();
    // The code holds &, =, #, % and +, which would split or change a hand-built query.
    const QString odd = QStringLiteral("B$1&associatedKey=B$2#x%+y");
    ASSERT_TRUE(one(store().addPortfolioTopicWithCode(odd)).has_value());
    ASSERT_TRUE(one(store().deletePortfolioTopicWithCode({odd, "B$3"})).has_value());
    // Each code reaches the gateway intact as one value, and the delete of two codes logs one
    // entry per code.
    EXPECT_EQ(gateway().search().themeFollowLog(), (QStringList{"+" + odd, "-" + odd, "-B$3"}));
}

TEST_F(ThemeStoreTest, AllThemesKeepTheListDeliveredLast)
{
    // One signal subscribed twice. Both deliveries carry every theme, and the store keeps the list
    // delivered last.
    const auto signal = store().getAllThemeList();
    const auto a = one(signal);
    const auto b = one(signal);
    ASSERT_TRUE(a.has_value() && b.has_value());
    EXPECT_EQ(a->size(), gateway::SearchRoutes::kThemeCount);
    EXPECT_EQ(b->size(), gateway::SearchRoutes::kThemeCount);
    EXPECT_EQ(store().getAllThemes().size(), gateway::SearchRoutes::kThemeCount);
}

} // namespace
