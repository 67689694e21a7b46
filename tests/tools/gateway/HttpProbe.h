#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QUrl>

class QNetworkReply;

namespace gwtest {

struct HttpResult
{
    int status = 0;  // 0: no answer
    QByteArray contentType;
    QByteArray body;
};

// HTTP requests for gateway tests: through QNetworkAccessManager as the app
// makes them, or as raw bytes over TCP for requests no client would send.
class HttpProbe
{
public:
    HttpProbe();

    HttpResult get(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers = {});
    HttpResult post(const QUrl &url, const QByteArray &body,
                    const QByteArray &contentType = "application/x-www-form-urlencoded",
                    const QList<QPair<QByteArray, QByteArray>> &headers = {});
    QNetworkAccessManager &manager() { return _manager; }

    enum class Until { Closed, HeadArrived };
    // Sends `bytes` on a new connection and returns all that comes back until
    // the server closes it, or until an answer's head has arrived.
    static QByteArray exchange(quint16 port, const QByteArray &bytes, Until until = Until::Closed);
    // "HTTP/1.1 401 ..." → 401; 0 when the text is no status line.
    static int statusOf(const QByteArray &response);

private:
    HttpResult finish(QNetworkReply *reply);

    QNetworkAccessManager _manager;
};

} // namespace gwtest
