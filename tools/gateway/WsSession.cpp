/*
 * Serves one market-data WebSocket: each admitted text frame is parsed and either cancels
 * subscriptions or is answered at once, and served "sub=1" requests are kept by qid for
 * pushSubscriptions to answer again on each tick. An answer comes from a queued one-off reply for
 * the path or from the gateway's handler, and send numbers it per qid, applies the fault and delay
 * switches and writes it as a binary frame.
 */
#include "tools/gateway/WsSession.h"

#include "tools/gateway/SearchRoutes.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/Reply.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

namespace gateway {
namespace {

const QString kCancelPath = QStringLiteral("/cancel");
// The err of a reply that serves nothing; its data is an empty object.
constexpr int kUnknownRequest = -1;

} // namespace

WsSession::WsSession(QWebSocket *socket, Gateway *gateway)
    : QObject(gateway)
    , _gateway(gateway)
    , _socket(socket)
{
    socket->setParent(this);
    connect(socket, &QWebSocket::textMessageReceived, this, &WsSession::onText);
    // Deleting the session on disconnect also deletes the socket, its child.
    connect(socket, &QWebSocket::disconnected, this, &QObject::deleteLater);
}

bool WsSession::isOpen() const
{
    return _socket && _socket->state() == QAbstractSocket::ConnectedState;
}

void WsSession::close()
{
    if (_socket)
        _socket->close(QWebSocketProtocol::CloseCodeGoingAway);
}

void WsSession::abort()
{
    if (_socket)
        _socket->abort();
}

void WsSession::onText(const QString &text)
{
    if (!_gateway->admitFrame(_socket, text))
        return;
    const WsRequest request = WsRequest::parse(text);
    if (request.path == kCancelPath) {
        // The gateway does not answer cancels: an answer would carry the
        // cancelled qid and reach that request's readers as data.
        cancel(request);
        return;
    }
    // A request reusing a qid replaces its old subscription and restarts its counter, so its first
    // reply carries 1.
    _subscriptions.erase(request.qid);
    _counters.remove(request.qid);
    // Only a served sub request is kept, so an unknown path is never pushed.
    if (answer(request) && request.sub)
        _subscriptions.insert_or_assign(request.qid, request);
}

void WsSession::cancel(const WsRequest &request)
{
    // A cancel without qid ends every subscription; "qid=3" ends only qid 3, and counters stay.
    if (!request.query.hasQueryItem(QStringLiteral("qid"))) {
        _subscriptions.clear();
        return;
    }
    _subscriptions.erase(request.qid);
}

bool WsSession::answer(const WsRequest &request)
{
    // Every request whose qid the gateway names gets an error reply, yet counts as served, so a
    // sub request with it stays subscribed.
    if (!request.qid.isEmpty() && request.qid == _gateway->errorQid()) {
        send(request.qid, kUnknownRequest, QJsonObject());
        return true;
    }
    const Gateway::MarketHandler *found = _gateway->marketHandler(request.path);
    // A copy: the handler may register routes while it runs.
    const Gateway::MarketHandler handler = found ? *found : Gateway::MarketHandler();
    // A queued reply for the path wins over the handler.
    std::optional<QJsonObject> data = _gateway->takeNextMarketData(request.path);
    if (!data)
        data = handler ? handler(request) : std::nullopt;
    if (!data) {
        send(request.qid, kUnknownRequest, QJsonObject());
        return false;
    }
    send(request.qid, 0, *data, request.path == QLatin1String("/kbspirit")
                                    ? _gateway->search().lookupDelay(request.queryValue(QStringLiteral("input")))
                                    : 0);
    return true;
}

void WsSession::pushSubscriptions()
{
    if (_gateway->fault() == Fault::Silent)
        return;
    // A copy: sending may close the socket and end this session's state.
    const auto subscriptions = _subscriptions;
    // Each kept request is answered with push set while the stored one stays unchanged; a failed
    // answer leaves it subscribed.
    for (auto [qid, request] : subscriptions) {
        request.push = true;
        answer(request);
    }
}

void WsSession::send(const QString &qid, int err, const QJsonObject &data, int extraDelayMs)
{
    // The counter advances even when Silent drops the reply, so the next reply shows the gap.
    const int counter = ++_counters[qid];
    if (_gateway->fault() == Fault::Silent)
        return;
    const QByteArray bytes = _gateway->fault() == Fault::Garbage
        ? Gateway::garbageBytes()
        : QJsonDocument(Reply::marketEnvelope(qid, err, counter, data)).toJson(QJsonDocument::Compact);
    // The longer delay wins: a gateway delay of 0 and an extra 300 give 300 ms.
    const int delay = qMax(_gateway->delay(), extraDelayMs);
    if (delay <= 0) {
        if (isOpen())
            _socket->sendBinaryMessage(bytes);
        return;
    }
    // A timer of the gateway's own (as in HttpConnection::respond's delay).
    auto *wait = new QTimer(this);
    wait->setSingleShot(true);
    // The socket is checked again on firing, as it may have closed during the wait.
    connect(wait, &QTimer::timeout, this, [this, wait, bytes] {
        wait->deleteLater();
        if (isOpen())
            _socket->sendBinaryMessage(bytes);
    });
    wait->start(delay);
}

} // namespace gateway
