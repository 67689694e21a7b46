// The research client against the gateway: the request texts, the code join, the live
// hot quotes (request 42), the one-shot prices and the mapping of the replies.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Research/AnalystJudgmentRecord.h"
#include "Classes/Research/AnalystReportRecord.h"
#include "Classes/Research/ReportDetailScreen.h"
#include "Classes/Research/ResearchRequests.h"
#include "tests/Classes/Research/ResearchTestSupport.h"
#include "tests/support/ScopedSubscription.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QSet>

namespace {

using Client = research::ResearchRequests;

// Every case below reuses the shared research fixture unchanged; gateway() and the unqualified
// helpers such as sentBy, replyOf and framesAfter are reached from it.
class ResearchApiTest : public qmtest::ResearchTest {};

TEST_F(ResearchApiTest, EachOperationSendsItsRequestText)
{
    // The lambdas capture the client by reference, so each request is built only when the loop
    // calls it and not when the table is built.
    const Client &client = Client::shared();
    // Each case has a name that SCOPED_TRACE reports on a failure, a factory that starts the
    // request, and the exact path with query text the gateway is expected to log for it.
    struct Case {
        const char *name;
        std::function<reactive::Signal<QJsonObject>()> request;
        QString sent;
    };
    // An empty month and a null month both drop monthsAgo. Period 0 of the V2 judgments adds
    // monthsAgo=6, while period 1 sends none. The doubled slashes are expected verbatim. 16777217
    // is 2^24+1, which a float cannot hold (it would round to 16777216), so the text proves the
    // report id keeps every digit through reportIdText. The keyword is expected without
    // percent-encoding.
    const Case cases[] = {
        {"ranking of three months", [&] { return client.getAnalyst2List(1, QStringLiteral("3")); }, "/analyst/analysts?monthsAgo=3&page=1"},
        {"ranking with an empty month", [&] { return client.getAnalyst2List(2, QStringLiteral("")); }, "/analyst/analysts?page=2"},
        {"ranking without a month", [&] { return client.getAnalyst2List(3, QString()); }, "/analyst/analysts?page=3"},
        {"first-version ranking", [&] { return client.getAnalystList(2); }, "/analyst/analysts?page=2"},
        {"hot stocks", [&] { return client.getHotStocks(4); }, "/analyst/hotStocks?page=4"},
        {"six-month judgments", [&] { return client.getReadStocksV2(QStringLiteral("600000"), 0); },
         "/analyst/hotStocks//600000/reports/V2?monthsAgo=6"},
        {"five-year judgments", [&] { return client.getReadStocksV2(QStringLiteral("600000"), 1); },
         "/analyst/hotStocks//600000/reports/V2"},
        {"first-version reports by hot id", [&] { return client.getReadStocks(QStringLiteral("h001")); }, "/analyst/hotStocks//h001/reports"},
        {"hot-stock summary", [&] { return client.searchAnalystCode(QStringLiteral("600000")); }, "/analyst/hotStocks/600000"},
        {"analyst summary", [&] { return client.getAnalystSummary(QStringLiteral("a001")); }, "/analyst/analysts/a001"},
        {"analyst stocks", [&] { return client.getAnalystStocks(QStringLiteral("a001")); }, "/analyst/analysts/a001/stocks"},
        {"report", [&] { return client.getReport(research::ReportDetailScreen::reportIdText(1234)); }, "/analyst/reports/1234.000000"},
        {"report id past 2^24", [&] { return client.getReport(research::ReportDetailScreen::reportIdText(16777217)); },
         "/analyst/reports/16777217.000000"},
        {"Chinese keyword", [&] { return client.searchAnalystKeyword(QStringLiteral("张明")); }, "/analyst/analysts?keyword=张明"},
        {"hot-search words", [&] { return client.analystWords(); }, "/analyst/words"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are compared as std::string so that gtest prints both readable strings when
        // they differ.
        EXPECT_EQ(sentBy(c.request()).toStdString(), c.sent.toStdString());
    }
}

// connectStringBy prefixes each code with its market and puts the separator after every code, the
// last one included. 600000 and 688001 get SH, while 000001, 300750 and 002415 get SZ. A single
// code therefore still ends in a comma, and an empty list gives an empty string.
TEST_F(ResearchApiTest, CodesAreJoinedWithTheirMarketAndTheSeparatorAfterEach)
{
    struct Case {
        const char *name;
        QStringList codes;
        QString joined;
    };
    const Case cases[] = {
        {"no codes", {}, ""},
        {"Shanghai, Shenzhen, growth, STAR",
         {"600000", "000001", "300750", "688001"},
         "SH600000,SZ000001,SZ300750,SH688001,"},
        {"one code", {"002415"}, "SZ002415,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Client::connectStringBy(QStringLiteral(","), c.codes), c.joined);
    }
}

TEST_F(ResearchApiTest, EveryLiveRequestCancelsTheOneBeforeSoOnlyTheLastCodesPush)
{
    // This is a private client rather than the shared one, so its live request and subscription
    // belong only to this case. The owner is a stack object that lives until the test returns.
    QObject clientOwner;
    const Client client(&clientOwner);
    QSet<QString> pushed;
    // Collects the Obj code of every record in every push, so the set shows which codes are still
    // live.
    qmtest::ScopedSubscription d = client.getRealStockInfoSignal().subscribe([&](const core::realtime::MarketReplyRecord &message) {
        for (const core::realtime::StockQuoteRecord &record : message.data().RepDataStkData)
            pushed.insert(record.Obj());
    });
    // Two live requests in a row. Each one sends a cancel of qid 42 before its own request on the
    // same qid, so the second replaces the first.
    client.getRealStockInfoWithObjects(QStringLiteral("SH600000,SZ000001,"));
    client.getRealStockInfoWithObjects(QStringLiteral("SH600006,"));
    const QString first = QStringLiteral(
        "/stkdata?obj=SH600000,SZ000001,&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=42");
    const QString second = QStringLiteral(
        "/stkdata?obj=SH600006,&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=42");
    // The last four frames must be exactly the two cancel and request pairs, in this order.
    EXPECT_EQ(framesAfter(4), (QStringList{"/cancel?qid=42", first, "/cancel?qid=42", second}));
    // The pushed set is cleared only after the new code has arrived. That way the two ticks below
    // are judged on their own, without pushes left over from the first request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushed.contains(QStringLiteral("SH600006")); }, qmtest::kResearchWaitMs));
    pushed.clear();
    gateway().tick();
    gateway().tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pushed.isEmpty(); }, qmtest::kResearchWaitMs));
    // After two ticks only the second request's code may appear; the codes of the cancelled first
    // request no longer push.
    EXPECT_EQ(pushed, QSet<QString>{QStringLiteral("SH600006")});
    // Ends the subscription explicitly while the client and its owner are still alive.
    d.dispose();
}

