// The headline influence data against the gateway: the 30-day series, the counts by
// source type with their shares, the latest points of related themes, and the live
// quotes of request ids 25 and 0.
#include "Classes/Core/Models/InfluenceSummaryRecord.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Themes/HeadlineInfluenceViewModel.h"
#include "Platform/Foundation/ModelMapper.h"
#include "tests/Classes/Themes/InfluenceTestPaths.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/InfluenceRoutes.h"
#include "tests/support/FirstValue.h"
#include "tests/support/Waits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qmtest::kWaitMs;
using qmtest::countsPath;
using qmtest::kEffectsPath;
using qmtest::kStockQuotes;
using qmtest::kThemeQuotes;

class HeadlineInfluenceDataTest : public qmtest::MarketClientTest {
protected:
    template <typename T>
    static std::optional<T> one(const reactive::Signal<T> &signal, bool *failed = nullptr)
    {
        return qmtest::firstValue(signal, failed, kWaitMs);
    }

    // The HTTP requests of `path` since the last clearLog(), each as path?query.
    QStringList asked(const QString &path)
    {
        QStringList out;
        for (const gateway::LoggedRequest &r : gateway().requests()) {
            if (r.path == path)
                out.append(r.path + QLatin1Char('?') + r.query.toString(QUrl::FullyDecoded));
        }
        return out;
    }

    static QByteArray payloadOf(const QStringList &counts)
    {
        QJsonArray rows;
        for (const QString &count : counts)
            rows.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("源")}, {QStringLiteral("count"), count}});
        return QJsonDocument(QJsonObject{{QStringLiteral("payload"), rows}}).toJson(QJsonDocument::Compact);
    }

    QObject modelOwner;
    themes::HeadlineInfluenceViewModel model{&modelOwner};
};

