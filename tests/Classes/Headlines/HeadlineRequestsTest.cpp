// The headline feed's requests against the gateway: the list page with its stored copy,
// one headline, the favourite calls, and the influence request with its merge into the
// shared power map.
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Headlines/ArticleRequests.h"
#include "Classes/Headlines/HeadlineStore.h"
#include "tests/support/AppTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Waits.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace {

using qmtest::kWaitMs;
// Path of the influence request, shared by the tests that filter the gateway log or script its
// reply.
const QString kPowerPath = QStringLiteral("/influence/effects/topInfo");

class HeadlineRequestsTest : public qmtest::AppTest {
protected:
    // The shared store outlives each test, so its power map is cleared both before and after, or
    // values merged in one test would show up in the next.
    void SetUp() override
    {
        AppTest::SetUp();
        model().powerMap().clear();
    }
    void TearDown() override
    {
        model().powerMap().clear();
        AppTest::TearDown();
    }
    static headlines::HeadlineStore &model() { return headlines::HeadlineStore::shared(); }

    // "path?query" of every request to `path`, in order.
    QStringList asked(const QString &path)
    {
        // Only exact path matches count; the fully encoded query is why the expected strings below
        // read %2C for each comma.
        QStringList list;
        for (const auto &request : gateway().requests()) {
            if (request.path == path)
                list.append(request.path + QLatin1Char('?') + request.query.toString(QUrl::FullyEncoded));
        }
        return list;
    }

    // Every value (and whether an error came) of a signal, waiting for `count` values or the error.
    template <typename T>
    QList<T> collect(const reactive::Signal<T> &signal, int count, bool *failed = nullptr)
    {
        // The lambdas capture values and error by reference, so the subscription is disposed
        // before returning; a later emission can then never write into these locals once they are
        // gone.
        QList<T> values;
        bool error = false;
        qmtest::ScopedSubscription d = signal.subscribe([&](const T &v) { values.append(v); },
                                                  [&](const reactive::Error &) { error = true; });
        // A timeout records a failure but still returns what arrived, so callers check the size
        // themselves.
        EXPECT_TRUE(QTest::qWaitFor([&] { return values.size() >= count || error; }, kWaitMs));
        d.dispose();
        if (failed)
            *failed = error;
        return values;
    }

    // Only _id is set: the influence request reads nothing else from a record.
    static headlines::HeadlineRecord record(const QString &id)
    {
        headlines::HeadlineRecord r;
        r._id = id;
        return r;
    }
};

TEST_F(HeadlineRequestsTest, AListPageAsksSevenDaysOfThatPage)
{
    // false means no stored copy is read, so exactly one reply comes, with no archive flag.
    const QList<QJsonObject> replies = collect(model().getNewsListWithPage(1, false), 1);
    ASSERT_EQ(replies.size(), 1);
    // Page 1 is asked as seven days of that page; the payload then holds one array per day.
    EXPECT_EQ(asked(QStringLiteral("/main/infos/appTopInfos")),
              QStringList{QStringLiteral("/main/infos/appTopInfos?days=7&page=1")});
    const QJsonArray days = replies.first().value(QStringLiteral("payload")).toArray();
    EXPECT_EQ(days.size(), 7);
    EXPECT_EQ(replies.first().value(QStringLiteral("pageInfo")).toObject().value(QStringLiteral("totalNum")).toInt(),
              gateway().headlines().headlineCount());
    EXPECT_FALSE(replies.first().contains(QString::fromLatin1(core::network::HttpClient::kArchiveFlagKey)));
}

TEST_F(HeadlineRequestsTest, TheStoredCopyComesFirstOnlyOnceOneIsStored)
{
    // No copy yet: only the fresh reply.
    QList<QJsonObject> first = collect(model().getNewsListWithPage(1, true), 1);
    ASSERT_EQ(first.size(), 1);
    // The copy is written in the background.
    core::network::HttpClient &client = core::network::HttpClient::shareRequest();
    // The copy's file path is derived from the list method's URL, here built with argument 0.
    const QString copy = client.cachePathForUrl(
        client.getUrlByMethodName(QString::fromLatin1(headlines::HeadlineStore::kListMethod), 0));
    // The copy is written in the background, so the second request must wait for the file or it
    // could race the write and see no copy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(copy); }, kWaitMs));
    // With a copy on disk, two values come: the stored copy, marked by kArchiveFlagKey, then the
    // fresh reply with the same payload.
    const QList<QJsonObject> second = collect(model().getNewsListWithPage(1, true), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(second.at(0).value(QString::fromLatin1(core::network::HttpClient::kArchiveFlagKey)).toBool());
    EXPECT_FALSE(second.at(1).contains(QString::fromLatin1(core::network::HttpClient::kArchiveFlagKey)));
    EXPECT_EQ(second.at(0).value(QStringLiteral("payload")), second.at(1).value(QStringLiteral("payload")));
}

TEST_F(HeadlineRequestsTest, OneHeadlineByIdAndTheFavouriteCalls)
{
    // The id is taken from the gateway's own data: day 1, entry 2.
    const QString id = gateway().headlines().days().at(1).at(2).toObject().value(QStringLiteral("_id")).toString();
    const QList<QJsonObject> replies = collect(model().getNewsInfoById(id), 1);
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first().value(QStringLiteral("payload")).toObject().value(QStringLiteral("_id")).toString(), id);
    EXPECT_EQ(gateway().requests().last().path, QStringLiteral("/main/infos/topInfos/") + id);

    headlines::ArticleRequests web;
    ASSERT_EQ(collect(web.collectNewsWithId(id), 1).size(), 1);
    ASSERT_EQ(collect(web.uncollectNewsWithId(id), 1).size(), 1);
    // The gateway logs a collect as "+id" and an uncollect as "-id", in call order.
    EXPECT_EQ(gateway().headlines().collectLog(), (QStringList{QLatin1Char('+') + id, QLatin1Char('-') + id}));
}

