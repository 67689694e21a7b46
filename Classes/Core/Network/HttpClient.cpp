/*
 * Builds and issues every HTTP request of the app through one RequestQueue. Each public verb fills
 * a Call with the request, verb, body, handling and optional archive path, using apiRequest,
 * getWithUrlString, the gateway token or the open-platform helpers, and send enqueues it. send
 * answers through a ReplaySubject: first with any archived copy read from disk, then with the
 * reply or error the queue callback reports, writing successful archived replies back to disk.
 * GETs are wrapped by cancellable, which counts subscribers and cancels the queued ticket when the
 * last one disposes before the reply arrives. A 401 goes through message, which may clear the
 * login token and send on forcedLogouts.
 */
#include "Classes/Core/Network/HttpClient.h"

#include "Classes/Core/Network/FormEncoder.h"
#include "Classes/Core/Network/Md5Digest.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Reactive/Subject.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

namespace core::network {

namespace {

constexpr int kUnauthorizedStatus = 401;
constexpr char kUnauthorizedCode[] = "unauthorized";
constexpr char kMessageKey[] = "message";
constexpr char kArchiveFilePrefix[] = "archiveFile_";
// Filled with the app version and a fresh upper-case UUID, giving "ios/<version>/<36-character
// UUID>", so the agent differs on each run.
constexpr char kAgentFormat[] = "ios/%1/%2";
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
constexpr char kJsonContentType[] = "application/json";

// Setting names read by getGatewayAccessToken, each passed to Config::secret together with the
// fallback value defined beside it.
constexpr char kAppIdSetting[] = "QUILLMERE_GATEWAY_APPID";
constexpr char kDefaultAppId[] = "6b1f0e4c2a9d47c3b8e5f7a1d2c3b4e5";
constexpr char kSecretKeySetting[] = "QUILLMERE_GATEWAY_SECRET";
constexpr char kDefaultSecretKey[] = "q7Wm2Kx9Lp4R";
// The open platform's client id and secret are deployment values with no default.
constexpr char kOpenClientIdSetting[] = "QUILLMERE_OPEN_PLATFORM_CLIENT_ID";
constexpr char kOpenClientSecretSetting[] = "QUILLMERE_OPEN_PLATFORM_CLIENT_SECRET";

// Characters that may stand in an address as they are; everything else, "%" too,
// is written as %XX of its UTF-8 bytes.
constexpr char kAddressCharacters[] = "-._~:/?#[]@!$&'()*+,;=";

// 36 characters, upper-case hexadecimal digits in groups 8-4-4-4-12.
QString newUuidText()
{
    // WithoutBraces drops the "{}", and toUpper turns the hex digits upper-case.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString escapedAddress(const QString &address)
{
    // Built once; every character outside letters, digits and this set is escaped, "%" and spaces
    // included, so an address that already holds "%20" comes out as "%2520".
    static const QByteArray kKeep = QByteArray(kAddressCharacters);
    return QString::fromLatin1(address.toUtf8().toPercentEncoding(kKeep));
}

// Appends an encoded query to the address's own, as "?q" or "&q".
QUrl urlWithQuery(const QString &address, const QByteArray &query)
{
    QUrl url(address, QUrl::TolerantMode);
    // An empty query leaves the address untouched, with no trailing "?".
    if (query.isEmpty())
        return url;
    // FullyEncoded keeps the existing escapes, so the join stays byte-exact: "x?a=1" plus "b=2"
    // gives "x?a=1&b=2".
    const QString own = url.query(QUrl::FullyEncoded);
    const QString added = QString::fromLatin1(query);
    url.setQuery(own.isEmpty() ? added : own + u'&' + added, QUrl::TolerantMode);
    return url;
}

int statusOf(const reactive::Error &error)
{
    // A missing status key reads as 0, which never equals 401.
    return error.userInfo.value(QString::fromLatin1(RequestQueue::kStatusKey)).toInt();
}

} // namespace

HttpClient &HttpClient::shareRequest()
{
    // The QPointer turns null if the application object deletes the client, and the next call then
    // makes a new one.
    static QPointer<HttpClient> instance;
    if (!instance)
        instance = new HttpClient(QCoreApplication::instance());
    return *instance;
}

void HttpClient::holdRequests()
{
    _queue->hold();
}

void HttpClient::releaseRequests()
{
    _queue->release();
}

// _agent and _openId are fixed here for the object's lifetime; _openId is the UUID's 32 hex digits
// without dashes.
HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , _queue(new RequestQueue(this))
    , _agent(QString::fromLatin1(kAgentFormat).arg(core::storage::SettingsStore::getAppVersion(), newUuidText()))
    , _openId(newUuidText().remove(u'-'))
{
}

// These overloads only fill in defaults: no archive, and the main API unless a type is given.
reactive::Signal<QJsonObject> HttpClient::getWithMethod(const QString &method, const QVariantMap &param)
{
    return apiRequest(Verb::Get, method, param, false, RequestTypeMain);
}

reactive::Signal<QJsonObject> HttpClient::getWithMethod(const QString &method, const QVariantMap &param, int type)
{
    return apiRequest(Verb::Get, method, param, false, type);
}

reactive::Signal<QJsonObject> HttpClient::getWithMethod(const QString &method, const QVariantMap &param,
                                                         bool shouldArchive)
{
    return apiRequest(Verb::Get, method, param, shouldArchive, RequestTypeMain);
}

reactive::Signal<QJsonObject> HttpClient::getWithMethod(const QString &method, const QVariantMap &param,
                                                         bool shouldArchive, int type)
{
    return apiRequest(Verb::Get, method, param, shouldArchive, type);
}

reactive::Signal<QJsonArray> HttpClient::getArrayWithMethod(const QString &method, const QVariantMap &param)
{
    // acceptsArray lets the queue accept a bare array, which is read back under kArrayReplyKey; an
    // object reply has no such key and gives an empty array.
    return apiRequest(Verb::Get, method, param, false, RequestTypeMain, true).map([](const QJsonObject &reply) {
        return reply.value(QLatin1String(RequestQueue::kArrayReplyKey)).toArray();
    });
}

reactive::Signal<QJsonArray> HttpClient::getListWithMethod(const QString &method, const QVariantMap &param)
{
    return apiRequest(Verb::Get, method, param, false, RequestTypeMain, true).map([](const QJsonObject &reply) {
        const QJsonValue bare = reply.value(QLatin1String(RequestQueue::kArrayReplyKey));
        // A bare array wins when present; otherwise {"payload":[1,2]} gives [1,2], and any other
        // object gives [].
        return bare.isArray() ? bare.toArray() : reply.value(QLatin1String("payload")).toArray();
    });
}

reactive::Signal<QJsonArray> HttpClient::getArrayWithMethodSegment(const QString &method, const QString &segment)
{
    // An address keeps no "%2E": "." and ".." would be read as the folder itself or the
    // one above, another endpoint. Nothing can be found under them, so nothing is asked.
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        return reactive::Signal<QJsonArray>::just(QJsonArray());
    // Passing "." to be excluded escapes dots too, so "a.b/c" becomes "/a%2Eb%2Fc". The tail is
    // appended after escapedAddress, so it is not escaped a second time.
    const QString tail = QLatin1Char('/') + QString::fromLatin1(segment.toUtf8().toPercentEncoding(QByteArray(), "."));
    return apiRequest(Verb::Get, method, {}, false, RequestTypeMain, true, tail).map([](const QJsonObject &reply) {
        return reply.value(QLatin1String(RequestQueue::kArrayReplyKey)).toArray();
    });
}

reactive::Signal<QJsonObject> HttpClient::getWithMethodSegment(const QString &method, const QString &segment,
                                                                const QString &rest, int type)
{
    // Same guard and escaping as getArrayWithMethodSegment; rest is appended exactly as given.
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        return reactive::Signal<QJsonObject>::just(QJsonObject());
    const QString tail = QLatin1Char('/') + QString::fromLatin1(segment.toUtf8().toPercentEncoding(QByteArray(), "."))
        + rest;
    return apiRequest(Verb::Get, method, {}, false, type, false, tail);
}

reactive::Signal<QJsonObject> HttpClient::postWithMethod(const QString &method, const QVariantMap &param)
{
    return apiRequest(Verb::Post, method, param, false, RequestTypeMain);
}

reactive::Signal<QJsonObject> HttpClient::postWithMethod(const QString &method, const QVariantMap &param, int type)
{
    return apiRequest(Verb::Post, method, param, false, type);
}

reactive::Signal<QJsonObject> HttpClient::putWithMethod(const QString &method, const QVariantMap &param)
{
    return apiRequest(Verb::Put, method, param, false, RequestTypeMain);
}

reactive::Signal<QJsonObject> HttpClient::deleteWithMethod(const QString &method, const QVariantMap &param)
{
    return apiRequest(Verb::Delete, method, param, false, RequestTypeMain);
}

reactive::Signal<QJsonObject> HttpClient::deleteWithMethod(const QString &method, const QVariantMap &param,
                                                            int type)
{
    return apiRequest(Verb::Delete, method, param, false, type);
}

reactive::Signal<QJsonObject> HttpClient::getWithUrlString(const QString &urlString, const QVariantMap &param)
{
    Call call;
    // Parameters are added to whatever query urlString already carries. The address is not run
    // through escapedAddress and gets no Authorization header.
    call.request = baseRequest(urlWithQuery(urlString, FormEncoder::queryString(param)));
    call.verb = "GET";
    call.handling = Handling::AbsoluteGet;
    return send(std::move(call));
}

reactive::Signal<QJsonObject> HttpClient::getGatewayAccessToken()
{
    return getGatewayAccessToken(false);
}

reactive::Signal<QJsonObject> HttpClient::getGatewayAccessToken(bool reportFailure)
{
    // The secret travels in the query because the gateway asks for it there; the
    // address is therefore never logged or put into an error text.
    const QVariantMap param{
        {QStringLiteral("appid"), foundation::Config::secret(kAppIdSetting, QString::fromLatin1(kDefaultAppId))},
        {QStringLiteral("secret_key"),
         foundation::Config::secret(kSecretKeySetting, QString::fromLatin1(kDefaultSecretKey))},
    };
    Call call;
    call.request = baseRequest(
        urlWithQuery(UrlTable::at(UrlTable::GatewayTokenAccess), FormEncoder::queryString(param)));
    call.verb = "GET";
    // With TokenFetch, send drops the error, so on failure the plain overload's signal neither
    // sends a value nor ends.
    call.handling = reportFailure ? Handling::TokenFetchReportingFailure : Handling::TokenFetch;
    return send(std::move(call));
}

QString HttpClient::getUrlByMethodName(const QString &method, int type) const
{
    // Any type other than Influence or Analyst uses the main base, so type 7 gives "<main
    // base>/<method>".
    int base = UrlTable::MainApiBase;
    if (type == RequestTypeInfluence)
        base = UrlTable::InfluenceApiBase;
    else if (type == RequestTypeAnalyst)
        base = UrlTable::AnalystApiBase;
    return UrlTable::at(base) + u'/' + method;
}

QString HttpClient::cachePathForUrl(const QString &url) const
{
    // The first 8 bytes of SHA-1, read big-endian and kept non-negative, so that an
    // address names the same file in every run.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1);
    // Reads digest bytes 0 to 7 as one number, with byte 0 the most significant.
    const quint64 leading = qFromBigEndian<quint64>(digest.constData());
    // Clearing the top bit keeps the key non-negative, so the file name never holds a "-"; for
    // example, 0x8000000000000001 becomes 1.
    const qint64 key = qint64(leading & quint64(std::numeric_limits<qint64>::max()));
    return QDir(foundation::Config::cachesPath()).filePath(QString::fromLatin1(kArchiveFilePrefix) + QString::number(key));
}

QString HttpClient::message(const reactive::Error &failure)
{
    // A body that is not JSON, or has no string "message", leaves text null.
    const QByteArray body = failure.userInfo.value(QString::fromLatin1(RequestQueue::kBodyKey)).toString().toUtf8();
    const QJsonValue value = QJsonDocument::fromJson(body).object().value(QLatin1String(kMessageKey));
    const QString text = value.isString() ? value.toString() : QString();
    // Only a 401 whose message contains "unauthorized" goes further; every other failure just
    // returns its text.
    if (statusOf(failure) != kUnauthorizedStatus || !text.contains(QLatin1String(kUnauthorizedCode)))
        return text;
    // Once the token has been removed, later 401s find it empty, so forcedLogouts fires only once
    // per stored login.
    if (core::storage::SettingsStore::getLoginToken().isEmpty())
        return text;
    core::storage::SettingsStore::removeLoginToken();
    _forcedLogouts.sendNext({});
    return text;
}

reactive::Signal<QJsonObject> HttpClient::apiRequest(Verb verb, const QString &method, const QVariantMap &param,
                                                      bool shouldArchive, int type, bool acceptsArray,
                                                      const QString &escapedTail)
{
    const QString address = getUrlByMethodName(method, type);
    // The same encoding goes into the query for a GET and into the form body for the other verbs.
    const QByteArray encoded = FormEncoder::queryString(param);
    Call call;
    if (verb == Verb::Get) {
        // Only the base address is escaped here; escapedTail comes escaped from its caller. The
        // archive path is derived from this address before the query is added.
        const QString escaped = escapedAddress(address) + escapedTail;
        call.request = baseRequest(urlWithQuery(escaped, encoded));
        call.verb = "GET";
        if (shouldArchive)
            call.archivePath = cachePathForUrl(escaped);
    } else {
        call.request = baseRequest(QUrl(address, QUrl::TolerantMode));
        call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
        call.body = encoded;
        // Anything that is neither Get nor Post is sent as PUT or DELETE according to the verb.
        call.verb = verb == Verb::Post ? "POST" : verb == Verb::Put ? "PUT" : "DELETE";
    }
    // Read at every request, so a logout takes the header away from the next one.
    const QString token = core::storage::SettingsStore::getLoginToken();
    if (!token.isEmpty()) {
        call.request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // A redirect must not carry the login token to another host.
        call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                  QNetworkRequest::SameOriginRedirectPolicy);
    }
    // Only the array-reading methods set this attribute; the queue accepts a bare-array reply only
    // when it is present.
    if (acceptsArray)
        call.request.setAttribute(RequestQueue::kAcceptsArrayAttribute, true);
    call.handling = Handling::ApiRequest;
    return send(std::move(call));
}

QNetworkRequest HttpClient::baseRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // Every request, absolute or by path, carries the same per-run agent header.
    request.setRawHeader(kAgentHeader, _agent.toUtf8());
    return request;
}

