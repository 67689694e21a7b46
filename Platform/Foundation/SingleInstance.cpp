/*
 * Keeps one running copy of the app per settings folder. tryLock() makes the folder, then takes a
 * non-blocking exclusive flock on a lock file inside it. The copy that gets the lock removes any
 * leftover socket and listens on a local server whose name comes from the folder's absolute path;
 * it calls the raise handler for each request equal to kRaiseRequest. A copy refused because the
 * lock is held connects to that name and writes the request. Any other refusal is kept as
 * folderProblem text, and then nothing is sent.
 */
#include "Platform/Foundation/SingleInstance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {
namespace {

constexpr char kLockFileName[] = "quillmere.lock";
constexpr char kServerPrefix[] = "quillmere-";
constexpr int kConnectTimeoutMs = 2000;
// A request is one read of at most this many bytes, after which the socket is closed; a longer
// request, or one split over two reads, never equals kRaiseRequest.
constexpr qsizetype kMaxRequestBytes = 64;

// Makes `path` and its missing parents; on failure the system's reason for the
// first folder that could not be made.
bool makeFolder(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        *reason = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    const QString parent = info.absolutePath();
    // The recursion ends at the root, whose absolute path is its own parent, so the parents are
    // made top down, each with mode 0700.
    if (parent != info.absoluteFilePath() && !makeFolder(parent, reason))
        return false;
    const QByteArray name = QFile::encodeName(path);
    // EEXIST counts as success: the folder may exist by the time mkdir runs, even though the check
    // above found none.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *reason = QStringLiteral("the folder %1 cannot be created: %2").arg(path, qt_error_string(errno));
        return false;
    }
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString &settingsFolder)
    : _settingsFolder(settingsFolder)
    , _context(std::make_unique<QObject>())
{
}

SingleInstance::~SingleInstance()
{
    if (_server)
        _server->close();
    // Closing the descriptor drops the lock; the file stays for the next copy.
    if (_lockFd >= 0)
        ::close(_lockFd);
}

QString SingleInstance::serverName(const QString &settingsFolder)
{
    const QByteArray folder = QFileInfo(settingsFolder).absoluteFilePath().toUtf8();
    // Hex of the first 12 bytes of the SHA-256 of the absolute path, behind the prefix: every copy
    // given the same folder derives the same name without any shared state.
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24);
    return QString::fromLatin1(kServerPrefix) + QString::fromLatin1(digest);
}

bool SingleInstance::tryLock()
{
    // A holder that calls again keeps its lock and does not listen a second time.
    if (_holder)
        return true;
    _folderProblem.clear();
    if (!makeFolder(QFileInfo(_settingsFolder).absoluteFilePath(), &_folderProblem))
        return false;
    if (takeLock()) {
        _holder = true;
        listen();
        return true;
    }
    // Only a lock held by another process leaves the problem empty; only then is the holder asked
    // to come forward.
    if (_folderProblem.isEmpty())
        _raisedHolder = askHolderToRaise();
    return false;
}

bool SingleInstance::takeLock()
{
    const QByteArray path = QFile::encodeName(QDir(_settingsFolder).filePath(QString::fromLatin1(kLockFileName)));
    // The descriptor is opened once and kept, so a later call only retries flock on it.
    if (_lockFd < 0) {
        do
            _lockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        while (_lockFd < 0 && errno == EINTR);
        if (_lockFd < 0) {
            // Not another copy: the folder itself refuses (read-only, not ours).
            _folderProblem = QStringLiteral("the folder %1 cannot be written in: %2")
                                 .arg(QFileInfo(_settingsFolder).absoluteFilePath(), qt_error_string(errno));
            return false;
        }
    }
    int result;
    do
        result = ::flock(_lockFd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // EWOULDBLOCK means another process holds the lock, which is not a folder problem; other
    // errors are.
    if (result != 0 && errno != EWOULDBLOCK) {
        _folderProblem = QStringLiteral("the lock file in %1 cannot be locked: %2")
                             .arg(QFileInfo(_settingsFolder).absoluteFilePath(), qt_error_string(errno));
    }
    return result == 0;
}

void SingleInstance::setRaiseHandler(std::function<void()> handler)
{
    _raiseHandler = std::move(handler);
}

void SingleInstance::listen()
{
    const QString name = serverName(_settingsFolder);
    // Holding the lock, any socket of that name is a dead copy's leftover.
    QLocalServer::removeServer(name);
    _server = new QLocalServer(_context.get());
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    // On failure this copy still holds the lock, but later copies cannot reach it, and their
    // raisedTheHolder() is false.
    if (!_server->listen(name)) {
        qWarning().noquote() << "SingleInstance: cannot listen for later copies:" << _server->errorString();
        return;
    }
    QObject::connect(_server, &QLocalServer::newConnection, _context.get(), [this] {
        while (QLocalSocket *socket = _server->nextPendingConnection()) {
            // The socket is a child of the server and is deleted once the peer or this side
            // disconnects.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Only this first read is checked; the connection is closed whether or not it
                // matched.
                const QByteArray request = socket->read(kMaxRequestBytes);
                socket->disconnectFromServer();
                if (request == kRaiseRequest && _raiseHandler)
                    _raiseHandler();
            });
        }
    });
}

bool SingleInstance::askHolderToRaise() const
{
    // Blocking calls on a stack socket: up to kConnectTimeoutMs each for connecting and for
    // writing.
    QLocalSocket socket;
    socket.connectToServer(serverName(_settingsFolder));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace foundation