TEST_F(HeadlineRequestsTest, TheInfluenceRidsListEveryIdWithATrailingComma)
{
    // Day arrays of headline objects are flattened in order, so these nested arrays give a, b, c,
    // the same rids as the three records below.
    const QJsonArray days{QJsonArray{QJsonObject{{QStringLiteral("_id"), QStringLiteral("a")}},
                                     QJsonObject{{QStringLiteral("_id"), QStringLiteral("b")}}},
                          QJsonArray{QJsonObject{{QStringLiteral("_id"), QStringLiteral("c")}}}};
    ASSERT_EQ(collect(model().getNewsPower(days), 1).size(), 1);
    ASSERT_EQ(collect(model().getNewsPower(QList{record("a"), record("b"), record("c")}), 1).size(), 1);
    ASSERT_EQ(collect(model().getNewsPower(QJsonArray()), 1).size(), 1);
    // Each id is followed by a comma, so three ids send "a,b,c," encoded, and an empty input sends
    // an empty rids value.
    EXPECT_EQ(asked(kPowerPath), (QStringList{kPowerPath + QStringLiteral("?rids=a%2Cb%2Cc%2C"),
                                              kPowerPath + QStringLiteral("?rids=a%2Cb%2Cc%2C"),
                                              kPowerPath + QStringLiteral("?rids=")}));
}

TEST_F(HeadlineRequestsTest, AReplyMergesIntoTheOneMapLaterDuplicatesWinAndRecordsWithoutRidAreSkipped)
{
    // A stored entry for "a" with first set, to see what a reply does to an entry already in the
    // map.
    core::models::InfluenceRecord shown;
    shown.rid = QStringLiteral("a");
    shown.effect = 0.5;
    shown.first = true;
    model().powerMap().insert(shown.rid, shown);
    gateway().setNextReply(kPowerPath, 200, "application/json",
                           R"({"message":"ok","payload":[{"rid":"a","effect":0.1},{"rid":"b","effect":0.3},)"
                           R"({"rid":"a","effect":0.2},{"effect":0.9}]})");
    // The reply holds "a" twice (0.1, then 0.2), "b" at 0.3, and a record without rid.
    const QList<headlines::HeadlineStore::SharedPowerMap> maps = collect(model().getNewsPower(QList{record("a"), record("b")}), 1);
    ASSERT_EQ(maps.size(), 1);
    // The value emitted points at the store's own map, not at a copy.
    EXPECT_EQ(maps.first().get(), &model().powerMap());
    // Two entries, because the rid-less record is skipped and the second "a" replaces the first
    // instead of adding one.
    EXPECT_EQ(model().powerMap().size(), 2);
    EXPECT_DOUBLE_EQ(model().powerMap().value(QStringLiteral("a")).effect, 0.2);
    // The merged "a" replaces the stored entry as a whole, so first is back to false.
    EXPECT_FALSE(model().powerMap().value(QStringLiteral("a")).first) << "a fresh value is not yet shown";
    EXPECT_DOUBLE_EQ(model().powerMap().value(QStringLiteral("b")).effect, 0.3);
}

TEST_F(HeadlineRequestsTest, AWronglyTypedRecordIsLeftOutAndTheOthersAreMerged)
{
    // "effect" as an object and "rid" as a list cannot be read; "effect" as the text of a
    // number can. A payload that is no list adds nothing, and the map is still sent.
    gateway().setNextReply(kPowerPath, 200, "application/json",
                           R"({"message":"ok","payload":[{"rid":"a","effect":0.1},{"rid":"b","effect":{"x":1}},)"
                           R"({"rid":["c"],"effect":0.2},{"rid":"d","effect":"0.4"},"e",7]})");
    const QList<headlines::HeadlineStore::SharedPowerMap> maps = collect(model().getNewsPower(QList{record("a"), record("b")}), 1);
    ASSERT_EQ(maps.size(), 1);
    EXPECT_EQ(model().powerMap().keys().size(), 2);
    EXPECT_DOUBLE_EQ(model().powerMap().value(QStringLiteral("a")).effect, 0.1);
    EXPECT_DOUBLE_EQ(model().powerMap().value(QStringLiteral("d")).effect, 0.4);

    // A payload that is a single object rather than a list merges nothing, yet one value is still
    // emitted.
    gateway().setNextReply(kPowerPath, 200, "application/json",
                           R"({"message":"ok","payload":{"rid":"f","effect":0.5}})");
    ASSERT_EQ(collect(model().getNewsPower(QList{record("f")}), 1).size(), 1);
    EXPECT_EQ(model().powerMap().size(), 2);
}

