// What the searches ask of the gateway: the code lookup over HTTP (limits, matching,
// the extra codes), the themes, the headline and analyst searches and their switches.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/SearchRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

namespace {

using gwtest::HttpResult;

// Fixture that queries the gateway's /kbspirit lookup and reads the rows back out of its nested
// reply.
class GatewaySearchTest : public qmtest::AppTest {
protected:
    // Each call issues a fresh access token and asks for JSON output. The input is percent-encoded
    // before QUrlQuery adds it, so non-Latin names survive the trip. The rows sit four levels
    // deep: Data, the first result block, its first JieGuo entry, then ShuJu. A missing level
    // turns into an undefined value and then an empty array rather than a failure, so a reply with
    // no matches reads as no rows.
    QJsonArray lookup(const QString &input, int count = 20)
    {
        QUrl url(gateway().baseUrl() + QStringLiteral("/kbspirit"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("input"), QString::fromLatin1(QUrl::toPercentEncoding(input)));
        query.addQueryItem(QStringLiteral("output"), QStringLiteral("json"));
        query.addQueryItem(QStringLiteral("count"), QString::number(count));
        query.addQueryItem(QStringLiteral("token"), gateway().issueAccessToken());
        url.setQuery(query);
        const HttpResult result = _http.get(url);
        EXPECT_EQ(result.status, 200);
        const QJsonObject data = QJsonDocument::fromJson(result.body).object().value("Data").toObject();
        return data.value("RepDataJianPanBaoShuChu")[0]["JieGuo"][0]["ShuJu"].toArray();
    }
    // Reduces rows to their DaiMa values in reply order, so a comparison with a QStringList checks
    // order as well as membership.
    static QStringList codes(const QJsonArray &rows)
    {
        QStringList list;
        for (const QJsonValue &row : rows)
            list.append(row["DaiMa"].toString());
        return list;
    }

    gwtest::HttpProbe _http;
};

TEST_F(GatewaySearchTest, LookupMatchesCodesNamesAndInitialsAtMostTwenty)
{
    // Input 6 matches more than twenty rows, so count both shrinks the list (5 gives 5) and is
    // capped at twenty (50 gives 20).
    EXPECT_EQ(lookup(QStringLiteral("6")).size(), 20);
    EXPECT_EQ(lookup(QStringLiteral("6"), 5).size(), 5);
    EXPECT_EQ(lookup(QStringLiteral("6"), 50).size(), 20);
    EXPECT_TRUE(lookup(QString()).isEmpty());
    EXPECT_EQ(codes(lookup(QStringLiteral("600000"))), QStringList{QStringLiteral("SH600000")});
    EXPECT_TRUE(codes(lookup(QStringLiteral("sh6000"))).contains(QStringLiteral("SH600000"))) << "any case";
    EXPECT_TRUE(codes(lookup(QStringLiteral("000001"))).contains(QStringLiteral("SH000001"))) << "indexes too";
    // Each extra code is looked up by its digits alone, since mid(2) drops the two-letter market
    // prefix, and it must be the sole match.
    for (const char *extra : {"SH688001", "SH900901", "SZ200011", "SZ300750"})
        EXPECT_EQ(codes(lookup(QLatin1String(extra).mid(2))), QStringList{QLatin1String(extra)});

    const QJsonObject first = lookup(QStringLiteral("600000")).first().toObject();
    const QString name = first["MingCheng"].toString();
    // The name comes from the reply and the initials from SearchRoutes::initialsOf, so the check
    // holds whatever names the data carries. The initials are upper-cased to show that matching
    // ignores case.
    EXPECT_TRUE(codes(lookup(name)).contains(QStringLiteral("SH600000")));
    const QString initials = gateway::SearchRoutes::initialsOf(name);
    EXPECT_TRUE(codes(lookup(initials.toUpper())).contains(QStringLiteral("SH600000")));
    EXPECT_FALSE(first["ShuXing"].toString().isEmpty());
}

TEST_F(GatewaySearchTest, ThemesSomeWithoutALeadStockAndTheFailingSwitch)
{
    const HttpResult result = _http.get(QUrl(gateway().baseUrl() + QStringLiteral("/main/themes")));
    ASSERT_EQ(result.status, 200);
    const QJsonArray themes = QJsonDocument::fromJson(result.body).object()["payload"].toArray();
    ASSERT_EQ(themes.size(), gateway::SearchRoutes::kThemeCount);
    int withoutStock = 0;
    // Every theme code must start with B$, and at least one theme must lack a stock key.
    for (const QJsonValue &entry : themes) {
        EXPECT_TRUE(entry["theme"]["eCode"].toString().startsWith(QStringLiteral("B$")));
        withoutStock += entry.toObject().contains("stock") ? 0 : 1;
    }
    EXPECT_GT(withoutStock, 0);
    // The switch is set after a successful read, so the same route is seen both serving and
    // failing.
    gateway().search().setFailingPath(QStringLiteral("/main/themes"));
    EXPECT_EQ(_http.get(QUrl(gateway().baseUrl() + QStringLiteral("/main/themes"))).status, 500);
}

TEST_F(GatewaySearchTest, HeadlineSearchIsABareArrayAndAnalystsFilterByKeyword)
{
    const HttpResult news = _http.get(QUrl(gateway().baseUrl() + QStringLiteral("/main/api/news/search/%E8%8A%AF")));
    ASSERT_EQ(news.status, 200);
    const QJsonDocument doc = QJsonDocument::fromJson(news.body);
    ASSERT_TRUE(doc.isArray());
    // The headline search answers with a bare top-level array rather than the object wrapper the
    // other routes use; six hits are expected for this keyword.
    EXPECT_EQ(doc.array().size(), 6);
    EXPECT_TRUE(doc.array().first()["title"].toString().startsWith(QStringLiteral("芯")));

    QUrl analysts(gateway().baseUrl() + QStringLiteral("/analyst/analysts"));
    // The second analyst's full name, and its surname, which the made-up names share.
    const QString name = gateway::SearchRoutes::analystNames().at(1);
    QUrlQuery byName;
    byName.addQueryItem(QStringLiteral("keyword"), name);
    analysts.setQuery(byName);
    const QJsonArray found = QJsonDocument::fromJson(_http.get(analysts).body).object()["payload"].toArray();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()["name"].toString(), name);
    EXPECT_EQ(found.first()["_id"].toString(), QStringLiteral("a002"));
    QUrlQuery bySurname;
    // Searching by the first character alone must return exactly as many analysts as contain that
    // character anywhere in their names, counted over the same name list the gateway serves.
    bySurname.addQueryItem(QStringLiteral("keyword"), name.left(1));
    analysts.setQuery(bySurname);
    const QJsonArray sharing = QJsonDocument::fromJson(_http.get(analysts).body).object()["payload"].toArray();
    const qsizetype expected = std::count_if(gateway::SearchRoutes::analystNames().begin(), gateway::SearchRoutes::analystNames().end(),
                                             [&](const QString &n) { return n.contains(name.left(1)); });
    EXPECT_EQ(sharing.size(), expected);
    const QJsonArray words =
        QJsonDocument::fromJson(_http.get(QUrl(gateway().baseUrl() + QStringLiteral("/analyst/words"))).body)
            .object()["payload"]
            .toArray();
    // The words list mixes kinds; these checks pin analyst as the first entry and stock as the
    // second.
    ASSERT_EQ(words.size(), 6);
    EXPECT_EQ(words[1]["rtype"].toString(), QStringLiteral("stock"));
    EXPECT_EQ(words[0]["rtype"].toString(), QStringLiteral("analyst"));
}

TEST_F(GatewaySearchTest, FollowingThemesLogsCodesAndTheMessageSwitchRefuses)
{
    const QUrl url(gateway().baseUrl() + QStringLiteral("/main/users/favorTheme"));
    // The theme code is form-encoded, %24 being the dollar sign, so the log records B$1001.
    HttpResult ok = _http.post(url, "associatedKey=B%241001");
    EXPECT_EQ(QJsonDocument::fromJson(ok.body).object()["message"].toString(), QStringLiteral("ok"));
    gateway().search().setReplyMessage(QStringLiteral("tooMany"));
    HttpResult refused = _http.post(url, "associatedKey=B%241002");
    EXPECT_EQ(QJsonDocument::fromJson(refused.body).object()["message"].toString(), QStringLiteral("tooMany"));
    // Only the accepted follow is logged, with a + prefix; the request refused with tooMany leaves
    // no entry.
    EXPECT_EQ(gateway().search().themeFollowLog(), QStringList{QStringLiteral("+B$1001")});
}

} // namespace
