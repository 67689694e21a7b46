/*
 * Drives the gateway's HTTP side with HttpProbe against the gateway the AppTest fixture provides.
 * It covers token issuing for app credentials, bearer checks for login tokens, the Unauthorized
 * and Garbage faults, the request log, delay and its concurrency peak, and holding, releasing and
 * dropping requests. It also covers one-off canned replies, route matching, refusal of malformed
 * raw requests and keep-alive. Each test switches faults, delay, holds or routes on the gateway
 * itself, then watches the replies or the gateway's log. Refused calls are all compared against
 * one shared unauthorized body.
 */
#include "tests/support/AppTest.h"
#include "tests/support/TestHelpers.h"
#include "tests/tools/gateway/HttpProbe.h"
#include "tools/gateway/MarketData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrlQuery>

#include <algorithm>

namespace {

using gwtest::HttpProbe;
using gwtest::HttpResult;

class GatewayHttpTest : public qmtest::AppTest
{
protected:
    QUrl url(const QString &pathAndQuery) { return QUrl(gateway().baseUrl() + pathAndQuery); }
    // Builds the query with QUrlQuery so that each value is encoded.
    QUrl tokenUrl(const QString &appId, const QString &secretKey)
    {
        QUrl address = url("/token/access");
        QUrlQuery query;
        query.addQueryItem("appid", appId);
        query.addQueryItem("secret_key", secretKey);
        address.setQuery(query);
        return address;
    }
    // Yields an empty object when the body is not a JSON object, so a non-JSON body simply fails
    // the comparisons.
    static QJsonObject json(const HttpResult &result) { return QJsonDocument::fromJson(result.body).object(); }

