/*
 * Feeds one socket with chunks from a source function, writing the next chunk only once the socket
 * has nothing left to send. A timer or bytesWritten drives the writes, and an empty chunk closes
 * the connection. Three factories build sources: an HTTP reply whose body is shaped to a set size
 * or never ends, a finished reply trickled out in pieces, and a WebSocket handshake followed by a
 * binary message that never ends. The gateway counts each live stream and tallies the bytes it
 * sends. The stream deletes itself when the peer disconnects.
 */
#include "tools/gateway/HostileStream.h"

#include "tools/gateway/Gateway.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace gateway {
namespace {

const QByteArray kHostileLineEnd = "\r\n";
const QByteArray kWebSocketGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// WebSocket frame bits (RFC 6455 section 5.2).
constexpr char kOpcodeContinuation = 0x0;
constexpr char kOpcodeBinary = 0x2;
// A length byte of 126 means the real length follows in the next two bytes, big-endian.
constexpr unsigned char kLength16 = 126;

// One unmasked frame that is not the last of its message.
QByteArray unfinishedFrame(char opcode, const QByteArray &payload)
{
    QByteArray frame;
    // The opcode byte alone leaves FIN clear. The next byte's mask bit is also clear, so the frame
    // is unmasked. Payloads must fit 16 bits, which startEndlessMessage enforces.
    frame.append(opcode);  // FIN clear
    frame.append(char(kLength16));
    frame.append(char((payload.size() >> 8) & 0xff));
    frame.append(char(payload.size() & 0xff));
    return frame + payload;
}

} // namespace

HostileStream::HostileStream(QTcpSocket *socket, Gateway *gateway, Source source, int intervalMs)
    : QObject(gateway)
    , _gateway(gateway)
    , _socket(socket)
    , _source(std::move(source))
{
    ++_gateway->_hostileStreams;
    // Reparented so the socket is destroyed along with the stream.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        _done = true;
        deleteLater();
    });
    // With an interval the timer paces writes, and a tick that finds bytes still queued is
    // skipped. Otherwise each bytesWritten signal asks for the next chunk.
    if (intervalMs > 0) {
        _pace = new QTimer(this);
        connect(_pace, &QTimer::timeout, this, &HostileStream::writeMore);
        _pace->start(intervalMs);
    } else {
        connect(socket, &QTcpSocket::bytesWritten, this, &HostileStream::writeMore);
    }
    // The first chunk goes out at once, without waiting for a tick or a signal.
    writeMore();
}

HostileStream::~HostileStream()
{
    if (_gateway)
        --_gateway->_hostileStreams;
}

void HostileStream::writeMore()
{
    // Sends on only when the last chunk has left: the peer's reading sets the pace.
    if (_done || !_socket || _socket->state() != QAbstractSocket::ConnectedState || _socket->bytesToWrite() > 0)
        return;
    const QByteArray chunk = _source();
    if (chunk.isEmpty()) {
        _done = true;
        if (_pace)
            _pace->stop();
        // Queued bytes are flushed before the close; the disconnected signal then deletes the
        // stream.
        _socket->disconnectFromHost();
        return;
    }
    _gateway->_hostileBytesSent += chunk.size();
    _socket->write(chunk);
}

