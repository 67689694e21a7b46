// One made-up world: every code that a list of the gateway names is answered by every
// request the app sends for that kind of code, and a security's intraday line, candles,
// theme index and quote agree.
#include "tests/tools/gateway/HttpProbe.h"
#include "tests/tools/gateway/MarketSocketTest.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/WorldLists.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QTimeZone>
#include <QUrlQuery>

#include <iostream>
#include <map>

namespace {

using gwtest::HttpResult;

// Checks a simulated market gateway from the outside, with its clock pinned to one fixed
// afternoon. SetUp pins that clock, opens the market socket and takes an access token, so every
// later call sees the same frozen market. lists() gathers codes from market requests and HTTP
// pages, tagging each with the Screen it opens. asksFor and indexAsks turn each code into Ask
// records, each holding a request and a predicate that decides whether its answer counts as
// served. The tests answer those requests, cache answers by request text, and report per-list
// tables of codes and gaps.
const QTimeZone kWorldZone(8 * 3600);
// A Monday afternoon: the day's session half over, its morning complete.
const QDateTime kAfternoon(QDate(2026, 12, 14), QTime(13, 40), kWorldZone);
// The order matters to indexAsks: index 0 is the one-minute period, indexes 1 to 5 are the
// several-minute periods it rotates through, and index 6 must stay "1day", which alone gets all
// three adjustments.
const QStringList kPeriods = {"1min", "5min", "15min", "30min", "60min", "120min", "1day", "week", "month"};
// Each asked period gets one indicator request per name here, so adding a name adds one request
// per period per code.
const QStringList kIndicators = {"MACD", "KDJ", "RSI", "BOLL"};
// Each escaped pair in the literal becomes two backslash characters in the string; a code's name
// is appended to form the block path used by the by-name requests.
const QString kIndexFolder = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");

// Which screen a code of a list opens, and so which requests it gets.
enum class Screen { Stock, Index, Theme, World };

// A listed code, the name it was listed under, and the screen that decides which branch of asksFor
// builds its requests.
struct Code
{
    QString code;
    // Only the index and theme branches use the name, to build block paths; codes added without a
    // name produce a path that is just the folder.
    QString name;
    Screen screen;
};

// One request the app sends, and what an answer must hold to count as served.
struct Ask
{
    QString kind;    // the table's column
    QString text;    // market-data request (qid appended) or an HTTP path
    // When true the text is fetched over HTTP with the token added at send time; otherwise it is
    // answered as a market request.
    bool http = false;
    // Market predicates read the fields of the market answer; HTTP predicates read the whole
    // decoded reply body, so they look under "payload" or "Data" themselves.
    std::function<bool(const QJsonObject &)> served;
};

// Digs the chart rows out of the nested reply: JsonTbl.data, first table, first entry's data,
// first record, then that record's second element's data. Indexing a QJsonValue that is missing or
// of the wrong type yields an undefined value, and toArray() of that is empty, so a malformed
// answer gives no rows rather than a crash.
QJsonArray chartRows(const QJsonObject &data)
{
    const QJsonArray tables = data["JsonTbl"]["data"].toArray();
    const QJsonArray record = tables.at(0).toArray().at(0).toObject()["data"].toArray().at(0).toArray();
    return record.at(1).toObject()["data"].toArray();
}

bool hasChartRows(const QJsonObject &data)
{
    return !chartRows(data).isEmpty();
}

bool hasIndicatorRows(const QJsonObject &data)
{
    // Only the first indicator output entry is checked; an answer with no such entry counts as
    // having no rows.
    return !data["RepDataZhiBiaoShuChu"][0]["ShuJu"].toArray().isEmpty();
}

bool isSuspended(const QJsonObject &record)
{
    // A missing field reads as 0, so a record without it counts as trading.
    return record["ShiFouTingPai"].toInt() == 1;
}

// The stock screen for a stock code, the index screen otherwise (the code lookup's rule).
Screen screenOf(const QString &code)
{
    // A code starting with any of these is a stock, anything else an index: "SH600000" matches
    // "SH60" and gives Stock, while "SH000001" and "SZ399001" match none and give Index.
    static const QStringList stockPrefixes = {"SZ200", "SZ000", "SZ002", "SH60", "SH9", "SZ30", "SZ004", "SZ003"};
    const bool stock = std::any_of(stockPrefixes.begin(), stockPrefixes.end(), [&](const QString &p) { return code.startsWith(p); });
    return stock ? Screen::Stock : Screen::Index;
}

class GatewayWorldTest : public MarketSocketTest {
protected:
    // The clock is set before the socket opens, so every answer in the test is computed for the
    // same instant; the ASSERT ends the test early if the socket never connects, and the token is
    // needed later for every HTTP ask.
    void SetUp() override
    {
        AppTest::SetUp();
        gateway().setNow(kAfternoon);
        _client.openMarket(gateway());
        ASSERT_TRUE(_client.waitConnected());
        _token = gateway().issueAccessToken();
    }