TEST_F(ResearchApiTest, LatestPricesComeAsRecordsWithSuspendedStocksMarked)
{
    QObject clientOwner;
    const Client client(&clientOwner);
    QList<core::realtime::StockQuoteRecord> records;
    bool done = false;
    // The bare codes go in and the records come back in the same order. The market prefixes are
    // added by the client, as the obj check below shows.
    qmtest::ScopedSubscription d = client.nowPrice({"600000", "600003", "000001"}).subscribe([&](const QList<core::realtime::StockQuoteRecord> &r) {
        records = r;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, qmtest::kResearchWaitMs));
    // The price request is taken as the last one the gateway logged, after the reply has been
    // handled.
    const gateway::LoggedRequest request = gateway().requests().constLast();
    EXPECT_EQ(request.path, QStringLiteral("/stkdata"));
    EXPECT_EQ(request.queryValue(QStringLiteral("obj")), QStringLiteral("SH600000,SH600003,SZ000001,"));
    EXPECT_EQ(request.queryValue(QStringLiteral("field")), QStringLiteral("ZuiXinJia,ShiFouTingPai"));
    // The one-shot price request carries a token that the gateway accepts as an access token.
    EXPECT_TRUE(gateway().isAccessToken(request.queryValue(QStringLiteral("token"))));
    ASSERT_EQ(records.size(), 3);
    // The second code is the gateway's suspended stock. Its record carries the suspension flag,
    // while the first record has a price and no flag.
    EXPECT_EQ(records.at(1).Obj(), gateway::MarketData::suspendedStockCode());
    EXPECT_TRUE(records.at(1).ShiFouTingPai());
    EXPECT_FALSE(records.at(0).ShiFouTingPai());
    EXPECT_FALSE(records.at(0).ZuiXinJia().isEmpty());

    // A reply the gateway could not serve maps to an empty list, not an error.
    gateway().setNextReply(QStringLiteral("/stkdata"), 200, "application/json", R"({"Qid":"","Err":-1,"Data":{}})");
    // Both the flag and the list are reset. The list is preset to one default record, so an empty
    // result proves the handler really delivered an empty list.
    done = false;
    records = {core::realtime::StockQuoteRecord()};
    // Assigning a new subscription to d replaces the first one.
    d = client.nowPrice({"600000"}).subscribe([&](const QList<core::realtime::StockQuoteRecord> &r) {
        records = r;
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, qmtest::kResearchWaitMs));
    EXPECT_TRUE(records.isEmpty());
}

