/*
 * Wraps a QWebSocket that the client owns for use in tests. The constructor connects its signals
 * so that each binary frame is appended to one list, each text frame to another, and a flag
 * records that the socket has ever connected. Tests open a URL, or a gateway's market or push
 * socket, then poll with the wait methods. These turn the event loop through waitFor until the
 * socket's state or the stored frames satisfy them. Only binary frames are parsed as JSON, afresh
 * on each call, and clear() empties both lists so later counts start from zero.
 */
#include "tests/support/WsTestClient.h"

#include "tests/support/TestHelpers.h"
#include "tools/gateway/Gateway.h"

#include <QJsonDocument>
#include <QNetworkProxy>
#include <QWebSocket>

namespace qmtest {

WsTestClient::WsTestClient(QObject *parent)
    : QObject(parent)
    , _socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
{
    // No proxy: the socket connects straight to the URL's host whatever the system's proxy
    // settings.
    _socket->setProxy(QNetworkProxy::NoProxy);
    connect(_socket, &QWebSocket::connected, this, [this] { _wasConnected = true; });
    connect(_socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray &frame) { _binary.append(frame); });
    connect(_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString &frame) { _text.append(frame); });
}

void WsTestClient::open(const QUrl &url)
{
    _socket->open(url);
}

void WsTestClient::openMarket(gateway::Gateway &gateway)
{
    open(QUrl(QStringLiteral("ws://%1/ws?token=%2").arg(gateway.hostPort(), gateway.issueAccessToken())));
}

void WsTestClient::openPush(gateway::Gateway &gateway)
{
    open(QUrl(QStringLiteral("ws://%1/push/ws?device=%2").arg(gateway.hostPort(), gateway.registerPushDevice())));
}

void WsTestClient::close()
{
    _socket->close();
}

void WsTestClient::send(const QString &text)
{
    _socket->sendTextMessage(text);
}

bool WsTestClient::isConnected() const
{
    return _socket->state() == QAbstractSocket::ConnectedState;
}

bool WsTestClient::waitConnected(int timeoutMs)
{
    return waitFor([this] { return isConnected(); }, timeoutMs);
}

bool WsTestClient::waitDisconnected(int timeoutMs)
{
    return waitFor([this] { return _socket->state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

bool WsTestClient::waitForMessages(int count, int timeoutMs)
{
    // Binary frames only, counted since the last clear(); text frames never count towards `count`.
    return waitFor([this, count] { return _binary.size() >= count; }, timeoutMs);
}

bool WsTestClient::waitForMessage(const std::function<bool(const QJsonObject &)> &match, int timeoutMs)
{
    // Every stored frame is parsed again on each poll, so a frame that arrived before this call
    // also satisfies the wait.
    return waitFor([this, &match] {
        const QList<QJsonObject> all = messages();
        return std::any_of(all.begin(), all.end(), match);
    }, timeoutMs);
}

QList<QJsonObject> WsTestClient::messages() const
{
    QList<QJsonObject> parsed;
    for (const QByteArray &frame : _binary)
        parsed.append(QJsonDocument::fromJson(frame).object());
    return parsed;
}

QList<QJsonObject> WsTestClient::messagesFor(const QString &qid) const
{
    QList<QJsonObject> matching;
    for (const QJsonObject &message : messages()) {
        if (message.value(QStringLiteral("Qid")).toString() == qid)
            matching.append(message);
    }
    return matching;
}

void WsTestClient::clear()
{
    _binary.clear();
    _text.clear();
}

} // namespace qmtest
