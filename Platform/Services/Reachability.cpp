#include "Platform/Services/Reachability.h"

#include <QNetworkInformation>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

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
    if (_notifying)
        return true;
    _notifying = true;
    _probeCount = 0;
    _failures = 0;
    if (_source == Source::Automatic)
        followSystemMonitor();
    _timer = new QTimer(this);
    _timer->setInterval(_timings.probeIntervalMs);
    connect(_timer, &QTimer::timeout, this, &Reachability::tick);
    _timer->start();
    if (!_networkDown)
        startProbe();
    return true;
}

void Reachability::stopNotifier()
{
    _notifying = false;
    _usesSystemMonitor = false;
    _networkDown = false;
    QObject::disconnect(_monitorConnection);
    delete _timer.data();
    dropProbes();
}

bool Reachability::isNotifying() const
{
    return _notifying;
}

void Reachability::followSystemMonitor()
{
    // A monitor knows whether the device has a network at all, not whether this
    // host answers: "no network" is an outage at once, anything else is left to
    // the probes. Without a backend (a container, a headless test) probes decide alone.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *monitor = QNetworkInformation::instance();
    if (!monitor)
        return;
    _usesSystemMonitor = true;
    const auto follow = [this](QNetworkInformation::Reachability reachability) {
        const bool down = reachability == QNetworkInformation::Reachability::Disconnected;
        if (down == _networkDown)
            return;
        _networkDown = down;
        _failures = 0;
        if (down) {
            dropProbes();
            setStatus(false);
        } else if (_timer) {
            startProbe();
        }
    };
    _monitorConnection = connect(monitor, &QNetworkInformation::reachabilityChanged, this, follow);
    follow(monitor->reachability());
}

void Reachability::reportActivity()
{
    _lastActivity.start();
    _failures = 0;
    if (_notifying)
        setStatus(true);
}

bool Reachability::recentlyActive() const
{
    return _lastActivity.isValid() && _lastActivity.elapsed() < _timings.quietMs;
}

void Reachability::tick()
{
    _probes.removeAll(nullptr);
    if (_networkDown)
        return;
    if (_known && _status == NotReachable) {
        // Overlapping probes: one lost SYN must not hide a host that is back.
        startProbe();
        return;
    }
    if (_probes.isEmpty() && !recentlyActive())
        startProbe();
}

void Reachability::startProbe()
{
    ++_probeCount;
    auto *socket = new QTcpSocket(this);
    _probes.append(socket);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    // A slow accept is not an outage: the probe waits as long as a person would.
    connect(deadline, &QTimer::timeout, this, [this, socket] { probeFinished(socket, false); });
    connect(socket, &QTcpSocket::connected, this, [this, socket] { probeFinished(socket, true); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError) { probeFinished(socket, false); });
    deadline->start(_timings.probeTimeoutMs);
    socket->connectToHost(_host, _port);
}

void Reachability::probeFinished(QTcpSocket *socket, bool reachable)
{
    if (!_probes.contains(socket))
        return;
    _probes.removeAll(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (reachable) {
        // Probes still pending from an outage would only count stale failures.
        dropProbes();
        setStatus(true);
        return;
    }
    if (_known && _status == NotReachable)
        return;
    // The host spoke to the owner meanwhile: the failed probe proves nothing.
    if (recentlyActive()) {
        _failures = 0;
        return;
    }
    if (++_failures >= _timings.failuresForOutage)
        setStatus(false);
}

void Reachability::dropProbes()
{
    const auto probes = std::exchange(_probes, {});
    for (const QPointer<QTcpSocket> &socket : probes) {
        if (!socket)
            continue;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void Reachability::setStatus(bool reachable)
{
    const NetworkStatus status = reachable ? ReachableViaWiFi : NotReachable;
    if (reachable)
        _failures = 0;
    const bool changed = _known && status != _status;
    _known = true;
    _status = status;
    if (changed)
        _changes.sendNext(status);
}
