// The maker's watch-list API of the gateway: the list, adds and deletes of the
// logged-in user, and the switches for a failing status and a message other than "ok".
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace {

using gwtest::HttpResult;

// Content type for the add requests; the DELETE helper sets the same type on its own.
const QByteArray kForm = "application/x-www-form-urlencoded";

// SetUp logs in anew for each test and keeps the Bearer header, which the list, add and remove
// helpers all send.
class GatewayFavorStockTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        _bearer = {{"Authorization", "Bearer " + gateway().issueLoginToken().toUtf8()}};
    }

    // One address serves GET for the list, POST for adds and DELETE for removals.
    QUrl url() { return QUrl(gateway().baseUrl() + gateway::FavorStocks::kPath); }
    HttpResult list() { return _http.get(url(), _bearer); }
    // The code goes into the form body unencoded.
    HttpResult add(const QString &code) { return _http.post(url(), "associatedKey=" + code.toUtf8(), kForm, _bearer); }
    // Builds the DELETE by hand because it carries a form body, which
    // QNetworkAccessManager::deleteResource cannot send.
    HttpResult remove(const QByteArray &body)
    {
        QNetworkRequest request(url());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        for (const auto &[name, value] : _bearer)
            request.setRawHeader(name, value);
        QNetworkReply *reply = _http.manager().sendCustomRequest(request, "DELETE", body);
        // If the wait times out, the expectation fails but the reply is still read below.
        EXPECT_TRUE(qmtest::waitFor([reply] { return reply->isFinished(); }));
        // The status is 0 when no HTTP status arrived; the content type is left empty.
        HttpResult result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), {}, reply->readAll()};
        // deleteLater frees the reply once control returns to the event loop, after its body has
        // been read.
        reply->deleteLater();
        return result;
    }
    static QJsonObject json(const HttpResult &result) { return QJsonDocument::fromJson(result.body).object(); }
    gateway::FavorStocks &favor() { return gateway().favorStocks(); }

    gwtest::HttpProbe _http;
    QList<QPair<QByteArray, QByteArray>> _bearer;
};

// The whole reply of a successful add or delete; comparing whole objects also checks that no
// payload key is present.
const QJsonObject kOk{{"message", "ok"}};

TEST_F(GatewayFavorStockTest, AddsGoOnTopAndDeletesTakeEveryKeyGiven)
{
    // Even an empty list carries a payload key, as an empty array.
    EXPECT_EQ(json(list()), (QJsonObject{{"message", "ok"}, {"payload", QJsonArray{}}}));

    EXPECT_EQ(json(add("SH600000")), kOk);
    EXPECT_EQ(json(add("SZ000001")), kOk);
    const QJsonArray payload = json(list())["payload"].toArray();
    ASSERT_EQ(payload.size(), 2);
    // The newest add comes first.
    EXPECT_EQ(payload.at(0)["eCode"].toString(), "SZ000001");
    EXPECT_EQ(payload.at(0)["iCode"].toString(), favor().iCodeOf("SZ000001"));
    EXPECT_EQ(payload.at(0)["name"].toString(), gateway().market().find("SZ000001")->name);
    EXPECT_EQ(payload.at(1)["eCode"].toString(), "SH600000");

    // An unknown code is answered with the message stockNotFound and leaves the list unchanged.
    EXPECT_EQ(json(add("SH699999"))["message"].toString(), "stockNotFound");
    EXPECT_EQ(favor().codes(), QStringList({"SZ000001", "SH600000"}));

    // %5B%5D is an encoded "[]", so the body repeats associatedKeys[] once per code, and both
    // codes go in one call.
    EXPECT_EQ(json(remove("associatedKeys%5B%5D=SZ000001&associatedKeys%5B%5D=SH600000")), kOk);
    EXPECT_TRUE(favor().codes().isEmpty());
}

TEST_F(GatewayFavorStockTest, SwitchesRefuseWithoutChangingTheList)
{
    // Adds and deletes answer the set message and change nothing, while the list is still served
    // with "ok".
    favor().setCodes({"SH600000"});
    favor().setReplyMessage("duplicated");
    EXPECT_EQ(json(add("SZ000001")), (QJsonObject{{"message", "duplicated"}}));
    EXPECT_EQ(json(remove("associatedKeys%5B%5D=SH600000")), (QJsonObject{{"message", "duplicated"}}));
    EXPECT_EQ(json(list())["message"].toString(), "ok") << "the list is served as usual";
    EXPECT_EQ(favor().codes(), QStringList({"SH600000"}));

    favor().setReplyMessage("ok");
    // The message is reset first, so the 500 case tests the status switch alone: list, add and
    // delete each answer 500 with the body serverError.
    favor().setFailStatus(500);
    for (const HttpResult &result : {list(), add("SZ000001"), remove("associatedKeys%5B%5D=SH600000")}) {
        EXPECT_EQ(result.status, 500);
        EXPECT_EQ(json(result), (QJsonObject{{"message", "serverError"}}));
    }
    EXPECT_EQ(favor().codes(), QStringList({"SH600000"}));
}

TEST_F(GatewayFavorStockTest, OnlyALoggedInUserIsServed)
{
    struct Case {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    const Case cases[] = {
        {"no login", {}},
        {"a token it did not issue", {{"Authorization", "Bearer not-issued"}}},
    };
    // Neither a missing header nor an unissued Bearer token gets through, for GET or POST, and the
    // list stays empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult get = _http.get(url(), c.headers);
        EXPECT_EQ(get.status, 401);
        EXPECT_EQ(json(get), (QJsonObject{{"message", "unauthorized"}}));
        EXPECT_EQ(_http.post(url(), "associatedKey=SH600000", kForm, c.headers).status, 401);
    }
    EXPECT_TRUE(favor().codes().isEmpty());
}

} // namespace
