#pragma once

#include "tools/gateway/WsRequest.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <map>

class QWebSocket;

namespace gateway {

class Gateway;

// One market-data WebSocket connection: answers request frames, keeps the
// "sub=1" requests and pushes them again on every tick until "/cancel".
class WsSession : public QObject
{
    Q_OBJECT

public:
    WsSession(QWebSocket *socket, Gateway *gateway);

    bool isOpen() const;
    void pushSubscriptions();
    void close();
    // Drops the connection without a closing handshake, as a lost network does.
    void abort();

private:
    void onText(const QString &text);
    void cancel(const WsRequest &request);
    // Answers once; true when the request was served (an unknown path is not).
    bool answer(const WsRequest &request);
    void send(const QString &qid, int err, const QJsonObject &data, int extraDelayMs = 0);

    Gateway *_gateway;
    QPointer<QWebSocket> _socket;
    QHash<QString, int> _counters;               // replies sent per qid
    std::map<QString, WsRequest> _subscriptions; // by qid
};

} // namespace gateway