    // Sends no token; a body that is not a JSON object gives an empty object, so the callers
    // simply find no rows.
    QJsonObject getJson(const QString &pathAndQuery)
    {
        const HttpResult result = _http.get(QUrl(gateway().baseUrl() + pathAndQuery));
        return QJsonDocument::fromJson(result.body).object();
    }
    QJsonArray getArray(const QString &pathAndQuery)
    {
        // Like getJson but takes the top-level array, which is empty when the body is not an
        // array.
        return QJsonDocument::fromJson(_http.get(QUrl(gateway().baseUrl() + pathAndQuery)).body).array();
    }

    // Sends every market request at once and returns each one's "Data" (or an empty
    // object for an error reply), in order.
    QList<std::optional<QJsonObject>> askAll(const QStringList &texts)
    {
        // A slot stays empty when its reply never arrives, carries a nonzero Err, or has no Data
        // object.
        QList<std::optional<QJsonObject>> answers(texts.size());
        // At most this many requests are in flight before waiting: 1000 texts go out as 400, 400,
        // then 200.
        constexpr int kBatch = 400;
        for (qsizetype from = 0; from < texts.size(); from += kBatch) {
            // Frames already received are counted first, so only the replies to this batch are
            // read below.
            const qsizetype before = _client.binaryFrames().size();
            const qsizetype n = std::min<qsizetype>(kBatch, texts.size() - from);
            for (qsizetype i = 0; i < n; ++i)
                _client.send(texts.at(from + i) + QStringLiteral("&qid=%1").arg(from + i + 1000));
            // Waits for the running total of frames, not just this batch's; on timeout the check
            // fails but the test goes on with whatever arrived.
            EXPECT_TRUE(_client.waitForMessages(int(before + n), 60000));
            for (const QByteArray &frame : _client.binaryFrames().mid(before)) {
                const QJsonObject reply = QJsonDocument::fromJson(frame).object();
                const qsizetype index = reply["Qid"].toVariant().toLongLong() - 1000;
                // A frame without a Qid reads as 0, giving index -1000, so pushes and unrelated
                // frames are skipped here.
                if (index < 0 || index >= answers.size())
                    continue;
                if (reply["Err"].toInt() == 0 && reply["Data"].isObject())
                    answers[index] = reply["Data"].toObject();
            }
        }
        return answers;
    }