reactive::Signal<QJsonObject> HttpClient::send(Call call)
{
    // The request is enqueued before anyone subscribes, so a ReplaySubject keeps the reply for
    // subscribers that arrive after it.
    reactive::ReplaySubject<QJsonObject> result;
    // The stored copy is sent before enqueueing, so subscribers see it ahead of the network reply;
    // a file that does not hold a map is ignored.
    if (!call.archivePath.isEmpty()) {
        const QVariant stored = foundation::KeyedArchive::unarchiveObjectWithFile(call.archivePath);
        if (stored.typeId() == QMetaType::QVariantMap) {
            QJsonObject copy = QJsonObject::fromVariantMap(stored.toMap());
            copy.insert(QLatin1String(kArchiveFlagKey), true);
            result.sendNext(copy);
        }
    }
    // The QPointer lets the callback skip the 401 handling if the client is gone. finished tells
    // cancellable not to cancel a request that has already answered.
    const QPointer<HttpClient> self(this);
    auto finished = std::make_shared<bool>(false);
    const auto ticket = _queue->enqueue(
                    call.request, call.verb, call.body,
                    [self, result, finished, handling = call.handling, archivePath = call.archivePath](
                        bool ok, const QJsonObject &reply, const reactive::Error &error) {
                        *finished = true;
                        // The reply is archived before it is sent, then completion follows, so
                        // each subscriber gets at most one live value.
                        if (ok) {
                            // Written off the main thread; a copy that cannot be written
                            // is only a lost cache entry.
                            if (!archivePath.isEmpty())
                                foundation::KeyedArchive::archiveRootObjectInBackground(reply.toVariantMap(),
                                                                                 archivePath);
                            result.sendNext(reply);
                            // The answer is the last thing this request sends: ending here
                            // lets every subscription to it end, and its owner's bag drop it.
                            result.sendCompleted();
                            return;
                        }
                        // AbsoluteGet never triggers the logout check, while ApiRequest and both
                        // TokenFetch kinds do. An error ends the subject without a completion.
                        if (handling != Handling::AbsoluteGet && statusOf(error) == kUnauthorizedStatus && self)
                            self->message(error);
                        // A plain token fetch swallows the error, so its signal stays silent for
                        // good.
                        if (handling != Handling::TokenFetch)
                            result.sendError(error);
                    });
    // POST, PUT and DELETE return the plain signal, so disposing never cancels them.
    if (call.verb != "GET")
        return result.signal();
    return cancellable(result.signal(), ticket, finished);
}

