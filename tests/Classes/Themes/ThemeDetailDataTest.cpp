// The theme detail holder against the gateway: the texts of requests 21, 22, 30 and 43,
// the K-line and capital maps, the influence series, the driven events and the cancels.
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "tests/support/MarketClientTest.h"
#include "tests/support/TimeZoneScope.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/ThemeDetailRoutes.h"
#include "tests/support/FirstValue.h"
#include "tests/support/Waits.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qmtest::kWaitMs;
const QString kTheme = QStringLiteral("B$993002"); // 光伏, six members
const QString kThemeName = QStringLiteral("光伏");
// Each escaped pair in the literal yields two backslash characters, so the frames carry doubled
// separators; every block request is this prefix followed directly by the name, as in the
// block=…end frame of the first case.
const QString kFolder = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");

// Each case runs on a device in Beijing and on one far west of it.
class ThemeDetailDataTest : public qmtest::MarketClientTest, public ::testing::WithParamInterface<const char *> {
protected:
    // The base set-up runs first because it provides the gateway; the fixed gateway clock makes
    // its generated rows end on Friday 2024-05-10, the day the capital expectations below key on.
    void SetUp() override
    {
        MarketClientTest::SetUp();
        // Friday after the close, in Beijing.
        gateway().setNow(QDateTime(QDate(2024, 5, 10), QTime(15, 30), QTimeZone(8 * 3600)));
    }
    // Collectors are disposed before the holder cancels, so no value lands in a list mid-teardown;
    // the cancels go out before the base fixture tears down, which is why the base tear-down comes
    // last.
    void TearDown() override
    {
        _subscriptions.dispose();
        holder().cancelAllSubscribes();
        MarketClientTest::TearDown();
    }
    themes::ThemeDetailViewModel &holder() { return _holder; }

    // Collects every value of a hot signal until the test ends.
    template <typename T>
    std::shared_ptr<QList<T>> collect(const reactive::Signal<T> &signal)
    {
        auto values = std::make_shared<QList<T>>();
        // The lambda owns a share of the list, so appending stays valid for as long as the
        // subscription lives, and _subscriptions ends every subscription in TearDown.
        _subscriptions.add(signal.subscribe([values](const T &v) { values->append(v); }));
        return values;
    }
    template <typename T>
    static std::optional<T> one(const reactive::Signal<T> &signal, bool *failed = nullptr)
    {
        // Waits at most kWaitMs for the first value; `failed` is how the influence and
        // driven-event cases see a signal that ended in error, as after a 500 reply.
        return qmtest::firstValue(signal, failed, kWaitMs);
    }
    static qint64 beijing(const QDate &day, int hour)
    {
        // The hour is read in Asia/Shanghai whatever zone the device has: Monday 2024-05-06 at
        // 0:00 there is 2024-05-05 16:00 UTC, 1714924800 seconds.
        return QDateTime(day, QTime(hour, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    }
    // A K-line "Data" with these rows, shaped as the vendor sends it.
    static QJsonObject klineData(const QJsonArray &rows)
    {
        // Nesting: JsonTbl.data[0][0] is a table whose data[0] pairs the theme code with an object
        // that holds the rows.
        const QJsonObject table{{"data", QJsonArray{QJsonArray{kTheme, QJsonObject{{"data", rows}}}}}};
        return QJsonObject{{"Id", 1}, {"JsonTbl", QJsonObject{{"data", QJsonArray{QJsonArray{table}}}}}};
    }

    QObject _owner; // asks for every request of the case
    themes::ThemeDetailViewModel _holder;
    reactive::CompositeDisposable _subscriptions; // keep after the holder: its signals map into it
    // The parameter is the device zone for the whole case; beijing() and the expected day keys
    // stay in Beijing time whichever zone it names.
    qmtest::TimeZoneScope _zone{GetParam()};
};

TEST_P(ThemeDetailDataTest, TopStockRequestTextsFollowFieldDirectionAndCodes)
{
    // One call of getDetailInfoByCodes: the codes, the two ints that choose orderby and desc, and
    // the frame expected between the cancel and the end marker.
    struct Case {
        QStringList codes;
        int mainType;
        int sortType;
        QString sent; // empty: only the cancel goes out
    };
    const QString fields = "field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai";
    // Read off the cases: mainType 3 orders by ZhangFu, 0 by ZhangDie, 2 by ZuiXinJia, and 1, 4
    // and -1 leave orderby empty; sortType 1 gives desc=true, 0 gives false and 7 leaves it empty,
    // except that mainType 5 with sortType 0 gives ZhangFu, desc=true and start=-6 instead of
    // count=6. Every code is followed by a comma, the last one too, and an empty list sends no
    // request.
    const QList<Case> cases{
        {{"SH600000", "SZ000001"}, 3, 1,
         "/stkdata?obj=SH600000,SZ000001,&orderby=ZhangFu&desc=true&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000"}, 0, 0, "/stkdata?obj=SH600000,&orderby=ZhangDie&desc=false&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000"}, 2, 7, "/stkdata?obj=SH600000,&orderby=ZuiXinJia&desc=&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000"}, 1, 1, "/stkdata?obj=SH600000,&orderby=&desc=true&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000"}, 4, 1, "/stkdata?obj=SH600000,&orderby=&desc=true&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000"}, -1, 1, "/stkdata?obj=SH600000,&orderby=&desc=true&" + fields + "&count=6&sub=1&mode=2&qid=22"},
        {{"SH600000", "SZ000001"}, 5, 0,
         "/stkdata?obj=SH600000,SZ000001,&orderby=ZhangFu&desc=true&" + fields + "&start=-6&sub=1&mode=2&qid=22"},
        {{}, 3, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        // Clearing the log makes framesAfter count only this case's frames.
        gateway().clearLog();
        holder().getDetailInfoByCodes(c.codes, c.mainType, c.sortType, &_owner);
        holder().getBlockComponentByName(QStringLiteral("end"), &_owner); // marks the end of this case's frames
        // The count matches the expected list: the cancel and the end marker, plus the request
        // when one is due.
        const QStringList frames = framesAfter(c.sent.isEmpty() ? 2 : 3);
        // The cancel of 22 goes out first on every call, even when the code list is empty.
        QStringList expected{"/cancel?qid=22"};
        if (!c.sent.isEmpty())
            expected.append(c.sent);
        expected.append("/block/obj?gql=block=" + kFolder + "end&qid=21");
        EXPECT_EQ(frames, expected);
    }
}

