/*
 * Reads HTTP/1.1 requests from one client socket and answers each through the gateway, moving from
 * Head to Body to Busy and back to Head while keep-alive lasts. Request heads are peeked rather
 * than read, so an upgrade GET can go unread to the WebSocket side or to an endless message.
 * Hostile bodies and trickled replies hand the socket to a HostileStream. The gateway may hold a
 * request and call answer() later. answer() marks a request started and respond() marks it
 * finished, with an optional delay timer between them. The connection deletes itself once it is
 * closed.
 */
#include "tools/gateway/HttpConnection.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HostileStream.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/Reply.h"

#include <QTcpSocket>
#include <QTimer>

namespace gateway {
namespace {

const QByteArray kCrLf = "\r\n";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // Codes not listed get the placeholder phrase "Status".
    default: return "Status";
    }
}

// A trickled reply declares no length: the connection's end ends it.
QByteArray serialize(const Reply &reply, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + kCrLf;
    out += "Content-Type: " + reply.contentType + kCrLf;
    // Trickled replies go out with keepAlive false (see respond), so the close marks the end of
    // the body.
    if (reply.trickleBytes <= 0)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + kCrLf;
    out += QByteArray("Connection: ") + (keepAlive ? "keep-alive" : "close") + kCrLf;
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + kCrLf;
    return out + kCrLf + reply.body;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, Gateway *gateway)
    : QObject(gateway)
    , _gateway(gateway)
    , _socket(socket)
{
    // The socket becomes a child, so it is destroyed with this connection.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
    // Reads anything the socket had already buffered before the signals were connected.
    readRequests();
}

void HttpConnection::abort()
{
    if (_socket)
        _socket->abort();
}

void HttpConnection::onDisconnected()
{
    // A held request is dropped with its connection: its client has gone.
    _gateway->forgetHeld(this);
    // A request still being answered finishes first, so the in-flight count stays right.
    if (_state != State::Busy || _held) {
        _state = State::Closed;
        deleteLater();
    }
}

void HttpConnection::readRequests()
{
    // Loops so that pipelined requests already buffered are served. It stops at Busy, meaning held
    // or delayed, and at Closed.
    while (_socket && (_state == State::Head || _state == State::Body)) {
        if (_state == State::Head && !readHead())
            return;
        if (_state == State::Body && !readBody())
            return;
    }
}

bool HttpConnection::readHead()
{
    // Blank lines between requests are allowed and ignored.
    while (_socket->bytesAvailable() >= kCrLf.size() && _socket->peek(kCrLf.size()) == kCrLf)
        _socket->skip(kCrLf.size());

    // Peek, don't read: an upgrade request must reach the WebSocket server unread.
    const QByteArray buffered = _socket->peek(HttpParser::kMaxHeadBytes + 1);
    // A negative length means the blank line has not arrived yet. Peeking one byte past the limit
    // tells a head at the limit from one over it, which gets 400.
    const qsizetype length = HttpParser::headLength(buffered);
    if (length < 0) {
        if (buffered.size() > HttpParser::kMaxHeadBytes)
            refuse(kBadRequest);
        return false;
    }
    constexpr qsizetype kBlankLine = 4;
    // The length counts the closing blank line, which the parser does not receive.
    _head = HttpParser::parseHead(buffered.left(length - kBlankLine));
    if (_head.error != 0) {
        refuse(_head.error);
        return false;
    }
    // Only a GET is handed over; an upgrade request with another method is treated as an ordinary
    // request.
    if (_head.upgrade && _head.request.method == "GET") {
        handOver();
        return false;
    }
    // The head is consumed only here, after every path that must leave it unread has returned.
    _socket->skip(length);
    _body.clear();
    _state = State::Body;
    return true;
}

bool HttpConnection::readBody()
{
    // Reads no more than the declared length, so the next pipelined request stays in the socket. A
    // zero length dispatches at once.
    const qint64 missing = _head.contentLength - _body.size();
    if (missing > 0)
        _body += _socket->read(missing);
    if (_body.size() < _head.contentLength)
        return false;
    dispatch();
    return true;
}

