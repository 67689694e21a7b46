/*
 * Keeps one WebSocket connection to the gateway per process and routes each reply to a subject
 * chosen by its qid. shareManager builds the instance lazily, and start() requests the first
 * connection and then follows reachability. connectWebSocket needs a stored gateway token and
 * otherwise fetches one, retrying with a doubling delay. makeWebSocket wires Qt's signals to
 * delegate callbacks through a shared SocketLink, and the manager's own callbacks ignore any
 * socket that is no longer _webSocket. A close while the app is active, or a "not connected"
 * failure, reopens after _reopenTimer's delay. sendData arms a watchdog that replaces the
 * connection unless a reply or failure stops it first.
 */
#include "Classes/Core/RealTime/QVNWebSocketManager.h"

#include "Classes/Core/Network/QVNNetWorkRequest.h"
#include "Classes/Core/Network/QVNUrlTable.h"
#include "Classes/Core/Storage/CustomUserDefault.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/Reachability.h"
#include "Platform/UI/Application.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QtDebug>

#include <limits>

namespace {

// The instance sits in a QPointer, so it reads null once the manager is deleted, whether by
// resetShareManager or with its parent, and shareManager then builds a new one.
QPointer<QVNWebSocketManager> &instance()
{
    static QPointer<QVNWebSocketManager> manager;
    return manager;
}

// The leading integer of a text, as the gateway's ids are read: spaces, a sign and
// digits; anything else ends it, and no digits at all read as 0.
int leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Overflow clamps to the int range: "99999999999" gives INT_MAX, "-99999999999" gives
        // INT_MIN, and "  -12ab" gives -12.
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

// Numbers clamp to the int range and truncate toward zero, so 3.9 gives 3 and -3.9 gives -3. Texts
// go through leadingInteger, while bools, null, arrays, objects and absent keys give 0.
int integerValue(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (number <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(number);
    }
    if (value.isString())
        return leadingInteger(value.toString());
    return 0;
}

void logLine(const QString &line)
{
    qInfo().noquote() << line;
}

bool applicationIsActive()
{
    return ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
}

// What the client remembers of each connection: after a failure a connection
// reports nothing more (a failure is final; Qt's later "disconnected" is not a close).
struct SocketLink {
    bool opened = false;
    bool failed = false;
};

} // namespace

int QVNWebSocketManager::socketErrorCode(QAbstractSocket::SocketError error)
{
    // "Not connected" means the connection to the gateway was there and is gone, or
    // the socket was used without one: the cases that a plain reconnect repairs.
    // A refused connection (nothing listening, or the gateway turning the handshake
    // down) and a time-out are not: reachability, the watchdog or the next open()
    // recover from those.
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::OperationError:
    case QAbstractSocket::UnfinishedSocketOperationError:
        return kSocketNotConnected;
    case QAbstractSocket::ConnectionRefusedError:
        return kConnectionRefused;
    case QAbstractSocket::SocketTimeoutError:
        return kConnectionTimedOut;
    default:
        // Any other Qt error is offset by its own enum value, so each one keeps a distinct code.
        return kOtherSocketError + int(error);
    }
}

// start() runs only when the instance is created, so only the first call after creation or reset
// opens a connection and starts reachability. The application object is the parent and deletes the
// manager at exit.
QVNWebSocketManager &QVNWebSocketManager::shareManager()
{
    auto &manager = instance();
    if (!manager) {
        manager = new QVNWebSocketManager(QCoreApplication::instance());
        manager->start();
    }
    return *manager;
}

void QVNWebSocketManager::resetShareManager()
{
    // The destructor disposes subscriptions and drops the socket; the next shareManager call then
    // builds and starts a fresh manager.
    delete instance().data();
    instance().clear();
}

