// The gateway's company data (F10) and the maker's abnormal-move posts and their pages.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/F10Routes.h"
#include "tools/gateway/MonitorRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using gwtest::HttpProbe;
using gwtest::HttpResult;

// Every call in this file defaults to this code; the tests below expect exactly one F10 element
// for it, ten holders in its newest holder report and posts on its abnormal-move list.
const QString kStock = QStringLiteral("SH600003");

// A fresh fixture, and so a fresh access token, is made for each test; the helpers build F10 GET
// addresses from path, code and token and unwrap the reply array stored under Data and then the
// route's output key.
class GatewayF10Test : public qmtest::AppTest
{
protected:
    // Code and token are appended as they are, unescaped, e.g. ("/f10/gsgk", "SH600003", t) gives
    // base/f10/gsgk?obj=SH600003&token=t; the raw result is returned so tests can check a 401 or
    // 500 status themselves.
    HttpResult f10(const QString &path, const QString &code, const QString &token)
    {
        return _http.get(QUrl(gateway().baseUrl() + path + "?obj=" + code + "&token=" + token));
    }
    // The reply array's elements; fails the test when the answer is no 200.
    QJsonArray elements(const QString &path, const QString &output, const QString &code = kStock)
    {
        // This always sends the token issued in SetUp, so any status other than 200 here points at
        // the route, not the login check.
        const HttpResult result = f10(path, code, _token);
        EXPECT_EQ(result.status, 200) << path.toStdString();
        // A body that is not JSON, or lacks Data or the output key, yields an empty array rather
        // than an exception, so a broken reply shows up in the caller as a size mismatch.
        return QJsonDocument::fromJson(result.body).object()["Data"][output].toArray();
    }
    QJsonObject element(const QString &path, const QString &output, const QString &code = kStock)
    {
        // On an empty array at(0) is an undefined value and toObject gives an empty object, so
        // later lookups on it return empty values instead of crashing.
        return elements(path, output, code).at(0).toObject();
    }

    void SetUp() override
    {
        AppTest::SetUp();
        // Issued after the base SetUp and again for every test, so no test relies on a token left
        // over from another.
        _token = gateway().issueAccessToken();
    }

    HttpProbe _http;
    QString _token;
};

// One row per F10 route: the query path, the key under Data that holds the reply array, and keys
// its single element must contain. Spellings differ between rows ("OutPut", "data") and are
// matched exactly.
struct PathCase {
    const char *path;
    const char *output;
    QStringList keys;  // of the element
};

const PathCase kPaths[] = {
    {"/f10/gsgk", "RepDataF10GsgkOutput", {"RegionName", "bgdz", "dmdzyx", "gsmc", "gswz", "obj", "ssrq", "zyfw"}},
    {"/f10/zygc", "RepDataF10ZygcOutput", {"Obj", "Data"}},
    {"/f10/gbfh/fhkg", "RepDataF10GbfhFhkgOutput", {"Obj", "Data"}},
    {"/f10/glc", "RepDataF10GlcOutPut", {"Obj", "data"}},
    {"/f10/gbfh/gbjg", "RepDataF10GbfhGbjgOutput", {"Obj", "Data"}},
    {"/f10/gdjc/sjkzr", "RepDataF10GdjcSjkzrOutPut", {"Obj", "mc"}},
    {"/f10/gdjc/sdgd", "RepDataF10GdjcSdgdOutput", {"Obj", "Data"}},
    {"/f10/gdjc/gdhs", "RepDataF10GdjcGdhsOutput", {"Obj", "Data"}},
    {"/f10/cwts/zycwzb", "RepDataF10CwtsZycwzbOutput", {"Obj", "Data"}},
    {"/f10/cwts/lrfpbzy", "RepDataF10CwtsLrfpbzyOutput", {"Obj", "Data"}},
    {"/f10/cwts/zcfzbzy", "RepDataF10CwtsZcfzbzyOutput", {"Obj", "Data"}},
    {"/f10/cwts/xjllbzy", "RepDataF10CwtsXjllbzyOutput", {"Obj", "Data"}},
};

