// The event monitor's data: its requests against the local gateway (posts per medium,
// influence of ".stk" records, market-data requests 44, 45 and 46), the capital tables'
// nesting, and the plain rules of its lists (order, keywords, rows, heights).
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/LoadingCell.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/TimeZoneScope.h"
#include "tests/support/FirstValue.h"
#include "tests/support/Settle.h"
#include "tools/gateway/AbnormalPosts.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/InfluenceRoutes.h"
#include "tools/gateway/MonitorRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QTemporaryFile>
#include <QTest>

namespace {

using namespace qmtest;

// Every request in these tests names this code, so a frame or request without it came from
// elsewhere.
const QString kStock = QStringLiteral("SH600000");

class EventMonitorDataTest : public MarketClientTest {
protected:
    void TearDown() override
    {
        // Clearing the delay here means a test that fails before resetting it cannot slow the
        // tests after it.
        gateway().setPathDelay(QStringLiteral("/main/stocks/"), 0);
        MarketClientTest::TearDown();
    }

    // The source types asked of the abnormal-post list since the last clearLog().
    QStringList askedSourceTypes()
    {
        QStringList types;
        for (const gateway::LoggedRequest &request : gateway().requests()) {
            // Only abnormal-post list requests count, each adding its sourceType in request order,
            // with duplicates kept.
            if (request.path.startsWith(QStringLiteral("/main/stocks/")) && request.path.endsWith(QStringLiteral("/abnormal")))
                types << request.queryValue(QStringLiteral("sourceType"));
        }
        return types;
    }

