#include "tests/app/monkey/Quiet.h"

#include "tests/app/AppTestSupport.h"
#include "tests/app/monkey/Trace.h"
#include "tests/app/monkey/WalkClock.h"
#include "tests/support/ScopedSubscription.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/TestHooks.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/Application.h"
#include "tools/gateway/Gateway.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>

namespace qmtest::monkey {
namespace {

// The most rounds of waiting for quiet after one event: each round waits for the
// network, then looks whether that started more.
constexpr int kMaxSettleRounds = 20;
// The most held answers the gateway gives in one wait for quiet, one at a time: an app
// that keeps asking (a poll) goes on in the next wait.
constexpr int kMaxReleases = 400;
// The connections Qt's network access opens at most to one host: requests beyond them
// wait inside Qt until one is free.
constexpr int kHttpChannelsPerHost = 6;
// How long (on the walk's clock) the market socket may take to come back once the faults
// are off, and the steps in which that clock moves while it does.
constexpr int kReconnectWaitMs = 30000;
constexpr int kReconnectStepMs = 100;

// How long a wait for the app and the world outside may last before the walk fails as hung.
// Not a bound on how fast the machine is: a wait ends on the turn in which what it waits for
// holds, and a thread of the app (Qt's network thread, a PDF page's drawing) may get no time
// for seconds on a loaded machine. A wait that never ends is a fault of the app, the gateway
// or the walk; this ends it with what was still busy, well inside ctest's time-out for the walk.
constexpr int kHungMs = 300000;
// A wait longer than this is noted on stderr (not in the log, which stays the same).
constexpr int kSlowNoteMs = 10000;

// Runs the event loop until `condition` holds, sleeping only while nothing happens (a
// wait of QTest sleeps 10 ms between looks, which adds up over thousands of events).
// `what` names the wait in the note of a slow one.
bool waitUntil(const std::function<bool()> &condition, const QString &what, int timeoutMs = kHungMs,
               const std::function<QString()> &busyNow = {})
{
    QElapsedTimer waited;
    waited.start();
    QDeadlineTimer deadline(timeoutMs);
    QTimer wakeUp;
    wakeUp.setProperty(WalkClock::kMachineClock, true);
    wakeUp.setSingleShot(true);
    wakeUp.start(timeoutMs);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    bool held = true;
    qint64 nextNote = kSlowNoteMs;
    while (!(held = condition()) && !deadline.hasExpired()) {
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (busyNow && waited.elapsed() > nextNote) {
            std::fprintf(stderr, "monkey: %s still busy after %lld ms: %s\n", qPrintable(what), waited.elapsed(),
                         qPrintable(busyNow()));
            nextNote += kSlowNoteMs;
        }
    }
    if (waited.elapsed() > kSlowNoteMs)
        std::fprintf(stderr, "monkey: %s took %lld ms%s\n", qPrintable(what), waited.elapsed(), held ? "" : " and never ended");
    return held;
}

// Runs the calls queued on the main loop so far (and what they queue at once).
bool runQueued()
{
    bool ran = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    return waitUntil([&ran] { return ran; }, QStringLiteral("a pass of the main loop"));
}

// Whether `socket` holds nothing: Qt's buffers and the kernel's queue of what came in
// are empty, everything written has left, and a close by the other end has been seen.
bool drained(QAbstractSocket *socket)
{
    switch (socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return true;
    case QAbstractSocket::ConnectedState:
        break;
    default:  // looking the host up, connecting, closing
        return false;
    }
    if (socket->bytesToWrite() > 0 || socket->bytesAvailable() > 0)
        return false;
    const int fd = int(socket->socketDescriptor());
    if (fd < 0)
        return true;
    int bytes = 0;
    if (::ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0)
        return false;
    if (::ioctl(fd, SIOCOUTQNSD, &bytes) == 0 && bytes > 0)
        return false;
    pollfd closed{fd, POLLRDHUP, 0};
    return !(::poll(&closed, 1, 0) > 0 && (closed.revents & (POLLRDHUP | POLLHUP | POLLERR)));
}

// What the kernel has sent (once) and received on `socket`'s connection.
std::optional<std::pair<quint64, quint64>> sentAndReceived(QAbstractSocket *socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (socket->socketDescriptor() < 0
        || ::getsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return std::nullopt;
    return std::make_pair(quint64(info.tcpi_bytes_sent - info.tcpi_bytes_retrans), quint64(info.tcpi_bytes_received));
}

// The requests to the gateway whose replies have not ended, each as "METHOD path?query"
// (the query decoded): the app's network manager carries the request queue's and those that
// go past it (logins, the push registration, documents); only pictures go elsewhere.
QStringList unfinishedReplies(quint16 port)
{
    static const QHash<QNetworkAccessManager::Operation, QString> kMethods{
        {QNetworkAccessManager::HeadOperation, QStringLiteral("HEAD")},
        {QNetworkAccessManager::GetOperation, QStringLiteral("GET")},
        {QNetworkAccessManager::PutOperation, QStringLiteral("PUT")},
        {QNetworkAccessManager::PostOperation, QStringLiteral("POST")},
        {QNetworkAccessManager::DeleteOperation, QStringLiteral("DELETE")}};
    QStringList keys;
    for (const QNetworkReply *reply : foundation::NetworkAccess::manager()->findChildren<QNetworkReply *>()) {
        const QUrl url = reply->url();
        if (reply->isFinished() || url.port() != port || isPicture(url.path()))
            continue;
        const QString method = reply->operation() == QNetworkAccessManager::CustomOperation
            ? QString::fromLatin1(reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray())
            : kMethods.value(reply->operation());
        keys.append(method + u' ' + url.path(QUrl::FullyDecoded) + u'?' + QUrlQuery(url).toString(QUrl::FullyDecoded));
    }
    return keys;
}

QString keyOf(const gateway::Request &request)
{
    return QString::fromLatin1(request.method) + u' ' + request.path + u'?' + request.query.toString(QUrl::FullyDecoded);
}

// Where held requests are let go by: their text, the body last.
QString textOf(const gateway::Request &request)
{
    return keyOf(request) + u' ' + QString::fromUtf8(request.body);
}

} // namespace

bool isPicture(const QString &path)
{
    return path.startsWith(QLatin1String("/img/"));
}

void drainPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

QuietWait::QuietWait(World world)
    : _world(std::move(world))
{
}

bool QuietWait::socketAnswers()
{
    // In the background the app closes its socket.
    if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active)
        return false;
    // A refused call of the maker's API can close the socket until the faults end.
    return _world.gateway.fault() == gateway::Fault::None;
}

bool QuietWait::marketRoundTrip()
{
    // An id no screen owns: its reply goes to the catch-all subject, behind every reply
    // and push the gateway sent before it on the one connection, and behind those still
    // being decoded off the main thread.
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const QString qid = QString::number(_world.markerQid);
    bool answered = false;
    const qmtest::ScopedSubscription watch = client.callBackSubject().subscribe([&](const core::realtime::MarketReplyRecord &message) {
        if (message.Qid == qid)
            answered = true;
    });
    client.sendData(QStringLiteral("/stkdata?obj=SH600000&field=ZuiXinJia&qid=") + qid);
    const bool ok = waitUntil([&] { return answered; }, QStringLiteral("the marker's answer after event %1").arg(_world.event));
    watch.dispose();
    return ok;
}

QList<QAbstractSocket *> QuietWait::socketsToWatch()
{
    // The gateway's ends, and the app's WebSockets (the market client's and its
    // reachability probes, the push channel). The HTTP connections' app ends live on
    // Qt's network thread: their replies are watched instead.
    QList<QAbstractSocket *> sockets = _world.gateway.findChildren<QAbstractSocket *>();
    sockets += core::realtime::MarketDataStore::shareManager().findChildren<QAbstractSocket *>();
    if (QObject *push = _world.pushService())
        sockets += push->findChildren<QAbstractSocket *>();
    return sockets;
}

bool QuietWait::outsideQuiet(QString *busy)
{
    const auto say = [busy](const QString &what) {
        if (busy)
            *busy = what;
        return false;
    };
    if (!httpHeld(busy))
        return false;
    // Work the app does where this loop does not see it: pictures arrive over their own
    // connections and are decoded off the main thread (a row that shows one lays out again
    // when it comes), a downloaded PDF is read by the check program in a process of its own.
    if (const QList<foundation::TestHooks::Pending> pending = foundation::TestHooks::pendingWork(); !pending.isEmpty())
        return say(QStringLiteral("%1 %2").arg(pending.constFirst().count).arg(pending.constFirst().kind));
    // Replies the gateway holds back (its delay) wait on its timers.
    for (const QTimer *timer : _world.gateway.findChildren<QTimer *>()) {
        if (timer->isActive() && timer->interval() != _world.gateway.tickInterval())
            return say(QStringLiteral("a held reply of the gateway"));
    }
    // Both ends of the WebSockets are in this process: what one end's kernel sent, the
    // other's has received (an unacknowledged byte may have been read long ago).
    const QList<QAbstractSocket *> sockets = socketsToWatch();
    QHash<QPair<quint16, quint16>, QAbstractSocket *> ends;
    for (QAbstractSocket *socket : sockets) {
        if (!drained(socket))
            return say(QStringLiteral("a socket of %1 (state %2)")
                           .arg(QString::fromLatin1(socket->parent() ? socket->parent()->metaObject()->className() : "?"))
                           .arg(int(socket->state())));
        if (socket->state() == QAbstractSocket::ConnectedState)
            ends.insert({socket->localPort(), socket->peerPort()}, socket);
    }
    for (auto it = ends.cbegin(); it != ends.cend(); ++it) {
        QAbstractSocket *other = ends.value({it.key().second, it.key().first});
        if (!other)
            continue;
        const auto mine = sentAndReceived(it.value());
        const auto theirs = sentAndReceived(other);
        if (mine && theirs && mine->first != theirs->second)
            return say(QStringLiteral("bytes on their way to port %1").arg(it.key().second));
    }
    return true;
}

bool QuietWait::settle()
{
    WalkClock *clock = WalkClock::instance();
    // The world outside runs only here, until everything it was asked is answered and
    // every answer has been taken in.
    clock->setOutsideHeld(false);
    const bool ok = settleOutside();
    // Replies kept as a cache are written off the main thread: the next event that reads
    // one finds it written.
    bool written = foundation::KeyedArchive::waitForPendingWrites(kHungMs);
    if (!written)
        ADD_FAILURE() << "the cache's writes never ended after event " << _world.event;
    drainPosted();
    clock->setOutsideHeld(true);
    return ok && written;
}

bool QuietWait::settleOutside()
{
    for (QAbstractSocket *socket : socketsToWatch())
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const bool needsSocket = socketAnswers();
    int releases = 0;
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        _world.trace.setPhase(QStringLiteral("settle%1").arg(round));
        _world.trace.watchSockets(_world.pushService());
        const qsizetype http = _world.gateway.requests().size();
        const qsizetype frames = _world.gateway.wsFrames().size();
        if (!runQueued())
            return false;
        QString busy;
        if (!waitUntil([&] { return outsideQuiet(&busy); }, QStringLiteral("the wait for quiet after event %1").arg(_world.event),
                       kHungMs, [&busy] { return busy; })) {
            ADD_FAILURE() << "the network never went quiet after event " << _world.event << ": " << busy.toStdString();
            return false;
        }
        if (!QThreadPool::globalInstance()->waitForDone(kHungMs)) {
            ADD_FAILURE() << "the thread pool's work never ended after event " << _world.event;
            return false;
        }
        if (needsSocket && !reconnect()) {
            ADD_FAILURE() << "the market socket never came back after event " << _world.event << " (state "
                          << int(client.readyState()) << ", gateway token "
                          << (core::storage::SettingsStore::getGatewayAccessToken().isEmpty() ? "none" : "kept") << ", "
                          << _world.gateway.webSocketCount() << " sockets at the gateway)";
            return false;
        }
        // The marker goes wherever the gateway answers an open socket (with the maker's
        // API refused too): replies decoded off the main thread are behind it.
        const bool answers = _world.gateway.fault() == gateway::Fault::None || _world.gateway.fault() == gateway::Fault::Unauthorized;
        const bool marker = answers && client.readyState() == core::realtime::MarketDataStore::OPEN
            && ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
        if (marker && !marketRoundTrip()) {
            ADD_FAILURE() << "the market socket did not answer the marker after event " << _world.event;
            return false;
        }
        drainPosted();
        // The held answers go one at a time, each with the quiet that follows it, before
        // the next: the app takes them in one order whatever the machine does.
        if (releases < kMaxReleases && releaseFirstHeld()) {
            ++releases;
            --round;
            continue;
        }
        const bool quiet = _world.gateway.requests().size() == http
            && _world.gateway.wsFrames().size() == frames + (marker ? 1 : 0) && outsideQuiet();
        if (quiet)
            return true;
        _world.gateway.clearLog();
    }
    // Still busy: the app keeps asking (a poll); the walk goes on from here.
    return true;
}

