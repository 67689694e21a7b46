#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QTimer;
class QWebSocket;

namespace services {

// A WebSocket client that keeps coming back: it makes connections whose events are
// reported once and in order (a failure is final; Qt's "disconnected" after a
// failed attempt is not a close), bounds the opening handshake, tells a refused
// handshake's HTTP status, and schedules the next attempt after a back-off
// (`initialMs`, doubled after each attempt up to `maxMs`; equal values give a
// fixed delay). What an attempt does is the owner's reconnect handler.
// Main thread only.
class ReconnectingWebSocket : public QObject {
    Q_OBJECT
public:
    struct Backoff {
        int initialMs = 1000;
        int maxMs = 32000;
    };

    // Events of one connection; the socket says which.
    struct Events {
        std::function<void(QWebSocket *)> opened;
        std::function<void(QWebSocket *, const QByteArray &)> binaryMessage;
        std::function<void(QWebSocket *, const QString &)> textMessage;
        // `handshakeStatus` is the HTTP status of a refused opening handshake
        // (401 for a credential the host does not know), 0 for any other failure.
        std::function<void(QWebSocket *, QAbstractSocket::SocketError, const QString &description,
                           int handshakeStatus)>
            failed;
        std::function<void(QWebSocket *, int code, const QString &reason, bool wasClean)> closed;
    };

    static constexpr int kDefaultHandshakeTimeoutMs = 60000;
    // The largest message (and frame) a connection takes. Qt's own default is about
    // 2 GB, kept in memory as it arrives; past this bound Qt closes the connection
    // ("too much data", code 1009), drops what it read, and the owner sees the close
    // as any other and reconnects. A market-data reply of every stock is well under
    // 2 MB.
    static constexpr qint64 kMaxIncomingMessageBytes = 8LL * 1024 * 1024;

    explicit ReconnectingWebSocket(Backoff backoff, QObject *parent = nullptr);
    ~ReconnectingWebSocket() override;

    void setBackoff(Backoff backoff);
    [[nodiscard]] Backoff backoff() const { return _backoff; }
    // An opening handshake still unanswered after this long fails with SocketTimeoutError.
    void setHandshakeTimeout(int ms) { _handshakeTimeoutMs = ms; }
    void setReconnectHandler(std::function<void()> handler) { _reconnect = std::move(handler); }

    // A new, unstarted connection reporting to `events`, owned by this object.
    QWebSocket *makeSocket(const Events &events);
    // Lets go of a connection: its events stop, an open one is closed politely,
    // any other aborted, and it is deleted later.
    void release(QWebSocket *socket);

    // Runs the reconnect handler after the current delay, then lengthens the delay.
    // A pending attempt is kept (not pushed back) when called again.
    void scheduleReconnect();
    void cancelReconnect();
    [[nodiscard]] bool isReconnectPending() const;
    // Back to the first delay: call when a connection has proved itself.
    void resetBackoff() { _nextDelayMs = _backoff.initialMs; }
    [[nodiscard]] int nextDelayMs() const { return _nextDelayMs; }

    // The HTTP status in Qt's description of a refused handshake, or 0.
    [[nodiscard]] static int handshakeStatus(QAbstractSocket::SocketError error, const QString &description);

private:
    Backoff _backoff;
    int _nextDelayMs = 0;
    int _handshakeTimeoutMs = kDefaultHandshakeTimeoutMs;
    QTimer *_reconnectTimer = nullptr; // child
    std::function<void()> _reconnect;
};

} // namespace services
