// Any bytes on a socket of the local test gateway, the fixture every test trusts:
// its HTTP/1.1 head and form readers on their own, then the bytes sent over
// loopback to a running gateway, whose connection must read them, answer, and
// close once the peer has finished sending. The gateway runs its own event loop on
// a thread of its own, so that the client here can wait without starving it.
#include "fuzz/FuzzSupport.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpParser.h"

#include <QTcpSocket>
#include <QThread>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace {

gw::Gateway *gGateway = nullptr;
quint16 gPort = 0;
// A connection the gateway leaves open this long after the peer finished sending hangs.
constexpr int kHangMs = 10000;

void parseDirectly(const QByteArray &bytes)
{
    const qsizetype length = gw::HttpParser::headLength(bytes);
    if (length < 0) {
        static_cast<void>(gw::HttpParser::parseHead(bytes));
        return;
    }
    constexpr qsizetype kBlankLine = 4;
    const gw::HttpParser::Head head = gw::HttpParser::parseHead(bytes.left(length - kBlankLine));
    if (head.error == 0 && (head.contentLength < 0 || head.contentLength > gw::HttpParser::kMaxBodyBytes))
        std::abort(); // a head that passes promises a body the reader can hold
    static_cast<void>(gw::HttpParser::parseForm(bytes.mid(length)));
}

void sendOverLoopback(const QByteArray &bytes)
{
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), gPort);
    if (!client.waitForConnected(kHangMs))
        std::abort();
    client.write(bytes);
    while (client.bytesToWrite() > 0 && client.waitForBytesWritten(kHangMs)) {
    }
    // Done sending: the gateway sees the end of its input.
    ::shutdown(int(client.socketDescriptor()), SHUT_WR);
    if (client.state() != QAbstractSocket::UnconnectedState && !client.waitForDisconnected(kHangMs)) {
        std::fprintf(stderr, "gateway http: the connection is still open %d ms after the input ended\n", kHangMs);
        std::abort();
    }
    QMetaObject::invokeMethod(gGateway, [] { gGateway->clearLog(); }, Qt::BlockingQueuedConnection);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    auto *thread = new QThread();
    thread->start();
    gGateway = new gw::Gateway(1);
    gGateway->moveToThread(thread);
    QMetaObject::invokeMethod(
        gGateway, [] { gPort = gGateway->listen(0) ? gGateway->port() : 0; }, Qt::BlockingQueuedConnection);
    if (gPort == 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    parseDirectly(bytes);
    sendOverLoopback(bytes);
    return 0;
}