TEST_F(GatewayF10Test, EveryPathAnswersOneElementForAStockAndNoneForAnIndexOrUnknownCode)
{
    // Only the counts are compared; a path spelled wrongly in the table still fails, because
    // elements() expects status 200 for it.
    ASSERT_EQ(gateway::f10::paths().size(), std::size(kPaths));
    for (const PathCase &c : kPaths) {
        SCOPED_TRACE(c.path);
        const QJsonArray known = elements(c.path, c.output);
        ASSERT_EQ(known.size(), 1);
        for (const QString &key : c.keys)
            EXPECT_TRUE(known.at(0).toObject().contains(key)) << key.toStdString();
        // Both the index-style code and the unknown code must still answer 200, checked inside
        // elements(), but with an empty array.
        EXPECT_TRUE(elements(c.path, c.output, "SH000001").isEmpty());
        EXPECT_TRUE(elements(c.path, c.output, "XX999999").isEmpty());
    }
}

TEST_F(GatewayF10Test, ATokenItDidNotIssueGets401)
{
    // An unissued string and an empty token are both refused with the same 401 body.
    for (const QString &token : {QStringLiteral("not-issued"), QString()}) {
        const HttpResult result = f10("/f10/gsgk", kStock, token);
        EXPECT_EQ(result.status, 401);
        EXPECT_EQ(QJsonDocument::fromJson(result.body).object()["message"].toString(), "unauthorized");
    }
}

TEST_F(GatewayF10Test, TheErrorSwitchFailsOnePathOnly)
{
    // The switch names a single path: two 500s in a row show it keeps failing rather than failing
    // once, the neighbouring path still answers 200, and an empty string switches it off.
    gateway().setFailingF10Path("/f10/gdjc/sdgd");
    EXPECT_EQ(f10("/f10/gdjc/sdgd", kStock, _token).status, 500);
    EXPECT_EQ(f10("/f10/gdjc/sdgd", kStock, _token).status, 500);
    EXPECT_EQ(f10("/f10/gdjc/gdhs", kStock, _token).status, 200);
    gateway().setFailingF10Path(QString());
    EXPECT_EQ(f10("/f10/gdjc/sdgd", kStock, _token).status, 200);
}

TEST_F(GatewayF10Test, PeriodsComeOldestFirstWithServerDates)
{
    const QRegularExpression stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)");
    struct Case {
        const char *path;
        const char *output;
        const char *dateKey;
        // The number of periods expected for kStock on that route.
        int count;
    };
    const Case cases[] = {
        {"/f10/cwts/zycwzb", "RepDataF10CwtsZycwzbOutput", "date", 8},
        {"/f10/cwts/lrfpbzy", "RepDataF10CwtsLrfpbzyOutput", "date", 8},
        {"/f10/cwts/zcfzbzy", "RepDataF10CwtsZcfzbzyOutput", "date", 8},
        {"/f10/cwts/xjllbzy", "RepDataF10CwtsXjllbzyOutput", "date", 8},
        {"/f10/gdjc/gdhs", "RepDataF10GdjcGdhsOutput", "date", 5},
        {"/f10/gbfh/fhkg", "RepDataF10GbfhFhkgOutput", "Date", 5},
        {"/f10/gdjc/sdgd", "RepDataF10GdjcSdgdOutput", "date", 2},
        {"/f10/zygc", "RepDataF10ZygcOutput", "date", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // The route's first element holds its own Data array, one entry per period.
        const QJsonArray periods = element(c.path, c.output)["Data"].toArray();
        ASSERT_EQ(periods.size(), c.count);
        // Starts empty, so the first date always compares greater than it.
        QString previous;
        for (const QJsonValue &period : periods) {
            const QString date = period[c.dateKey].toString();
            EXPECT_TRUE(stamp.match(date).hasMatch()) << date.toStdString();
            // Strictly greater, so a repeated date fails just as a reversed order does.
            EXPECT_GT(date, previous);
            previous = date;
        }
    }
}

