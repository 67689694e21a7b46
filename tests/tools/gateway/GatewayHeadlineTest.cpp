// The gateway's headline feed: days of every size with and without pictures, summaries
// and relations, seven days a page, influence values some too small or missing, the
// image host, the explanation page and the switches.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using gwtest::HttpResult;

class GatewayHeadlineTest : public qmtest::AppTest {
protected:
    // Fetches from the fixture's gateway and reports any status other than the expected one
    // together with the path. It returns the body's top-level object, which is empty when the body
    // is not a JSON object.
    QJsonObject getJson(const QString &pathAndQuery, int status = 200)
    {
        const HttpResult result = _http.get(QUrl(gateway().baseUrl() + pathAndQuery));
        EXPECT_EQ(result.status, status) << pathAndQuery.toStdString();
        return QJsonDocument::fromJson(result.body).object();
    }
    gwtest::HttpProbe _http;
};

TEST_F(GatewayHeadlineTest, DaysHoldZeroToEightHeadlinesSomeWithoutPartsDayZeroToday)
{
    // Each day is an array of headline objects, and day 0 is the newest. Having at least 28 days
    // means there are at least four full pages of seven.
    const auto &days = gateway().headlines().days();
    ASSERT_GE(days.size(), 28);
    QSet<int> sizes;
    bool noPicture = false, noSummary = false, noStocks = false, noThemes = false;
    for (const QJsonArray &day : days) {
        sizes.insert(int(day.size()));
        for (const QJsonValue &v : day) {
            const QJsonObject h = v.toObject();
            // Each flag turns true once any headline lacks that key, so the check below asks that
            // every part goes missing somewhere.
            noPicture |= !h.contains("imgKey");
            noSummary |= !h.contains("summary");
            noStocks |= !h.contains("stocks");
            noThemes |= !h.contains("themes");
        }
    }
    // Every day size from 0 to 8 must occur, and no other size.
    EXPECT_EQ(sizes, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(noPicture && noSummary && noStocks && noThemes);
    // Day 0 is the market day, 09:00 Beijing time on; day d the trading day d days before.
    const QString today = gateway().marketDay().toString(Qt::ISODate);
    // 09:00 at UTC+8 is 01:00 UTC, hence the suffix on the day's first headline.
    EXPECT_EQ(days.first().first()["publishedAt"].toString(), today + "T01:00:00.000Z");
    EXPECT_TRUE(days.at(5).first()["publishedAt"].toString().startsWith(
        gateway().marketDay().addDays(-7).toString(Qt::ISODate)))
        << "five trading days back is a week back";
}

TEST_F(GatewayHeadlineTest, ListPagesHoldSevenDaysAndTheTotal)
{
    const QJsonObject first = getJson("/main/infos/appTopInfos?days=7&page=1");
    EXPECT_EQ(first["payload"].toArray().size(), 7);
    EXPECT_EQ(first["payload"][0], gateway().headlines().days().first());
    EXPECT_EQ(first["pageInfo"]["totalNum"].toInt(), gateway().headlines().headlineCount());
    const QJsonObject last = getJson("/main/infos/appTopInfos?days=7&page=5");
    // Page 5 holds what is left after four full pages. Page 6 lies past the end and comes back
    // empty rather than failing.
    EXPECT_EQ(last["payload"].toArray().size(), gateway::HeadlineRoutes::kDayCount - 4 * gateway::HeadlineRoutes::kDaysPerPage);
    EXPECT_TRUE(getJson("/main/infos/appTopInfos?days=7&page=6")["payload"].toArray().isEmpty());
    // Asking for three days a page is refused with 400.
    getJson("/main/infos/appTopInfos?days=3&page=1", 400);

    // Normally the first payload entry is a day array, as compared above; with a bad day it
    // arrives as an object in that place.
    gateway().headlines().setBadDay(true);
    EXPECT_TRUE(getJson("/main/infos/appTopInfos?days=7&page=1")["payload"][0].isObject());
    // After this call, the list path answers 500.
    gateway().headlines().setFailingPath("/main/infos/appTopInfos");
    getJson("/main/infos/appTopInfos?days=7&page=1", 500);
}

TEST_F(GatewayHeadlineTest, InfluenceValuesForTheAskedIdsSomeTooSmallSomeMissing)
{
    QStringList ids;
    for (const QJsonValue &v : gateway().headlines().days().at(1))
        ids.append(v["_id"].toString());
    // An unknown id and a trailing empty entry ride along. Every returned rid must be one of the
    // real ids, and fewer than all of them get a value.
    const QJsonArray payload =
        getJson("/influence/effects/topInfo?rids=" + ids.join(',') + ",unknown,")["payload"].toArray();
    EXPECT_GT(payload.size(), 0);
    EXPECT_LT(payload.size(), ids.size());
    bool tiny = false;
    for (const QJsonValue &v : payload) {
        EXPECT_TRUE(ids.contains(v["rid"].toString()));
        tiny |= v["effect"].toDouble() < 1e-10;
    }
    EXPECT_TRUE(tiny);
    // Asking for no ids at all gives an empty payload.
    EXPECT_TRUE(getJson("/influence/effects/topInfo?rids=")["payload"].toArray().isEmpty());
}

TEST_F(GatewayHeadlineTest, OneHeadlinePicturesAndTheExplanationPage)
{
    const QString id = gateway().headlines().days().first().first()["_id"].toString();
    EXPECT_EQ(getJson(QStringLiteral("/main/infos/topInfos/") + id).value("payload").toObject().value("_id").toString(), id);
    getJson(QStringLiteral("/main/infos/topInfos/nothing"), 404);
    // The picture path is built from the headline id, and the body must decode as an image.
    const HttpResult picture = _http.get(QUrl(gateway().baseUrl() + "/img/p-" + id + ".png"));
    EXPECT_EQ(picture.status, 200);
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());
    const HttpResult page = _http.get(QUrl(gateway().baseUrl() + "/m/?type=explain-effect"));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains(QByteArrayLiteral("explain-effect")));
}

} // namespace