    // The codes of every list the gateway serves, each with the screen it opens.
    QMap<QString, QList<Code>> lists()
    {
        // Keyed by list kind; the same code may appear under several kinds, and each kind is asked
        // separately.
        QMap<QString, QList<Code>> kinds;
        // Keeps the first entry for a code within a kind and drops later duplicates, so the first
        // name seen wins; the lookup is a linear scan.
        const auto add = [&](const QString &kind, const QString &code, const QString &name, Screen screen) {
            for (const Code &c : kinds[kind]) {
                if (c.code == code)
                    return;
            }
            kinds[kind].append({code, name, screen});
        };
        // The market page: every A-share, the index tiles, the sector ranking.
        const auto answers = askAll({"/stkdata?gql=block=" + gateway::MarketBlocks::allAShareBlock()
                                         + "&orderby=ZhangFu&desc=&field=ZhongWenJianCheng",
                                     "/quote/dyna?obj=SH000001,SZ399001,SZ399006,SH000300,SH000016,SH000905"
                                     "&field=ZhongWenJianCheng",
                                     "/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2"});
        // A failed request yields an empty object here, so its list just stays empty, which the
        // first test then reports.
        for (const QJsonValue r : answers.at(0).value_or(QJsonObject())["RepDataStkData"].toArray())
            add("A-share", r["Obj"].toString(), r["ZhongWenJianCheng"].toString(), Screen::Stock);
        for (const QJsonValue r : answers.at(1).value_or(QJsonObject())["RepDataQuoteDynaSingle"].toArray())
            add("index tile", r["Obj"].toString(), r["Data"]["ZhongWenJianCheng"].toString(), Screen::Index);
        for (const QJsonValue r : answers.at(2).value_or(QJsonObject())["RepDataPaiXu"].toArray()) {
            const QString code = r["Obj"].toString();
            const gateway::Sector *sector = gateway::MarketBlocks::findSector(code);
            // The prefix picks the kind: "B$991004" becomes an industry row, "B$993004" a concept
            // row, any other block an other block row.
            const QString kind = code.startsWith("B$991") ? "industry row"
                : code.startsWith("B$993") || code.startsWith("B$994") ? "concept row" : "other block row";
            // A code that findSector does not know gets an empty name.
            add(kind, code, sector ? sector->name : QString(), Screen::Theme);
        }
        // The maker's theme list (theme search, followed themes, the event monitor's themes).
        for (const QJsonValue e : getJson("/main/themes")["payload"].toArray()) {
            add("maker theme", e["theme"]["eCode"].toString(), e["theme"]["name"].toString(), Screen::Theme);
            // A theme entry without a leading stock object adds only the theme.
            if (e["stock"].isObject())
                add("theme's leading stock", e["stock"]["eCode"].toString(), e["stock"]["name"].toString(), Screen::Stock);
        }
        // The headlines' stocks and related themes.
        for (int page = 1; page <= 5; ++page) {
            QJsonArray headlines;
            for (const QJsonValue day : getJson(QStringLiteral("/main/infos/appTopInfos?days=7&page=%1").arg(page))["payload"].toArray()) {
                for (const QJsonValue h : day.toArray())
                    headlines.append(h);
            }
            for (const QJsonValue h : std::as_const(headlines)) {
                for (const QJsonValue t : h["themes"].toArray()) {
                    // Themes without an eCode are skipped; stocks below are added whatever their
                    // code, with screenOf choosing their screen.
                    if (!t["eCode"].toString().isEmpty())
                        add("headline theme", t["eCode"].toString(), t["name"].toString(), Screen::Theme);
                }
                for (const QJsonValue s : h["stocks"].toArray())
                    add("headline stock", s["eCode"].toString(), s["name"].toString(), screenOf(s["eCode"].toString()));
            }
        }
        // Hong Kong, US and global pages.
        for (const QString market : {"HK", "US", "HQ"}) {
            // Each market's payload holds several named lists; every entry of every list is added.
            const QJsonObject keys = getJson(QStringLiteral("/main/quotes?market=%1&version=0").arg(market))["payload"].toObject()["list"].toObject();
            for (const QString &key : keys.keys()) {
                for (const QJsonValue e : keys.value(key).toArray())
                    add("HK/US/global", e["obj"].toString(), e["name"].toString(), Screen::World);
            }
            // These tile codes are added on each of the three passes, and add drops the repeats;
            // they carry no name.
            for (const QString tile : {"HKHSI", "HKHSCEI", "HKHSCCI", "IXDJIA", "IXNDX", "IXSPX"})
                add("HK/US/global", tile, QString(), Screen::World);
        }
        // The code lookup: every row of a search by each market's leading digits.
        QStringList inputs = {"688", "900", "200", "300750", "0000", "3990"};
        QStringList searches;
        for (const QString &input : inputs)
            searches.append("/kbspirit?input=" + input + "&count=20&type=0");
        // All searches go out as one batch; a failed search contributes no rows.
        for (const auto &answer : askAll(searches)) {
            for (const QJsonValue row : answer.value_or(QJsonObject())["RepDataJianPanBaoShuChu"][0]["JieGuo"][0]["ShuJu"].toArray()) {
                const QString code = row["DaiMa"].toString();
                add("code lookup row", code, row["MingCheng"].toString(), screenOf(code));
            }
        }
        // The IPO calendar.
        const QJsonObject weeks = getJson("/main/newStocks")["payload"].toObject();
        // The calendar is keyed by week, and every stock of every week is added.
        for (const QString &week : weeks.keys()) {
            for (const QJsonValue s : weeks.value(week).toArray())
                add("IPO calendar stock", s["eCode"].toString(), s["name"].toString(), Screen::Stock);
        }
        return kinds;
    }