void HostileStream::startHttp(QTcpSocket *socket, Gateway *gateway, const HostileBody &body)
{
    // The reason phrase is always the fixed word "Status", whatever the code.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(body.status) + " Status" + kHostileLineEnd;
    head += "Content-Type: " + body.contentType + kHostileLineEnd;
    // An endless body never declares a length, even when the shape asks for one.
    if (body.declareLength && body.bytes != HostileBody::kEndless)
        head += "Content-Length: " + QByteArray::number(body.bytes) + kHostileLineEnd;
    head += "Connection: close" + kHostileLineEnd + kHostileLineEnd;

    // Byte i of the body is head[i], then fill, and the tail in the last bytes.
    struct State {
        QByteArray httpHead;
        qint64 sent = 0;
    };
    // The source is stored as a const std::function, so the progress it must change lives behind a
    // shared pointer.
    auto state = std::make_shared<State>(State{head, 0});
    const HostileBody shape = body;
    // At least one byte per chunk, so an endless body never yields an empty chunk that would end
    // the stream.
    const qint64 chunkBytes = qMax(1, body.chunkBytes);
    auto source = [state, shape, chunkBytes]() -> QByteArray {
        // The HTTP head goes out with the first chunk only; later calls find it empty.
        QByteArray chunk = std::exchange(state->httpHead, QByteArray());
        const bool endless = shape.bytes == HostileBody::kEndless;
        // A finite body of 10 bytes in chunks of 4 yields 4, 4, 2, then 0. At 0 the now-empty head
        // comes back as an empty chunk, which ends the stream.
        const qint64 count = endless ? chunkBytes : qMin(chunkBytes, shape.bytes - state->sent);
        if (count <= 0)
            return chunk;
        QByteArray part(qsizetype(count), shape.fill);
        const qint64 from = state->sent;
        // The shape's head bytes overwrite the fill at body positions 0 up to head.size() - 1,
        // even across chunk boundaries.
        for (qint64 at = from; at < qMin<qint64>(shape.head.size(), from + count); ++at)
            part[qsizetype(at - from)] = shape.head.at(qsizetype(at));
        if (!endless) {
            // The tail takes the last tail.size() bytes: a 10-byte body with a 3-byte tail has it
            // at positions 7 to 9.
            const qint64 tailStart = shape.bytes - shape.tail.size();
            for (qint64 at = qMax(from, tailStart); at < from + count; ++at)
                part[qsizetype(at - from)] = shape.tail.at(qsizetype(at - tailStart));
        }
        state->sent += count;
        return chunk + part;
    };
    new HostileStream(socket, gateway, source, body.chunkIntervalMs);
}

void HostileStream::startTrickle(QTcpSocket *socket, Gateway *gateway, const QByteArray &bytes, int chunkBytes,
                                 int intervalMs)
{
    auto sent = std::make_shared<qsizetype>(0);
    const qsizetype size = qMax(1, chunkBytes);
    auto source = [bytes, sent, size]() -> QByteArray {
        // Once `sent` passes the end, mid returns an empty array and the stream ends.
        const QByteArray chunk = bytes.mid(*sent, size);
        *sent += chunk.size();
        return chunk;
    };
    new HostileStream(socket, gateway, source, intervalMs);
}

void HostileStream::startEndlessMessage(QTcpSocket *socket, Gateway *gateway, const QByteArray &key, int chunkBytes)
{
    // The accept value is the WebSocket handshake's: SHA-1 of the client key joined to the fixed
    // GUID, base64-encoded.
    const QByteArray accept = QCryptographicHash::hash(key + kWebSocketGuid, QCryptographicHash::Sha1).toBase64();
    QByteArray handshake = "HTTP/1.1 101 Switching Protocols" + kHostileLineEnd;
    handshake += "Upgrade: websocket" + kHostileLineEnd + "Connection: Upgrade" + kHostileLineEnd;
    handshake += "Sec-WebSocket-Accept: " + accept + kHostileLineEnd + kHostileLineEnd;
    // Bounded to what the 16-bit length field can state.
    const int size = qBound(1, chunkBytes, 0xffff);
    auto first = std::make_shared<bool>(true);
    auto pending = std::make_shared<QByteArray>(handshake);
    auto source = [first, pending, size]() -> QByteArray {
        QByteArray chunk = std::exchange(*pending, QByteArray());
        // Only the first frame is binary; the rest are continuations. None sets FIN, and the
        // source never returns empty, so the stream ends only when the peer goes.
        const char opcode = std::exchange(*first, false) ? kOpcodeBinary : kOpcodeContinuation;
        return chunk + unfinishedFrame(opcode, QByteArray(size, '['));
    };
    // Interval 0: each bytesWritten signal asks for the next frame.
    new HostileStream(socket, gateway, source, 0);
}

} // namespace gateway
