// Any bytes on a socket of the local test gateway, the fixture every test trusts:
// its HTTP/1.1 head and form readers on their own, then the bytes sent over
// loopback to a running gateway, whose connection must read them, answer, and
// close once the peer has finished sending. The gateway runs its own event loop on
// a thread of its own, so that the client here can wait without starving it.
#include "fuzz/FuzzSupport.h"

#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QWebSocket>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace {

gateway::Gateway *gGateway = nullptr;
quint16 gPort = 0;
// A connection the gateway leaves open this long after the peer finished sending hangs.
constexpr int kHangMs = 10000;

void parseDirectly(const QByteArray &bytes)
{
    const qsizetype length = gateway::HttpParser::headLength(bytes);
    if (length < 0) {
        static_cast<void>(gateway::HttpParser::parseHead(bytes));
        return;
    }
    constexpr qsizetype kBlankLine = 4;
    const gateway::HttpParser::Head head = gateway::HttpParser::parseHead(bytes.left(length - kBlankLine));
    if (head.error == 0 && (head.contentLength < 0 || head.contentLength > gateway::HttpParser::kMaxBodyBytes))
        std::abort(); // a head that passes promises a body the reader can hold
    static_cast<void>(gateway::HttpParser::parseForm(bytes.mid(length)));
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

// Seeds of the market-data frames for scripts/fuzz-seeds: the gateway's answers to the
// app's chart requests, which it serves over its WebSocket only.
void recordFrames(const QString &folder)
{
    QString token;
    QMetaObject::invokeMethod(gGateway, [&token] { token = gGateway->issueAccessToken(); },
                              Qt::BlockingQueuedConnection);
    QWebSocket socket;
    QList<QByteArray> frames;
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [&frames](const QByteArray &frame) { frames.append(frame); });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&frames](const QString &frame) { frames.append(frame.toUtf8()); });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?token=%2").arg(gPort).arg(token)));
    const auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < kHangMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };
    if (!waitFor([&socket] { return socket.state() == QAbstractSocket::ConnectedState; }))
        std::abort();
    const QList<QPair<const char *, const char *>> requests{
        {"quote-min", "/quote/min?obj=SH600000&sub=0&qid=27"},
        {"quote-tick", "/quote/tick?obj=SH600000&sub=0&start=-1&count=-16&qid=28"},
        {"kline-day", "/quote/kline?obj=SH600000&period=1day&start=-1&count=-160&sub=0&qid=32&split=1"},
        {"kline-five-days", "/quote/kline?obj=SH600000&period=1day&start=-1&count=-5&qid=41"},
        {"kline-theme", "/quote/kline?obj=B$993001&period=1day&start=-1&count=-50&sub=0&qid=30"},
        {"ma", "/indicator/calc?obj=SH600000&start=-160&period=1day&name=MA&parameter=5,10,20&sub=0&qid=40&split=1"},
        {"macd", "/indicator/calc?obj=SH600000&type=ind&name=MACD&period=1day&start=-160&split=1&qid=47"},
        {"blockstat", "/blockstat?gql=block=B$993001&cfdays=50&field=ZiJinLiuXiang&qid=43"},
        {"l2stat", "/quote/l2stat?obj=SH600000&start=-1&qid=45"},
    };
    QDir().mkpath(folder);
    for (const auto &[name, request] : requests) {
        frames.clear();
        socket.sendTextMessage(QString::fromLatin1(request));
        if (!waitFor([&frames] { return !frames.isEmpty(); }))
            continue;
        QFile file(QDir(folder).filePath(QStringLiteral("ws-%1.json").arg(QLatin1String(name))));
        if (file.open(QIODevice::WriteOnly))
            file.write(frames.first());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    auto *thread = new QThread();
    thread->start();
    gGateway = new gateway::Gateway(1);
    gGateway->moveToThread(thread);
    QMetaObject::invokeMethod(
        gGateway, [] { gPort = gGateway->listen(0) ? gGateway->port() : 0; }, Qt::BlockingQueuedConnection);
    if (gPort == 0)
        std::abort();
    if (const QString folder = qEnvironmentVariable("QM_FUZZ_MAKE_SEEDS"); !folder.isEmpty()) {
        recordFrames(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qmfuzz::bytes(data, size);
    parseDirectly(bytes);
    sendOverLoopback(bytes);
    return 0;
}
