#pragma once

#include "Platform/Reactive/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace core::network {

// Runs the app's HTTP requests: at most kMaxInFlight at a time (the rest wait in
// order), each aborted when it has not finished kTimeout after it started, and
// every reply decoded as one JSON object.
//
// A reply is accepted when its status is 200-299, its content type is one of
// acceptedContentTypes() and its body is a JSON object. Everything else is an
// reactive::Error in the domain "http" whose userInfo holds "status" (0 without a reply)
// and "body" (the reply's text, cut at kMaxErrorBodyBytes):
//   code = the HTTP status            for a status outside 200-299,
//   code = QNetworkReply::TimeoutError when the time-out aborted the request,
//   code = QNetworkReply::UnknownContentError for an accepted status whose content
//          type is refused or whose body is not a JSON object (a JSON array or a
//          bare value included: no reply of the app's servers has that shape),
//          and for a body longer than kMaxReplyBytes, whatever its status: such a
//          reply is aborted when its length or its bytes pass the bound, and what
//          was read is dropped,
//   code = the QNetworkReply error     for any other failure (no connection, TLS).
// Messages never contain the address, whose query may hold a token or a secret.
//
// A request can be cancelled by its ticket: a waiting one leaves the queue, a
// running one is aborted; either way its completion runs at once with
// QNetworkReply::OperationCanceledError.
class RequestQueue : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool ok, const QJsonObject &reply, const reactive::Error &error)>;
    using Ticket = quint64;
    // The keys of a failure's userInfo.
    static constexpr char kStatusKey[] = "status";
    static constexpr char kBodyKey[] = "body";

    // A request whose attribute kAcceptsArrayAttribute is true may be answered with a
    // bare JSON array; its completion gets the array under kArrayReplyKey of an object.
    // Every other request takes objects only.
    static constexpr auto kAcceptsArrayAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
    static constexpr char kArrayReplyKey[] = "arrayReply";

    static constexpr int kMaxInFlight = 4;
    static constexpr std::chrono::milliseconds kTimeout{10000};
    // The largest body read. The biggest of the app's replies (a whole market's list)
    // is well under 2 MB; anything past this is a faulty or hostile server.
    static constexpr qint64 kMaxReplyBytes = 8LL * 1024 * 1024;
    // What a failure keeps of the body: enough for the servers' error envelopes, which
    // are a few dozen bytes, without holding a large page in every error passed around.
    static constexpr qsizetype kMaxErrorBodyBytes = 16 * 1024;

    explicit RequestQueue(QObject *parent);
    ~RequestQueue() override;

    // `completion` runs once, on the main thread, unless the queue is destroyed first.
    Ticket enqueue(const QNetworkRequest &request, const QByteArray &verb, const QByteArray &body,
                   Completion completion);
    // Takes a waiting request out of the queue or aborts a running one; a
    // finished or unknown ticket is ignored.
    void cancel(Ticket ticket);

    // While held, requests wait in the queue in order (their time-outs not yet running);
    // release() starts them. The launch holds the queue until its first frame is on
    // screen, so that the network's set-up (its thread, the first connection) is not
    // in that frame's way.
    void hold() { _held = true; }
    void release();

    // The time-out of requests started from now on (kTimeout unless changed).
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }
    [[nodiscard]] std::chrono::milliseconds timeout() const { return _timeout; }

    [[nodiscard]] static const QList<QByteArray> &acceptedContentTypes();

    [[nodiscard]] int inFlightCount() const { return _inFlight; }
    [[nodiscard]] int waitingCount() const { return int(_waiting.size()); }

private:
    struct Pending {
        Ticket ticket = 0;
        QNetworkRequest request;
        QByteArray verb;
        QByteArray body;
        Completion completion;
    };

    void startWaiting();
    void start(Pending pending);
    void finish(QNetworkReply *reply, bool timedOut, const Completion &completion);

    QNetworkAccessManager *_manager = nullptr;
    std::deque<Pending> _waiting;
    QHash<Ticket, QPointer<QNetworkReply>> _running;
    Ticket _lastTicket = 0;
    int _inFlight = 0;
    bool _held = false;
    std::chrono::milliseconds _timeout = kTimeout;
};

} // namespace core::network