TEST_P(ThemeDetailDataTest, TopStocksOfTheBlockArePushedBestFirst)
{
    const auto messages = collect(holder().getDetailInfoSignal(&_owner));
    const auto components = collect(holder().getBlockComponentSignal(&_owner));
    // Members come from request 21 by name; the block's first output lists the six codes.
    holder().getBlockComponentByName(kThemeName, &_owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !components->isEmpty(); }, kWaitMs));
    const QStringList codes = components->first().data().RepDataBlockObjOutput.value(0).obj;
    ASSERT_EQ(codes.size(), 6);

    // As in the first case, 5 and 0 ask by ZhangFu with desc=true and start=-6, so the reply
    // should come best first.
    holder().getDetailInfoByCodes(codes, 5, 0, &_owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages->isEmpty(); }, kWaitMs));
    const QList<core::realtime::StockQuoteRecord> rows = messages->first().data().RepDataStkData;
    ASSERT_EQ(rows.size(), 6);
    // Each row's ZhangFu is at most the one before it; equal neighbours pass.
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows.at(i - 1).ZhangFu().toDouble(), rows.at(i).ZhangFu().toDouble());
    // The request carried sub=1, so a gateway tick pushes the quotes again as a second message.
    gateway().tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages->size() >= 2; }, kWaitMs)) << "the quotes are pushed";
}

