#pragma once

#include <QByteArray>
#include <QString>

class QWebSocket;

namespace core::realtime {

// Receives the events of one market-data WebSocket connection, on the main thread.
// `socket` tells which connection reports: a receiver that replaces its
// connection should ignore the events of the ones it dropped.
class MarketSocketDelegate {
public:
    virtual ~MarketSocketDelegate() = default;

    virtual void webSocketDidOpen(QWebSocket *socket) = 0;
    // Binary messages only; text messages from the gateway are not read.
    virtual void webSocketDidReceiveMessage(QWebSocket *socket, const QByteArray &message) = 0;
    // `code` follows the socket error codes of MarketDataStore::socketErrorCode().
    // After a failure the connection reports nothing more.
    virtual void webSocketDidFailWithError(QWebSocket *socket, int code, const QString &description) = 0;
    virtual void webSocketDidCloseWithCode(QWebSocket *socket, int code, const QString &reason,
                                           bool wasClean) = 0;
};

} // namespace core::realtime
