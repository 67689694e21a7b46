#include "Platform/Services/Reachability.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Splits "host:port" (an IPv6 address in brackets may carry a port too).
bool splitHostPort(const QString &text, QString *host, quint16 *port, quint16 defaultPort)
{
    QString name = text.trimmed();
    *port = defaultPort;
    if (name.startsWith(u'[')) {
        const int close = name.indexOf(u']');
        if (close < 0)
            return false;
        const QString rest = name.mid(close + 1);
        name = name.mid(1, close - 1);
        if (rest.startsWith(u':')) {
            bool ok = false;
            const uint value = rest.mid(1).toUInt(&ok);
            if (!ok || value == 0 || value > 65535)
                return false;
            *port = quint16(value);
        } else if (!rest.isEmpty()) {
            return false;
        }
    } else if (name.count(u':') == 1) {
        const int colon = name.indexOf(u':');
        bool ok = false;
        const uint value = name.mid(colon + 1).toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return false;
        *port = quint16(value);
        name.truncate(colon);
    }
    *host = name;
    return !name.isEmpty();
}

} // namespace

Reachability::Reachability(const QString &hostName, QObject *parent)
    : QObject(parent)
{
    if (!splitHostPort(hostName, &_host, &_port, kDefaultPort))
        _host.clear();
}

Reachability::~Reachability()
{
    stopNotifier();
}

bool Reachability::startNotifier()
{
    if (_host.isEmpty())
        return false;
    if (_timer)
        return true;
    _timer = new QTimer(this);
    _timer->setInterval(kProbeIntervalMs);
    connect(_timer, &QTimer::timeout, this, &Reachability::probe);
    _timer->start();
    probe();
    return true;
}

void Reachability::stopNotifier()
{
    if (_timer) {
        _timer->stop();
        delete _timer;
    }
    if (_socket) {
        _socket->disconnect(this);
        _socket->abort();
        _socket->deleteLater();
    }
}

bool Reachability::isNotifying() const
{
    return !_timer.isNull();
}

void Reachability::probe()
{
    // A probe still pending after a whole interval counts as a failure: a host that
    // swallows connection attempts is as unreachable as one that refuses them.
    if (_socket) {
        auto *stale = _socket.data();
        stale->disconnect(this);
        stale->abort();
        stale->deleteLater();
        finishProbe(false);
    }
    auto *socket = new QTcpSocket(this);
    _socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket != _socket)
            return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        finishProbe(true);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != _socket)
            return;
        socket->disconnect(this);
        socket->deleteLater();
        finishProbe(false);
    });
    socket->connectToHost(_host, _port);
}

void Reachability::finishProbe(bool reachable)
{
    _socket.clear();
    const NetworkStatus status = reachable ? ReachableViaWiFi : NotReachable;
    const bool changed = _known && status != _status;
    _known = true;
    _status = status;
    if (changed)
        _changes.sendNext(status);
}