QVNWebSocketManager::QVNWebSocketManager(QObject *parent)
    : QObject(parent)
{
    // Watchdog: single-shot and restarted by every sendData, it is stopped by any reply or failure
    // on the current socket. If it fires, sendFailed drops the connection and opens again.
    _wsTimer = new QTimer(this);
    _wsTimer->setSingleShot(true);
    _wsTimer->setInterval(kWatchdogMs);
    connect(_wsTimer, &QTimer::timeout, this, &QVNWebSocketManager::sendFailed);

    // A delay before reopening after a close or a "not connected" failure; starting it again while
    // it is pending only pushes the reopen back.
    _reopenTimer = new QTimer(this);
    _reopenTimer->setSingleShot(true);
    _reopenTimer->setInterval(kReopenDelayMs);
    connect(_reopenTimer, &QTimer::timeout, this, &QVNWebSocketManager::open);

    // There is no fixed interval here: fetchToken starts this timer with the current
    // _tokenRetryMs.
    _tokenRetryTimer = new QTimer(this);
    _tokenRetryTimer->setSingleShot(true);
    connect(_tokenRetryTimer, &QTimer::timeout, this, &QVNWebSocketManager::open);
}

QVNWebSocketManager::~QVNWebSocketManager()
{
    // Pending requests and subscriptions are disposed first, then the socket is detached from the
    // manager and scheduled for deletion.
    _tokenFetch.dispose();
    _disposables.dispose();
    forgetWebSocket();
}

void QVNWebSocketManager::start()
{
    // This may start a token fetch instead of a socket. Reachability is set up afterwards, and its
    // callback only opens when there is no socket or the socket reads CLOSED.
    connectWebSocket();
    _reachability = new Reachability(QVNUrlTable::at(QVNUrlTable::GatewayHost), this);
    _disposables += _reachability->reachabilityChanges().subscribe(
        [weak = QPointer(this)](Reachability::NetworkStatus status) {
            if (weak)
                weak->reachabilityChanged(status != Reachability::NotReachable);
        });
    _reachability->startNotifier();
}

void QVNWebSocketManager::sendData(const QString &text)
{
    logLine(QStringLiteral("senddata:%1").arg(text));
    // The watchdog restarts even when nothing is written. Text sent while the socket is not OPEN
    // is dropped, not queued, and the connection is then replaced after kWatchdogMs unless a reply
    // arrives.
    _wsTimer->start();
    if (readyState() == OPEN)
        _webSocket->sendTextMessage(text);
}

void QVNWebSocketManager::cancelWithQid(int qid)
{
    logLine(QStringLiteral("cancel qid:%1").arg(qid));
    sendData(QStringLiteral("/cancel?qid=%1").arg(qid));
}

void QVNWebSocketManager::cancelAll()
{
    sendData(QStringLiteral("/cancel"));
}

void QVNWebSocketManager::open()
{
    logLine(QStringLiteral("status: %1").arg(int(readyState())));
    // A failed or closed socket is dropped here, so the branch below builds a new one instead of
    // reusing it.
    if (_webSocket && readyState() == CLOSED)
        forgetWebSocket();
    if (!_webSocket) {
        connectWebSocket();
        return;
    }
    // A socket built but not yet started reads CONNECTING and is started here. One already started
    // and still connecting is left alone.
    switch (readyState()) {
    case CONNECTING:
        if (!_webSocketStarted)
            startWebSocket();
        break;
    case OPEN:
    case CLOSING:
        // The close event forgets it and, while the app is active, opens anew.
        _webSocket->close();
        break;
    case CLOSED:
        break;
    }
}

void QVNWebSocketManager::close()
{
    if (_webSocket)
        _webSocket->close();
}

// With no stored token, this fetches one and returns. fetchToken's reply calls open(), which comes
// back here with the token in place.
void QVNWebSocketManager::connectWebSocket()
{
    const QString token = CustomUserDefault::getGatewayAccessToken();
    if (token.isEmpty()) {
        fetchToken();
        return;
    }
    // The token travels in the URL query; masked() keeps it out of log lines.
    _webSocketUrl = QStringLiteral("ws://%1/ws?token=%2").arg(QVNUrlTable::at(QVNUrlTable::GatewayHost), token);
    forgetWebSocket();
    // The manager is the delegate, so its webSocketDid… methods receive this socket's events.
    _webSocket = makeWebSocket(this);
    startWebSocket();
    logLine(QStringLiteral("open success!"));
}