TEST_F(HeadlineInfluenceDataTest, SharesOfTheCountsComeFromTheReply)
{
    struct Case {
        const char *name;
        QStringList counts;
        QList<double> rates;
    };
    const Case cases[] = {
        {"three and one", {"3", "1"}, {0.75, 0.25}},
        {"all zero divides by one", {"0", "0"}, {0, 0}},
        {"a decimal count adds its whole part", {"2.5", "1"}, {2.5 / 3, 1.0 / 3}},
        {"text without a number counts 0", {"x", "4"}, {0, 1}},
        {"empty payload", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway().setNextReply(countsPath("n1"), 200, "application/json", payloadOf(c.counts));
        const auto rows = one(model.getPowerGroupStatsByNewsId("n1"));
        ASSERT_TRUE(rows.has_value() && rows->has_value());
        ASSERT_EQ((*rows)->size(), c.rates.size());
        for (int i = 0; i < c.rates.size(); ++i) {
            EXPECT_DOUBLE_EQ((*rows)->at(i).rate, c.rates.at(i));
            EXPECT_EQ((*rows)->at(i).count, c.counts.at(i));
        }
    }
}

TEST_F(HeadlineInfluenceDataTest, CountsBySourceTypeAskOneEscapedSegment)
{
    const auto rows = one(model.getPowerGroupStatsByNewsId("t00n0"));
    ASSERT_TRUE(rows.has_value() && rows->has_value());
    ASSERT_EQ((*rows)->size(), gateway::InfluenceRoutes::kSourceTypes);
    EXPECT_EQ((*rows)->first().name, "微博");
    double sum = 0;
    for (const core::models::InfluenceSourceCountRecord &row : **rows)
        sum += row.rate;
    EXPECT_NEAR(sum, 1.0, 1e-9);

    // An id with "/", "?" and "#" stays one segment of that one path.
    const QString odd = QStringLiteral("a/b?c#d e");
    ASSERT_TRUE(one(model.getPowerGroupStatsByNewsId(odd)).has_value());
    EXPECT_EQ(gateway().influence().askedRids(), (QStringList{"t00n0", odd}));
    // "." and ".." cannot be one segment of an address: nothing is asked.
    const auto dots = one(model.getPowerGroupStatsByNewsId(".."));
    ASSERT_TRUE(dots.has_value());
    EXPECT_FALSE(dots->has_value());
    EXPECT_EQ(gateway().influence().askedRids().size(), 2);

    gateway().influence().setNineSourceTypes(true);
    EXPECT_EQ((*one(model.getPowerGroupStatsByNewsId("t00n0")))->size(), gateway::InfluenceRoutes::kManySourceTypes);
}

TEST_F(HeadlineInfluenceDataTest, ReplyWithoutPayloadGivesNoneAndAFailureAnError)
{
    gateway().influence().setPayloadMissing(true);
    const auto counts = one(model.getPowerGroupStatsByNewsId("t00n0"));
    ASSERT_TRUE(counts.has_value());
    EXPECT_FALSE(counts->has_value());
    gateway().setNextReply(kEffectsPath, 200, "application/json", R"({"message":"ok"})");
    const auto series = one(model.getAllPowerByNewsId("t00n0"));
    ASSERT_TRUE(series.has_value());
    EXPECT_FALSE(series->has_value());

    // An empty list is a list, not none.
    gateway().setNextReply(kEffectsPath, 200, "application/json", R"({"payload":[]})");
    const auto empty = one(model.getAllPowerByNewsId("t00n0"));
    ASSERT_TRUE(empty.has_value() && empty->has_value());
    EXPECT_TRUE((*empty)->isEmpty());

    gateway().influence().setFailStatus(500);
    bool failed = false;
    EXPECT_FALSE(one(model.getPowerGroupStatsByNewsId("t00n0"), &failed).has_value());
    EXPECT_TRUE(failed);
    gateway().favorThemes().setEffectsFailStatus(500);
    failed = false;
    EXPECT_FALSE(one(model.getAllPowerByNewsId("t00n0"), &failed).has_value());
    EXPECT_TRUE(failed);
}

TEST_F(HeadlineInfluenceDataTest, SeriesAsksThirtyDaysOldestFirst)
{
    const auto series = one(model.getAllPowerByNewsId("t00n1"));
    ASSERT_TRUE(series.has_value() && series->has_value());
    ASSERT_EQ((*series)->size(), 30);
    EXPECT_DOUBLE_EQ((*series)->first().effect, gateway::FavorThemes::effectOf("t00n1", 29));
    EXPECT_DOUBLE_EQ((*series)->last().effect, gateway::FavorThemes::effectOf("t00n1", 0));
    EXPECT_EQ((*series)->last().rid, "t00n1");
    EXPECT_EQ(asked(kEffectsPath), QStringList{kEffectsPath + "?count=30&rid=t00n1"});
}

TEST_F(HeadlineInfluenceDataTest, LatestPointsMergeByRidAndSendTheIdsAsGiven)
{
    core::models::InfluenceRecord older;
    older.rid = QStringLiteral("B$2.index");
    older.effect = 0.9;
    core::models::InfluenceRecord stale = older;
    stale.rid = QStringLiteral("B$1.index");
    model.setCodeToPowerMap({{older.rid, older}, {stale.rid, stale}});

    // The reply holds B$1 only: B$2 keeps its earlier point.
    gateway().setNextReply(kEffectsPath, 200, "application/json",
                           R"({"payload":[{"rid":"B$1.index","effect":0.02},{"effect":0.5}]})");
    const auto map = one(model.getThemesPower("B$1.index,B$2.index,"));
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->size(), 2);
    EXPECT_DOUBLE_EQ(map->value("B$1.index").effect, 0.02);
    EXPECT_DOUBLE_EQ(map->value("B$2.index").effect, 0.9);
    EXPECT_EQ(model.codeToPowerMap().keys(), map->keys());

    // Without "payload" the map is still delivered, unchanged.
    gateway().setNextReply(kEffectsPath, 200, "application/json", R"({"message":"ok"})");
    const auto same = one(model.getThemesPower("B$1.index,"));
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->size(), 2);
    EXPECT_DOUBLE_EQ(same->value("B$1.index").effect, 0.02);
    EXPECT_EQ(model.codeToPowerMap().size(), 2);

    (void)one(model.getThemesPower(QString()));
    EXPECT_EQ(asked(kEffectsPath), (QStringList{kEffectsPath + "?rids=B$1.index,B$2.index,",
                                                kEffectsPath + "?rids=B$1.index,", kEffectsPath + "?rids="}));
}

TEST_F(HeadlineInfluenceDataTest, ThemeQuotesMakeANewMapPerReply)
{
    QList<themes::HeadlineInfluenceViewModel::QuoteMap> maps;
    const qmtest::ScopedSubscription d = model.getRealThemeSignal().subscribe([&](const auto &m) { maps.append(m); });
    model.getRealThemeInfoWithCodes("B$993001,B$993002,");
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=25", kThemeQuotes.arg("B$993001,B$993002,")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !maps.isEmpty(); }, kWaitMs));
    EXPECT_EQ(QSet<QString>(maps.first().keyBegin(), maps.first().keyEnd()), (QSet<QString>{"B$993001", "B$993002"}));
    EXPECT_EQ(model.codeToModelMap().keys().size(), 2);

    // A push that lacks a code drops it from the map.
    gateway().setNextMarketData(QStringLiteral("/stkdata"),
                                QJsonObject{{"Id", 20}, {"RepDataStkData", QJsonArray{QJsonObject{{"Obj", "B$993001"},
                                                                                                   {"ZhangFu", "1.5"}}}}});
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return maps.size() >= 2; }, kWaitMs));
    EXPECT_EQ(maps.at(1).keys(), QStringList{"B$993001"});
    EXPECT_EQ(model.codeToModelMap().keys(), QStringList{"B$993001"});
    d.dispose();
}