TEST_P(ThemeDetailDataTest, ANameHoldingQueryCharactersStaysOneValue)
{
    const auto components = collect(holder().getBlockComponentSignal(&_owner));
    const auto capital = collect(holder().getCapitalSignal(&_owner, kTheme));
    // The name holds & and qid=0; the expected frame shows the & sent as %26, so qid=21 stays the
    // request's only id.
    holder().getBlockComponentByName(QStringLiteral("光伏&qid=0"), &_owner);
    holder().getCapitalWithName(QStringLiteral("光伏#1+2%"), &_owner);
    // Three frames: the block request, the cancel of 43 that goes before the capital request, and
    // the statistics request; the middle one is not checked.
    const QStringList frames = framesAfter(3);
    EXPECT_EQ(frames.at(0), "/block/obj?gql=block=" + kFolder + "光伏%26qid=0&qid=21");
    // # becomes %23, + becomes %2B and % becomes %25, so the whole name reaches the gateway as one
    // value.
    EXPECT_EQ(frames.at(2), "/blockstat?gql=block=" + kFolder + "光伏%231%2B2%25&cfdays=50&field=ZiJinLiuXiang&qid=43");
    // The gateway read each name whole: no block of that name, and the reply kept its own id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !components->isEmpty() && !capital->isEmpty(); }, kWaitMs));
    // The reply's Qid is 21, not the 0 written inside the name.
    EXPECT_EQ(components->first().Qid, "21");
    EXPECT_TRUE(components->first().data().RepDataBlockObjOutput.isEmpty());
    EXPECT_TRUE(capital->first().isEmpty());
}

TEST_P(ThemeDetailDataTest, KlineRowsAreKeyedByTheirDayAtMidnight)
{
    const auto tables = collect(holder().getKlineDataSignal(&_owner, kTheme));
    const QDate monday(2024, 5, 6);
    // Row layout: the time in seconds first and the close at index 4, the column the screen cases
    // read as the index close; early and late fall on the same Beijing day, tuesday on the next.
    const QJsonArray early{beijing(monday, 0), 1, 1, 1, 900.5, 10, 10};
    const QJsonArray late{beijing(monday, 15), 1, 1, 1, 901.5, 10, 10};
    const QJsonArray tuesday{beijing(monday.addDays(1), 9), 1, 1, 1, 902, 10, 10};
    // The next K-line answer carries these rows, with an empty row between them that yields no
    // key.
    gateway().setNextMarketData("/quote/kline", klineData(QJsonArray{early, QJsonArray{}, late, tuesday}));
    holder().getKlineDataWithCode(kTheme, &_owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tables->isEmpty(); }, kWaitMs));

    const auto &map = holder().mapKlineData();
    // Keys are the milliseconds of the row's Beijing midnight as text: 1714924800 seconds for
    // Monday becomes 1714924800000, and Tuesday, 86400 seconds later, 1715011200000.
    EXPECT_EQ(map.keys(), (QStringList{"1714924800000", "1715011200000"}));
    EXPECT_EQ(map.value("1714924800000"), late) << "the later row of one day wins";
    EXPECT_TRUE(tables->first().contains("data"));
    // Each K-line call cancels 30 before asking; unlike request 22, this one goes with sub=0 and
    // count=-50.
    EXPECT_EQ(framesAfter(2).first(), "/cancel?qid=30");
    EXPECT_EQ(framesAfter(2).at(1), "/quote/kline?obj=B$993002&period=1day&start=-1&count=-50&sub=0&qid=30");

    // A reply without rows empties the map and still passes its table on.
    gateway().setNextMarketData("/quote/kline", klineData(QJsonArray{}));
    holder().getKlineDataWithCode(kTheme, &_owner);
    // The second table arrives even though its rows are empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables->size() == 2; }, kWaitMs));
    EXPECT_TRUE(holder().mapKlineData().isEmpty());
    EXPECT_TRUE(tables->at(1).contains("data"));
}