    std::unique_ptr<alerts::EventMonitorScreen> refreshed()
    {
        auto monitor = std::make_unique<alerts::EventMonitorScreen>();
        // The code must be set before refreshView; a refresh without one sends nothing, as
        // RefreshWithoutACodeSendsNothing checks.
        monitor->setECode(kStock);
        monitor->setSName(QStringLiteral("青禾电气"));
        monitor->refreshView();
        return monitor;
    }
};

TEST_F(EventMonitorDataTest, PostsOfEachMediumAndNewsComeFromTheGateway)
{
    stockdetail::EventMonitorRequests model;
    // Media source types whose replies carry post fields; type 0 is asked separately below and
    // answers news records with a context field.
    for (int type : {4, 11, 3, 1, 2}) {
        const auto reply = firstValue(model.getAbnormalDptWithEcode(kStock, type));
        ASSERT_TRUE(reply) << type;
        const QJsonArray posts = (*reply)["payload"].toArray();
        ASSERT_EQ(posts.size(), gateway::abnormal::kPostCount) << type;
        for (const char *key : {"author", "title", "summary", "url", "releaseDate"})
            EXPECT_FALSE(posts[0][key].toString().isEmpty()) << type << key;
        // The last logged request is the one just made, so its sourceType must echo the type
        // asked.
        EXPECT_EQ(gateway().requests().last().queryValue("sourceType"), QString::number(type));
    }
    const auto news = firstValue(model.getAbnormalDptWithEcode(kStock, 0));
    ASSERT_TRUE(news);
    EXPECT_FALSE((*news)["payload"].toArray().first()["context"].toString().isEmpty());
}

TEST_F(EventMonitorDataTest, InfluenceOfTheStockRecordAndItsShares)
{
    stockdetail::EventMonitorRequests model;
    // The influence record id is the code with ".stk" appended.
    EXPECT_EQ(stockdetail::EventMonitorRequests::ridOfCode(kStock), "SH600000.stk");
    const auto series = firstValue(model.getAllPowerByIcode("SH600000.stk"));
    ASSERT_TRUE(series && *series);
    // The series has 30 entries, matching the count=30 sent on /influence/effects.
    EXPECT_EQ((*series)->size(), 30);
    const gateway::LoggedRequest asked = gateway().requests().last();
    EXPECT_EQ(asked.path, "/influence/effects");
    EXPECT_EQ(asked.queryValue("rid"), "SH600000.stk");
    EXPECT_EQ(asked.queryValue("count"), "30");

    const auto counts = firstValue(model.getPowerGroupStatsByIcode("SH600000.stk"));
    ASSERT_TRUE(counts && *counts);
    EXPECT_EQ(gateway().influence().askedRids().last(), "SH600000.stk");

    // Rates: all counts "0" divide by 1; 1 and 3 share 0.25 and 0.75.
    struct Case {
        QJsonArray counts;
        QList<double> rates;
    };
    const QList<Case> cases{
        {QJsonArray{QJsonObject{{"name", "微博"}, {"count", "0"}}, QJsonObject{{"name", "微信"}, {"count", "0"}}},
         {0, 0}},
        {QJsonArray{QJsonObject{{"name", "微博"}, {"count", "1"}}, QJsonObject{{"name", "微信"}, {"count", "3"}}},
         {0.25, 0.75}},
    };
    for (const Case &c : cases) {
        // Each case supplies its own counts as the payload of the sourceTypeCount path before the
        // stats are asked.
        gateway().setNextReply("/influence/effects/SH600000.stk/sourceTypeCount", 200, "application/json",
                               QJsonDocument(QJsonObject{{"payload", c.counts}}).toJson());
        const auto shares = firstValue(model.getPowerGroupStatsByIcode("SH600000.stk"));
        ASSERT_TRUE(shares && *shares);
        ASSERT_EQ((*shares)->size(), c.rates.size());
        for (int i = 0; i < c.rates.size(); ++i)
            EXPECT_DOUBLE_EQ((*shares)->at(i).rate, c.rates.at(i));
    }
    // With no payload the call still completes (the outer optional is set) but yields no shares
    // (the inner one is empty). The flag is cleared again afterwards.
    gateway().influence().setPayloadMissing(true);
    const auto none = firstValue(model.getPowerGroupStatsByIcode("SH600000.stk"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none) << "no payload reads as none";
    gateway().influence().setPayloadMissing(false);
}

TEST_F(EventMonitorDataTest, MarketRequestsCancelFirstAndAreAnsweredOnce)
{
    stockdetail::EventMonitorRequests model;
    // Outer optional: whether the signal has fired yet. Inner optional: whether the reply could be
    // read.
    std::optional<std::optional<stockdetail::EventMonitorRequests::CapitalMap>> capital;
    std::optional<std::optional<QJsonArray>> today;
    std::optional<core::realtime::MarketReplyRecord> junJia;
    reactive::CompositeDisposable d;
    d += model.getStockCapitalSignal(kStock).subscribe([&](const auto &v) { capital = v; });
    d += model.getTodayCapitalFlowSignal(kStock).subscribe([&](const auto &v) { today = v; });
    d += model.getJunJiaSignal(kStock).subscribe([&](const core::realtime::MarketReplyRecord &v) { junJia = v; });

    // Each request should send a cancel for its qid before its subscription frame, which the
    // checks below compare by position in the log.
    model.getStockCapitalWithCode(kStock);
    model.getTodayCapitalFlowWithCode(kStock);
    model.getJunJiaWithCode(kStock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return capital && today && junJia; }, kMarketWaitMs));
    const QStringList frames = gateway().wsFrames();
    // qid 44 asks for three fields over the last 30 rows, 45 for eleven fields from the latest
    // row, and 46 for JunJia.
    const QString q44 = "/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-30&qid=44";
    const QString q45 = "/quote/l2stat?obj=SH600000&field=ShiJian,WeiTuoMaiRu,WeiTuoMaiChu,MaiRuZhongDanBiLi,"
                        "MaiRuDaDanBiLi,MaiRuTeDaDanBiLi,MaiChuZhongDanBiLi,MaiChuDaDanBiLi,MaiChuTeDaDanBiLi,"
                        "DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&qid=45";
    const QString q46 = "/stkdata?obj=SH600000&field=JunJia&qid=46";
    ASSERT_TRUE(frames.contains(q44) && frames.contains(q45) && frames.contains(q46)) << frames.join("\n").toStdString();
    // Each qid's cancel frame must sit earlier in the log than its request frame.
    EXPECT_LT(frames.indexOf("/cancel?qid=44"), frames.indexOf(q44));
    EXPECT_LT(frames.indexOf("/cancel?qid=45"), frames.indexOf(q45));
    EXPECT_LT(frames.indexOf("/cancel?qid=46"), frames.indexOf(q46));

    ASSERT_TRUE(*capital);
    EXPECT_EQ((*capital)->size(), 30);
    // Each row under the Beijing midnight of its day.
    const QTimeZone beijing(8 * 3600);
    for (auto it = (*capital)->cbegin(); it != (*capital)->cend(); ++it) {
        // Column 0 holds the row's epoch seconds. The key is that Beijing day's midnight in
        // milliseconds, written as a decimal string.
        const QDate day = QDateTime::fromSecsSinceEpoch(it.value().at(0).toInteger(), beijing).date();
        EXPECT_EQ(it.key(), QString::number(QDateTime(day, QTime(0, 0), beijing).toMSecsSinceEpoch()));
    }
    ASSERT_TRUE(*today);
    ASSERT_EQ((*today)->size(), 1) << "start=-1 answers the latest row alone";
    // Eleven columns, one per field named in q45.
    EXPECT_EQ((*today)->at(0).toArray().size(), 11);
    ASSERT_FALSE(junJia->data().RepDataStkData.isEmpty());
    EXPECT_FALSE(junJia->data().RepDataStkData.first().JunJia().isEmpty());