// Example: 7 gives "request_qid_7".
QString QVNWebSocketManager::getQidForQid(int qid)
{
    return QStringLiteral("request_qid_%1").arg(qid);
}

// Builds a socket for url but does not open it; readyState reads CONNECTING until open() calls
// startWebSocket. With a null delegate, no signals are connected and the socket reports nothing.
void QVNWebSocketManager::redirectWithUrl(const QString &url, QVNWebSocketDelegate *delegate)
{
    forgetWebSocket();
    _webSocketUrl = url;
    _webSocket = makeWebSocket(delegate);
}

// No socket, or one not yet started, counts as CONNECTING. A failure recorded by makeWebSocket's
// handler reads CLOSED whatever Qt's state, so open() and reachabilityChanged replace that socket.
QVNWebSocketManager::ReadyState QVNWebSocketManager::readyState() const
{
    if (!_webSocket || !_webSocketStarted)
        return CONNECTING;
    if (_webSocketFailed)
        return CLOSED;
    switch (_webSocket->state()) {
    case QAbstractSocket::ConnectedState:
        return OPEN;
    case QAbstractSocket::ClosingState:
        return CLOSING;
    case QAbstractSocket::UnconnectedState:
        return CLOSED;
    default:
        return CONNECTING;
    }
}

// The token is read from Data.RepDataToken[0].token. A missing or empty token overwrites the
// stored one with a null value. Retries wait the initial delay, then twice it, then four times,
// capped at kTokenRetryMaxMs, and a token resets the delay to the initial value.
void QVNWebSocketManager::fetchToken()
{
    _tokenRetryTimer->stop();
    _tokenFetch.set(QVNNetWorkRequest::shareRequest().getGatewayAccessToken().subscribe(
        [weak = QPointer(this)](const QJsonObject &reply) {
            if (!weak)
                return;
            const QJsonArray tokens = reply.value(QLatin1String("Data")).toObject()
                                          .value(QLatin1String("RepDataToken")).toArray();
            const QJsonValue token = tokens.isEmpty() ? QJsonValue()
                                                      : tokens.first().toObject().value(QLatin1String("token"));
            const QString text = token.isString() ? token.toString() : QString();
            CustomUserDefault::setValue(text.isEmpty() ? QVariant() : QVariant(text),
                                        CustomUserDefault::kGatewayAccessTokenKey);
            if (!text.isEmpty()) {
                weak->_tokenRetryMs = kTokenRetryInitialMs;
                weak->open();
                return;
            }
            // Asking again at once would hammer a gateway that has no token to give.
            weak->_tokenRetryTimer->start(weak->_tokenRetryMs);
            weak->_tokenRetryMs = qMin(weak->_tokenRetryMs * 2, kTokenRetryMaxMs);
        }));
}

