#pragma once

#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QTimer;

// Watches whether one host ("name" or "name:port", port 80 by default) can be
// reached, by trying a TCP connection to it at a fixed interval. Results and change
// notices arrive on the thread that owns the object (the main thread).
class Reachability : public QObject {
    Q_OBJECT
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static constexpr int kProbeIntervalMs = 1000;
    static constexpr quint16 kDefaultPort = 80;

    explicit Reachability(const QString &hostName, QObject *parent = nullptr);
    ~Reachability() override;

    // Starts probing; returns false when the host name cannot be probed at all.
    bool startNotifier();
    void stopNotifier();
    [[nodiscard]] bool isNotifying() const;

    // The result of the latest finished probe; NotReachable before the first one.
    [[nodiscard]] NetworkStatus currentReachabilityStatus() const { return _status; }

    // Each change of status after the first probe. The first result only sets the
    // status: it is not a change.
    [[nodiscard]] rx::Signal<NetworkStatus> reachabilityChanges() const { return _changes.signal(); }

    [[nodiscard]] QString host() const { return _host; }
    [[nodiscard]] quint16 port() const { return _port; }

private:
    void probe();
    void finishProbe(bool reachable);

    QString _host;
    quint16 _port = kDefaultPort;
    NetworkStatus _status = NotReachable;
    bool _known = false;
    QPointer<QTimer> _timer;
    QPointer<QTcpSocket> _socket;
    rx::Subject<NetworkStatus> _changes;
};