void HttpConnection::dispatch()
{
    _state = State::Busy;
    Request request = _head.request;
    request.body = _body;
    // Hostile paths are checked before form parsing and holding, so those switches never see them.
    if (const std::optional<HostileBody> hostile = _gateway->hostileBody(request.path)) {
        streamHostile(*hostile);
        return;
    }
    if (request.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        request.form = HttpParser::parseForm(_body);
    // Held: the gateway keeps this connection and calls answer() later. The Busy state stops
    // readRequests in the meantime.
    if (_gateway->holdHttp(this, request)) {
        _held = true;
        return;
    }
    answer(request);
}

void HttpConnection::answer(const Request &request)
{
    _held = false;
    _gateway->httpStarted();
    const Reply reply = _gateway->handleHttp(request);
    const bool keepAlive = _head.keepAlive;
    // The largest of the gateway-wide, per-reply and per-path delays wins: 0, 200 and 50 give 200
    // ms.
    const int delay = qMax(qMax(_gateway->delay(), reply.delayMs), _gateway->pathDelay(request.path));
    if (delay > 0) {
        // A timer of the gateway's own (not Qt's parentless single shot), so that a test's
        // event dispatcher can tell the gateway's waits from the app's.
        auto *wait = new QTimer(this);
        wait->setSingleShot(true);
        connect(wait, &QTimer::timeout, this, [this, wait, reply, keepAlive] {
            wait->deleteLater();
            respond(reply, keepAlive);
        });
        wait->start(delay);
        return;
    }
    respond(reply, keepAlive);
}

void HttpConnection::respond(const Reply &reply, bool keepAlive)
{
    // Marked finished before the socket check, so every httpStarted() is matched even when the
    // client has gone.
    _gateway->httpFinished();
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        _state = State::Closed;
        deleteLater();
        return;
    }
    if (reply.trickleBytes > 0) {
        // The stream takes the socket over and closes it after the last piece.
        QTcpSocket *socket = _socket;
        // Cuts every signal from the socket to this connection, so its disconnect no longer
        // reaches onDisconnected.
        socket->disconnect(this);
        _socket = nullptr;
        _state = State::Closed;
        HostileStream::startTrickle(socket, _gateway, serialize(reply, false), reply.trickleBytes,
                                    reply.trickleIntervalMs);
        deleteLater();
        return;
    }
    _socket->write(serialize(reply, keepAlive));
    if (!keepAlive) {
        _state = State::Closed;
        _socket->disconnectFromHost();
        return;
    }
    // Back to reading heads, at once, in case the next request is already buffered.
    _state = State::Head;
    readRequests();
}

void HttpConnection::refuse(int status)
{
    _state = State::Closed;
    // The body is the reason phrase, and the connection is always closed.
    _socket->write(serialize(Reply::text(reasonPhrase(status), status), false));
    _socket->disconnectFromHost();
}

void HttpConnection::handOver()
{
    const int status = _gateway->upgradeStatus(_head.request);
    if (status != kSwitchingProtocols) {
        // A refused upgrade consumes the head it had left unread, answers and closes.
        _socket->skip(HttpParser::headLength(_socket->peek(HttpParser::kMaxHeadBytes + 1)));
        _state = State::Closed;
        // 401 gets the gateway's error reply; any other refusal is plain text.
        const Reply reply = status == kUnauthorized ? Reply::error(status, QStringLiteral("unauthorized"))
                                                    : Reply::text(reasonPhrase(status), status);
        _socket->write(serialize(reply, false));
        _socket->disconnectFromHost();
        return;
    }
    QTcpSocket *socket = _socket;
    socket->disconnect(this);
    _socket = nullptr;
    _state = State::Closed;
    // Only "/ws" gets the endless message. Its head is consumed here because the stream writes the
    // handshake itself, while adoptUpgrade receives the socket with the head still unread.
    if (_gateway->endlessMarketMessage() && _head.request.path == QLatin1String("/ws")) {
        socket->skip(HttpParser::headLength(socket->peek(HttpParser::kMaxHeadBytes + 1)));
        HostileStream::startEndlessMessage(socket, _gateway, _head.request.header("Sec-WebSocket-Key"),
                                           HostileBody::kDefaultChunkBytes - 1);
    } else {
        _gateway->adoptUpgrade(socket);
    }
    deleteLater();
}

void HttpConnection::streamHostile(const HostileBody &body)
{
    // The stream takes the socket over; this connection reads no further requests.
    QTcpSocket *socket = _socket;
    // As in respond's trickle path: the stream owns the socket from here, and this connection only
    // deletes itself.
    socket->disconnect(this);
    _socket = nullptr;
    _state = State::Closed;
    HostileStream::startHttp(socket, _gateway, body);
    deleteLater();
}

} // namespace gateway