QWebSocket *QVNWebSocketManager::makeWebSocket(QVNWebSocketDelegate *delegate)
{
    // The flags reset here describe _webSocket, which each caller assigns to this socket right
    // after the call.
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    _webSocketStarted = false;
    _webSocketFailed = false;
    if (!delegate)
        return socket;
    // Shared by every handler of this one socket: `failed` silences all later reports once fail
    // has run, and `opened` tells a failed attempt apart from a close.
    auto link = std::make_shared<SocketLink>();
    // The manager's failed flag is set only while this socket is current, so a stale socket's
    // failure cannot make a newer connection read CLOSED.
    const auto fail = [this, socket, delegate, link](QAbstractSocket::SocketError error) {
        link->failed = true;
        if (socket == _webSocket)
            _webSocketFailed = true;
        delegate->webSocketDidFailWithError(socket, socketErrorCode(error), socket->errorString());
    };
    // Qt sets no limit on the opening handshake; a gateway that takes the TCP
    // connection and never answers would leave the client connecting for good.
    auto *handshakeTimer = new QTimer(socket);
    handshakeTimer->setSingleShot(true);
    handshakeTimer->setInterval(kHandshakeTimeoutMs);
    // The timer starts on entering ConnectingState and is not restarted while it runs. Connected,
    // Closing or Unconnected stops it. The timer is the context, so this connection dies with the
    // timer, a child of the socket.
    connect(socket, &QWebSocket::stateChanged, handshakeTimer, [handshakeTimer](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectingState && !handshakeTimer->isActive())
            handshakeTimer->start();
        else if (state != QAbstractSocket::ConnectingState && state != QAbstractSocket::HostLookupState)
            handshakeTimer->stop();
    });
    // The time-out is reported as SocketTimeoutError, which maps to kConnectionTimedOut, so
    // webSocketDidFailWithError aborts without scheduling a reopen.
    connect(handshakeTimer, &QTimer::timeout, this, [link, fail] {
        if (!link->opened && !link->failed)
            fail(QAbstractSocket::SocketTimeoutError);
    });
    // `opened` is recorded even after a failure, but the delegate hears of the open only if no
    // failure came first.
    connect(socket, &QWebSocket::connected, this, [socket, delegate, link] {
        link->opened = true;
        if (!link->failed)
            delegate->webSocketDidOpen(socket);
    });
    // Only binary frames reach the delegate; no handler is connected for text frames.
    connect(socket, &QWebSocket::binaryMessageReceived, this, [socket, delegate, link](const QByteArray &message) {
        if (!link->failed)
            delegate->webSocketDidReceiveMessage(socket, message);
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [link, fail](QAbstractSocket::SocketError error) {
                if (!link->failed)
                    fail(error);
            });
    // After a failure, the disconnected signal Qt emits anyway is swallowed, so a failed socket
    // never also reports a close.
    connect(socket, &QWebSocket::disconnected, this, [socket, delegate, link, fail] {
        if (link->failed)
            return;
        // Qt ends a connection attempt that fails at the TCP level (refused, timed
        // out) with "disconnected" alone, the error left on the socket; that is a
        // failure, not a close.
        if (!link->opened && socket->error() != QAbstractSocket::UnknownSocketError) {
            fail(socket->error());
            return;
        }
        // A dropped connection carries CloseCodeAbnormalDisconnection (1006) and is reported as
        // not clean; any other code counts as clean.
        const auto code = socket->closeCode();
        delegate->webSocketDidCloseWithCode(socket, int(code), socket->closeReason(),
                                            code != QWebSocketProtocol::CloseCodeAbnormalDisconnection);
    });
    return socket;
}

void QVNWebSocketManager::startWebSocket()
{
    if (!_webSocket)
        return;
    // The flag is set before open() so readyState switches from "not started" to following Qt's
    // state.
    _webSocketStarted = true;
    _webSocket->open(QUrl(_webSocketUrl));
}

void QVNWebSocketManager::forgetWebSocket()
{
    // Pointer and flags are cleared first, so readyState and the callbacks' current-socket checks
    // already treat this socket as gone.
    QWebSocket *socket = _webSocket.data();
    _webSocket.clear();
    _webSocketStarted = false;
    _webSocketFailed = false;
    if (!socket)
        return;
    // Its events no longer matter; closing it keeps the gateway from pushing to a
    // connection nobody reads.
    socket->disconnect(this);
    // Only a connected socket gets a closing handshake; a socket in any other state is aborted at
    // once.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    socket->deleteLater();
}

void QVNWebSocketManager::stopWatchdog()
{
    _wsTimer->stop();
}

void QVNWebSocketManager::sendFailed()
{
    // The watchdog fired: the socket is dropped without waiting for a close, and open() then
    // builds a new one or fetches a token.
    forgetWebSocket();
    open();
}