    // What the index screen asks (the theme screen opens it for its theme too).
    void indexAsks(const Code &c, int n, QList<Ask> &asks)
    {
        asks.append({"intraday", "/quote/min?obj=" + c.code + "&sub=0", false, [](const QJsonObject &d) { return hasChartRows(d); }});
        // Starts the window four trading days before the pinned date, so the predicate needs more
        // than 4 * 240 = 960 one-minute rows.
        const QString begin = gateway::MarketCalendar::tradingDayBefore(kAfternoon.date(), 4).toString("yyyyMMdd") + "-093000-000-8";
        asks.append({"five-day", "/quote/kline?obj=" + c.code + "&period=1min&begin_time=" + begin, false,
                     [](const QJsonObject &d) { return chartRows(d).size() > 4 * 240; }});
        // Every period but the five intraday ones of several minutes; of those, one per code
        // by turns, so each kind's codes cover them all (each one is a few thousand minutes
        // of history to make). The daily candles with every adjustment; the other periods,
        // the averages and the indicators each with one adjustment, by turns.
        for (int p = 0; p < kPeriods.size(); ++p) {
            // Only one several-minute period per code: n = 0 picks index 1, "5min"; n = 7 picks 1
            // + 7 % 5 = 3, "30min".
            const bool severalMinutes = p >= 1 && p <= 5;
            if (severalMinutes && p != 1 + n % 5)
                continue;
            const QString period = kPeriods.at(p);
            // The adjustment rotates with both period and code: for "1day" (p = 6) and n = 7 it is
            // 13 % 3 = 1; the same value is used for the MA and indicator requests of that period.
            const QString split = QString::number((p + n) % 3);
            for (int s = 0; s < 3; ++s) {
                // Every period but "1day" keeps only the rotated adjustment, so each code gets 3
                // daily plus 4 other candle requests, across 5 periods in all.
                if (period != QLatin1String("1day") && QString::number(s) != split)
                    continue;
                asks.append({"candles (9 periods, 3 adjustments)",
                             QStringLiteral("/quote/kline?obj=%1&period=%2&start=-1&count=-160&sub=0&split=%3").arg(c.code, period).arg(s),
                             false, [](const QJsonObject &d) { return hasChartRows(d); }});
            }
            asks.append({"MA (9 periods)",
                         "/indicator/calc?obj=" + c.code + "&start=-160&period=" + period
                             + "&name=MA&parameter=P1=5,P2=10,P3=20,P4=30,P5=60,P6=120&sub=0&split=" + split,
                         false, hasIndicatorRows});
            for (const QString &name : kIndicators) {
                asks.append({"MACD/KDJ/RSI/BOLL (9 periods)",
                             "/indicator/calc?obj=" + c.code + "&type=ind&name=" + name + "&period=" + period
                                 + "&start=-160&split=" + split,
                             false, hasIndicatorRows});
            }
        }
    }