bool QuietWait::httpHeld(QString *busy)
{
    const auto say = [busy](const QString &what) {
        if (busy)
            *busy = what;
        return false;
    };
    // The queue's requests and those sent past it (logins, the push registration,
    // documents) all go through the app's network manager.
    const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
    if (queue.waitingCount() != 0 && queue.inFlightCount() < core::network::RequestQueue::kMaxInFlight)
        return say(QStringLiteral("%1 requests waiting in the queue").arg(queue.waitingCount()));
    QStringList live = unfinishedReplies(_world.gateway.port());
    // A request the app gave up on may stay at the gateway: the gateway answers it, as a
    // server would, and Qt's network thread ends the exchange in its own time. Closed
    // unanswered instead, the close raced the app's abort on that thread: once, beside a
    // build, three such closes left three of the six connections Qt opens to the host taken
    // for good, and every later page's fourth request waited behind the held ones until the
    // app's time-out ended it.
    const QList<gateway::Request> held = _world.gateway.heldHttp();
    qsizetype kept = held.size();
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        if (!live.removeOne(keyOf(held.at(i)))) {
            _world.trace.line(QStringLiteral("answered, given up %1").arg(textOf(held.at(i)).left(160)));
            _world.gateway.releaseHttp(int(i));
            --kept;
        }
    }
    const qsizetype sent = std::min<qsizetype>(kept + live.size(), kHttpChannelsPerHost);
    if (_world.gateway.heldHttp().size() < sent)
        return say(QStringLiteral("%1 of %2 requests held at the gateway (on their way: %3)")
                       .arg(_world.gateway.heldHttp().size())
                       .arg(sent)
                       .arg(live.join(u'|')));
    return true;
}