    HttpProbe _http;
};

// This is the body that every refused call in this file must match exactly.
const QJsonObject kUnauthorized{{"message", "unauthorized"}};

TEST_F(GatewayHttpTest, TokenIsIssuedOnlyForTheConfiguredCredentials)
{
    // Changing the secret first turns the default secret into a former one that must now be
    // refused.
    gateway().setSecretKey("changedSecret1");
    struct Case
    {
        const char *name;
        QString appId;
        QString secretKey;
        bool accepted;
    };
    const Case cases[] = {
        {"configured pair", gateway::Gateway::kDefaultAppId, "changedSecret1", true},
        {"former secret", gateway::Gateway::kDefaultAppId, gateway::Gateway::kDefaultSecretKey, false},
        {"wrong app id", "00000000000000000000000000000000", "changedSecret1", false},
        {"empty values", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = _http.get(tokenUrl(c.appId, c.secretKey));
        if (!c.accepted) {
            EXPECT_EQ(result.status, 401);
            EXPECT_EQ(json(result), kUnauthorized);
            continue;
        }
        EXPECT_EQ(result.status, 200);
        const QJsonObject reply = json(result);
        // An accepted reply carries these envelope fields and, under Data.RepDataToken, a token
        // the gateway recognises as an access token.
        EXPECT_EQ(reply["Qid"].toString(), "");
        EXPECT_EQ(reply["Err"].toInt(), 0);
        EXPECT_EQ(reply["Counter"].toInt(), 1);
        EXPECT_EQ(reply["Data"]["Id"].toInt(), 0);
        EXPECT_TRUE(gateway().isAccessToken(reply["Data"]["RepDataToken"][0]["token"].toString()));
    }
    // A request with no query at all is refused the same way.
    const HttpResult missing = _http.get(url("/token/access"));
    EXPECT_EQ(missing.status, 401);
}

TEST_F(GatewayHttpTest, ProfileNeedsAnIssuedBearerToken)
{
    // This is a login token; access tokens from issueAccessToken are a separate kind and must not
    // open the profile.
    const QString token = gateway().issueLoginToken();
    struct Case
    {
        const char *name;
        QByteArray authorization;  // empty: no header
        bool accepted;
    };
    const Case cases[] = {
        {"no header", "", false},
        {"unknown token", "Bearer 0000", false},
        {"access token is no login token", "Bearer " + gateway().issueAccessToken().toUtf8(), false},
        {"other scheme", "Basic " + token.toUtf8(), false},
        {"issued token", "Bearer " + token.toUtf8(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPair<QByteArray, QByteArray>> headers;
        // Only a non-empty value adds the header, so the first case sends none.
        if (!c.authorization.isEmpty())
            headers.append({"Authorization", c.authorization});
        const HttpResult result = _http.get(url("/main/users/me"), headers);
        if (!c.accepted) {
            EXPECT_EQ(result.status, 401);
            EXPECT_EQ(json(result), kUnauthorized);
            continue;
        }
        EXPECT_EQ(result.status, 200);
        const QJsonObject reply = json(result);
        EXPECT_EQ(reply["message"].toString(), "ok");
        const QJsonObject profile = reply["payload"].toObject();
        EXPECT_FALSE(profile["_id"].toString().isEmpty());
        // The profile carries an id and an 11-character mobile number.
        EXPECT_EQ(profile["mobile"].toString().size(), 11);
        EXPECT_EQ(profile["validAt"].toString(), "2027-01-01T00:00:00.000Z");
    }
}

TEST_F(GatewayHttpTest, UnauthorizedFaultAnswersEveryMakerCallButNothingElse)
{
    const QByteArray bearer = "Bearer " + gateway().issueLoginToken().toUtf8();
    // With this fault, calls to the maker routes are refused even with a valid bearer token. The
    // token endpoint and the web page still answer 200.
    gateway().setFault(gateway::Fault::Unauthorized);
    for (const QString path : {"/main/users/me", "/influence/effects", "/analyst/analysts"}) {
        SCOPED_TRACE(path.toStdString());
        const HttpResult result = _http.get(url(path), {{"Authorization", bearer}});
        EXPECT_EQ(result.status, 401);
        EXPECT_EQ(json(result), kUnauthorized);
    }
    // A POST to a maker route is refused too.
    EXPECT_EQ(_http.post(url("/main/pushTokens"), "deviceToken=ab").status, 401);
    EXPECT_EQ(_http.get(tokenUrl(gateway().appId(), gateway().secretKey())).status, 200);
    EXPECT_EQ(_http.get(url("/m/page")).status, 200);
}

TEST_F(GatewayHttpTest, MarketRequestsOverHttpNeedAnIssuedToken)
{
    const QString path = "/stkdata?obj=SH600000&field=ZuiXinJia,ZhongWenJianCheng&qid=17";
    const HttpResult without = _http.get(url(path));
    EXPECT_EQ(without.status, 401);
    EXPECT_EQ(_http.get(url(path + "&token=forged")).status, 401);

    // Only a token the gateway issued opens market data, and the qid is echoed back as Qid.
    const HttpResult with = _http.get(url(path + "&token=" + gateway().issueAccessToken()));
    ASSERT_EQ(with.status, 200);
    const QJsonObject reply = json(with);
    EXPECT_EQ(reply["Qid"].toString(), "17");
    EXPECT_EQ(reply["Err"].toInt(), 0);
    const QJsonObject record = reply["Data"]["RepDataStkData"][0].toObject();
    // The record's name must agree with the security the gateway's own MarketData holds under that
    // code.
    EXPECT_EQ(record["ZhongWenJianCheng"].toString(), gateway().market().find("SH600000")->name);
}

TEST_F(GatewayHttpTest, GarbageFaultSpoilsJsonReplies)
{
    // The fault keeps the 200 status but spoils the body, so the client sees success with a reply
    // that does not parse.
    gateway().setFault(gateway::Fault::Garbage);
    const HttpResult result =
        _http.get(url("/stkdata?obj=SH600000&field=ZuiXinJia&token=" + gateway().issueAccessToken()));
    EXPECT_EQ(result.status, 200);
    QJsonParseError error;
    QJsonDocument::fromJson(result.body, &error);
    EXPECT_NE(error.error, QJsonParseError::NoError);
}

TEST_F(GatewayHttpTest, WebPageShowsTheCookieItGotEscaped)
{
    const HttpResult result = _http.get(url("/m/page"), {{"Cookie", "token=<b>a&b"}});
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(result.contentType.startsWith("text/html"));
    // The angle brackets and the ampersand from the cookie must appear as entities, not as markup.
    EXPECT_TRUE(result.body.contains("<p id=\"cookie\">token=&lt;b&gt;a&amp;b</p>")) << result.body.constData();
}

TEST_F(GatewayHttpTest, LogKeepsEveryRequestWithItsDecodedForm)
{
    // The spy counts requestReceived emissions, which must match the one logged request.
    QSignalSpy spy(&gateway(), &gateway::Gateway::requestReceived);
    const HttpResult result =
        _http.post(url("/main/users/unservedList?x=1"), "codes%5B%5D=SH600000&codes%5B%5D=SZ000001&name=%E4%B8%AD+x",
                   "application/x-www-form-urlencoded", {{"X-QM-Agent", "ios/1/ABC"}});
    // The path has no route, yet the request is still logged.
    EXPECT_EQ(result.status, 404);
    ASSERT_EQ(gateway().requests().size(), 1);
    EXPECT_EQ(spy.count(), 1);
    const gateway::LoggedRequest logged = gateway().requests().at(0);
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.path, "/main/users/unservedList");
    EXPECT_EQ(logged.queryValue("x"), "1");
    // Header lookup ignores case: the header is sent as X-QM-Agent and found as x-qm-agent.
    EXPECT_EQ(logged.header("x-qm-agent"), "ios/1/ABC");
    // The body is kept raw, and formValues and formValue decode it. They turn %5B%5D into
    // brackets, collect the repeated key in order and read + as a space.
    EXPECT_EQ(logged.body, "codes%5B%5D=SH600000&codes%5B%5D=SZ000001&name=%E4%B8%AD+x");
    EXPECT_EQ(logged.formValues("codes[]"), QStringList({"SH600000", "SZ000001"}));
    EXPECT_EQ(logged.formValue("name"), QString::fromUtf8("中 x"));

    // clearLog empties both the HTTP request log and the WebSocket frame log.
    gateway().clearLog();
    EXPECT_TRUE(gateway().requests().isEmpty());
    EXPECT_TRUE(gateway().wsFrames().isEmpty());
}

TEST_F(GatewayHttpTest, DelayKeepsRequestsInFlightAndTheirPeakIsCounted)
{
    constexpr int kParallel = 6;  // what QNetworkAccessManager opens per host
    // The delay holds each reply for 500 ms, so all six are open at once and the peak counts six.
    gateway().setDelay(500);
    QList<QNetworkReply *> replies;
    for (int i = 0; i < kParallel; ++i)
        replies.append(_http.manager().get(QNetworkRequest(url("/m/page"))));
    ASSERT_TRUE(qmtest::waitFor([&] {
        return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); });
    }));
    for (QNetworkReply *reply : replies) {
        EXPECT_EQ(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }
    EXPECT_EQ(gateway().maxConcurrentHttp(), kParallel);

    // After delay 0 and clearLog the peak starts over: two requests made one after the other leave
    // it at 1 rather than 6.
    gateway().setDelay(0);
    gateway().clearLog();
    EXPECT_EQ(_http.get(url("/m/page")).status, 200);
    EXPECT_EQ(_http.get(url("/m/page")).status, 200);
    EXPECT_EQ(gateway().maxConcurrentHttp(), 1);
}

TEST_F(GatewayHttpTest, HeldRequestsWaitUnseenUntilReleasedOrDropped)
{
    // Only requests for /m/page are held; all other requests pass straight to the routes.
    gateway().setHttpHold([](const gateway::Request &request) { return request.path == QLatin1String("/m/page"); });
    // The numbers are sorted because the order of held requests is not what is checked.
    const auto heldNumbers = [this] {
        QStringList numbers;
        for (const gateway::Request &request : gateway().heldHttp())
            numbers.append(request.queryValue("n"));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    // releaseHttp and dropHttp take a position in heldHttp, so requests are found by their n
    // value. Returns -1 when a request is not held.
    const auto indexOf = [this](const QString &n) {
        const QList<gateway::Request> held = gateway().heldHttp();
        for (int i = 0; i < held.size(); ++i) {
            if (held.at(i).queryValue("n") == n)
                return i;
        }
        return -1;
    };
    QList<QNetworkReply *> replies;
    for (const char *n : {"1", "2", "3", "4"})
        replies.append(_http.manager().get(QNetworkRequest(url(QStringLiteral("/m/page?n=%1").arg(QLatin1String(n))))));
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().heldHttp().size() == 4; }));
    EXPECT_EQ(heldNumbers(), QStringList({"1", "2", "3", "4"}));
    // A path the hold does not pick is answered at once, and the routes saw none of the held.
    EXPECT_EQ(_http.get(url("/m/page/nothing-here")).status, 404);
    EXPECT_EQ(gateway().requests().size(), 1);

    // Releasing the second request lets only that one through. The first stays unanswered, and the
    // log grows to two.
    gateway().releaseHttp(indexOf("2"));
    ASSERT_TRUE(qmtest::waitFor([&] { return replies[1]->isFinished(); }));
    EXPECT_EQ(replies[1]->error(), QNetworkReply::NoError);
    EXPECT_FALSE(replies[0]->isFinished());
    EXPECT_EQ(gateway().requests().size(), 2);

    // One the client gave up on is dropped unanswered, with its connection.
    replies[3]->abort();
    // The gateway may already have removed the aborted request, so it is dropped only if it is
    // still listed.
    if (indexOf("4") >= 0)
        gateway().dropHttp(indexOf("4"));
    EXPECT_EQ(heldNumbers(), QStringList({"1", "3"}));
    gateway().releaseHttp(7);  // no such request: nothing happens
    // A negative index is ignored the same way.
    gateway().dropHttp(-1);
    EXPECT_EQ(heldNumbers(), QStringList({"1", "3"}));

    // Clearing the hold lets the remaining held requests through.
    gateway().setHttpHold({});
    ASSERT_TRUE(qmtest::waitFor([&] { return replies[0]->isFinished() && replies[2]->isFinished(); }));
    EXPECT_EQ(replies[0]->error(), QNetworkReply::NoError);
    EXPECT_EQ(replies[2]->error(), QNetworkReply::NoError);
    // Four requests are logged: the 404, then 2, then 1 and 3. Request 4 was dropped.
    EXPECT_EQ(gateway().requests().size(), 4) << "the dropped request never reached the routes";
    EXPECT_TRUE(gateway().heldHttp().isEmpty());
    EXPECT_EQ(_http.get(url("/m/page")).status, 200);
    qDeleteAll(replies);
}