    // Every screen starts with the quote request; the switch then appends the screen's own
    // requests.
    QList<Ask> asksFor(const Code &c, int n)
    {
        QList<Ask> asks;
        const QString quoteFields = "ZhongWenJianCheng,ZuiXinJia,ZhangFu,ZhangDie,ZuoShou,ShiFouTingPai,LingZhangGu";
        // The code is captured by value because the predicate runs after c has gone out of scope.
        asks.append({"quote", "/stkdata?obj=" + c.code + "&field=" + quoteFields, false, [code = c.code](const QJsonObject &d) {
                         const QJsonArray records = d["RepDataStkData"].toArray();
                         if (records.size() != 1 || records.at(0)["Obj"].toString() != code)
                             return false;
                         // Only a sector without members has no price.
                         const gateway::Sector *sector = gateway::MarketBlocks::findSector(code);
                         // The price must be a JSON number; a sector that exists but has no
                         // members is let through without one.
                         return records.at(0)["ZuiXinJia"].isDouble() || (sector && sector->members.isEmpty());
                     }});
        switch (c.screen) {
        case Screen::Stock: {
            indexAsks(c, n, asks);
            // A suspended stock has no trades.
            const gateway::Security *security = gateway().market().find(c.code);
            const bool suspended = security && security->suspended;
            asks.append({"ticks", "/quote/tick?obj=" + c.code + "&sub=0&start=-1&count=-16", false,
                         [suspended](const QJsonObject &d) { return suspended || hasChartRows(d); }});
            asks.append({"order book", "/stkdata?obj=" + c.code + "&field=ShiFouTingPai,WeiTuoMaiRuJia1,WeiTuoMaiChuLiang5",
                         false, [](const QJsonObject &d) {
                             const QJsonObject r = d["RepDataStkData"][0].toObject();
                             // Both the best bid price and the fifth ask size must be numbers
                             // unless the record reports suspension.
                             return isSuspended(r) || (r["WeiTuoMaiRuJia1"].isDouble() && r["WeiTuoMaiChuLiang5"].isDouble());
                         }});
            asks.append({"capital flow (daily)", "/quote/l2stat?obj=" + c.code + "&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&count=-160&sub=0",
                         false, [](const QJsonObject &d) { return hasChartRows(d); }});
            asks.append({"capital flow (today)", "/quote/l2stat?obj=" + c.code + "&field=ShiJian,WeiTuoMaiRu,WeiTuoMaiChu,"
                         "MaiRuZhongDanBiLi,MaiRuDaDanBiLi,MaiRuTeDaDanBiLi,MaiChuZhongDanBiLi,MaiChuDaDanBiLi,"
                         "MaiChuTeDaDanBiLi,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1",
                         false, [](const QJsonObject &d) { return !d.isEmpty(); }});
            asks.append({"news", "/news/stock?obj=" + c.code + "&sort=desc&start=-20", false, [](const QJsonObject &d) {
                             return !d["RepDataXinWenXinXiOutput"][0]["Data"].toArray().isEmpty();
                         }});
            asks.append({"announcements", "/announcemt/stock?obj=" + c.code + "&sort=desc&start=-20", false, [](const QJsonObject &d) {
                             return !d["RepDataGongGaoXinXiOutput"][0]["Data"].toArray().isEmpty();
                         }});
            asks.append({"research reports", "/forecasts/ggtzyb?obj=" + c.code, false, [](const QJsonObject &d) {
                             return !d["RepDataGeGuTouZiYanBaoOutPut"][0]["Data"].toArray().isEmpty();
                         }});
            // One page of the company data per code, by turns (each an HTTP round trip).
            static const QStringList f10Pages = {"/f10/gsgk", "/f10/zygc", "/f10/gbfh/fhkg", "/f10/glc", "/f10/gbfh/gbjg",
                                                 "/f10/gdjc/sjkzr", "/f10/gdjc/sdgd", "/f10/gdjc/gdhs", "/f10/cwts/zycwzb",
                                                 "/f10/cwts/lrfpbzy", "/f10/cwts/zcfzbzy", "/f10/cwts/xjllbzy"};
            {
                // The company pages rotate with n: code 13 of a kind gets 13 % 12 = 1, the second
                // page.
                const QString path = f10Pages.at(n % f10Pages.size());
                // This predicate reads the whole HTTP body; QJsonObject keys come out sorted, so
                // the alphabetically first key starting with RepData alone decides the result.
                asks.append({"company data (12 pages, 1 per code by turns)", path + QStringLiteral("?obj=") + c.code, true, [](const QJsonObject &reply) {
                                 const QJsonObject data = reply["Data"].toObject();
                                 for (const QString &key : data.keys()) {
                                     if (key.startsWith("RepData"))
                                         return !data.value(key).toArray().isEmpty();
                                 }
                                 return false;
                             }});
            }
            break;
        }
        case Screen::Index:
            indexAsks(c, n, asks);
            // The block path is the folder plus the code's name, so two indexes listed under the
            // same name ask the same request.
            asks.append({"capital flow (by name)", "/blockstat?gql=block=" + kIndexFolder + c.name + "&cfdays=50&field=ZiJinLiuXiang",
                         false, [](const QJsonObject &d) { return !d["RepDataTongJiApp"][0]["ZiJinLiuXiang"].toArray().isEmpty(); }});
            asks.append({"news", "/news/stock?obj=" + c.code + "&sort=desc&start=-20", false, [](const QJsonObject &d) {
                             return !d["RepDataXinWenXinXiOutput"][0]["Data"].toArray().isEmpty();
                         }});
            break;
        case Screen::Theme: {
            const gateway::Sector *sector = gateway::MarketBlocks::findSector(c.code);
            // Members are required below only when the sector is known and has any.
            const bool members = sector && !sector->members.isEmpty();
            asks.append({"theme index (题材指数)", "/quote/kline?obj=" + c.code + "&period=1day&start=-1&count=-50&sub=0", false,
                         [](const QJsonObject &d) { return chartRows(d).size() == 50; }});
            asks.append({"capital flow (资金流向)", "/blockstat?gql=block=" + kIndexFolder + c.name + "&cfdays=50&field=ZiJinLiuXiang",
                         false, [](const QJsonObject &d) { return d["RepDataTongJiApp"][0]["ZiJinLiuXiang"].toArray().size() == 50; }});
            asks.append({"members", "/block/obj?gql=block=" + kIndexFolder + c.name, false, [members](const QJsonObject &d) {
                             return !members || !d["RepDataBlockObjOutput"][0]["obj"].toArray().isEmpty();
                         }});
            // The ".index" suffix is appended to the theme code for both HTTP requests; the token
            // is added when they are sent.
            asks.append({"driven events", "/driven/infos/topInfos?theme=" + c.code + ".index", true,
                         [](const QJsonObject &r) { return !r["payload"].toArray().isEmpty(); }});
            // Exactly 30 entries, matching count=30.
            asks.append({"influence (影响力)", "/influence/effects?rid=" + c.code + ".index&count=30", true,
                         [](const QJsonObject &r) { return r["payload"].toArray().size() == 30; }});
            // The theme screen opens its index on the index screen.
            Code index = c;
            // indexAsks reads only the code, so this copy yields the same requests as an index
            // would.
            index.screen = Screen::Index;
            indexAsks(index, n, asks);
            // Same text as the capital flow request above, so its answer is computed once and
            // checked twice, here with the looser non-empty rule.
            asks.append({"capital flow (by name)", "/blockstat?gql=block=" + kIndexFolder + c.name + "&cfdays=50&field=ZiJinLiuXiang",
                         false, [](const QJsonObject &d) { return !d["RepDataTongJiApp"][0]["ZiJinLiuXiang"].toArray().isEmpty(); }});
            break;
        }
        case Screen::World:
            // World codes use sub=1 on every request, where every other screen uses sub=0.
            asks.append({"intraday", "/quote/min?obj=" + c.code + "&sub=1", false, [](const QJsonObject &d) { return hasChartRows(d); }});
            // Three periods with all three adjustments each, plus one MA request per period fixed
            // at split 1.
            for (const QString period : {"1day", "week", "month"}) {
                for (int split = 0; split < 3; ++split) {
                    asks.append({"candles (day, week, month x 3 adjustments)",
                                 QStringLiteral("/quote/kline?obj=%1&period=%2&start=-1&count=-160&sub=1&split=%3").arg(c.code, period).arg(split),
                                 false, [](const QJsonObject &d) { return hasChartRows(d); }});
                }
                asks.append({"MA (day, week, month)",
                             "/indicator/calc?obj=" + c.code + "&start=-160&period=" + period
                                 + "&name=MA&parameter=P1=5,P2=10,P3=20,P4=30,P5=60,P6=120&sub=1&split=1",
                             false, hasIndicatorRows});
            }
            break;
        }
        return asks;
    }

