/*
 * Sends test HTTP requests to the gateway in two ways. get and post build a QNetworkRequest, hand
 * it to the member QNetworkAccessManager and block in finish until the reply ends. exchange
 * instead writes raw bytes on a fresh QTcpSocket to a local port and collects whatever comes back.
 * statusOf reads the status code out of such a raw answer.
 */
#include "tests/tools/gateway/HttpProbe.h"

#include "tests/support/TestHelpers.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>

namespace gwtest {

HttpProbe::HttpProbe()
{
    // Without NoProxy, a system proxy setting could carry these local requests somewhere else.
    _manager.setProxy(QNetworkProxy::NoProxy);
}

HttpResult HttpProbe::get(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return finish(_manager.get(request));
}

HttpResult HttpProbe::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                           const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return finish(_manager.post(request, body));
}

HttpResult HttpProbe::finish(QNetworkReply *reply)
{
    HttpResult result;
    // On timeout the reply is aborted and the untouched result comes back with status 0, the "no
    // answer" value.
    if (!qmtest::waitFor([reply] { return reply->isFinished(); })) {
        reply->abort();
    } else {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        result.body = reply->readAll();
    }
    // deleteLater rather than delete, because the reply may still have events queued in the loop.
    reply->deleteLater();
    return result;
}

QByteArray HttpProbe::exchange(quint16 port, const QByteArray &bytes, Until until)
{
    constexpr int kTimeoutMs = 5000;
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    QByteArray received;
    // Each readyRead appends to `received`, so bytes collect while waitFor spins the event loop.
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A port nobody listens on gives an empty answer after at most 5 s.
    if (!socket.waitForConnected(kTimeoutMs))
        return {};
    socket.write(bytes);
    (void)qmtest::waitFor([&] {
        if (until == Until::HeadArrived && received.contains("\r\n\r\n"))
            return true;
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, kTimeoutMs);
    // Picks up bytes that arrived after the last readyRead was handled.
    received += socket.readAll();
    return received;
}

int HttpProbe::statusOf(const QByteArray &response)
{
    static const QByteArray kPrefix = "HTTP/1.1 ";
    constexpr int kStatusDigits = 3;
    if (!response.startsWith(kPrefix))
        return 0;
    // For "HTTP/1.1 401 Unauthorized" the three characters after the 9-byte prefix are "401".
    // Non-digits there make toInt return 0.
    return response.mid(kPrefix.size(), kStatusDigits).toInt();
}

} // namespace gwtest
