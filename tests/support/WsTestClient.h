#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QWebSocket;

namespace gateway {
class Gateway;
}

namespace qmtest {

// A WebSocket client for tests: keeps every frame it receives and waits on them.
class WsTestClient : public QObject
{
    Q_OBJECT

public:
    explicit WsTestClient(QObject *parent = nullptr);

    void open(const QUrl &url);
    // Opens the gateway's market-data socket with a freshly issued access token.
    void openMarket(gateway::Gateway &gateway);
    // Opens the gateway's push socket for a freshly registered device.
    void openPush(gateway::Gateway &gateway);
    void close();
    void send(const QString &text);

    [[nodiscard]] bool waitConnected(int timeoutMs = 5000);
    [[nodiscard]] bool waitDisconnected(int timeoutMs = 5000);
    // Waits until `count` binary frames in all have arrived.
    [[nodiscard]] bool waitForMessages(int count, int timeoutMs = 5000);
    // Waits until some binary frame parsed as JSON satisfies `match`.
    [[nodiscard]] bool waitForMessage(const std::function<bool(const QJsonObject &)> &match,
                                      int timeoutMs = 5000);

    bool isConnected() const;
    bool wasConnected() const { return _wasConnected; }
    QList<QByteArray> binaryFrames() const { return _binary; }
    QStringList textFrames() const { return _text; }
    // Binary frames parsed as JSON objects; a frame that is not one gives an empty object.
    QList<QJsonObject> messages() const;
    // The messages whose "Qid" is `qid`.
    QList<QJsonObject> messagesFor(const QString &qid) const;
    void clear();

    QWebSocket &socket() { return *_socket; }

private:
    QWebSocket *_socket;
    QList<QByteArray> _binary;
    QStringList _text;
    bool _wasConnected = false;
};

} // namespace qmtest