    gwtest::HttpProbe _http;
    QString _token;
};

TEST_F(GatewayWorldTest, EveryCodeOfEveryListIsServedByEveryRequestItsScreenSends)
{
    const QMap<QString, QList<Code>> kinds = lists();
    // Only these kinds must be non-empty; other block rows and leading stocks may be missing
    // without a failure here.
    for (const QString kind : {"A-share", "index tile", "industry row", "concept row", "maker theme", "headline theme",
                               "headline stock", "HK/US/global", "code lookup row", "IPO calendar stock"})
        EXPECT_FALSE(kinds.value(kind).isEmpty()) << kind.toStdString() << ": the list is empty";

    // kind -> request kind -> {codes asked, gaps}
    std::map<std::string, std::map<std::string, std::pair<QSet<QString>, int>>> table;
    QStringList gaps;
    // Shared across all kinds, so a request text asked for an earlier kind is not answered again.
    QHash<QString, std::optional<QJsonObject>> answered;
    QHash<QString, std::optional<QJsonObject>> httpAnswers;
    // QMap iterates in sorted key order, so the kinds, and the first gaps reported, come out
    // alphabetically.
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        QList<Ask> asks;
        QList<QString> codes;
        // Restarting n at 0 for each kind makes each kind's rotations start from the first
        // variant.
        int n = 0;
        for (const Code &c : it.value()) {
            for (const Ask &ask : asksFor(c, n++)) {
                asks.append(ask);
                // codes runs parallel to asks, one entry per ask, so index i of both refers to the
                // same request.
                codes.append(c.code);
            }
        }
        // The market does not move during the walk: a request asked for an earlier list
        // has its answer already.
        QStringList marketTexts;
        QSet<QString> asked;
        for (const Ask &ask : std::as_const(asks)) {
            // Drops texts answered for an earlier kind and texts already queued for this one.
            if (!ask.http && !answered.contains(ask.text) && !asked.contains(ask.text)) {
                asked.insert(ask.text);
                marketTexts.append(ask.text);
            }
        }
        // The market routes answer in-process, as they answer the socket: the socket's
        // own path is tested elsewhere, and thousands of charts go faster this way.
        for (const QString &text : std::as_const(marketTexts))
            answered.insert(text, gateway().answerMarket(text));
        for (qsizetype i = 0; i < asks.size(); ++i) {
            const Ask &ask = asks.at(i);
            bool served = false;
            if (ask.http) {
                // HTTP answers are cached by the text without the token; a non-200 reply is cached
                // as empty, so it is not fetched again and counts as a gap each time.
                if (!httpAnswers.contains(ask.text)) {
                    QUrl url(gateway().baseUrl() + ask.text);
                    QUrlQuery query(url);
                    query.addQueryItem("token", _token);
                    url.setQuery(query);
                    const HttpResult result = _http.get(url);
                    httpAnswers.insert(ask.text, result.status == 200 ? std::optional(QJsonDocument::fromJson(result.body).object())
                                                                      : std::nullopt);
                }
                const auto &answer = httpAnswers.value(ask.text);
                // An empty or unparsed answer is a gap without running the predicate.
                served = answer && ask.served(*answer);
            } else {
                const auto &answer = answered.value(ask.text);
                served = answer && ask.served(*answer);
            }
            auto &cell = table[it.key().toStdString()][ask.kind.toStdString()];
            // A code is counted once per cell even when it has several asks there, such as its
            // seven candle requests.
            cell.first.insert(codes.at(i));
            if (!served) {
                ++cell.second;
                // A gap line names the list kind, the code and the request text.
                gaps.append(it.key() + " " + codes.at(i) + ": " + ask.text);
            }
        }
    }

