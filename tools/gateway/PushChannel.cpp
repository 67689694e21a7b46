/*
 * Keeps the push WebSocket clients and fans notifications out to them. addClient takes ownership
 * of each socket and schedules its deletion when it disconnects. The list holds QPointers, which
 * become null once a socket is deleted. deliver, clientCount and closeAll therefore skip null
 * entries and count only sockets still connected.
 */
#include "tools/gateway/PushChannel.h"

#include "tools/gateway/Gateway.h"

#include <QJsonDocument>
#include <QWebSocket>

namespace gateway {

PushChannel::PushChannel(Gateway *gateway)
    : QObject(gateway)
    , _gateway(gateway)
{
}

void PushChannel::addClient(QWebSocket *socket)
{
    // The channel becomes the socket's parent, so remaining sockets are deleted with the channel.
    socket->setParent(this);
    // Prunes entries left null by sockets already deleted, so the list does not grow with each
    // reconnect.
    _clients.removeAll(nullptr);
    _clients.append(socket);
    // Clients have nothing to say on this channel; their frames are only logged.
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { _gateway->admitFrame(socket, text); });
    // Deletion happens through deleteLater on the socket itself, after which its QPointer reads
    // null.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
}

int PushChannel::deliver(const QJsonObject &notification)
{
    const QString text = QString::fromUtf8(QJsonDocument(notification).toJson(QJsonDocument::Compact));
    int delivered = 0;
    // The frame is serialised once, and the count returned covers only sockets in the connected
    // state.
    for (const QPointer<QWebSocket> &client : std::as_const(_clients)) {
        if (client && client->state() == QAbstractSocket::ConnectedState) {
            client->sendTextMessage(text);
            ++delivered;
        }
    }
    return delivered;
}

int PushChannel::clientCount() const
{
    return int(std::count_if(_clients.begin(), _clients.end(), [](const QPointer<QWebSocket> &client) {
        return client && client->state() == QAbstractSocket::ConnectedState;
    }));
}

void PushChannel::closeAll()
{
    for (const QPointer<QWebSocket> &client : std::as_const(_clients)) {
        // Closing with "going away" makes each socket disconnect, which triggers the deleteLater
        // connected in addClient.
        if (client)
            client->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

} // namespace gateway