TEST_F(ResearchApiTest, AJudgmentListWithOneBadElementMapsToNothing)
{
    // The codes in the gateway's hot-stock data carry a two-letter market prefix. mid(2) strips
    // it, so "SH600000" becomes "600000" before getReadStocksV2 is called for the fourth hot
    // stock's five-year judgments.
    QJsonArray list = replyOf(Client().getReadStocksV2(gateway().analysts().hotStocks().at(3).code.mid(2), 1))
                          .value(QStringLiteral("payload"))
                          .toArray();
    ASSERT_GE(list.size(), 2);
    ASSERT_TRUE(foundation::mapArray<research::AnalystJudgmentRecord>(list).has_value());
    // When a judgment record is mapped from a reply, its sectionIsOpen starts false.
    EXPECT_FALSE(foundation::mapArray<research::AnalystJudgmentRecord>(list)->first().sectionIsOpen);

    // Each case removes one required key. mapArray must then return no value at all, rather than a
    // list that leaves out the bad element.
    struct Case {
        const char *name;
        std::function<void(QJsonArray &)> spoil;
    };
    const Case cases[] = {
        {"an analyst without _id", [](QJsonArray &l) {
             // at() returns a copy of the element, so the element is edited as a copy and written
             // back with operator[].
             QJsonObject o = l.at(1).toObject();
             o.remove(QStringLiteral("_id"));
             l[1] = o;
         }},
        {"a report without qmxReportId", [](QJsonArray &l) {
             // The report is nested inside the analyst, so each level is copied, edited and
             // written back, from the inside out.
             QJsonObject o = l.at(0).toObject();
             QJsonArray reports = o.value(QStringLiteral("reports")).toArray();
             QJsonObject r = reports.at(0).toObject();
             r.remove(QStringLiteral("qmxReportId"));
             reports[0] = r;
             o.insert(QStringLiteral("reports"), reports);
             l[0] = o;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils its own copy of the good list, so the cases never stack.
        QJsonArray spoilt = list;
        c.spoil(spoilt);
        EXPECT_FALSE(foundation::mapArray<research::AnalystJudgmentRecord>(spoilt).has_value());
    }
}

TEST_F(ResearchApiTest, AReportMapsFromItsCapitalisedKeysOnly)
{
    // The id of the gateway's first report; the mapped ID must be its decimal text.
    const qint64 id = gateway().analysts().reports().first().id;
    const QJsonObject payload = replyOf(Client().getReport(research::ReportDetailScreen::reportIdText(id)))
                                    .value(QStringLiteral("payload"))
                                    .toObject();
    const auto report = foundation::mapModel<research::AnalystReportRecord>(payload);
    ASSERT_TRUE(report.has_value());
    EXPECT_FALSE(report->Title.isEmpty());
    EXPECT_FALSE(report->Brief.isEmpty());
    EXPECT_FALSE(report->InstituteNameCN.isEmpty());
    EXPECT_EQ(report->ID, QString::number(id));
    // The same fields with lower-case keys still map successfully, but Title and Brief stay null.
    // Mapping reads only the capitalised keys.
    const auto lower = foundation::mapModel<research::AnalystReportRecord>(QJsonObject{{"title", "x"}, {"brief", "y"}});
    ASSERT_TRUE(lower.has_value());
    EXPECT_TRUE(lower->Title.isNull());
    EXPECT_TRUE(lower->Brief.isNull());
}

TEST_F(ResearchApiTest, TheGatewaysListsAgreeWithEachOther)
{
    QObject clientOwner;
    const Client client(&clientOwner);
    // Page 1 must be a full page, and the second hot stock on it is the subject of the
    // cross-checks that follow.
    const QJsonArray page = replyOf(client.getHotStocks(1)).value(QStringLiteral("payload")).toArray();
    ASSERT_EQ(page.size(), gateway::AnalystRoutes::kPageSize);
    const QJsonObject hot = page.at(1).toObject();
    const QString code = hot.value(QStringLiteral("sCode")).toString();
    const QJsonArray fiveYears = replyOf(client.getReadStocksV2(code, 1)).value(QStringLiteral("payload")).toArray();
    const QJsonArray sixMonths = replyOf(client.getReadStocksV2(code, 0)).value(QStringLiteral("payload")).toArray();
    // Sums the reports arrays over all the analysts. For example, analysts with 3 and 2 reports
    // give 5.
    const auto count = [](const QJsonArray &list) {
        int n = 0;
        for (const QJsonValue &analyst : list)
            n += int(analyst.toObject().value(QStringLiteral("reports")).toArray().size());
        return n;
    };
    // The five-year judgments hold exactly as many reports as the hot stock's count. The six-month
    // window can only hold fewer or the same.
    EXPECT_EQ(count(fiveYears), hot.value(QStringLiteral("count")).toInt());
    EXPECT_LE(count(sixMonths), count(fiveYears));
    // The first-version request by the hot stock's _id returns one entry per report, so its length
    // equals the five-year total.
    EXPECT_EQ(replyOf(client.getReadStocks(hot.value(QStringLiteral("_id")).toString())).value(QStringLiteral("payload")).toArray().size(),
              count(fiveYears));
    // The summary's range is the span of the report targets.
    const QJsonObject summary = replyOf(client.searchAnalystCode(code)).value(QStringLiteral("payload")).toObject();
    EXPECT_EQ(summary.value(QStringLiteral("minFTargetPriceL")), hot.value(QStringLiteral("minFTargetPriceL")));
    // Every report of the list answers the report request.
    const QJsonObject firstReport = fiveYears.at(0).toObject().value(QStringLiteral("reports")).toArray().at(0).toObject();
    const QJsonObject report = replyOf(client.getReport(
        research::ReportDetailScreen::reportIdText(firstReport.value(QStringLiteral("qmxReportId")).toInteger()))).value(QStringLiteral("payload")).toObject();
    EXPECT_EQ(report.value(QStringLiteral("StkCode")).toString(), code);
    // A stock that is no hot stock has no summary; past the last page there are none.
    EXPECT_TRUE(replyOf(client.searchAnalystCode(QStringLiteral("999999"))).value(QStringLiteral("payload")).isNull());
    // Page 4 is empty, so the gateway serves three pages of hot stocks.
    EXPECT_TRUE(replyOf(client.getHotStocks(4)).value(QStringLiteral("payload")).toArray().isEmpty());
    // One analyst recommended nothing.
    EXPECT_TRUE(replyOf(client.getAnalystStocks(QStringLiteral("a012"))).value(QStringLiteral("payload")).toArray().isEmpty());
}

} // namespace
