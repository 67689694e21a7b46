// The gateway's article side of the headlines: bodies that name their stocks and codes
// (one code inside a picture address), records lacking parts, the headline with markup
// characters, and the share and WeChat pages.
#include "tests/support/AppTest.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/HeadlineArticles.h"
#include "tools/gateway/HeadlineRoutes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class GatewayHeadlineArticleTest : public qmtest::AppTest {
protected:
    QList<QJsonObject> allHeadlines()
    {
        QList<QJsonObject> all;
        for (const QJsonArray &day : gateway().headlines().days()) {
            for (const QJsonValue &value : day)
                all.append(value.toObject());
        }
        return all;
    }
    gwtest::HttpProbe _http;
};

TEST_F(GatewayHeadlineArticleTest, BodiesNameTheirStocksAndCodesOneCodeInsideAPictureAddress)
{
    int withStocks = 0;
    bool noSmallPicture = false;
    for (const QJsonObject &h : allHeadlines()) {
        const QString content = h["content"].toString();
        EXPECT_FALSE(h["author"].toString().isEmpty());
        noSmallPicture |= !h.contains("smallImgKey");
        const QJsonArray stocks = h["stocks"].toArray();
        if (stocks.isEmpty()) {
            EXPECT_FALSE(content.contains("<img")) << h["_id"].toString().toStdString();
            continue;
        }
        ++withStocks;
        for (const QJsonValue &s : stocks) {
            const QString code = s["eCode"].toString().mid(2);
            EXPECT_GE(content.count(s["name"].toString()), 1);
            EXPECT_GE(content.count(code), 1);
        }
        const QString firstCode = stocks.first()["eCode"].toString().mid(2);
        EXPECT_TRUE(content.contains("<img src=\"chart-" + firstCode + ".png\"")) << content.toStdString();
    }
    EXPECT_GT(withStocks, 10);
    EXPECT_TRUE(noSmallPicture);

    const QJsonObject markup = gateway().headlines().headline(gateway::HeadlineArticles::markupHeadlineId());
    for (const char *field : {"title", "source", "author"}) {
        const QString text = markup[field].toString();
        EXPECT_TRUE(text.contains('<') && text.contains('&') && (text.contains('"') || text.contains('\'')))
            << field << ": " << text.toStdString();
    }
}

TEST_F(GatewayHeadlineArticleTest, TheWeChatPageShowsTheCookieItGotAndTheSharePageItsId)
{
    const QString base = gateway().baseUrl();
    const auto page = _http.get(QUrl(base + "/wx/top-infos/t00n1"), {{"Cookie", "token=\"abc<\""}});
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<p id=\"newsId\">t00n1</p>")) << page.body.toStdString();
    EXPECT_TRUE(page.body.contains("<p id=\"cookie\">token=&quot;abc&lt;&quot;</p>")) << page.body.toStdString();

    const auto share = _http.get(QUrl(base + "/m/?type=share&newsId=t00n1"));
    EXPECT_EQ(share.status, 200);
    EXPECT_TRUE(share.body.contains("t00n1"));

    const auto picture = _http.get(QUrl(base + "/img/s-t00n1.png"));
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, QByteArray("image/png"));
}

} // namespace