TEST_F(GatewayF10Test, AmountsCarryTheirUnitAndSomeAreNegative)
{
    // yuanStockCode() is the one stock reported in 元; kStock must report 万元.
    for (const QString &code : {kStock, gateway::f10::yuanStockCode()}) {
        SCOPED_TRACE(code.toStdString());
        const QString unit = code == gateway::f10::yuanStockCode() ? "元" : "万元";
        bool negative = false;
        // The three financial statement routes; a single negative amount in any of them is enough
        // for the stock.
        for (const auto &[path, output] : {std::pair{"/f10/cwts/lrfpbzy", "RepDataF10CwtsLrfpbzyOutput"},
                                           std::pair{"/f10/cwts/zcfzbzy", "RepDataF10CwtsZcfzbzyOutput"},
                                           std::pair{"/f10/cwts/xjllbzy", "RepDataF10CwtsXjllbzyOutput"}}) {
            for (const QJsonValue &period : element(path, output, code)["Data"].toArray()) {
                EXPECT_EQ(period["dw"].toString(), unit);
                // Each field of each period is read as text; a value that is not a JSON string
                // gives an empty string and can never count as negative.
                for (const QString &key : period.toObject().keys())
                    negative = negative || period[key].toString().startsWith('-');
            }
        }
        EXPECT_TRUE(negative);
    }
    // Amounts are texts, as the vendor sends them.
    const QJsonObject first = element("/f10/cwts/lrfpbzy", "RepDataF10CwtsLrfpbzyOutput")["Data"][0].toObject();
    // isString checks the JSON type, so amounts sent as numbers would fail here.
    EXPECT_TRUE(first["yysr"].isString());
}

TEST_F(GatewayF10Test, HoldersComeLargestFirstAndOneStockHasTwelve)
{
    for (const QString &code : {kStock, gateway::f10::twelveHoldersCode()}) {
        SCOPED_TRACE(code.toStdString());
        // last() picks the final period, which the ordering test above requires to be the newest,
        // and its own Data holds the holder rows.
        const QJsonArray holders =
            element("/f10/gdjc/sdgd", "RepDataF10GdjcSdgdOutput", code)["Data"].toArray().last()["Data"].toArray();
        // kStock must list ten holders and twelveHoldersCode() twelve.
        EXPECT_EQ(holders.size(), code == kStock ? 10 : 12);
        for (qsizetype i = 1; i < holders.size(); ++i)
            EXPECT_GT(holders[i - 1]["Zzgs"].toString().toDouble(), holders[i]["Zzgs"].toString().toDouble());
        for (const QJsonValue &holder : holders) {
            EXPECT_FALSE(holder["Gdmc"].toString().isEmpty());
            // Only the key's presence is required; its value may be empty.
            EXPECT_TRUE(holder.toObject().contains("Zjqk"));
        }
    }
}

TEST_F(GatewayF10Test, ListsHoldFivePlansSixManagersAndNegativeHolderChanges)
{
    const QJsonArray plans = element("/f10/gbfh/fhkg", "RepDataF10GbfhFhkgOutput")["Data"].toArray();
    // Five dividend plans for kStock.
    ASSERT_EQ(plans.size(), 5);
    // One plan with no amount at all, one with two.
    int none = 0;
    int two = 0;
    for (const QJsonValue &plan : plans) {
        int amounts = 0;
        for (const char *key : {"Mgsg", "Mgzz", "Mgp", "Mgfh"})
            amounts += plan.toObject().contains(key) ? 1 : 0;
        none += amounts == 0;
        two += amounts == 2;
    }
    EXPECT_EQ(none, 1);
    EXPECT_EQ(two, 2);
    EXPECT_EQ(element("/f10/glc", "RepDataF10GlcOutPut")["data"].toArray().size(), 6);
    bool fewer = false;
    // At least one date's Hbbh text must start with a minus sign.
    for (const QJsonValue &date : element("/f10/gdjc/gdhs", "RepDataF10GdjcGdhsOutput")["Data"].toArray())
        fewer = fewer || date["Hbbh"].toString().startsWith('-');
    EXPECT_TRUE(fewer);
}

