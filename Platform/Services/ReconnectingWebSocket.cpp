#include "Platform/Services/ReconnectingWebSocket.h"

#include <QRegularExpression>
#include <QTimer>
#include <QWebSocket>

#include <memory>

namespace services {
namespace {

// What the client remembers of each connection: after a failure a connection
// reports nothing more.
struct SocketLink {
    bool opened = false;
    bool failed = false;
};

} // namespace

ReconnectingWebSocket::ReconnectingWebSocket(Backoff backoff, QObject *parent)
    : QObject(parent)
    , _reconnectTimer(new QTimer(this))
{
    setBackoff(backoff);
    _reconnectTimer->setObjectName(QStringLiteral("reconnect"));
    _reconnectTimer->setSingleShot(true);
    connect(_reconnectTimer, &QTimer::timeout, this, [this] {
        if (_reconnect)
            _reconnect();
    });
}

ReconnectingWebSocket::~ReconnectingWebSocket() = default;

void ReconnectingWebSocket::setBackoff(Backoff backoff)
{
    backoff.initialMs = qMax(0, backoff.initialMs);
    backoff.maxMs = qMax(backoff.initialMs, backoff.maxMs);
    _backoff = backoff;
    _nextDelayMs = backoff.initialMs;
}

int ReconnectingWebSocket::handshakeStatus(QAbstractSocket::SocketError error, const QString &description)
{
    // Qt 6.4 reports a refused handshake only as ConnectionRefusedError with
    // "...Unhandled http status code: 401 (Unauthorized)."; a refused TCP
    // connection carries the same error without a status.
    if (error != QAbstractSocket::ConnectionRefusedError)
        return 0;
    static const QRegularExpression kStatus(QStringLiteral("status code: (\\d{3})"));
    const QRegularExpressionMatch match = kStatus.match(description);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QWebSocket *ReconnectingWebSocket::makeSocket(const Events &events)
{
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxIncomingMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxIncomingMessageBytes));
    auto link = std::make_shared<SocketLink>();
    const auto fail = [socket, events, link](QAbstractSocket::SocketError error) {
        link->failed = true;
        const QString description = socket->errorString();
        if (events.failed)
            events.failed(socket, error, description, handshakeStatus(error, description));
    };
    // Qt sets no limit on the opening handshake; a host that takes the TCP
    // connection and never answers would leave the client connecting for good.
    auto *handshakeTimer = new QTimer(socket);
    handshakeTimer->setSingleShot(true);
    handshakeTimer->setInterval(_handshakeTimeoutMs);
    connect(socket, &QWebSocket::stateChanged, handshakeTimer, [handshakeTimer](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectingState && !handshakeTimer->isActive())
            handshakeTimer->start();
        else if (state != QAbstractSocket::ConnectingState && state != QAbstractSocket::HostLookupState)
            handshakeTimer->stop();
    });
    connect(handshakeTimer, &QTimer::timeout, this, [link, fail] {
        if (!link->opened && !link->failed)
            fail(QAbstractSocket::SocketTimeoutError);
    });
    connect(socket, &QWebSocket::connected, this, [socket, events, link] {
        link->opened = true;
        if (!link->failed && events.opened)
            events.opened(socket);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [socket, events, link](const QByteArray &message) {
        if (!link->failed && events.binaryMessage)
            events.binaryMessage(socket, message);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [socket, events, link](const QString &message) {
        if (!link->failed && events.textMessage)
            events.textMessage(socket, message);
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [link, fail](QAbstractSocket::SocketError error) {
                if (!link->failed)
                    fail(error);
            });
    connect(socket, &QWebSocket::disconnected, this, [socket, events, link, fail] {
        if (link->failed)
            return;
        // Qt ends a connection attempt that fails at the TCP level (refused, timed
        // out) with "disconnected" alone, the error left on the socket; that is a
        // failure, not a close.
        if (!link->opened && socket->error() != QAbstractSocket::UnknownSocketError) {
            fail(socket->error());
            return;
        }
        const auto code = socket->closeCode();
        if (events.closed)
            events.closed(socket, int(code), socket->closeReason(),
                          code != QWebSocketProtocol::CloseCodeAbnormalDisconnection);
    });
    return socket;
}

void ReconnectingWebSocket::release(QWebSocket *socket)
{
    if (!socket)
        return;
    // Its events no longer matter; closing it keeps the host from pushing to a
    // connection nobody reads.
    socket->disconnect(this);
    for (QTimer *timer : socket->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        timer->stop();
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    socket->deleteLater();
}

void ReconnectingWebSocket::scheduleReconnect()
{
    if (_reconnectTimer->isActive())
        return;
    _reconnectTimer->start(_nextDelayMs);
    _nextDelayMs = qMin(qMax(1, _nextDelayMs) * 2, _backoff.maxMs);
}

void ReconnectingWebSocket::cancelReconnect()
{
    _reconnectTimer->stop();
}

bool ReconnectingWebSocket::isReconnectPending() const
{
    return _reconnectTimer->isActive();
}

} // namespace services