void QVNWebSocketManager::webSocketDidOpen(QWebSocket *socket)
{
    if (socket != _webSocket)
        return;
    logLine(QStringLiteral("Websocket Connected"));
    fnd::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationWebSocketConnected));
}

void QVNWebSocketManager::webSocketDidReceiveMessage(QWebSocket *socket, const QByteArray &bytes)
{
    if (socket != _webSocket)
        return;
    // A reply that is not a JSON object cannot map to a message, so it is treated
    // exactly like one that does not map: an empty message on id 0.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject reply = document.object();
    // The logged id comes from the raw reply, while routing uses the mapped Qid text through
    // leadingInteger. A reply that does not parse logs 0.
    const int loggedQid = integerValue(reply.value(QLatin1String("Qid")));
    // The watchdog stops for any reply from the current socket, even one that does not parse.
    stopWatchdog();
    logLine(QStringLiteral("qid %1").arg(loggedQid));
    std::optional<QVNWebSocketMessage> mapped;
    if (error.error == QJsonParseError::NoError && document.isObject())
        mapped = fnd::mapModel<QVNWebSocketMessage>(reply);
    if (!mapped) {
        deliver(0, QJsonObject(), QVNWebSocketMessage());
        return;
    }
    // Example: {"Qid":"33",...} maps with Qid "33", which reads as 33 and goes to
    // _callBackKlineData as the whole reply.
    deliver(leadingInteger(mapped->Qid), reply, *mapped);
}

void QVNWebSocketManager::deliver(int qid, const QJsonObject &reply, const QVNWebSocketMessage &message)
{
    // Most cases send the mapped message. Some send the raw reply, its Data object, or one member
    // of Data. The lambdas read Data only when a case calls them.
    const auto data = [&reply] { return reply.value(QLatin1String("Data")).toObject(); };
    const auto dataKey = [&data](const char *key) { return data().value(QLatin1String(key)); };
    const auto send = [](auto &subject, const auto &value) { subject.sendNext(value); };
    // Hooks run first, synchronously, with the value the subject then sends.
    const auto sendWithHook = [](auto &subject, const auto &hook, const auto &value) {
        if (hook)
            hook(value);
        subject.sendNext(value);
    };

    switch (qid) {
    case 0: return send(_callBackPortifolio, message);
    case 1: return send(_callBackHangqing, message);
    case 2: return send(_callBackZhangFu, message);
    case 3: return send(_callBackDieFu, message);
    case 5: return send(_callBackKbspirit, message);
    case 6: return sendWithHook(_callBack5MinZhangFu, _callBack5MinZhangFuBlock, message);
    case 7: return send(_callBack5MinDieFu, message);
    case 8: return sendWithHook(_callBackHangYeZhangFu, _callBackHangyeZhangFuBlock, message);
    case 9: return sendWithHook(_callBackGaiNianZhangFu, _callBackGaiNianZhangFuBlock, message);
    case 10: return sendWithHook(_callBackHangYeSort, _callBackHangYeSortBlock, data());
    case 11: return sendWithHook(_callBackAllZhangFu, _callBackAllZhangFuBlock, message);
    case 12: return sendWithHook(_callBackAll5MinZhangFu, _callBackAll5MinZhangFuBlock, message);
    case 15: return sendWithHook(_callBackAllBanKuai, _callBackAllBanKuaiBlock, data());
    case 16: return sendWithHook(_callBackAllBanKuaiZhangFu, _callBackAllBanKuaiZhangFuBlock, message);
    case 17: return send(_callBackAllSingleStockInfo, message);
    case 18: return send(_callBackYanBao, message);
    case 19: return send(_callBackNews, message);
    case 20: return send(_callBackGongGao, message);
    case 21: return send(_callBackBlockComponent, message);
    case 22: return send(_callBackBlockStockDetail, message);
    case 23: return send(_callBackPortifolioNews, message);
    case 24: return send(_callBackPortifolioIndex, message);
    case 25: return send(_callBackPortifolioTheme, message);
    case 27: return send(_callBackQuoteMin, dataKey("JsonTbl"));
    case 28: return send(_callBackQuoteTick, dataKey("JsonTbl"));
    case 29: return send(_callBackFiveRange, message);
    case 30: case 31: case 32: case 33: case 34:
    case 35: case 36: case 37: case 38: case 39:
        return send(_callBackKlineData, reply);
    case 40: return send(_callBackMaValue, dataKey("RepDataZhiBiaoShuChu"));
    case 41: return send(_callBack5DaysMlineData, dataKey("JsonTbl"));
    case 42: return send(_callBackHotestStocks, message);
    case 43: return send(_callBackCapitalData, data());
    case 44: return send(_callBackStockPowerCapital, dataKey("JsonTbl"));
    case 45: return send(_callBackTodayCapitalFlow, dataKey("JsonTbl"));
    case 46: return send(_callBackJunJia, message);
    case 47: case 48: case 49: case 50:
        return send(_callBackTechIndicator, reply);
    case 51: return send(_callBackMarket, message);
    case 52: return send(_callBackMarketAH, message);
    case 53: return send(_callBackMarketHSI, message);
    case 54: return send(_callBackMarketCN, message);
    case 55: return send(_callBackMarketTECH, message);
    case 56: return send(_callBackMarketDJ, message);
    case 57: return send(_callBackMarketMAIN, message);
    case 58: return send(_callBackMarketQQ, message);
    case 59: return send(_callBackMarketDZSP, message);
    case 60: return send(_callBackMarketRMB, message);
    case 61: return send(_callBackMarketWHSC, message);
    default: // 4, 13, 14, 26, negative ids and ids above 61: nothing asks for them
        return send(_callBackSubject, message);
    }
}

