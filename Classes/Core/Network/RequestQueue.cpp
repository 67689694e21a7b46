/*
 * Queues HTTP requests on the shared network manager and starts them in arrival order while fewer
 * than kMaxInFlight run and the queue is not held. Each finished reply becomes one completion
 * call. enqueue() appends a Pending and calls startWaiting(), which hands requests to start().
 * start() sends the reply, records it under its ticket in _running, and arms a single-shot timer
 * that shares a RunningReply with the finished handler. finish() turns the reply into a JSON
 * object or a reactive::Error, refills free slots, then calls the completion.
 */
#include "Classes/Core/Network/RequestQueue.h"

#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace core::network {

namespace {

// The error domain of every failure made here, including the cancellation of a waiting request.
constexpr char kDomain[] = "http";
constexpr int kFirstSuccessStatus = 200;
constexpr int kLastSuccessStatus = 299;
const QByteArray kGetVerb = "GET";

// Shared by the time-out lambda and the finished handler of one request. abort() leaves Qt's error
// as OperationCanceledError for a time-out and a cancel alike, so timedOut is what lets finish()
// tell them apart.
struct RunningReply {
    QPointer<QNetworkReply> reply;
    bool timedOut = false;
};

// userInfo holds the status (0 when no HTTP reply came) and at most kMaxErrorBodyBytes of the
// body, read as UTF-8.
reactive::Error makeError(int code, const QString &message, int status, const QByteArray &body)
{
    return reactive::Error{code, QString::fromLatin1(kDomain), message,
                     QVariantMap{{QString::fromLatin1(RequestQueue::kStatusKey), status},
                                 {QString::fromLatin1(RequestQueue::kBodyKey),
                                  QString::fromUtf8(body.left(RequestQueue::kMaxErrorBodyBytes))}}};
}

// Our own texts: QNetworkReply::errorString() often quotes the whole address.
QString transportMessage(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Could not connect to the server.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The network connection was lost.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The request timed out.");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("The request was cancelled.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection to the server could not be made.");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("The server redirected the request where it may not go.");
    default:
        // Any other error is shown only by its integer value in the enum.
        return QStringLiteral("The network request failed (%1).").arg(int(error));
    }
}

// Lower-cases the type and drops its parameters: "Application/JSON; charset=utf-8" gives
// "application/json". A missing header gives an empty array, which matches no accepted type.
QByteArray mediaType(const QNetworkReply *reply)
{
    const QByteArray header = reply->rawHeader("Content-Type");
    const qsizetype semicolon = header.indexOf(';');
    return (semicolon < 0 ? header : header.left(semicolon)).trimmed().toLower();
}

} // namespace

RequestQueue::RequestQueue(QObject *parent)
    : QObject(parent)
    , _manager(foundation::NetworkAccess::manager())
{
}

// Waiting requests are dropped with the queue and running ones aborted; no completion
// is called. The manager is shared and outlives the queue.
RequestQueue::~RequestQueue()
{
    // Entries whose reply is already deleted are null and skipped. Disconnecting first keeps the
    // finished handler, which captures this queue, from running during abort() on a queue being
    // destroyed.
    for (const QPointer<QNetworkReply> &reply : std::as_const(_running)) {
        if (!reply)
            continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

const QList<QByteArray> &RequestQueue::acceptedContentTypes()
{
    // These are compared exactly with mediaType(), so they must stay lower-case and without
    // parameters.
    static const QList<QByteArray> kTypes{"application/json", "text/json", "text/javascript",
                                          "text/html",        "text/plain", "application/xml"};
    return kTypes;
}

RequestQueue::Ticket RequestQueue::enqueue(const QNetworkRequest &request, const QByteArray &verb,
                                                 const QByteArray &body, Completion completion)
{
    // Pre-increment makes the first ticket 1, so 0 is never handed out.
    const Ticket ticket = ++_lastTicket;
    _waiting.push_back(Pending{ticket, request, verb, body, std::move(completion)});
    // This may start the request at once when the queue is not held and a slot is free; otherwise
    // it waits behind earlier ones.
    startWaiting();
    return ticket;
}

void RequestQueue::cancel(Ticket ticket)
{
    if (const auto running = _running.constFind(ticket); running != _running.cend()) {
        // Aborting finishes the reply, which completes it as cancelled.
        if (QNetworkReply *reply = running.value())
            reply->abort();
        // A running ticket never falls through to the search of the waiting requests.
        return;
    }
    const auto waiting = std::find_if(_waiting.begin(), _waiting.end(),
                                      [ticket](const Pending &pending) { return pending.ticket == ticket; });
    if (waiting == _waiting.end())
        return;
    // The completion is moved out and the entry erased before the call, so a completion that
    // enqueues or cancels sees the queue without this request.
    const Completion completion = std::move(waiting->completion);
    _waiting.erase(waiting);
    completion(false, QJsonObject(),
               makeError(QNetworkReply::OperationCanceledError,
                         transportMessage(QNetworkReply::OperationCanceledError), 0, QByteArray()));
}

void RequestQueue::release()
{
    // Clearing the hold alone starts nothing; startWaiting() then launches up to kMaxInFlight
    // waiting requests in order.
    _held = false;
    startWaiting();
}

void RequestQueue::startWaiting()
{
    // Example: with one request running and six waiting, three start and three stay queued until
    // finish() frees slots.
    while (!_held && _inFlight < kMaxInFlight && !_waiting.empty()) {
        Pending next = std::move(_waiting.front());
        _waiting.pop_front();
        start(std::move(next));
    }
}

void RequestQueue::start(Pending pending)
{
    // Counted before sending so startWaiting() sees the slot taken; finish() gives it back.
    ++_inFlight;
    // Only the exact verb "GET" uses get(); every other verb, including a lower-case "get", goes
    // through sendCustomRequest with the body.
    QNetworkReply *reply = pending.verb == kGetVerb
        ? _manager->get(pending.request)
        : _manager->sendCustomRequest(pending.request, pending.verb, pending.body);
    const Ticket ticket = pending.ticket;
    _running.insert(ticket, reply);
    // The byte bound is set on the reply here; finish() later asks ReplyLimit whether it was
    // passed.
    foundation::ReplyLimit::apply(reply, kMaxReplyBytes);

    auto running = std::make_shared<RunningReply>();
    running->reply = reply;
    // Parenting the timer to the reply deletes it with the reply, and the reply as the lambda's
    // context drops that connection too. The interval is read from _timeout now, so setTimeout()
    // only affects later starts.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5% early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(_timeout);
    connect(timer, &QTimer::timeout, reply, [running] {
        running->timedOut = true;
        if (running->reply)
            running->reply->abort();
    });
    // The ticket leaves _running before finish() runs, so a later cancel() of it finds nothing and
    // is ignored.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, timer, running, ticket, completion = std::move(pending.completion)] {
                timer->stop();
                _running.remove(ticket);
                finish(reply, running->timedOut, completion);
            });
    // Started last, once both connections exist, so the time-out counts from the send, not from
    // enqueue().
    timer->start();
}