    gateway().clearLog();
    model.cancelAllSubscribes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= 3; }, kMarketWaitMs));
    // After the log is cleared, cancelAllSubscribes must send exactly these three cancels first,
    // in qid order.
    EXPECT_EQ(gateway().wsFrames().mid(0, 3), (QStringList{"/cancel?qid=44", "/cancel?qid=45", "/cancel?qid=46"}));
}

TEST_F(EventMonitorDataTest, AnswersForTheModelThatHeldTheIdsBeforeAreDropped)
{
    // Both models use qids 44 to 46. The covered one asks for SZ000001 first, and then model
    // reuses the same ids for kStock.
    const QString before = QStringLiteral("SZ000001");
    stockdetail::EventMonitorRequests covered;
    stockdetail::EventMonitorRequests model;
    QList<std::optional<stockdetail::EventMonitorRequests::CapitalMap>> capital;
    QList<std::optional<QJsonArray>> today;
    QStringList junJia;
    reactive::CompositeDisposable d;
    d += model.getStockCapitalSignal(kStock).subscribe([&](const auto &v) { capital.append(v); });
    d += model.getTodayCapitalFlowSignal(kStock).subscribe([&](const auto &v) { today.append(v); });
    d += model.getJunJiaSignal(kStock).subscribe([&](const core::realtime::MarketReplyRecord &v) {
        junJia.append(v.data().RepDataStkData.value(0).Obj());
    });

    // The covered screen's model asks; before the answers come, the new one takes ids 44 to 46.
    covered.getStockCapitalWithCode(before);
    covered.getTodayCapitalFlowWithCode(before);
    covered.getJunJiaWithCode(before);
    model.getStockCapitalWithCode(kStock);
    model.getTodayCapitalFlowWithCode(kStock);
    model.getJunJiaWithCode(kStock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capital.isEmpty() && !today.isEmpty() && !junJia.isEmpty(); },
                                kMarketWaitMs));
    // After roundTrip, each signal must have fired only once and the JunJia answer must be for
    // kStock. Replies meant for the covered model's requests were therefore not delivered to
    // model.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(capital.size(), 1);
    EXPECT_EQ(today.size(), 1);
    EXPECT_EQ(junJia, QStringList{kStock});
}

