#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QTcpSocket;
class QTimer;

namespace gateway {

class Gateway;
struct HostileBody;

// Writes what a broken or hostile host sends on one connection: chunks from a
// source, each written when the socket has sent the one before (so neither side of
// the gateway buffers more than a chunk or two), optionally one per interval, until
// the source runs dry or the peer goes. Owns the socket.
class HostileStream : public QObject
{
    Q_OBJECT

public:
    // The next chunk; an empty one ends the stream (the connection is then closed).
    using Source = std::function<QByteArray()>;

    HostileStream(QTcpSocket *socket, Gateway *gateway, Source source, int intervalMs);
    ~HostileStream() override;

    // An HTTP reply with `body`'s status line, headers and body.
    static void startHttp(QTcpSocket *socket, Gateway *gateway, const HostileBody &body);
    // `bytes` (a whole HTTP reply) `chunkBytes` at a time.
    static void startTrickle(QTcpSocket *socket, Gateway *gateway, const QByteArray &bytes, int chunkBytes,
                             int intervalMs);
    // Answers the WebSocket opening handshake of `key` itself, then sends one binary
    // message that never ends, in fragments of `chunkBytes`.
    static void startEndlessMessage(QTcpSocket *socket, Gateway *gateway, const QByteArray &key, int chunkBytes);

private:
    void writeMore();

    QPointer<Gateway> _gateway; // null while the gateway, the stream's parent, goes
    QPointer<QTcpSocket> _socket;
    Source _source;
    QTimer *_pace = nullptr;  // child; null for a stream at full speed
    bool _done = false;
};

} // namespace gateway
