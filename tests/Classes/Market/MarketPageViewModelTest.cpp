// The Hong Kong, US and global lists against the gateway: what "quotes" stores under
// the shared version, the list requests it sends, and the gateway's answers to them.
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketPageViewModel.h"
#include "Platform/Reactive/Disposable.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/WorldLists.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>

namespace {

using qmtest::cancel;

// The tail of every list request after its codes: sort by ZhangFu descending, ask for these five
// fields, then "&qid=" so that the request's id can follow.
const QString kFields = QStringLiteral("&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                       "ShiFouTingPai,ZuiXinJia&qid=");

// The exact frame a list request is expected to be. For example, listText("HK00101,", 52) gives
// "/stkdata?obj=HK00101," followed by kFields and then "52".
QString listText(const QString &codes, int qid)
{
    return "/stkdata?obj=" + codes + kFields + QString::number(qid);
}

// The codes of a Hong Kong list as the page asks for their quotes: each followed by a
// comma, in the list's order ("AH" names HK00101 twice, "HSI" starts with HK00001).
QString hongKongCodes(gateway::Gateway &gateway, const QString &key)
{
    QString codes;
    // Reads the gateway's own HK table, so the expected frames follow whatever lists the gateway
    // serves. A key it lacks gives an empty array and so an empty string.
    for (const QJsonValue entry : gateway.worldLists().lists(QStringLiteral("HK")).value(key).toArray())
        codes += entry.toObject().value(QStringLiteral("obj")).toString() + u',';
    return codes;
}

// Tests of MarketPageViewModel, driven through the fixture's gateway. Each test builds its own
// model under a local QObject, so the model is destroyed when the test or the loop iteration ends.
class MarketPageViewModelTest : public qmtest::MarketTest {
protected:
    // Runs one "quotes" request to its end; the list dictionary, or nothing on error.
    std::optional<QVariantMap> fetch(market::MarketPageViewModel &model, const QString &market, qint64 version)
    {
        // The first list dictionary sets value and an error sets failed; the wait below ends on
        // either of them.
        std::optional<QVariantMap> value;
        bool failed = false;
        qmtest::ScopedSubscription d = model.getMarketWithMarket(market, version)
                                     .subscribe([&](const QVariantMap &lists) { value = lists; },
                                                [&](const reactive::Error &) { failed = true; });
        // A timeout fails the test here but still returns an empty optional, so callers that
        // assert on the result stop as well.
        EXPECT_TRUE(QTest::qWaitFor([&] { return value || failed; }, qmtest::kMarketWaitMs));
        // Both callbacks hold references to the locals above, so the subscription is ended before
        // those locals go out of scope.
        d.dispose();
        return value;
    }

    // Walks the gateway's request log from the newest entry back and returns the named query value
    // of the latest "/main/quotes" request. If no such request was made, it returns an empty
    // string.
    QString lastQuotesQuery(const QString &name)
    {
        for (auto it = gateway().requests().crbegin(); it != gateway().requests().crend(); ++it) {
            if (it->path == QLatin1String("/main/quotes"))
                return it->queryValue(name);
        }
        return {};
    }

    // A one-entry dictionary under "OLD", holding a code the gateway's lists never name. It is
    // stored before each case so the test can tell a replaced, removed or untouched copy apart.
    static QVariantMap stale() { return {{"OLD", QVariantList{QVariantMap{{"obj", "HK99999"}}}}}; }
};

TEST_F(MarketPageViewModelTest, StoresListsAndTheSharedVersionByTheVersionRule)
{
    // The version the gateway answers with; every case expects it to be the stored version
    // afterwards.
    constexpr qint64 V = gateway::WorldLists::kDefaultVersion;
    const int hk = core::storage::SettingsStore::kGlobalMarketOtherKey;
    const int us = core::storage::SettingsStore::kGlobalMarketUSKey;
    struct Case {
        const char *name;
        qint64 storedVersion; // what the page sends
        // When true, the gateway answers "quotes" without the list, and the model hands back an
        // empty dictionary.
        bool listMissing;
        QString market;
        int key;
        bool expectStoredList;   // the fresh list under `key` after the reply
        bool expectStaleRemains; // the stale copy still there
        qint64 expectVersion;
    };
    // Read each row as: sent version, list missing, market, key, then what storage holds
    // afterwards. For example, in "no list, version moved" V - 1 is stored and sent, and the
    // gateway answers V with no list, so the key ends empty and the stored version becomes V.
    const Case cases[] = {
        {"first run: version 0 sent, list and version stored", 0, false, "HK", hk, true, false, V},
        {"equal non-zero version: the list is stored all the same", V, false, "HK", hk, true, false, V},
        {"different version: list and new version stored", V - 1, false, "HK", hk, true, false, V},
        {"US after Hong Kong stored the version: US list stored", V, false, "US", us, true, false, V},
        {"no list, version moved: the stored copy is removed", V - 1, true, "HK", hk, false, false, V},
        {"no list, same version: the stored copy stays", V, true, "HK", hk, false, true, V},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the stale copy under its own key and from its own stored version.
        core::storage::SettingsStore::updateGlobalMarketInfo(stale(), c.key);
        core::storage::SettingsStore::updateGlobalMarketVersion(c.storedVersion);
        gateway().worldLists().setListMissing(c.listMissing);
        QObject modelOwner;
        market::MarketPageViewModel model(&modelOwner);
        // The version passed is the stored one, as the page would send it; the query check below
        // confirms it went out unchanged.
        const std::optional<QVariantMap> lists = fetch(model, c.market, c.storedVersion);
        ASSERT_TRUE(lists.has_value());
        EXPECT_EQ(lastQuotesQuery("market"), c.market);
        EXPECT_EQ(lastQuotesQuery("version"), QString::number(c.storedVersion));
        const QVariantMap stored = core::storage::SettingsStore::getGlobalMarketInfoByMarket(c.key);
        // One of three outcomes: the fresh list itself, the stale copy left untouched, or nothing
        // at all under the key.
        EXPECT_EQ(stored, c.expectStoredList ? *lists : c.expectStaleRemains ? stale() : QVariantMap());
        EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketVersion(), c.expectVersion);
        EXPECT_EQ(lists->isEmpty(), c.listMissing);
        // The result is dropped, because this test checks only storage and the quotes request.
        framesSoFar();
    }
}

TEST_F(MarketPageViewModelTest, SendsOneListRequestPerKeyInTableOrderAndNamesByCode)
{
    QObject modelOwner;
    market::MarketPageViewModel model(&modelOwner);
    // No names exist until a list reply has come in.
    EXPECT_FALSE(model.nameCodeMap().has_value());
    ASSERT_TRUE(fetch(model, "HK", 0));
    const QString ahCodes = hongKongCodes(gateway(), "AH");
    EXPECT_TRUE(ahCodes.startsWith("HK00101,HK00102,HK00103,HK00101,")) << ahCodes.toStdString();
    EXPECT_TRUE(hongKongCodes(gateway(), "HSI").startsWith("HK00001,HK00012,"));
    // One frame per key, in the table's order: "AH" under id 52, then "HSI" under id 53.
    EXPECT_EQ(framesSoFar(), (QStringList{listText(ahCodes, 52), listText(hongKongCodes(gateway(), "HSI"), 53)}));
    ASSERT_TRUE(model.nameCodeMap().has_value());
    // HK00101 is listed twice in "AH": the later name wins; then "HSI" names it again.
    EXPECT_EQ(model.nameCodeMap()->value("HK00104"), "东方船务");
    // The distinct codes of both lists, so the code that "AH" repeats counts only once.
    const QSet<QString> codes = [&] {
        QSet<QString> all;
        for (const QString &key : {QStringLiteral("AH"), QStringLiteral("HSI")}) {
            for (const QString &code : hongKongCodes(gateway(), key).split(u',', Qt::SkipEmptyParts))
                all.insert(code);
        }
        return all;
    }();
    // The map therefore holds exactly one name per distinct code, however many times a code is
    // repeated.
    EXPECT_EQ(model.nameCodeMap()->size(), codes.size()) << "one name per code";

    // A list of "AH" alone shows the later of two names of one code.
    gateway().worldLists().setOmittedKey("HSI");
    // With "HSI" left out of the reply, only "AH" is asked for, still under id 52.
    ASSERT_TRUE(fetch(model, "HK", 0));
    EXPECT_EQ(framesSoFar(), QStringList{listText(hongKongCodes(gateway(), "AH"), 52)});
    EXPECT_EQ(model.nameCodeMap()->value("HK00101"), "港岛地产H");
    // The codes of "HSI" are gone, so the map is built from the latest reply alone and not added
    // to the previous one.
    EXPECT_FALSE(model.nameCodeMap()->contains("HK00001"));

    // The global market asks for five lists, each under its own id, from 57 to 61 in order.
    ASSERT_TRUE(fetch(model, "HQ", 0));
    const QStringList global = framesSoFar();
    ASSERT_EQ(global.size(), 5);
    const int qids[] = {57, 58, 59, 60, 61};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(global.at(i).endsWith(kFields + QString::number(qids[i]))) << global.at(i).toStdString();
}

TEST_F(MarketPageViewModelTest, CodesGoOutEncodedExactlyWhateverTheyHold)
{
    // An encoded "+" is "%2B": a text built by placeholders after the codes went in would
    // read it as one.
    const QJsonArray ah{QJsonObject{{"obj", "A+B"}, {"name", "甲"}}, QJsonObject{{"obj", "C%1 D"}, {"name", "乙"}},
                        QJsonObject{{"obj", "HK00101"}, {"name", "丙"}}};
    // A hand-made "quotes" reply that takes the place of the gateway's, holding only an "AH" list
    // of unusual codes.
    const QJsonObject reply{{"message", "ok"},
                            {"payload", QJsonObject{{"list", QJsonObject{{"AH", ah}}}}},
                            {"version", gateway::WorldLists::kDefaultVersion}};
    gateway().setNextReply("/main/quotes", 200, "application/json", QJsonDocument(reply).toJson());
    QObject modelOwner;
    market::MarketPageViewModel model(&modelOwner);
    ASSERT_TRUE(fetch(model, "HK", 0));
    // Each code is percent-encoded on its own ("+" as %2B, "%" as %25, a space as %20), while the
    // commas between codes stay plain.
    EXPECT_EQ(framesSoFar(), QStringList{listText("A%2BB,C%251%20D,HK00101,", 52)});
    // Names stay keyed by the raw code, not by its encoded form.
    EXPECT_EQ(model.nameCodeMap()->value("A+B"), "甲");

    // The index request takes its text as given, so "X%2BY," goes out unchanged and is not encoded
    // a second time.
    model.getIndexInfoWithCodes(QStringLiteral("X%2BY,"));
    // The index request cancels id 51 before asking again under that same id.
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(51), "/stkdata?obj=X%2BY,&field=ZhangFu,ZhangDie,ZuiXinJia&qid=51"}));
}