reactive::Signal<QJsonObject> HttpClient::cancellable(const reactive::Signal<QJsonObject> &result, quint64 ticket,
                                                       const std::shared_ptr<bool> &finished)
{
    // One counter is shared by every subscription to the returned signal; each subscription
    // subscribes afresh to the replaying result.
    auto subscribers = std::make_shared<int>(0);
    const QPointer<RequestQueue> queue(_queue);
    return reactive::Signal<QJsonObject>([result, ticket, finished, subscribers, queue](
                                       const reactive::Subscriber<QJsonObject> &out) {
        ++*subscribers;
        const reactive::Disposable inner = result.subscribe([out](const QJsonObject &value) { out.sendNext(value); },
                                                      [out](const reactive::Error &error) { out.sendError(error); },
                                                      [out] { out.sendCompleted(); });
        // If the reply has already arrived, finished is true and disposing only detaches. While a
        // second subscriber stays, the request keeps its place until that one disposes too.
        return reactive::Disposable([inner, ticket, finished, subscribers, queue] {
            inner.dispose();
            // Search-as-you-type drops each query as the next is typed: a stale
            // request must not hold a place in the queue ahead of the fresh one.
            if (--*subscribers == 0 && !*finished && queue)
                queue->cancel(ticket);
        });
    });
}