    // Prints the per-kind table as Markdown on standard output.
    std::cout << "\n| code kind | request kind | codes | gaps |\n|---|---|---|---|\n";
    for (const auto &[kind, requests] : table) {
        for (const auto &[request, cell] : requests)
            std::cout << "| " << kind << " | " << request << " | " << cell.first.size() << " | " << cell.second << " |\n";
    }
    std::cout << std::flush;
    // The message shows at most the first 20 gaps, after the total count.
    EXPECT_TRUE(gaps.isEmpty()) << gaps.size() << " gaps, the first: " << gaps.mid(0, 20).join('\n').toStdString();
}

// Every list the Hong Kong, US and global pages show brings, in the quote reply the page
// asks for, at least as many records as its screen has rows.
TEST_F(GatewayWorldTest, EveryListFillsTheRowsOfItsScreen)
{
    // One named list and how many priced records its quote reply brought.
    struct Counted {
        QString key;
        qsizetype records = 0;
    };
    QList<Counted> counted;
    QStringList texts;
    for (const QString market : {"HK", "US", "HQ"}) {
        const QJsonObject lists = getJson(QStringLiteral("/main/quotes?market=%1&version=0").arg(market))["payload"].toObject()["list"].toObject();
        EXPECT_FALSE(lists.isEmpty()) << market.toStdString();
        for (const QString &key : lists.keys()) {
            // The list's codes are joined with commas, leaving a trailing comma.
            QString codes;
            for (const QJsonValue entry : lists.value(key).toArray())
                codes += entry["obj"].toString() + ',';
            // counted and texts are filled in step, so answer i belongs to list i.
            counted.append({key});
            texts.append("/stkdata?obj=" + codes
                         + "&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ShiFouTingPai,ZuiXinJia");
        }
    }
    const auto answers = askAll(texts);
    QStringList shortLists;
    std::cout << "\n| list | records | rows to fill |\n|---|---|---|\n";
    for (qsizetype i = 0; i < counted.size(); ++i) {
        Counted &c = counted[i];
        // Only records whose ZuiXinJia is a JSON number count toward filling a row.
        for (const QJsonValue record : answers.at(i).value_or(QJsonObject())["RepDataStkData"].toArray()) {
            if (record["ZuiXinJia"].isDouble())
                ++c.records;
        }
        const int rows = gateway::WorldLists::rowsToFill(c.key);
        EXPECT_GT(rows, 0) << c.key.toStdString() << ": a list no screen shows";
        std::cout << "| " << c.key.toStdString() << " | " << c.records << " | " << rows << " |\n";
        // A list is short when it brought fewer priced records than its screen shows rows.
        if (c.records < rows)
            shortLists.append(QStringLiteral("%1: %2 of %3").arg(c.key).arg(c.records).arg(rows));
    }
    std::cout << "short lists: " << shortLists.size() << std::endl;
    // The three markets must offer exactly 10 lists between them.
    EXPECT_EQ(counted.size(), 10);
    EXPECT_TRUE(shortLists.isEmpty()) << shortLists.join("; ").toStdString();
}