TEST_P(ThemeDetailDataTest, TheGatewaysFiftyRowsFillFiftyWeekdaysAndAStockChartLeavesThemAlone)
{
    const auto tables = collect(holder().getKlineDataSignal(&_owner, kTheme));
    holder().getKlineDataWithCode(kTheme, &_owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tables->isEmpty(); }, kWaitMs));
    const auto rows = holder().mapKlineData();
    // With no rows set, the gateway answers fifty rows covering fifty weekdays that end on Friday
    // 2024-05-10, ten full weeks from Monday 2024-03-04.
    ASSERT_EQ(rows.size(), 50);
    EXPECT_TRUE(rows.contains(holder().dayKeyOfDate(QDate(2024, 5, 10))));
    EXPECT_FALSE(rows.contains(holder().dayKeyOfDate(QDate(2024, 5, 4)))) << "no Saturday";

    // The quote charts' K-line (request 31) comes down the same channel.
    core::realtime::MarketDataStore::shareManager().sendData(
        "/quote/kline?obj=SH600000&period=1day&start=-1&count=-50&sub=0&qid=31");
    // Waiting for its frame puts it ahead of the theme's next request, so its answer reaches the
    // client first.
    ASSERT_TRUE(waitForFrame("/quote/kline?obj=SH600000&period=1day&start=-1&count=-50&sub=0&qid=31"));
    holder().getKlineDataWithCode(kTheme, &_owner); // its answer comes after the stock's
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables->size() == 2; }, kWaitMs));
    // The map still equals the fifty rows: the answer of id 31 did not replace it.
    EXPECT_EQ(holder().mapKlineData(), rows);

    // An answer of request 30 for another theme (one still on its way when this holder's
    // owner took the id) leaves them alone too.
    core::realtime::MarketDataStore::shareManager().sendData(
        "/quote/kline?obj=B$993003&period=1day&start=-1&count=-50&sub=0&qid=30");
    ASSERT_TRUE(waitForFrame("/quote/kline?obj=B$993003&period=1day&start=-1&count=-50&sub=0&qid=30"));
    holder().getKlineDataWithCode(kTheme, &_owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables->size() >= 3; }, kWaitMs));
    // The round trip lets anything still in flight arrive; a count of exactly three then shows the
    // answer for B$993003 reached no table of this theme's signal.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(tables->size(), 3);
    EXPECT_EQ(holder().mapKlineData(), rows);
}

TEST_P(ThemeDetailDataTest, CapitalRowsFillTheMapByDayAndAnEmptyReplyLeavesIt)
{
    const auto values = collect(holder().getCapitalSignal(&_owner, kTheme));
    // A stale entry, to show the request empties the map before any answer.
    holder().mapCapitalData().insert("2000-01-01", 1);
    holder().getCapitalWithName(kThemeName, &_owner);
    EXPECT_TRUE(holder().mapCapitalData().isEmpty()) << "the request empties the map";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !values->isEmpty(); }, kWaitMs));
    // Fifty rows, one per weekday; keys here are yyyy-MM-dd texts, unlike the millisecond keys of
    // the K-line map.
    EXPECT_EQ(values->first().size(), 50);
    const auto map = holder().mapCapitalData();
    ASSERT_EQ(map.size(), 50);
    // The second argument counts weekdays back from the gateway's today: 0 is Friday 2024-05-10, 1
    // is Thursday.
    EXPECT_EQ(map.value("2024-05-10"), gateway::ThemeDetailRoutes::capitalOf(kThemeName, 0));
    EXPECT_EQ(map.value("2024-05-09"), gateway::ThemeDetailRoutes::capitalOf(kThemeName, 1));
    // Sunday 2024-05-05 has no row.
    EXPECT_FALSE(map.contains("2024-05-05"));

    // A reply without rows passes on nothing and keeps the map.
    core::realtime::MarketDataStore::shareManager().sendData(
        "/blockstat?gql=block=" + kFolder + "无此板块&cfdays=50&field=ZiJinLiuXiang&qid=43");
    ASSERT_TRUE(QTest::qWaitFor([&] { return values->size() == 2; }, kWaitMs));
    EXPECT_TRUE(values->at(1).isEmpty());
    EXPECT_EQ(holder().mapCapitalData(), map);
}

TEST_P(ThemeDetailDataTest, CancelAllSendsFiveCancelsInOrder)
{
    // The holder cancels all five ids in this order even though nothing was asked in this case, 27
    // among them.
    holder().cancelAllSubscribes();
    EXPECT_EQ(framesAfter(5), (QStringList{"/cancel?qid=21", "/cancel?qid=27", "/cancel?qid=22", "/cancel?qid=30",
                                           "/cancel?qid=43"}));
}