TEST(EventMonitorTables, CapitalTableNesting)
{
    // Builds the nesting rowsOfTable reads: data, an array holding an array with an object whose
    // data holds pairs of code and an object with the rows under data.
    const auto table = [](const QJsonValue &rows) {
        return QJsonObject{{"data", QJsonArray{QJsonArray{QJsonObject{
                                        {"data", QJsonArray{QJsonArray{"SH600000", QJsonObject{{"data", rows}}}}}}}}}};
    };
    // Rows are filed under the Beijing midnight of their market day on every device.
    const QTimeZone beijing(8 * 3600);
    // midnight is 2016-02-18 00:00. close is 15:00 on the 19th, one day later. early is 00:30 on
    // the 22nd, four days later, which is still the 21st in Los Angeles.
    const qint64 midnight = QDateTime(QDate(2016, 2, 18), QTime(0, 0), beijing).toSecsSinceEpoch();
    const qint64 close = QDateTime(QDate(2016, 2, 19), QTime(15, 0), beijing).toSecsSinceEpoch();
    const qint64 early = QDateTime(QDate(2016, 2, 22), QTime(0, 30), beijing).toSecsSinceEpoch();
    const QJsonArray rows{QJsonArray{midnight, 500, 300}, QJsonArray{close, QJsonValue::Null},
                          QJsonArray{early, 7, 1}};
    for (const char *zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        // TimeZoneScope sets the process zone for this iteration, so the keys must not depend on
        // the local zone.
        const qmtest::TimeZoneScope scope(zone);
        const auto full = stockdetail::EventMonitorRequests::rowsOfTable(table(rows));
        ASSERT_TRUE(full);
        EXPECT_EQ(full->size(), 3);
        const auto map = stockdetail::EventMonitorRequests::capitalMapOfRows(*full);
        EXPECT_EQ(map.size(), 3);
        // Keys are the midnight seconds times 1000, as decimal strings.
        EXPECT_EQ(map.value(QString::number(midnight * 1000)), (QJsonArray{midnight, 500, 300}));
        EXPECT_EQ(map.value(QString::number((midnight + 86400) * 1000)), (QJsonArray{close, 0, 0}))
            << "filed under its day; null and missing cells read 0";
        EXPECT_EQ(map.value(QString::number((midnight + 4 * 86400) * 1000)), (QJsonArray{early, 7, 1}))
            << "00:30 in Beijing is the Beijing day, the day before west of it";
    }

    // An empty rows array still parses; only the map built from it is empty.
    const auto empty = stockdetail::EventMonitorRequests::rowsOfTable(table(QJsonArray()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(stockdetail::EventMonitorRequests::capitalMapOfRows(*empty).isEmpty()) << "no rows: an empty map";

    const QJsonObject shortPair{
        {"data", QJsonArray{QJsonArray{QJsonObject{{"data", QJsonArray{QJsonArray{"SH600000"}}}}}}}};
    // Each broken value lacks a level: no data, an empty outer array, an empty inner array, a pair
    // without its table object, or no object at all. Each reads as none rather than as an empty
    // list.
    const QList<QJsonValue> broken{QJsonObject{}, QJsonObject{{"data", QJsonArray()}},
                                   QJsonObject{{"data", QJsonArray{QJsonArray()}}}, shortPair, QJsonValue()};
    for (const QJsonValue &value : broken)
        EXPECT_FALSE(stockdetail::EventMonitorRequests::rowsOfTable(value)) << QJsonDocument(value.toObject()).toJson().toStdString();
}

TEST_F(EventMonitorDataTest, RefreshWithoutACodeSendsNothing)
{
    alerts::EventMonitorScreen monitor;
    // A monitor with no code: both the refresh and the medium switch must send nothing.
    monitor.refreshView();
    monitor.selectMedium(1);
    // Then a monitor with a code: its refresh goes the same ways (HTTP, the market
    // socket), so whatever the first one sent, at once or on a later pass of the loop,
    // is logged before what this one sends.
    std::unique_ptr<alerts::EventMonitorScreen> marker = refreshed();
    const QString q44 = "/quote/l2stat?obj=SH600000&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-30&qid=44";
    // Waiting for the second monitor's q44 frame and settling HTTP ensures anything the codeless
    // monitor sent has already been logged.
    ASSERT_TRUE(waitForFrame(q44));
    ASSERT_TRUE(settleHttp());
    EXPECT_EQ(askedSourceTypes(), QStringList{"4"}) << "the second monitor's fetch only";
    for (const gateway::LoggedRequest &request : gateway().requests())
        EXPECT_TRUE(request.path.contains(kStock) || request.query.toString().contains(kStock)) << request.path.toStdString();
    for (const QString &frame : gateway().wsFrames())
        EXPECT_TRUE(frame.startsWith("/cancel?") || frame.contains("obj=" + kStock)) << frame.toStdString();
}

TEST_F(EventMonitorDataTest, MediaAreFetchedOncePerRefreshAndFiledUnderTheirOwnMedium)
{
    std::unique_ptr<alerts::EventMonitorScreen> monitor = refreshed();
    ui::TableView table;
    EXPECT_EQ(monitor->numberOfRowsInSection(table, 0), 1) << "the loading row";
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(0); }, kMarketWaitMs));
    EXPECT_EQ(askedSourceTypes(), QStringList{"4"}) << "a refresh fetches the selected medium only";
    EXPECT_EQ(monitor->numberOfRowsInSection(table, 0), gateway::abnormal::kPostCount);

    gateway().clearLog();
    // Index 1 is source type 11. Loading is set synchronously, but the request goes out on a later
    // pass of the loop.
    monitor->selectMedium(1);
    EXPECT_EQ(monitor->currentSourceType(), 11);
    EXPECT_TRUE(monitor->isLoading(1));
    EXPECT_TRUE(askedSourceTypes().isEmpty()) << "the fetch starts after the tap returns";
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(1); }, kMarketWaitMs));
    EXPECT_EQ(askedSourceTypes(), QStringList{"11"});

    gateway().clearLog();
    // Index 0 already holds its list, so switching back sends nothing.
    monitor->selectMedium(0);
    ASSERT_TRUE(settleHttp());
    EXPECT_TRUE(askedSourceTypes().isEmpty()) << "a filled medium shows its list";
    EXPECT_EQ(monitor->numberOfRowsInSection(table, 0), gateway::abnormal::kPostCount);

    // A medium left while loading keeps its fetch; the reply lands under it.
    gateway().setPathDelay(QStringLiteral("/main/stocks/"), 400);
    monitor->selectMedium(3);
    // Index 3 asks for source type 0; once that request is logged, the fetch is in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return askedSourceTypes().contains("0"); }, kMarketWaitMs));
    monitor->selectMedium(1);
    // Index 1's list shows at once while index 3 is still loading.
    EXPECT_EQ(monitor->numberOfRowsInSection(table, 0), gateway::abnormal::kPostCount);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(3); }, kMarketWaitMs));
    EXPECT_EQ(monitor->newsList().size(), 2) << "news records under 资讯";
    EXPECT_EQ(monitor->postsOf(1).size(), gateway::abnormal::kPostCount) << "微信 untouched";
    EXPECT_FALSE(monitor->isLoading(3));

    // A refresh empties every list and fetches the selected medium again.
    gateway().setPathDelay(QStringLiteral("/main/stocks/"), 0);
    gateway().clearLog();
    monitor->refreshView();
    // refreshView clears the lists synchronously; the selected medium is still index 1, so only
    // type 11 is asked again.
    EXPECT_FALSE(monitor->hasList(0));
    EXPECT_FALSE(monitor->hasList(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->hasList(1); }, kMarketWaitMs));
    EXPECT_EQ(askedSourceTypes(), QStringList{"11"});
}