TEST_F(GatewayWorldTest, QuoteIntradayLineCandlesAndThemeIndexAgree)
{
    // Thirty ticks move the market past the pinned moment, so the checks compare values that have
    // changed since the session opened.
    for (int i = 0; i < 30; ++i)
        gateway().tick();
    const QStringList codes = {"SH600000", "SZ300001", "SH000001", "B$991004", "B$993004", "B$1001", "HK00001", "USAQM",
                               "SH688001", "SH690002"};
    QStringList texts;
    // Five requests per code, answered in order, so code i's answers sit at i * 5 through i * 5 +
    // 4.
    for (const QString &code : codes) {
        texts << "/stkdata?obj=" + code + "&field=ZuiXinJia,ZuiGaoJia,ZuiDiJia"
              << "/quote/min?obj=" + code + "&sub=0"
              << "/quote/kline?obj=" + code + "&period=1min&start=-1&count=-5&sub=0&split=1"
              << "/quote/kline?obj=" + code + "&period=1day&start=-1&count=-5&sub=0&split=1"
              << "/quote/kline?obj=" + code + "&period=1day&start=-1&count=-5&sub=0";
    }
    const auto answers = askAll(texts);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes.at(i).toStdString());
        const QJsonObject quote = answers.at(i * 5).value_or(QJsonObject())["RepDataStkData"][0].toObject();
        const double last = quote["ZuiXinJia"].toDouble();
        // An ASSERT ends the whole test at the first code without a positive price, skipping the
        // codes after it.
        ASSERT_GT(last, 0);
        const QJsonArray minutes = chartRows(answers.at(i * 5 + 1).value_or(QJsonObject()));
        const QJsonArray oneMinute = chartRows(answers.at(i * 5 + 2).value_or(QJsonObject()));
        const QJsonArray daily = chartRows(answers.at(i * 5 + 3).value_or(QJsonObject()));
        const QJsonArray plainDaily = chartRows(answers.at(i * 5 + 4).value_or(QJsonObject()));
        ASSERT_FALSE(minutes.isEmpty());
        ASSERT_FALSE(oneMinute.isEmpty());
        ASSERT_FALSE(daily.isEmpty());
        // The daily request without an adjustment must return exactly the 5 candles it asked for.
        ASSERT_EQ(plainDaily.size(), 5);
        // Column 1 of an intraday row is compared with ZuiXinJia; in candle rows column 4 is
        // compared with it, and columns 2 and 3 with ZuiGaoJia and ZuiDiJia.
        EXPECT_DOUBLE_EQ(minutes.last()[1].toDouble(), last) << "the intraday line ends at the quote";
        EXPECT_DOUBLE_EQ(oneMinute.last()[4].toDouble(), last) << "the one-minute candles end at the quote";
        EXPECT_DOUBLE_EQ(daily.last()[4].toDouble(), last) << "the day's candle closes at the quote";
        EXPECT_DOUBLE_EQ(plainDaily.last()[4].toDouble(), last) << "the theme index or daily bars end at the quote";
        EXPECT_DOUBLE_EQ(daily.last()[2].toDouble(), quote["ZuiGaoJia"].toDouble());
        EXPECT_DOUBLE_EQ(daily.last()[3].toDouble(), quote["ZuiDiJia"].toDouble());
        // Minutes in order, one a slot.
        for (qsizetype m = 1; m < minutes.size(); ++m)
            ASSERT_GT(minutes.at(m)[0].toInteger(), minutes.at(m - 1)[0].toInteger());
    }
}

} // namespace