TEST_F(HeadlineInfluenceDataTest, TheWatchListQuotesStillOnTheirWayAreNotTaken)
{
    // The watch list's quotes stand on id 0 and are pushed.
    QObject watchList;
    auto &client = core::realtime::MarketDataStore::shareManager();
    bool listed = false;
    const qmtest::ScopedSubscription list = client.callBackPortfolio(&watchList).subscribe(
        [&](const core::realtime::MarketReplyRecord &m) { listed = m.data().RepDataStkData.size() == 2; });
    client.sendRequest(core::realtime::MarketRequestId::Portfolio,
                       QStringLiteral("/stkdata?obj=SZ300079,SH600219,&field=ZhongWenJianCheng,ZhangFu&sub=1&qid=0"), &watchList);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed; }, kWaitMs));

    // The headline screen takes the id; the gateway pushes the watch list's quotes before it
    // reads the new request, so they reach the client after the id changed owner.
    QList<QStringList> delivered;
    const qmtest::ScopedSubscription d = model.getRealStockInfoSignal().subscribe([&](const auto &records) {
        QStringList codes;
        for (const core::realtime::StockQuoteRecord &record : records)
            codes.append(record.Obj());
        delivered.append(codes);
    });
    model.getRealStockInfoWithCodes("SH600000,SZ000001,");
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.codeToModelMap().contains("SH600000"); }, kWaitMs));
    ASSERT_TRUE(roundTrip());
    for (const QStringList &codes : delivered) {
        EXPECT_FALSE(codes.contains("SZ300079") || codes.contains("SH600219"))
            << "the watch list's quotes were taken: " << codes.join(',').toStdString();
    }
    EXPECT_FALSE(model.codeToModelMap().contains("SZ300079"));
}

TEST_F(HeadlineInfluenceDataTest, StockQuotesComeHighestChangeFirstAndAnEmptyListIsAnswered)
{
    QList<QList<core::realtime::StockQuoteRecord>> replies;
    const qmtest::ScopedSubscription d = model.getRealStockInfoSignal().subscribe([&](const auto &r) { replies.append(r); });
    model.getRealStockInfoWithCodes("SH600000,SZ000001,");
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=0", kStockQuotes.arg("SH600000,SZ000001,")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.isEmpty(); }, kWaitMs));
    ASSERT_EQ(replies.first().size(), 2);
    EXPECT_GE(replies.first().at(0).ZhangFu().toDouble(), replies.first().at(1).ZhangFu().toDouble());
    EXPECT_TRUE(model.codeToModelMap().contains("SH600000"));

    gateway().clearLog();
    model.getRealStockInfoWithCodes(QString());
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=0", kStockQuotes.arg(QString())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() >= 2 && replies.last().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(model.codeToModelMap().isEmpty());
    d.dispose();
}

TEST_F(HeadlineInfluenceDataTest, CancellingStopsTwentyFiveThenZeroWhileTheOwnerOwnsThem)
{
    QObject screen;
    themes::HeadlineInfluenceViewModel owned(&screen);
    owned.getRealStockInfoWithCodes("SH600000,");
    owned.getRealThemeInfoWithCodes("B$993001,");
    ASSERT_EQ(framesAfter(4).size(), 4);
    gateway().clearLog();
    owned.cancelOwnedSubscribes();
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=25", "/cancel?qid=0"}));

    // Cancelled once, or asked by someone else since: nothing more goes out.
    gateway().clearLog();
    QObject other;
    themes::HeadlineInfluenceViewModel(&other).getRealStockInfoWithCodes("SZ000001,");
    owned.getRealThemeInfoWithCodes("B$993001,");
    ASSERT_EQ(framesAfter(4).size(), 4);
    gateway().clearLog();
    owned.cancelOwnedSubscribes();
    core::realtime::MarketDataStore::shareManager().sendData(QStringLiteral("/cancel?qid=99"));
    EXPECT_EQ(framesAfter(2), (QStringList{"/cancel?qid=25", "/cancel?qid=99"}));
}

TEST_F(HeadlineInfluenceDataTest, SummaryReadsItsIdFromTheKeyId)
{
    const auto summary = foundation::mapModel<core::models::InfluenceSummaryRecord>(
        QJsonObject{{"id", "n9"}, {"_id", "ignored"}, {"power", "12"}, {"upPower", "3"}, {"date", "2024-05-06"}});
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->_id, "n9");
    EXPECT_EQ(summary->power, "12");
    EXPECT_EQ(summary->upPower, "3");
}

} // namespace
