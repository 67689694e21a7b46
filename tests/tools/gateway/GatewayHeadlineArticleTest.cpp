// The gateway's article side of the headlines: bodies that name their stocks and codes
// (one code inside a picture address), records lacking parts, the headline with markup
// characters, and the share and WeChat pages.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/HeadlineArticles.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Fixture for the headline tests; it reads headlines straight from the gateway's store and fetches
// pages and pictures over HTTP.
class GatewayHeadlineArticleTest : public qmtest::AppTest {
protected:
    // Every headline as the API serves it.
    QList<QJsonObject> allHeadlines()
    {
        // Flattens the per-day arrays into one list, in the order the days and entries are stored.
        QList<QJsonObject> all;
        for (const QJsonArray &day : gateway().headlines().days()) {
            for (const QJsonValue &value : day)
                all.append(value.toObject());
        }
        return all;
    }
    gwtest::HttpProbe _http;
};

using gwtest::HttpResult;

TEST_F(GatewayHeadlineArticleTest, BodiesNameTheirStocksAndCodesOneCodeInsideAPictureAddress)
{
    int withStocks = 0;
    bool noSmallPicture = false;
    for (const QJsonObject &h : allHeadlines()) {
        const QString content = h["content"].toString();
        EXPECT_FALSE(h["author"].toString().isEmpty());
        // At least one record must lack smallImgKey.
        noSmallPicture |= !h.contains("smallImgKey");
        const QJsonArray stocks = h["stocks"].toArray();
        // A headline without stocks must have no picture in its body.
        if (stocks.isEmpty()) {
            EXPECT_FALSE(content.contains("<img")) << h["_id"].toString().toStdString();
            continue;
        }
        ++withStocks;
        for (const QJsonValue &s : stocks) {
            // mid(2) drops the two-letter market prefix, e.g. "SH600000" gives "600000".
            const QString code = s["eCode"].toString().mid(2);
            EXPECT_GE(content.count(s["name"].toString()), 1);
            EXPECT_GE(content.count(code), 1);
        }
        const QString firstCode = stocks.first()["eCode"].toString().mid(2);
        // The first stock's code appears inside the chart picture's address, which is absolute on
        // the gateway.
        EXPECT_TRUE(content.contains("<img src=\"" + gateway().baseUrl() + "/img/chart-" + firstCode + ".png\""))
            << content.toStdString();
    }
    // More than ten headlines must carry stocks.
    EXPECT_GT(withStocks, 10);
    EXPECT_TRUE(noSmallPicture);

    // The markup headline's title, source and author must each contain '<', '&' and a double or
    // single quote.
    const QJsonObject markup = gateway().headlines().headline(gateway::HeadlineArticles::markupHeadlineId());
    for (const char *field : {"title", "source", "author"}) {
        const QString text = markup[field].toString();
        EXPECT_TRUE(text.contains('<') && text.contains('&') && (text.contains('"') || text.contains('\'')))
            << field << ": " << text.toStdString();
    }
}

// The app shows a body with no base address: its picture's address is absolute, on the
// gateway, and answers with a picture, in the list and in the one-headline reply alike.
TEST_F(GatewayHeadlineArticleTest, AnArticlesPictureHasAnAbsoluteAddressThatServesAPicture)
{
    const HttpResult list = _http.get(QUrl(gateway().baseUrl() + "/main/infos/appTopInfos?days=7&page=1"));
    ASSERT_EQ(list.status, 200);
    // Keeps the first headline with stocks found on the page; the isEmpty check skips every later
    // one.
    QJsonObject listed;
    for (const QJsonValue &day : QJsonDocument::fromJson(list.body).object()["payload"].toArray()) {
        for (const QJsonValue &headline : day.toArray()) {
            if (listed.isEmpty() && !headline["stocks"].toArray().isEmpty())
                listed = headline.toObject();
        }
    }
    ASSERT_FALSE(listed.isEmpty()) << "no headline with stocks on the first page";
    // The same headline fetched on its own by _id.
    const HttpResult one = _http.get(QUrl(gateway().baseUrl() + "/main/infos/topInfos/" + listed["_id"].toString()));
    ASSERT_EQ(one.status, 200);
    const QString content = QJsonDocument::fromJson(one.body).object()["payload"].toObject()["content"].toString();
    EXPECT_EQ(content, listed["content"].toString()) << "the list serves the same body";
    // Only the first <img src="..."> in the body is checked.
    const QRegularExpressionMatch src = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).match(content);
    ASSERT_TRUE(src.hasMatch()) << content.toStdString();
    const QUrl picture(src.captured(1));
    EXPECT_FALSE(picture.isRelative()) << picture.toString().toStdString();
    // The picture must point at the local gateway on its own port.
    EXPECT_EQ(picture.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(picture.port(), gateway().port());
    const HttpResult fetched = _http.get(picture);
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.contentType, QByteArray("image/png"));
    // The body must decode as an image, not merely be labelled image/png.
    EXPECT_FALSE(QImage::fromData(fetched.body).isNull());
}

TEST_F(GatewayHeadlineArticleTest, TheWeChatPageShowsTheCookieItGotAndTheSharePageItsId)
{
    const QString base = gateway().baseUrl();
    const auto page = _http.get(QUrl(base + "/wx/top-infos/t00n1"), {{"Cookie", "token=\"abc<\""}});
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<p id=\"newsId\">t00n1</p>")) << page.body.toStdString();
    EXPECT_TRUE(page.body.contains("<p id=\"cookie\">token=&quot;abc&lt;&quot;</p>")) << page.body.toStdString();

    // The share page only has to mention the newsId it was given.
    const auto share = _http.get(QUrl(base + "/m/?type=share&newsId=t00n1"));
    EXPECT_EQ(share.status, 200);
    EXPECT_TRUE(share.body.contains("t00n1"));

    // The small picture for t00n1 is served as a PNG.
    const auto picture = _http.get(QUrl(base + "/img/s-t00n1.png"));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, QByteArray("image/png"));
}

} // namespace
