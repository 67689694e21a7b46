/*
 * Serves one large HTTP body over loopback from a thread of its own. For each connection, it reads
 * requests until one asks for any path other than the redirect one, which gets a 307 to the body
 * path. It then answers with a 200 head and `bodyBytes` bytes of 'x', refilling the socket as
 * bytes go out. When everything is flushed, it closes the connection. The shared State, written on
 * the server thread, records bytes sent, that sending began and that the peer disconnected.
 */
#include "tests/support/FloodServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace qmtest {

namespace {

constexpr qint64 kChunkBytes = 1024 * 1024;
// What is kept waiting in the socket's own buffer: enough that the system never runs dry.
constexpr qint64 kPendingBytes = 8 * kChunkBytes;
// The head has no Content-Length; with Connection: close, the body ends when the server closes the
// socket.
constexpr char kHead[] = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
const QByteArray kRedirectHead = QByteArrayLiteral("HTTP/1.1 307 Temporary Redirect\r\nLocation: ")
    + FloodServer::kBodyPath + QByteArrayLiteral("\r\nContent-Length: 0\r\n\r\n");

// One connection: reads requests until one asks for the body, then sends it.
class Connection : public QObject {
public:
    // The connection is a child of its socket, so it is deleted along with the socket.
    Connection(QTcpSocket *socket, FloodServer::State *state)
        : QObject(socket)
        , _socket(socket)
        , _state(state)
        , _chunk(kChunkBytes, 'x')
    {
        connect(socket, &QTcpSocket::readyRead, this, &Connection::readRequests);
        // Each write that completes counts toward `sent` and tops the queue up again, which keeps
        // the flood moving without a timer.
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
            _state->sent += bytes;
            fill();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this] { _state->done = true; });
    }

private:
    void readRequests()
    {
        _request += _socket->readAll();
        while (!_flooding) {
            const qsizetype headEnd = _request.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            qint64 bodyLength = 0;
            const QList<QByteArray> lines = _request.left(headEnd).split('\n');
            for (const QByteArray &line : lines) {
                if (line.toLower().startsWith("content-length:"))
                    bodyLength = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
            // For example, a head ending at 100 with Content-Length 20 makes the request end at
            // 124; fewer bytes than that means waiting for more.
            const qsizetype requestEnd = headEnd + 4 + bodyLength;
            if (_request.size() < requestEnd)
                return;
            // The request target is the second space-separated word of the request line.
            const bool redirect = lines.value(0).split(' ').value(1) == FloodServer::kRedirectPath;
            _request.remove(0, requestEnd);
            if (redirect) {
                _socket->write(kRedirectHead);
                continue;
            }
            _flooding = true;
            _socket->write(kHead);
            _state->sending = true;
            fill();
        }
    }

    void fill()
    {
        if (!_flooding)
            return;
        // For example, with 3 MiB plus 10 bytes to send, three 1 MiB chunks and then 10 bytes are
        // queued, but the loop stops early once 8 MiB wait unwritten.
        while (_queued < _state->bodyBytes && _socket->bytesToWrite() < kPendingBytes) {
            const qint64 bytes = qMin(kChunkBytes, _state->bodyBytes - _queued);
            _socket->write(_chunk.constData(), bytes);
            _queued += bytes;
        }
        // The connection closes only after every byte has been queued and the socket's buffer is
        // empty.
        if (_queued == _state->bodyBytes && _socket->bytesToWrite() == 0)
            _socket->disconnectFromHost();
    }

    QTcpSocket *_socket;
    FloodServer::State *_state;
    const QByteArray _chunk;
    QByteArray _request;
    bool _flooding = false;
    qint64 _queued = 0;
};

} // namespace

FloodServer::FloodServer(qint64 bodyBytes)
{
    _state.bodyBytes = bodyBytes;
    // Made on its thread, so that the server and its sockets live there.
    auto *server = new QTcpServer();
    server->moveToThread(&_thread);
    QObject::connect(&_thread, &QThread::finished, server, &QObject::deleteLater);
    _thread.start();
    // BlockingQueuedConnection waits for listen() on the server thread, so _port is set before the
    // constructor returns.
    QMetaObject::invokeMethod(
        server,
        [this, server] {
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                while (QTcpSocket *socket = server->nextPendingConnection())
                    new Connection(socket, &_state);
            });
            if (server->listen(QHostAddress::LocalHost))
                _port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

FloodServer::~FloodServer()
{
    // Quitting the thread emits finished, which deletes the server on that thread.
    _thread.quit();
    _thread.wait();
}

QUrl FloodServer::url(const char *path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_port).arg(QLatin1String(path)));
}

} // namespace qmtest
