#pragma once

#include "Classes/Core/Network/OpenPlatformTokenRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace core::network {

class RequestQueue;

// The app's one HTTP client: the maker's API by path and request type, absolute
// GETs of the market-data gateway's HTTP form, and the gateway's access token.
//
// Every request starts when it is made, whether or not anybody subscribes, and
// returns a signal that replays to every subscriber, late ones included, the one
// decoded reply object and then its completion, or the one error. An archived GET may
// first send the stored copy (marked "IsArchiveData" = true). Replies must be JSON
// objects; errors are as RequestQueue describes them ("http", status and body).
//
// Headers: "X-QM-Agent" on every request; "Authorization: Bearer <login token>"
// only on requests by path (the maker's API) and only while a login token is
// stored, never on absolute GETs. Main thread only.
//
// A GET is given up when nobody wants its answer any more: once every subscriber
// of its signal has disposed (and at least one had subscribed), a waiting GET
// leaves the queue and a running one is aborted, so its late subscribers get the
// error QNetworkReply::OperationCanceledError. Requests that change data (POST,
// PUT, DELETE) always run to their end.
class HttpClient : public QObject {
public:
    // The base of a request by path; any other number means the main API.
    enum RequestType : int {
        RequestTypeMain = 0,
        RequestTypeInfluence = 1,
        RequestTypeAnalyst = 2,
    };

    static constexpr char kArchiveFlagKey[] = "IsArchiveData";
    static constexpr char kAgentHeader[] = "X-QM-Agent";

    // Made on first use; owned by the application object.
    static HttpClient &shareRequest();

    reactive::Signal<QJsonObject> getWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> getWithMethod(const QString &method, const QVariantMap &param, int type);
    reactive::Signal<QJsonObject> getWithMethod(const QString &method, const QVariantMap &param, bool shouldArchive);
    reactive::Signal<QJsonObject> getWithMethod(const QString &method, const QVariantMap &param, bool shouldArchive,
                                          int type);
    // A main-API GET of an endpoint that answers with a bare JSON array (the only kind
    // of request that accepts one). An object reply reads as an empty array.
    reactive::Signal<QJsonArray> getArrayWithMethod(const QString &method, const QVariantMap &param);
    // The same for endpoints that answer a bare JSON array or an object whose "payload"
    // is the list: either reads as the list (any other object as an empty one).
    reactive::Signal<QJsonArray> getListWithMethod(const QString &method, const QVariantMap &param);
    // The same of `method`, "/" and `segment` as one path segment: all of it but letters,
    // digits, "-", "_" and "~" is percent-encoded ("/", "?", "#", "%" and "." too), so a
    // typed segment cannot reach another path with the login header. A segment of "." or
    // ".." (which no address can carry as a segment) asks nothing and gives an empty array.
    reactive::Signal<QJsonArray> getArrayWithMethodSegment(const QString &method, const QString &segment);
    // GET of `method`, "/", `segment` escaped as above, then `rest` (written as given),
    // on the API of `type`. A segment of "." or ".." asks nothing and gives an empty object.
    reactive::Signal<QJsonObject> getWithMethodSegment(const QString &method, const QString &segment, const QString &rest,
                                                 int type);
    reactive::Signal<QJsonObject> postWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> postWithMethod(const QString &method, const QVariantMap &param, int type);
    reactive::Signal<QJsonObject> putWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> deleteWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> deleteWithMethod(const QString &method, const QVariantMap &param, int type);

    // GET of an address the caller built (the gateway's HTTP form, with its "token=");
    // the address is used as given, without the login header and without the 401 handling.
    reactive::Signal<QJsonObject> getWithUrlString(const QString &urlString, const QVariantMap &param);

    // The market-data access token. On failure the signal sends nothing at all,
    // unless `reportFailure` asks for the error.
    reactive::Signal<QJsonObject> getGatewayAccessToken();
    reactive::Signal<QJsonObject> getGatewayAccessToken(bool reportFailure);

    // "<base of the type>/<method>".
    [[nodiscard]] QString getUrlByMethodName(const QString &method, int type) const;
    // The disk-copy file of an (escaped) address: "archiveFile_<n>" in the caches
    // folder, n the same for the same address in every run.
    [[nodiscard]] QString cachePathForUrl(const QString &url) const;

    // The 401 handling of a failed request: returns the "message" of the reply body
    // (a null text when there is none). For a 401 whose message contains
    // "unauthorized" while a login token is stored, removes the token and sends
    // on forcedLogouts().
    QString message(const reactive::Error &failure);
    // Sends each time a 401 "unauthorized" reply ended the stored login; the shell
    // tells the user.
    [[nodiscard]] reactive::Signal<reactive::Unit> forcedLogouts() const { return _forcedLogouts.signal(); }

    // The queue every request goes through (its counts tell what is under way).
    [[nodiscard]] const RequestQueue &requestQueue() const { return *_queue; }
    // Requests made from now on wait until releaseRequests(), in order (RequestQueue::hold).
    void holdRequests();
    void releaseRequests();

    // The open-platform client, which nothing in the app starts. Its credentials
    // are settings (QUILLMERE_OPEN_PLATFORM_CLIENT_ID / _CLIENT_SECRET).
    reactive::Signal<QJsonObject> hsLogin();
    reactive::Signal<QJsonObject> hsRefreshToken();
    [[nodiscard]] std::optional<OpenPlatformTokenRecord> getOauthModel() const { return _oauthModel; }
    reactive::Signal<QJsonObject> getHSWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> postHSWithMethod(const QString &method, const QVariantMap &param);
    reactive::Signal<QJsonObject> postHSWithUrlString(const QString &urlString, const QVariantMap &param);

private:
    explicit HttpClient(QObject *parent);

    enum class Verb { Get, Post, Put, Delete };
    // ApiRequest: the 401 handling, then the error. AbsoluteGet: the error only.
    // TokenFetch: the 401 handling, and nothing is sent (TokenFetchReportingFailure: the error).
    enum class Handling { ApiRequest, AbsoluteGet, TokenFetch, TokenFetchReportingFailure };
    struct Call {
        QNetworkRequest request;
        QByteArray verb;
        QByteArray body;
        Handling handling = Handling::ApiRequest;
        QString archivePath; // empty: no disk copy
    };

    reactive::Signal<QJsonObject> apiRequest(Verb verb, const QString &method, const QVariantMap &param,
                                       bool shouldArchive, int type, bool acceptsArray = false,
                                       const QString &escapedTail = {});
    reactive::Signal<QJsonObject> send(Call call);
    // The result's signal, whose last subscriber's dispose cancels the request.
    reactive::Signal<QJsonObject> cancellable(const reactive::Signal<QJsonObject> &result, quint64 ticket,
                                        const std::shared_ptr<bool> &finished);
    [[nodiscard]] QNetworkRequest baseRequest(const QUrl &url) const;

    reactive::Signal<QJsonObject> hsTokenRequest(const QString &grantType, const QByteArray &authorization);
    void setOpenPlatformBearer(QNetworkRequest &request) const;
    [[nodiscard]] static QString openPlatformAddress(const QString &method);
    [[nodiscard]] static QString openPlatformCredentials();

    RequestQueue *_queue = nullptr;
    const QString _agent;   // the same for every request of one run
    const QString _openId;  // the open platform's "open_id" of this run
    std::optional<OpenPlatformTokenRecord> _oauthModel;
    reactive::Subject<reactive::Unit> _forcedLogouts;
    reactive::CompositeDisposable _disposables;  // keep last
};

} // namespace core::network