TEST_F(EventMonitorDataTest, AFailedOrEmptyHandedFetchEndsLoadingAndIsAskedAgain)
{
    ui::TableView table;
    struct Case {
        const char *name;
        std::function<void(gateway::Gateway &)> fault;
        QString code;
    };
    // One case has the gateway refuse the request; the other uses a code whose reply carries no
    // payload.
    const QList<Case> cases{
        {"refused", [](gateway::Gateway &g) { g.setFault(gateway::Fault::Unauthorized); }, kStock},
        {"no payload", [](gateway::Gateway &) {}, gateway::monitor::noPayloadCode()},
    };
    for (const Case &c : cases) {
        gateway().clearLog();
        c.fault(gateway());
        alerts::EventMonitorScreen monitor;
        monitor.setECode(c.code);
        monitor.refreshView();
        // In both cases loading ends without a list, and the one row left is the loading cell.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isLoading(0); }, kMarketWaitMs)) << c.name;
        EXPECT_FALSE(monitor.hasList(0)) << c.name;
        EXPECT_EQ(monitor.numberOfRowsInSection(table, 0), 1) << c.name;
        std::unique_ptr<ui::TableViewCell> cell(monitor.cellForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)));
        // willDisplayCell is what gives the loading cell the text checked below, even though
        // loading has already ended.
        monitor.willDisplayCell(table, cell.get(), ui::IndexPath::forRow(0, 0));
        auto *loading = qobject_cast<core::baseui::LoadingCell *>(cell.get());
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->reuseIdentifier(), "loadingCell");
        EXPECT_EQ(loading->loadingLabel()->text(), "该条目为空") << c.name;
        // The fault is cleared before the medium is selected again, so the second ask is answered
        // normally.
        gateway().setFault(gateway::Fault::None);

        // Selected again (through another medium), it is asked again.
        gateway().clearLog();
        monitor.selectMedium(1);
        monitor.selectMedium(0);
        EXPECT_TRUE(monitor.isLoading(0)) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isLoading(0); }, kMarketWaitMs)) << c.name;
        const QStringList asked = askedSourceTypes();
        // Exactly one "4": switching away and back asks an empty medium once more, and only once.
        EXPECT_EQ(asked.count("4"), 1) << c.name;
    }
}