reactive::Signal<QJsonObject> HttpClient::hsLogin()
{
    // The client id and secret are joined as "id:secret"; unset settings give empty parts, such as
    // ":".
    const QString credentials = openPlatformCredentials();
    const QByteArray authorization =
        "Basic " + Md5Digest::base64EncodedStringFrom(credentials.toUtf8()).toLatin1();
    return hsTokenRequest(QStringLiteral("client_credentials"), authorization);
}

reactive::Signal<QJsonObject> HttpClient::hsRefreshToken()
{
    // Unlike hsLogin, the header value here is the 32-digit hex MD5 of the same credentials.
    const QByteArray authorization = "Basic " + Md5Digest::getMd5_32Bit(openPlatformCredentials()).toLatin1();
    return hsTokenRequest(QStringLiteral("refresh_token"), authorization);
}

reactive::Signal<QJsonObject> HttpClient::getHSWithMethod(const QString &method, const QVariantMap &param)
{
    Call call;
    // Only the open-platform bearer may be added here; the login token is not.
    call.request = baseRequest(urlWithQuery(openPlatformAddress(method), FormEncoder::queryString(param)));
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kJsonContentType));
    setOpenPlatformBearer(call.request);
    call.verb = "GET";
    call.handling = Handling::AbsoluteGet;
    return send(std::move(call));
}

