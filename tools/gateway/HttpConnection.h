#pragma once

#include "tools/gateway/HttpParser.h"

#include <QObject>
#include <QPointer>

class QTcpSocket;

namespace gateway {

class Gateway;
struct HostileBody;
struct Reply;

// One accepted TCP connection. Reads HTTP/1.x requests one after the other
// (answers go out in order, so a delayed answer holds back the next request),
// and hands a WebSocket upgrade, unread, to the gateway's WebSocket server.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    HttpConnection(QTcpSocket *socket, Gateway *gateway);

    void abort();
    // Answers `request`, read before and held by the gateway (Gateway::setHttpHold()).
    void answer(const Request &request);

private:
    enum class State { Head, Body, Busy, Closed };

    void readRequests();
    bool readHead();
    bool readBody();
    void dispatch();
    void respond(const Reply &reply, bool keepAlive);
    void refuse(int status);
    void handOver();
    void streamHostile(const HostileBody &body);
    void onDisconnected();

    Gateway *_gateway;
    QPointer<QTcpSocket> _socket;
    State _state = State::Head;
    bool _held = false;  // the request read is held by the gateway
    HttpParser::Head _head;
    QByteArray _body;
};

} // namespace gateway