// The abnormal-move route is called with no token. Every case answers 200 with message "ok"; only
// sourceType "0" on a stock that has posts carries a payload.
TEST_F(GatewayF10Test, AbnormalNewsOfAKnownStockAndNoPayloadForOtherTypes)
{
    struct Case {
        const char *name;
        QString code;
        QString sourceType;
        bool payload;
    };
    const Case cases[] = {
        {"news of a stock", kStock, "0", true},
        {"a source type of no medium", kStock, "7", false},
        {"an unknown code", "XX999999", "0", false},
        {"the stock without posts", gateway::monitor::noPayloadCode(), "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result =
            _http.get(QUrl(gateway().baseUrl() + "/main/stocks/" + c.code + "/abnormal?sourceType=" + c.sourceType));
        ASSERT_EQ(result.status, 200);
        const QJsonObject reply = QJsonDocument::fromJson(result.body).object();
        EXPECT_EQ(reply["message"].toString(), "ok");
        // Without posts the payload key is missing altogether, not an empty array.
        ASSERT_EQ(reply.contains("payload"), c.payload);
        if (!c.payload)
            continue;
        const QJsonArray posts = reply["payload"].toArray();
        ASSERT_FALSE(posts.isEmpty());
        for (const QJsonValue &post : posts) {
            for (const char *key : {"title", "date", "source", "context"})
                EXPECT_FALSE(post[key].toString().isEmpty()) << key;
            // The date text must be exactly 14 characters long.
            EXPECT_EQ(post["date"].toString().size(), 14);
        }
    }
}

// A post's link, on the maker's news list or on a medium's, opens a page that shows the
// post: its title and its text (the summary the medium's list gave).
TEST_F(GatewayF10Test, EveryPostsLinkOpensAPageWithItsTitleAndText)
{
    // link names the list field that holds the post's address: "context" for news, "url" for the
    // other source types.
    struct Case {
        const char *name;
        QString sourceType;
        const char *link;
        const char *text; // the list's field that the page's text repeats; none for news
    };
    const Case cases[] = {
        {"news", "0", "context", nullptr},
        {"microblog", "4", "url", "summary"},
        {"forum", "2", "url", "summary"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult list =
            _http.get(QUrl(gateway().baseUrl() + "/main/stocks/" + kStock + "/abnormal?sourceType=" + c.sourceType));
        const QJsonArray posts = QJsonDocument::fromJson(list.body).object()["payload"].toArray();
        ASSERT_FALSE(posts.isEmpty());
        for (const QJsonValue &post : posts) {
            // Asked on the gateway's own address: one post's link names another host of it.
            const QUrl link(post[c.link].toString());
            SCOPED_TRACE(link.toString().toStdString());
            // Only the path and query of the link are reused, on the gateway's own base address,
            // so a link naming another host still reaches this gateway.
            const HttpResult page = _http.get(QUrl(gateway().baseUrl() + link.path() + "?" + link.query()));
            ASSERT_EQ(page.status, 200);
            EXPECT_TRUE(page.contentType.startsWith("text/html"));
            const QString html = QString::fromUtf8(page.body);
            const QString title = post["title"].toString();
            ASSERT_FALSE(title.isEmpty());
            // The title is compared in its HTML-escaped form, so a title containing markup
            // characters must appear escaped in the page.
            EXPECT_TRUE(html.contains("<h1 id=\"title\">" + title.toHtmlEscaped() + "</h1>")) << html.toStdString();
            // [^<]+ captures the text up to the first tag, so the text must be non-empty and
            // contain no tags.
            const QRegularExpression text(QStringLiteral("<p id=\"text\">([^<]+)</p>"));
            const QRegularExpressionMatch found = text.match(html);
            ASSERT_TRUE(found.hasMatch()) << html.toStdString();
            if (c.text)
                EXPECT_EQ(found.captured(1), post[c.text].toString().toHtmlEscaped());
            else
                EXPECT_TRUE(found.captured(1).contains(title.left(4))) << "the news text names the stock";
        }
    }
    // Each of these post keys, from an unknown code to a bare code with no suffix, must get 404
    // from the page route.
    for (const char *unknown : {"XX999999-1", "SH600003-3", "SH600003-7-0", "SH600003-4-8", "SH600003"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(_http.get(QUrl(gateway().baseUrl() + "/m/page?post=" + unknown)).status, 404);
    }
}

} // namespace