TEST_P(ThemeDetailDataTest, InfluenceSeriesIsFiftyDaysAndAReplyWithoutPayloadLeavesItEmpty)
{
    // One record is seeded, so the size of 50 below shows the source was replaced rather than
    // appended to.
    holder().setPowerDataSource({core::models::InfluenceRecord()});
    // This call takes the code with .index already appended; the driven-event call appends it
    // itself.
    const auto series = one(holder().getThemePowerWithEcode(kTheme + ".index"));
    ASSERT_TRUE(series);
    ASSERT_EQ(series->size(), 50);
    EXPECT_EQ(holder().powerDataSource().size(), 50);
    EXPECT_DOUBLE_EQ(series->last().effect, gateway::FavorThemes::effectOf(kTheme + ".index", 0));
    // The influence series is fetched over HTTP: its request carries the code as rid and count=50.
    const gateway::Request asked = gateway().requests().last();
    EXPECT_EQ(asked.path, QString::fromLatin1(gateway::FavorThemes::kEffectsPath));
    EXPECT_EQ(asked.queryValue("rid"), kTheme + ".index");
    EXPECT_EQ(asked.queryValue("count"), "50");

    // A 200 reply without a payload gives an empty list and also empties the holder's source.
    gateway().setNextReply(QString::fromLatin1(gateway::FavorThemes::kEffectsPath), 200, "application/json", R"({"message":"ok"})");
    const auto none = one(holder().getThemePowerWithEcode(kTheme + ".index"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(holder().powerDataSource().isEmpty());

    // A 500 ends the signal in error; the source, already empty, stays so.
    gateway().favorThemes().setEffectsFailStatus(500);
    bool failed = false;
    (void)one(holder().getThemePowerWithEcode(kTheme + ".index"), &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(holder().powerDataSource().isEmpty());
}

TEST_P(ThemeDetailDataTest, DrivenEventsComeFromTheirOwnHostWithTheCodeAsOneValue)
{
    const auto events = one(holder().getDrivenEventWithEcode(kTheme));
    ASSERT_TRUE(events);
    EXPECT_EQ(events->size(), gateway::ThemeDetailRoutes::kDrivenCount);
    // Every event carries an _id, the key the screen uses to open its article.
    EXPECT_FALSE(events->first().toObject().value("_id").toString().isEmpty());
    const gateway::Request asked = gateway().requests().last();
    EXPECT_EQ(asked.path, QString::fromLatin1(gateway::ThemeDetailRoutes::kDrivenPath));
    // The holder appends .index to the code it is given.
    EXPECT_EQ(asked.queryValue("theme"), kTheme + ".index");
    // With no login stored, no Authorization header goes to this host.
    EXPECT_TRUE(asked.header("Authorization").isEmpty());

    // &, = and # in the code stay inside the one theme value; the gateway knows no such theme, so
    // the list is empty.
    const auto odd = one(holder().getDrivenEventWithEcode("B$1&x=2#3"));
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->isEmpty());
    EXPECT_EQ(gateway().requests().last().queryValue("theme"), "B$1&x=2#3.index");

    gateway().setNextReply(QString::fromLatin1(gateway::ThemeDetailRoutes::kDrivenPath), 200, "application/json", R"({"message":"ok"})");
    const auto missing = one(holder().getDrivenEventWithEcode(kTheme));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isEmpty());

    gateway().themeDetail().setDrivenFailStatus(500);
    bool failed = false;
    (void)one(holder().getDrivenEventWithEcode(kTheme), &failed);
    EXPECT_TRUE(failed);

    // That host's 401 is a plain failure: the login stays.
    const QString token = gateway().issueLoginToken();
    core::storage::SettingsStore::setLoginToken(token);
    gateway().themeDetail().setDrivenFailStatus(401);
    failed = false;
    (void)one(holder().getDrivenEventWithEcode(kTheme), &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), token);
    // The token is removed so later cases start logged out.
    core::storage::SettingsStore::removeLoginToken();
}

// Each case runs once per zone in kMarketTestZones, named by zoneTestName.
INSTANTIATE_TEST_SUITE_P(Zones, ThemeDetailDataTest, ::testing::ValuesIn(qmtest::kMarketTestZones), qmtest::zoneTestName);

} // namespace
