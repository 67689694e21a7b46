#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWebSocket;

namespace gateway {

class Gateway;

// The phone's push service as the gateway plays it: devices registered with
// "/push/register" connect to "/push/ws?device=<token>" and receive each
// notification as one text frame of JSON.
class PushChannel : public QObject
{
    Q_OBJECT

public:
    explicit PushChannel(Gateway *gateway);

    void addDevice(const QString &device) { _devices.insert(device); }
    void forgetDevices() { _devices.clear(); }
    bool hasDevice(const QString &device) const { return !device.isEmpty() && _devices.contains(device); }
    void addClient(QWebSocket *socket);
    int deliver(const QJsonObject &notification);
    int clientCount() const;
    void closeAll();

private:
    Gateway *_gateway;
    QSet<QString> _devices;
    QList<QPointer<QWebSocket>> _clients;
};

} // namespace gateway