TEST_F(HeadlineRequestsTest, AReplyThatLandsAfterItsStoreHasGoneIsDropped)
{
    auto store = std::make_unique<headlines::HeadlineStore>();
    // The signal is taken before the store is destroyed and subscribed only after.
    const reactive::Signal<headlines::HeadlineStore::SharedPowerMap> power = store->getNewsPower(QList{record("t00n0")});
    store.reset();
    int values = 0;
    bool ended = false;
    // The wait below ends on a value, an error or completion, whichever the signal produces once
    // its store is gone.
    qmtest::ScopedSubscription d = power.subscribe([&](const headlines::HeadlineStore::SharedPowerMap &) { ++values; },
                                                   [&](const reactive::Error &) { ended = true; }, [&] { ended = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return values > 0 || ended; }, kWaitMs));
    d.dispose();
    EXPECT_EQ(values, 0) << "no map of a store that is gone";
    // The request was still sent once; only its result is dropped.
    EXPECT_EQ(asked(kPowerPath).size(), 1) << "the request went out";
    EXPECT_TRUE(model().powerMap().isEmpty()) << "nor does it land in the shared store's";
}

TEST_F(HeadlineRequestsTest, ALateSubscriberAfterItsStoreHasGoneReadsTheMergedMap)
{
    auto store = std::make_unique<headlines::HeadlineStore>();
    gateway().setNextReply(kPowerPath, 200, "application/json",
                           R"({"message":"ok","payload":[{"rid":"a","effect":0.25},{"rid":"b","effect":0.5}]})");
    // A scripted reply with two rids, so the merged map's contents are known.
    const reactive::Signal<headlines::HeadlineStore::SharedPowerMap> power = store->getNewsPower(QList{record("a"), record("b")});
    // Nothing of the first value is kept: only the signal's replay may hold the map.
    ASSERT_EQ(collect(power, 1).value(0).get(), &store->powerMap());
    store.reset();

    // The replayed map outlives the store it was merged into.
    const QList<headlines::HeadlineStore::SharedPowerMap> late = collect(power, 1);
    ASSERT_EQ(late.size(), 1);
    ASSERT_NE(late.first(), nullptr);
    EXPECT_EQ(late.first()->size(), 2);
    EXPECT_DOUBLE_EQ(late.first()->value(QStringLiteral("a")).effect, 0.25);
    EXPECT_DOUBLE_EQ(late.first()->value(QStringLiteral("b")).effect, 0.5);
    EXPECT_TRUE(model().powerMap().isEmpty()) << "the shared store's map is another";
}

TEST_F(HeadlineRequestsTest, TheGatewayLeavesSomeIdsWithoutAValueAndAnErrorKeepsTheMap)
{
    // A real first page, so the gateway's own influence data decides which ids get a value.
    const QJsonArray page = collect(model().getNewsListWithPage(1, false), 1).first().value(QStringLiteral("payload")).toArray();
    const QList<headlines::HeadlineStore::SharedPowerMap> maps = collect(model().getNewsPower(page), 1);
    ASSERT_EQ(maps.size(), 1);
    // Each id in ridsOf ends with a comma, so the comma count is the number of ids asked.
    const int asked = int(headlines::HeadlineStore::ridsOf(page).count(QLatin1Char(',')));
    EXPECT_GT(model().powerMap().size(), 0);
    EXPECT_LT(model().powerMap().size(), asked) << "some headlines have no influence record";
    const core::models::InfluenceMap before = model().powerMap();

    // With the path failing, no value comes, an error does, and the keys merged before stay
    // exactly as they were.
    gateway().headlines().setFailingPath(kPowerPath);
    bool failed = false;
    EXPECT_TRUE(collect(model().getNewsPower(page), 1, &failed).isEmpty());
    EXPECT_TRUE(failed);
    EXPECT_EQ(model().powerMap().keys(), before.keys());
}

TEST_F(HeadlineRequestsTest, TheMergeHappensOnceHoweverManySubscribe)
{
    // One signal subscribed twice: if the merge ran per subscription, the second would overwrite
    // the 0.75 written between them with the reply's value.
    const reactive::Signal<headlines::HeadlineStore::SharedPowerMap> signal = model().getNewsPower(QList{record("t00n0")});
    ASSERT_EQ(collect(signal, 1).size(), 1);
    model().powerMap()[QStringLiteral("t00n0")].effect = 0.75; // a card ticked it since
    ASSERT_EQ(collect(signal, 1).size(), 1);                   // a late subscriber
    EXPECT_DOUBLE_EQ(model().powerMap().value(QStringLiteral("t00n0")).effect, 0.75);
}

} // namespace