bool QuietWait::releaseFirstHeld()
{
    QStringList held;
    for (const gateway::Request &request : _world.gateway.heldHttp())
        held.append(textOf(request));
    if (held.isEmpty())
        return false;
    // By text, not by arrival: the app's requests travel on Qt's network thread.
    const auto first = std::min_element(held.cbegin(), held.cend());
    const QString text = *first;
    _world.gateway.releaseHttp(int(first - held.cbegin()));
    _world.trace.line(QStringLiteral("released %1").arg(text.left(160)));
    return true;
}

bool QuietWait::networkQuiet()
{
    if (!httpHeld())
        return false;
    const core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    for (const QWebSocket *socket : client.findChildren<QWebSocket *>()) {
        if (socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState)
            return false;
    }
    for (const QAbstractSocket *socket : client.findChildren<QAbstractSocket *>()) {
        if (socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState)
            return false;
    }
    return true;
}

bool QuietWait::reconnect()
{
    core::realtime::MarketDataStore &client = core::realtime::MarketDataStore::shareManager();
    const auto open = [&client] { return client.readyState() == core::realtime::MarketDataStore::OPEN; };
    int releases = 0;
    for (int waited = 0; !open(); waited += kReconnectStepMs) {
        if (waited > kReconnectWaitMs)
            return false;
        (void)runQueued();
        if (!waitUntil([&] { return open() || networkQuiet(); }, QStringLiteral("the wait for the network before the clock moves (event %1)").arg(_world.event)))
            return false;
        (void)runQueued();
        if (open())
            break;
        // A token or a registration the app waits for is answered before the clock moves.
        if (releases < kMaxReleases && releaseFirstHeld()) {
            ++releases;
            waited -= kReconnectStepMs;
            continue;
        }
        WalkClock::instance()->advance(kReconnectStepMs);
        _world.clockMoved(kReconnectStepMs);
    }
    return true;
}

} // namespace qmtest::monkey