void RequestQueue::finish(QNetworkReply *reply, bool timedOut, const Completion &completion)
{
    // deleteLater() only schedules deletion, so the reply stays readable for the rest of this
    // call.
    --_inFlight;
    reply->deleteLater();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    // Checked first below: an oversized reply fails whatever its status, and the error keeps none
    // of its body.
    const bool tooLarge = foundation::ReplyLimit::exceeded(reply);
    // An aborted reply (timed out, cancelled) is closed: what came of it is not kept.
    const QByteArray body = reply->isOpen() ? foundation::ReplyLimit::takeBody(reply) : QByteArray();

    bool ok = false;
    QJsonObject object;
    reactive::Error error;
    // The order of checks decides the code. A timed-out request reports TimeoutError although
    // abort() set OperationCanceledError. Status 0 means no HTTP reply, as after a cancel, and
    // takes its code from reply->error().
    if (tooLarge) {
        error = makeError(QNetworkReply::UnknownContentError, QStringLiteral("The server's reply is too large."),
                          status, QByteArray());
    } else if (timedOut) {
        error = makeError(QNetworkReply::TimeoutError, transportMessage(QNetworkReply::TimeoutError),
                          status, body);
    } else if (status == 0) {
        error = makeError(reply->error(), transportMessage(reply->error()), status, body);
    } else if (status < kFirstSuccessStatus || status > kLastSuccessStatus) {
        // For status 404 with reason "Not Found", the message is "Request failed: not found (404)"
        // and the code is 404.
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toLower();
        error = makeError(status, QStringLiteral("Request failed: %1 (%2)").arg(reason).arg(status),
                          status, body);
    } else if (reply->error() != QNetworkReply::NoError) {
        // Reached only with a 2xx status; a transport error set on such a reply still fails it.
        error = makeError(reply->error(), transportMessage(reply->error()), status, body);
    } else if (!acceptedContentTypes().contains(mediaType(reply))) {
        // An absent header shows as "(none)" in the message.
        const QString type = QString::fromLatin1(mediaType(reply));
        error = makeError(QNetworkReply::UnknownContentError,
                          QStringLiteral("Request failed: unacceptable content-type: %1")
                              .arg(type.isEmpty() ? QStringLiteral("(none)") : type),
                          status, body);
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            error = makeError(QNetworkReply::UnknownContentError,
                              QStringLiteral("The reply is not valid JSON: %1").arg(parseError.errorString()),
                              status, body);
        } else if (document.isArray() && reply->request().attribute(kAcceptsArrayAttribute).toBool()) {
            // An array is accepted only when the request set kAcceptsArrayAttribute. It is wrapped
            // so the completion still gets an object: [1,2] becomes {"arrayReply":[1,2]}.
            ok = true;
            object = QJsonObject{{QLatin1String(kArrayReplyKey), document.array()}};
        } else if (!document.isObject()) {
            error = makeError(QNetworkReply::UnknownContentError,
                              QStringLiteral("The reply is JSON but not an object."), status, body);
        } else {
            ok = true;
            object = document.object();
        }
    }

    // Free slots are refilled before the completion runs, so requests it enqueues line up behind
    // those already waiting.
    startWaiting();
    completion(ok, object, error);
}

} // namespace core::network