reactive::Signal<QJsonObject> HttpClient::postHSWithMethod(const QString &method, const QVariantMap &param)
{
    return postHSWithUrlString(openPlatformAddress(method), param);
}

reactive::Signal<QJsonObject> HttpClient::postHSWithUrlString(const QString &urlString, const QVariantMap &param)
{
    Call call;
    call.request = baseRequest(QUrl(urlString, QUrl::TolerantMode));
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kJsonContentType));
    setOpenPlatformBearer(call.request);
    // Parameters go out as a compact JSON object body, not as form encoding.
    call.body = QJsonDocument(QJsonObject::fromVariantMap(param)).toJson(QJsonDocument::Compact);
    call.verb = "POST";
    call.handling = Handling::AbsoluteGet;
    return send(std::move(call));
}

QString HttpClient::openPlatformAddress(const QString &method)
{
    return UrlTable::at(UrlTable::OpenPlatformBase) + u'/' + method;
}

QString HttpClient::openPlatformCredentials()
{
    return foundation::Config::secret(kOpenClientIdSetting, QString()) + u':'
        + foundation::Config::secret(kOpenClientSecretSetting, QString());
}

void HttpClient::setOpenPlatformBearer(QNetworkRequest &request) const
{
    // No header is set until a token reply has filled _oauthModel with a non-empty access_token.
    if (_oauthModel && !_oauthModel->access_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + _oauthModel->access_token.toUtf8());
}

reactive::Signal<QJsonObject> HttpClient::hsTokenRequest(const QString &grantType, const QByteArray &authorization)
{
    // _openId is the same for every token request of the run.
    const QVariantMap param{{QStringLiteral("grant_type"), grantType}, {QStringLiteral("open_id"), _openId}};
    Call call;
    // The token path from UrlTable is itself joined under the open-platform base.
    call.request = baseRequest(QUrl(openPlatformAddress(UrlTable::at(UrlTable::OpenPlatformToken)),
                                    QUrl::TolerantMode));
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kFormContentType));
    call.request.setRawHeader("Authorization", authorization);
    call.body = FormEncoder::queryString(param);
    call.verb = "POST";
    call.handling = Handling::AbsoluteGet;
    auto signal = send(std::move(call));
    // The model follows every token reply, whether or not anybody subscribes.
    _disposables += signal.subscribe(reactive::guard(this, [this](const QJsonObject &reply) {
        // Each reply replaces the whole record; fields that are missing or not text or numbers
        // become empty.
        _oauthModel = OpenPlatformTokenRecord::fromJson(reply);
    }));
    return signal;
}

} // namespace core::network