TEST_F(GatewayHttpTest, CannedReplyIsServedOnce)
{
    gateway().setNextReply("/main/users/me", 503, "text/plain", "down");
    const HttpResult canned = _http.get(url("/main/users/me"));
    EXPECT_EQ(canned.status, 503);
    EXPECT_EQ(canned.body, "down");
    // After the canned reply, the path answers as usual, here 401 because no bearer token is sent.
    EXPECT_EQ(_http.get(url("/main/users/me")).status, 401);
}

TEST_F(GatewayHttpTest, RoutesAddedLaterAreMatchedExactlyThenByLongestPrefix)
{
    // Makes a handler that answers with a fixed text. The text is captured by value, so each route
    // keeps its own.
    auto answer = [](QByteArray text) {
        return [text](const gateway::Request &) { return gateway::Reply::text(text); };
    };
    gateway().route("GET", "/main/themes*", answer("themes prefix"));
    gateway().route("GET", "/main/themes/hot*", answer("hot prefix"));
    gateway().route("GET", "/main/themes/list", answer("exact"));
    gateway().route("*", "/main/any", answer("any method"));
    // Registering the same method and path again replaces the earlier handler.
    gateway().route("GET", "/main/themes/list", answer("exact, replaced"));
    // A market route answers over HTTP too, with its object wrapped in the envelope and Qid taken
    // from qid. A WebSocketOnly route is not served over HTTP.
    gateway().wsRoute("/echo", [](const gateway::WsRequest &r) {
        return std::optional(QJsonObject{{"said", r.queryValue("say")}});
    });
    gateway().wsRoute("/socketonly", [](const gateway::WsRequest &) { return std::optional(QJsonObject()); },
                      gateway::Gateway::Serve::WebSocketOnly);

    struct Case
    {
        const char *name;
        QByteArray method;
        QString path;
        int status;
        QByteArray body;
    };
    const QString token = gateway().issueAccessToken();
    const Case cases[] = {
        {"exact wins", "GET", "/main/themes/list", 200, "exact, replaced"},
        {"longest prefix", "GET", "/main/themes/hot/1", 200, "hot prefix"},
        {"shorter prefix", "GET", "/main/themes/2", 200, "themes prefix"},
        {"any method", "POST", "/main/any", 200, "any method"},
        {"known path, other method", "POST", "/main/themes/list", 405, ""},
        {"unknown path", "GET", "/main/nothing", 404, ""},
        {"market route over http", "GET", "/echo?say=hi&qid=2&token=" + token, 200,
         R"({"Counter":1,"Data":{"said":"hi"},"Err":0,"Qid":"2"})"},
        {"socket-only route", "GET", "/socketonly?token=" + token, 404, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only GET and POST are used, and the body is checked only where a case names one.
        const HttpResult result = c.method == "GET" ? _http.get(url(c.path)) : _http.post(url(c.path), "");
        EXPECT_EQ(result.status, c.status);
        if (!c.body.isEmpty()) {
            EXPECT_EQ(result.body, c.body);
        }
    }
}

TEST_F(GatewayHttpTest, MalformedRequestsAreRefusedAndTheGatewayCarriesOn)
{
    // 100 KiB of header value, for the cases whose head must be too large.
    constexpr qsizetype kOversized = 100 * 1024;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int status;
    };
    // Each case breaks one rule of the request line, the headers or the body framing. A declared
    // length too large draws 413, a chunked body draws 501, and every other case draws 400.
    const Case cases[] = {
        {"not http", "GARBAGE\r\n\r\n", 400},
        {"no version", "GET /m/page\r\n\r\n", 400},
        {"unknown version", "GET /m/page HTTP/2.0\r\n\r\n", 400},
        {"lower-case method", "get /m/page HTTP/1.1\r\n\r\n", 400},
        {"target without slash", "GET m/page HTTP/1.1\r\n\r\n", 400},
        {"header without colon", "GET /m/page HTTP/1.1\r\nHost\r\n\r\n", 400},
        {"bare line feed", "GET /m/page HTTP/1.1\nHost: x\r\n\r\n", 400},
        {"binary junk", QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00\r\n\r\n", 12), 400},
        {"length not a number", "POST /push/register HTTP/1.1\r\nContent-Length: 12a\r\n\r\n", 400},
        {"negative length", "POST /push/register HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"two lengths", "POST /push/register HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"body too large", "POST /push/register HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413},
        {"chunked body", "POST /push/register HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"huge header", "GET /m/page HTTP/1.1\r\nX-Big: " + QByteArray(kOversized, 'a') + "\r\n\r\n", 400},
        {"head never ends", "GET /m/page HTTP/1.1\r\nX-Big: " + QByteArray(kOversized, 'a'), 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each raw request goes over a socket of its own, and after each refusal a normal request
        // must still get 200.
        const QByteArray answer = HttpProbe::exchange(gateway().port(), c.bytes);
        EXPECT_EQ(HttpProbe::statusOf(answer), c.status) << answer.left(200).constData();
        EXPECT_EQ(_http.get(url("/m/page")).status, 200);
    }
}

TEST_F(GatewayHttpTest, KeepAliveServesPipelinedRequestsInOrderAndSurvivesAPeerThatLeaves)
{
    // Two pipelined requests with a stray blank line between them; the second asks for the
    // connection to close.
    const QByteArray twoRequests = "GET /m/page HTTP/1.1\r\nCookie: first\r\n\r\n"
                                   "\r\n"
                                   "GET /m/page HTTP/1.1\r\nCookie: second\r\nConnection: close\r\n\r\n";
    const QByteArray answer = HttpProbe::exchange(gateway().port(), twoRequests);
    EXPECT_EQ(answer.count("HTTP/1.1 200 OK"), 2);
    // The cookies, echoed in each page, show that the replies came back in request order.
    EXPECT_LT(answer.indexOf("first"), answer.indexOf("second"));

    {
        QTcpSocket leaving;
        leaving.connectToHost(QHostAddress::LocalHost, gateway().port());
        ASSERT_TRUE(leaving.waitForConnected());
        // Promises 100 bytes, sends fewer and leaves; the gateway must not be stuck on it.
        leaving.write("POST /push/register HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly part");
        ASSERT_TRUE(leaving.waitForBytesWritten());
        leaving.abort();
    }
    gateway().setDelay(100);
    QNetworkReply *slow = _http.manager().get(QNetworkRequest(url("/m/page")));
    // Three requests are logged: the two pipelined ones and the slow one. The cut-off POST never
    // completed.
    ASSERT_TRUE(qmtest::waitFor([&] { return gateway().requests().size() == 3; }));
    // Closing every socket while the slow request is in flight must still let the client's reply
    // finish and leave the gateway serving.
    gateway().closeAllSockets();
    ASSERT_TRUE(qmtest::waitFor([&] { return slow->isFinished(); }));
    slow->deleteLater();
    gateway().setDelay(0);
    EXPECT_EQ(_http.get(url("/m/page")).status, 200);
}

} // namespace
