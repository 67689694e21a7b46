#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QTimer;

// Watches whether one host ("name" or "name:port", port 80 by default) can be
// reached. Results and change notices arrive on the thread that owns the object
// (the main thread).
//
// Where the system offers a network monitor (QNetworkInformation with a backend
// that knows reachability), "no network" is an outage at once and nothing is
// probed until the network is back. A monitor cannot tell whether this host
// answers, so otherwise the host is probed with TCP connections, leniently,
// because a false outage costs the owner a healthy connection:
// - while reachable, a probe runs only when the host has been quiet for
//   `quietMs` (the owner reports traffic with reportActivity()); each probe may
//   take `probeTimeoutMs`, and only `failuresForOutage` failures in a row make an
//   outage; traffic reported in the last `quietMs` makes none;
// - while not reachable, a probe starts every `probeIntervalMs`, overlapping
//   ones included, so a host that returns is seen within about two intervals.
class Reachability : public QObject {
    Q_OBJECT
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };
    enum class Source { Automatic, Probe };

    struct Timings {
        int probeIntervalMs = 1000;
        int probeTimeoutMs = 5000;
        int quietMs = 5000;
        int failuresForOutage = 2;
    };

    static constexpr quint16 kDefaultPort = 80;

    explicit Reachability(const QString &hostName, QObject *parent = nullptr);
    ~Reachability() override;

    // Before startNotifier(): Probe ignores the system monitor even where one exists.
    void setSource(Source source) { _source = source; }
    void setTimings(const Timings &timings) { _timings = timings; }
    [[nodiscard]] const Timings &timings() const { return _timings; }

    // Starts watching; returns false when the host name cannot be probed at all.
    bool startNotifier();
    void stopNotifier();
    [[nodiscard]] bool isNotifying() const;
    // Whether a system monitor is consulted besides the probes.
    [[nodiscard]] bool usesSystemMonitor() const { return _usesSystemMonitor; }

    // The owner heard from the host just now: it is reachable, and no probe is
    // needed for the next `quietMs`.
    void reportActivity();

    // The latest verdict; NotReachable before the first one.
    [[nodiscard]] NetworkStatus currentReachabilityStatus() const { return _status; }

    // Each change of status after the first verdict. The first verdict only sets
    // the status: it is not a change.
    [[nodiscard]] reactive::Signal<NetworkStatus> reachabilityChanges() const { return _changes.signal(); }

    [[nodiscard]] QString host() const { return _host; }
    [[nodiscard]] quint16 port() const { return _port; }
    // Probes started since startNotifier() (for tests and diagnostics).
    [[nodiscard]] int probeCount() const { return _probeCount; }

private:
    void followSystemMonitor();
    void tick();
    void startProbe();
    void probeFinished(QTcpSocket *socket, bool reachable);
    void dropProbes();
    void setStatus(bool reachable);
    [[nodiscard]] bool recentlyActive() const;

    QString _host;
    quint16 _port = kDefaultPort;
    Source _source = Source::Automatic;
    Timings _timings;
    NetworkStatus _status = NotReachable;
    bool _known = false;
    bool _usesSystemMonitor = false;
    bool _notifying = false;
    bool _networkDown = false; // the system monitor reports no network
    int _failures = 0;
    int _probeCount = 0;
    QElapsedTimer _lastActivity;
    QPointer<QTimer> _timer;
    QList<QPointer<QTcpSocket>> _probes;
    QMetaObject::Connection _monitorConnection;
    reactive::Subject<NetworkStatus> _changes;
};
