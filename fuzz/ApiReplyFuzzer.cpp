// Any bytes as what a server answers the request queue: the status line, the content
// type, a declared length that may lie, and the body, written by a loopback server of
// the program's own and read by Qt's HTTP client and the queue's decoding; then the
// API client's reading of a failure's message. The first bytes choose the shape; with
// the first byte 0 the rest goes out as it is (status line and headers included).
#include "fuzz/FuzzSupport.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <chrono>
#include <cstdlib>

namespace {

QTcpServer *gServer = nullptr;
core::network::RequestQueue *gQueue = nullptr;
QByteArray gAnswer;

const char *const kTypes[] = {"application/json", "text/html; charset=utf-8", "text/plain", "image/png", ""};
const int kStatuses[] = {200, 201, 204, 299, 301, 304, 400, 401, 404, 500, 503, 100, 600};
// A quick time-out: an answer that stops short is a faulty server, not a slow one.
constexpr std::chrono::milliseconds kFuzzTimeout{2000};

QByteArray shaped(const QByteArray &input)
{
    if (!input.isEmpty() && input.at(0) == 0)
        return input.mid(1);
    const auto byte = [&](int i) { return i < input.size() ? uchar(input.at(i)) : uchar(0); };
    const int status = kStatuses[byte(0) % std::size(kStatuses)];
    const char *type = kTypes[byte(1) % std::size(kTypes)];
    const QByteArray body = input.mid(3);
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Reason\r\n";
    if (*type)
        answer += QByteArray("Content-Type: ") + type + "\r\n";
    switch (byte(2) % 4) {
    case 0: answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n"; break;
    case 1: answer += "Content-Length: " + QByteArray::number(qint64(body.size()) * 1000 + 9000000) + "\r\n"; break;
    case 2: break; // ends with the connection
    default: answer += "Content-Length: 0\r\n"; break;
    }
    return answer + "Connection: close\r\n\r\n" + body;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    gServer = new QTcpServer();
    if (!gServer->listen(QHostAddress::LocalHost))
        std::abort();
    QObject::connect(gServer, &QTcpServer::newConnection, gServer, [] {
        while (QTcpSocket *socket = gServer->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write(gAnswer);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    gQueue = new core::network::RequestQueue(nullptr);
    gQueue->setTimeout(kFuzzTimeout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    gAnswer = shaped(qmfuzz::bytes(data, size));
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(gServer->serverPort())));
    request.setAttribute(core::network::RequestQueue::kAcceptsArrayAttribute, size % 2 == 0);
    bool done = false;
    bool ok = false;
    QJsonObject reply;
    reactive::Error error;
    gQueue->enqueue(request, "GET", QByteArray(), [&](bool success, const QJsonObject &object, const reactive::Error &failure) {
        done = true;
        ok = success;
        reply = object;
        error = failure;
    });
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (ok && !error.domain.isEmpty())
        std::abort();
    const QString body = error.userInfo.value(QString::fromLatin1(core::network::RequestQueue::kBodyKey)).toString();
    if (body.toUtf8().size() > core::network::RequestQueue::kMaxErrorBodyBytes * 3)
        std::abort(); // the cut is in bytes; a byte may grow to three as replacement text
    if (!ok)
        static_cast<void>(core::network::HttpClient::shareRequest().message(error));
    qmfuzz::drainEvents();
    return 0;
}