void QVNWebSocketManager::webSocketDidFailWithError(QWebSocket *socket, int code, const QString &description)
{
    if (socket != _webSocket)
        return;
    // Failure handling: the watchdog stops and observers are notified before recovery is chosen.
    stopWatchdog();
    // masked() removes the stored token in case the error text contains it.
    logLine(QStringLiteral(":( Websocket Failed With Error Code=%1 \"%2\"").arg(code).arg(masked(description)));
    fnd::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationWebSocketFailed));
    if (socket != _webSocket)
        return; // an observer replaced the connection meanwhile
    // Only a "not connected" failure reopens from here. Any other failure is closed or aborted,
    // and its later disconnected signal is silenced by the link. The socket then reads CLOSED
    // until open(), the watchdog or reachability replaces it.
    if (code == kSocketNotConnected) {
        // Nothing is left to say goodbye to: a closing handshake would write to a dead socket.
        _webSocket->abort();
        forgetWebSocket();
        _reopenTimer->start();
        return;
    }
    if (_webSocket->state() == QAbstractSocket::ConnectedState)
        _webSocket->close();
    else
        _webSocket->abort();
}

// A close from the current socket drops it. A reopen is scheduled only while the app is active;
// otherwise no socket remains until open() or a reachability change.
void QVNWebSocketManager::webSocketDidCloseWithCode(QWebSocket *socket, int, const QString &, bool)
{
    if (socket != _webSocket)
        return;
    logLine(QStringLiteral("WebSocket closed"));
    forgetWebSocket();
    if (applicationIsActive())
        _reopenTimer->start();
}

void QVNWebSocketManager::reachabilityChanged(bool reachable)
{
    // Losing the network drops the socket at once, and nothing reopens until reachability returns.
    if (!reachable) {
        forgetWebSocket();
        return;
    }
    // A connection that failed is as good as none: without this, a gateway that
    // refused the client while it was down would never be tried again on its return.
    if (!_webSocket || readyState() == CLOSED)
        open();
}

// Every occurrence of the stored token becomes "***"; with no stored token, the text is returned
// unchanged.
QString QVNWebSocketManager::masked(QString text) const
{
    const QString token = CustomUserDefault::getGatewayAccessToken();
    if (!token.isEmpty())
        text.replace(token, QStringLiteral("***"));
    return text;
}