TEST_F(MarketPageViewModelTest, FailedQuotesStoresAndSendsNothing)
{
    QObject modelOwner;
    market::MarketPageViewModel model(&modelOwner);
    // The gateway answers "quotes" with status 500, while version 2 is already stored.
    gateway().worldLists().setQuotesFailStatus(500);
    core::storage::SettingsStore::updateGlobalMarketVersion(2);
    EXPECT_FALSE(fetch(model, "US", 2).has_value());
    // A failed "quotes" is followed by no list requests.
    EXPECT_TRUE(framesSoFar().isEmpty());
    EXPECT_FALSE(model.nameCodeMap().has_value());
    EXPECT_TRUE(core::storage::SettingsStore::getGlobalMarketInfoByMarket(core::storage::SettingsStore::kGlobalMarketUSKey).isEmpty());
    // The stored version is left as it was.
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketVersion(), 2);
}

TEST_F(MarketPageViewModelTest, ListSubscriptionCancelsItsIdAndGetsTheRecordsBestFirst)
{
    QObject modelOwner;
    market::MarketPageViewModel model(&modelOwner);
    // "WHSC" maps to 61. An unknown key gives 51, the same id the index request uses.
    EXPECT_EQ(model.getQidByKey("WHSC"), 61);
    EXPECT_EQ(model.getQidByKey("NOPE"), 51);
    // An unknown key has no signal, and asking for one sends nothing.
    EXPECT_FALSE(model.getHangQingSignalByKey("NOPE").has_value());
    EXPECT_TRUE(framesSoFar().isEmpty());

    // Asking for the "HSI" signal cancels its id, 53, and sends nothing else.
    const auto hsi = model.getHangQingSignalByKey("HSI");
    ASSERT_TRUE(hsi.has_value());
    EXPECT_EQ(framesSoFar(), QStringList{cancel(53)});
    QList<core::realtime::StockQuoteRecord> records;
    qmtest::ScopedSubscription d = hsi->subscribe([&](const QList<core::realtime::StockQuoteRecord> &r) { records = r; });
    // The signal fills only after a "quotes" fetch has made the list requests.
    ASSERT_TRUE(fetch(model, "HK", 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return records.size() == gateway::WorldLists::kListLength; }, qmtest::kMarketWaitMs));
    // Each record's ZhangFu is at least the next one's, so the list arrives sorted highest first.
    for (int i = 1; i < records.size(); ++i)
        EXPECT_GE(records.at(i - 1).ZhangFu().toDouble(), records.at(i).ZhangFu().toDouble());
    d.dispose();
}

TEST_F(MarketPageViewModelTest, IndexQuotesCancelFirstAndArriveOnTheIndexSignal)
{
    QObject modelOwner;
    market::MarketPageViewModel model(&modelOwner);
    QList<core::realtime::StockQuoteRecord> records;
    qmtest::ScopedSubscription d = model.getIndexInfoSignal().subscribe([&](const QList<core::realtime::StockQuoteRecord> &r) { records = r; });
    // Three codes, each with its trailing comma, in the form hongKongCodes builds them.
    model.getIndexInfoWithCodes("HKHSI,HKHSCEI,HKHSCCI,");
    ASSERT_TRUE(QTest::qWaitFor([&] { return records.size() == 3; }, qmtest::kMarketWaitMs));
    // The cancel of 51 goes out before the request that reuses that id.
    EXPECT_EQ(framesSoFar(), (QStringList{cancel(51), "/stkdata?obj=HKHSI,HKHSCEI,HKHSCCI,&field=ZhangFu,ZhangDie,"
                                                      "ZuiXinJia&qid=51"}));
    // The first record is the first code asked for.
    EXPECT_EQ(records.at(0).Obj(), "HKHSI");
    d.dispose();
}

} // namespace