TEST(EventMonitorRules, PostsSortNewestFirstKeepingTiesAndUnreadableLast)
{
    const auto post = [](const QString &title, const QString &time) {
        alerts::MonitorPostRecord m;
        m.title = title;
        m.releaseDate = time;
        return m;
    };
    // Valid dates sort newest first. Equal dates keep their input order (tie1 before tie2), and
    // unreadable dates go last in input order (bad, then missing).
    const QList<alerts::MonitorPostRecord> sorted = alerts::EventMonitorScreen::sortListWithArray({
        post("bad", "yesterday"),
        post("old", "2016-02-17 09:00:00"),
        post("tie1", "2016-02-18 09:41:00"),
        post("missing", QString()),
        post("tie2", "2016-02-18 09:41:00"),
        post("new", "2016-02-18 15:00:00"),
    });
    QStringList titles;
    for (const alerts::MonitorPostRecord &m : sorted)
        titles << m.title;
    EXPECT_EQ(titles, (QStringList{"new", "tie1", "tie2", "old", "bad", "missing"}));

    core::realtime::StockNewsRecord a, b;
    a.title = "a";
    // News dates use the compact form with no separators; b is a day later and sorts first.
    a.date = "20160217090000";
    b.title = "b";
    b.date = "20160218090000";
    const auto news = alerts::EventMonitorScreen::sortNewsList({a, b});
    EXPECT_EQ(news.first().title, "b");
}

TEST(EventMonitorRules, KeywordsOfAStock)
{
    const QStringList words{"涨停", "放量"};
    struct Case {
        QString code;
        QStringList added;
    };
    // SZ and SH codes lose their two-letter prefix, while the HK code is kept whole; the name is
    // appended after the code.
    const QList<Case> cases{
        {"SZ000001", {"000001", "嘉穗控股"}},
        {"SH600000", {"600000", "嘉穗控股"}},
        {"HK00700", {"HK00700", "嘉穗控股"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(alerts::EventMonitorScreen::keywordsOf(words, c.code, "嘉穗控股"), words + c.added) << c.code.toStdString();
    // Without a word list, neither the code nor the name is added.
    EXPECT_TRUE(alerts::EventMonitorScreen::keywordsOf(std::nullopt, "SZ000001", "嘉穗控股").isEmpty())
        << "no word list: no words at all";

    // A file that cannot be opened yields no value rather than an empty list.
    EXPECT_FALSE(alerts::EventMonitorScreen::loadAbnormalKeywords(":/texts/missing.txt"));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The "\r" is trimmed and the empty line dropped, leaving two words in file order.
    file.write(QStringLiteral("涨停\r\n\n放量\n").toUtf8());
    file.close();
    EXPECT_EQ(alerts::EventMonitorScreen::loadAbnormalKeywords(file.fileName()), (QStringList{"涨停", "放量"}));
}

TEST(EventMonitorRules, RowsAndHeights)
{
    struct Case {
        bool capital;
        bool loading;
        qsizetype items;
        int rows;
    };
    // With capital set there are no rows. Otherwise, loading or zero items gives one row for the
    // loading cell, and anything else gives one row per item.
    for (const Case &c : QList<Case>{{true, true, 5, 0}, {true, false, 5, 0}, {false, true, 5, 1},
                                      {false, false, 0, 1}, {false, false, 7, 7}})
        EXPECT_EQ(alerts::EventMonitorScreen::rowCount(c.capital, c.loading, c.items), c.rows);

    const QString summary = QStringLiteral("今日放量异动");
    const qreal w = 375, h = 667;
    // Summaries are measured at width w - 50 with the adaptive size-14 font. Microblog rows add
    // 0.017991 of the height plus 64, post rows add 82, and news rows are 0.12743628 of the
    // height.
    const qreal measured = ui::Label::heightOfText(summary, core::baseui::adaptiveFont(14), w - 50);
    EXPECT_DOUBLE_EQ(alerts::EventMonitorScreen::microblogRowHeight(summary, w, h), measured + qreal(667 * 0.017991f) + 64);
    EXPECT_DOUBLE_EQ(alerts::EventMonitorScreen::postRowHeight(summary, w), measured + 82);
    EXPECT_DOUBLE_EQ(alerts::EventMonitorScreen::newsRowHeight(736), qreal(736 * 0.12743628f));
    // Twenty thousand characters measure past the cap, so the measured part is clamped to 1000.
    const QString huge(20000, QChar(u'字'));
    EXPECT_DOUBLE_EQ(alerts::EventMonitorScreen::postRowHeight(huge, w), 1000 + 82) << "measured up to 1000";

    // Index 3 maps to source type 0 and type 11 to index 1. An out-of-range index (6) or an
    // unknown type (7) gives -1.
    EXPECT_EQ(alerts::EventMonitorScreen::sourceTypeOfIndex(3), 0);
    EXPECT_EQ(alerts::EventMonitorScreen::sourceTypeOfIndex(6), -1);
    EXPECT_EQ(alerts::EventMonitorScreen::indexOfSourceType(11), 1);
    EXPECT_EQ(alerts::EventMonitorScreen::indexOfSourceType(7), -1);
}

} // namespace
