// The gateway's followed-theme API and the themes' influence values: each user's list,
// set-top, the login check, the switches, and the two forms of "effects".
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/FavorThemes.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QUrlQuery>

namespace {

using gwtest::HttpResult;

// Content type for the form bodies of the set-top and follow posts.
const QByteArray kThemeForm = "application/x-www-form-urlencoded";

class GatewayFavorThemeTest : public qmtest::AppTest {
protected:
    // Each call issues a new login token, so two calls act as two users with separate lists.
    QList<QPair<QByteArray, QByteArray>> bearer()
    {
        return {{"Authorization", "Bearer " + gateway().issueLoginToken().toUtf8()}};
    }
    QUrl url(const char *path) { return QUrl(gateway().baseUrl() + QString::fromLatin1(path)); }
    static QJsonObject json(const HttpResult &result) { return QJsonDocument::fromJson(result.body).object(); }
    // Collects each payload entry's theme.eCode, in the order served.
    static QStringList eCodes(const HttpResult &result)
    {
        QStringList codes;
        for (const QJsonValue &entry : json(result)["payload"].toArray())
            codes.append(entry["theme"]["eCode"].toString());
        return codes;
    }
    // The query items are encoded by QUrlQuery, and no Authorization header is sent.
    HttpResult effects(const QList<QPair<QString, QString>> &items)
    {
        QUrl u = url(gateway::FavorThemes::kEffectsPath);
        QUrlQuery query;
        query.setQueryItems(items);
        u.setQuery(query);
        return _http.get(u, {});
    }

    gwtest::HttpProbe _http;
};

TEST_F(GatewayFavorThemeTest, EachUserHasAListThatFollowsSetTopAndTheFollowCalls)
{
    // The seed starts every user's list; "B$nothing" never appears in a list, so codes the gateway
    // does not know are dropped.
    gateway().favorThemes().setSeed({"B$993001", "B$1001", "B$nothing"});
    const auto me = bearer();
    const auto other = bearer();
    const HttpResult first = _http.get(url(gateway::FavorThemes::kListPath), me);
    EXPECT_EQ(eCodes(first), (QStringList{"B$993001", "B$1001"}));
    const QJsonObject block = json(first)["payload"][0].toObject();
    EXPECT_EQ(block["theme"]["name"].toString(), "新能源车");
    EXPECT_EQ(block["theme"]["iCode"].toString(), "T993001");
    EXPECT_FALSE(block["stock"]["name"].toString().isEmpty());

    // %24 is an encoded "$", so the body names B$1001; the unknown B$404 is answered
    // themeNotFound.
    EXPECT_EQ(json(_http.post(url(gateway::FavorThemes::kSetTopPath), "associatedKey=B%241001", kThemeForm, me))["message"], "ok");
    EXPECT_EQ(json(_http.post(url(gateway::FavorThemes::kSetTopPath), "associatedKey=B%24404", kThemeForm, me))["message"],
              "themeNotFound");
    // Following B$993002 puts it on top, ahead of B$1001, which set-top had just moved up.
    EXPECT_EQ(json(_http.post(QUrl(gateway().baseUrl() + "/main/users/favorTheme"), "associatedKey=B%24993002",
                              kThemeForm, me))["message"],
              "ok");
    EXPECT_EQ(eCodes(_http.get(url(gateway::FavorThemes::kListPath), me)), (QStringList{"B$993002", "B$1001", "B$993001"}));
    // The other user's list keeps the seed order, untouched by the first user's calls.
    EXPECT_EQ(eCodes(_http.get(url(gateway::FavorThemes::kListPath), other)), (QStringList{"B$993001", "B$1001"}));
}

TEST_F(GatewayFavorThemeTest, LoginAndSwitches)
{
    // Without a login both the list and set-top answer 401.
    EXPECT_EQ(_http.get(url(gateway::FavorThemes::kListPath), {}).status, 401);
    EXPECT_EQ(_http.post(url(gateway::FavorThemes::kSetTopPath), "associatedKey=B%241001", kThemeForm, {}).status, 401);
    const auto me = bearer();
    // With payloadMissing the list reply is only {"message":"ok"}; it is switched off before the
    // next case.
    gateway().favorThemes().setPayloadMissing(true);
    EXPECT_EQ(json(_http.get(url(gateway::FavorThemes::kListPath), me)), (QJsonObject{{"message", "ok"}}));
    gateway().favorThemes().setPayloadMissing(false);
    gateway().favorThemes().setFailStatus(500);
    EXPECT_EQ(_http.get(url(gateway::FavorThemes::kListPath), me).status, 500);
    // The effects route has its own failure status, separate from the list's 500, which is still
    // set here.
    gateway().favorThemes().setEffectsFailStatus(503);
    EXPECT_EQ(effects({{"rids", "a,"}}).status, 503);
}

TEST_F(GatewayFavorThemeTest, EffectsByIdsAndAsADailySeries)
{
    // Empty entries in rids are skipped and the order is kept, so two values come back and the
    // second is B$1.index.
    const QJsonArray latest = json(effects({{"rids", "B$993001.index,,B$1.index,"}}))["payload"].toArray();
    ASSERT_EQ(latest.size(), 2);
    EXPECT_EQ(latest.at(1)["rid"].toString(), "B$1.index");
    // effectOf gives the same value the route serves.
    EXPECT_DOUBLE_EQ(latest.at(1)["effect"].toDouble(), gateway::FavorThemes::effectOf("B$1.index"));

    const QJsonArray series = json(effects({{"rid", "B$993001.index"}, {"count", "50"}}))["payload"].toArray();
    ASSERT_EQ(series.size(), 50);
    // Calendar days up to today in Beijing by the gateway's clock.
    gateway().setNow(QDateTime(QDate(2026, 12, 13), QTime(16, 30), QTimeZone::utc()));
    const QJsonArray beijingSeries = json(effects({{"rid", "B$993001.index"}, {"count", "50"}}))["payload"].toArray();
    ASSERT_EQ(beijingSeries.size(), 50);
    EXPECT_EQ(beijingSeries.last()["date"].toString(), "2026-12-14");
    EXPECT_EQ(beijingSeries.first()["date"].toString(), "2026-10-26");
    // nullopt returns the gateway to its real clock, the one the first series was fetched under.
    gateway().setNow(std::nullopt);
    const QDate today = gateway().beijingToday();
    EXPECT_EQ(series.first()["date"].toString(), today.addDays(-49).toString(Qt::ISODate));
    EXPECT_EQ(series.last()["date"].toString(), today.toString(Qt::ISODate));
    // A series' last day carries the same value the latest-effects call gives for that rid.
    EXPECT_DOUBLE_EQ(series.last()["effect"].toDouble(), latest.at(0)["effect"].toDouble());
}

} // namespace
