#include "Classes/Core/RealTime/MarketDataStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/QuoteReplyReader.h"
#include "Classes/Core/RealTime/RankingReplyDecoder.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/ReconnectingWebSocket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QtDebug>

#include <array>
#include <limits>

namespace core::realtime {

// Every line the client logs per message or connection event. Off by default (a stream of
// quotes would write a line per message); QT_LOGGING_RULES="qm.realtime.socket=true"
// switches them on.
Q_LOGGING_CATEGORY(lcMarketSocket, "qm.realtime.socket", QtWarningMsg)

namespace {

constexpr int kUnauthorizedStatus = 401;

MarketDataStore::Timings &configuredTimings()
{
    static MarketDataStore::Timings timings;
    return timings;
}

Reachability::Source &configuredReachabilitySource()
{
    static Reachability::Source source = Reachability::Source::Automatic;
    return source;
}

bool &configuredApplicationActive()
{
    static bool active = false;
    return active;
}

QPointer<MarketDataStore> &instance()
{
    static QPointer<MarketDataStore> manager;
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
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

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
    qCInfo(lcMarketSocket).noquote() << line;
}

} // namespace

int MarketDataStore::socketErrorCode(QAbstractSocket::SocketError error)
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
        return kOtherSocketError + int(error);
    }
}

MarketDataStore &MarketDataStore::shareManager()
{
    auto &manager = instance();
    if (!manager) {
        manager = new MarketDataStore(QCoreApplication::instance());
        manager->start();
    }
    return *manager;
}

void MarketDataStore::resetShareManager()
{
    delete instance().data();
    instance().clear();
}

MarketDataStore::MarketDataStore(QObject *parent)
    : QObject(parent)
    , _timings(configuredTimings())
{
    _wsTimer = new QTimer(this);
    _wsTimer->setObjectName(QStringLiteral("watchdog"));
    _wsTimer->setSingleShot(true);
    _wsTimer->setInterval(_timings.watchdogMs);
    connect(_wsTimer, &QTimer::timeout, this, &MarketDataStore::sendFailed);

    // The market socket reopens at one fixed delay, whatever happened before.
    _link = new services::ReconnectingWebSocket({_timings.reopenDelayMs, _timings.reopenDelayMs}, this);
    _link->setHandshakeTimeout(_timings.handshakeTimeoutMs);
    _link->setReconnectHandler([this] { open(); });

    _tokenRetryMs = _timings.tokenRetryInitialMs;
    _tokenRetryTimer = new QTimer(this);
    _tokenRetryTimer->setSingleShot(true);
    connect(_tokenRetryTimer, &QTimer::timeout, this, &MarketDataStore::open);

    _decoder = std::make_unique<RankingReplyDecoder>(this, [this](const RankingReplyDecoder::Result &result) {
        if (!result.message)
            deliver(0, nullptr, nullptr, MarketReplyRecord());
        else if (!result.bytes.isEmpty())
            deliver(leadingInteger(result.message->Qid), nullptr, &result.bytes, *result.message);
        else
            deliver(leadingInteger(result.message->Qid), &result.reply, nullptr, *result.message);
    });
}

void MarketDataStore::setTimings(const Timings &timings)
{
    configuredTimings() = timings;
}

MarketDataStore::Timings MarketDataStore::timings()
{
    return configuredTimings();
}

void MarketDataStore::setReachabilitySource(Reachability::Source source)
{
    configuredReachabilitySource() = source;
}

void MarketDataStore::setApplicationActive(bool active)
{
    configuredApplicationActive() = active;
}

bool MarketDataStore::applicationActive()
{
    return configuredApplicationActive();
}

MarketDataStore::~MarketDataStore()
{
    _tokenFetch.dispose();
    _disposables.dispose();
    forgetWebSocket();
}

void MarketDataStore::start()
{
    connectWebSocket();
    _reachability = new Reachability(core::network::UrlTable::at(core::network::UrlTable::GatewayHost), this);
    _reachability->setSource(configuredReachabilitySource());
    _reachability->setTimings(_timings.reachability);
    _disposables += _reachability->reachabilityChanges().subscribe(
        reactive::guard(this, [this](Reachability::NetworkStatus status) {
            reachabilityChanged(status != Reachability::NotReachable);
        }));
    _reachability->startNotifier();
}

void MarketDataStore::sendData(const QString &text)
{
    if (lcMarketSocket().isInfoEnabled())
        logLine(QStringLiteral("senddata:%1").arg(text));
    _wsTimer->start();
    if (readyState() == OPEN)
        _webSocket->sendTextMessage(text);
}

void MarketDataStore::cancelWithQid(MarketRequestId id)
{
    const int qid = qidValue(id);
    if (RankingReplyDecoder::decodesQid(qid))
        _decoder->forget(qid);
    logLine(QStringLiteral("cancel qid:%1").arg(qid));
    sendData(QStringLiteral("/cancel?qid=%1").arg(qid));
}

void MarketDataStore::sendRequest(MarketRequestId id, const QString &text, QObject *owner)
{
    cancelWithQid(id);
    claim(id, owner);
    sendData(text);
}

bool MarketDataStore::cancelIfOwner(MarketRequestId id, const QObject *owner)
{
    if (!_owners.releaseIfOwner(id, owner))
        return false;
    cancelWithQid(id);
    return true;
}

void MarketDataStore::cancelAll()
{
    sendData(QStringLiteral("/cancel"));
}

void MarketDataStore::open()
{
    logLine(QStringLiteral("status: %1").arg(int(readyState())));
    if (_webSocket && readyState() == CLOSED)
        forgetWebSocket();
    if (!_webSocket) {
        connectWebSocket();
        return;
    }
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

void MarketDataStore::close()
{
    if (_webSocket)
        _webSocket->close();
}

void MarketDataStore::connectWebSocket()
{
    const QString token = core::storage::SettingsStore::getGatewayAccessToken();
    if (token.isEmpty()) {
        fetchToken();
        return;
    }
    _webSocketUrl = QStringLiteral("ws://%1/ws?token=%2").arg(core::network::UrlTable::at(core::network::UrlTable::GatewayHost), token);
    forgetWebSocket();
    _webSocket = makeWebSocket(this);
    startWebSocket();
    logLine(QStringLiteral("open success!"));
}

QString MarketDataStore::getQidForQid(int qid)
{
    return QStringLiteral("request_qid_%1").arg(qid);
}

void MarketDataStore::redirectWithUrl(const QString &url, MarketSocketDelegate *delegate)
{
    forgetWebSocket();
    _webSocketUrl = url;
    _webSocket = makeWebSocket(delegate);
}

MarketDataStore::ReadyState MarketDataStore::readyState() const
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

void MarketDataStore::fetchToken()
{
    _tokenRetryTimer->stop();
    _tokenFetch.set(core::network::HttpClient::shareRequest().getGatewayAccessToken(true).subscribe(
        reactive::guard(this, [this](const QJsonObject &reply) {
            const QJsonArray tokens = reply.value(QLatin1String("Data")).toObject()
                                          .value(QLatin1String("RepDataToken")).toArray();
            const QJsonValue token = tokens.isEmpty() ? QJsonValue()
                                                      : tokens.first().toObject().value(QLatin1String("token"));
            const QString text = token.isString() ? token.toString() : QString();
            core::storage::SettingsStore::setValue(text.isEmpty() ? QVariant() : QVariant(text),
                                        core::storage::SettingsStore::kGatewayAccessTokenKey);
            if (!text.isEmpty()) {
                // A socket that another token opened meanwhile stays: opening an open
                // socket would close it to remake it.
                if (readyState() != OPEN)
                    open();
                return;
            }
            // Asking again at once would hammer a gateway that has no token to give.
            scheduleTokenRetry();
        }),
        // A failed fetch is tried again, or the feed would stay dead until the app is
        // next activated.
        reactive::guard(this, [this](const reactive::Error &) {
            scheduleTokenRetry();
        })));
}

void MarketDataStore::scheduleTokenRetry()
{
    _tokenRetryTimer->start(_tokenRetryMs);
    _tokenRetryMs = qMin(_tokenRetryMs * 2, _timings.tokenRetryMaxMs);
}

void MarketDataStore::refreshStaleToken()
{
    // The gateway no longer knows the token: keeping it would only be refused again.
    core::storage::SettingsStore::setValue(QVariant(), core::storage::SettingsStore::kGatewayAccessTokenKey);
    forgetWebSocket();
    // The first refusal fetches at once; refusals of fresh tokens wait their turn.
    if (_refusalsInARow++ == 0)
        fetchToken();
    else
        scheduleTokenRetry();
}

QWebSocket *MarketDataStore::makeWebSocket(MarketSocketDelegate *delegate)
{
    _webSocketStarted = false;
    _webSocketFailed = false;
    services::ReconnectingWebSocket::Events events;
    if (delegate) {
        events.opened = [delegate](QWebSocket *socket) { delegate->webSocketDidOpen(socket); };
        events.binaryMessage = [delegate](QWebSocket *socket, const QByteArray &message) {
            delegate->webSocketDidReceiveMessage(socket, message);
        };
        events.failed = [this, delegate](QWebSocket *socket, QAbstractSocket::SocketError error,
                                         const QString &description, int) {
            if (socket == _webSocket)
                _webSocketFailed = true;
            delegate->webSocketDidFailWithError(socket, socketErrorCode(error), description);
        };
        events.closed = [delegate](QWebSocket *socket, int code, const QString &reason, bool wasClean) {
            delegate->webSocketDidCloseWithCode(socket, code, reason, wasClean);
        };
    }
    return _link->makeSocket(events);
}

void MarketDataStore::startWebSocket()
{
    if (!_webSocket)
        return;
    _webSocketStarted = true;
    _webSocket->open(QUrl(_webSocketUrl));
}

void MarketDataStore::forgetWebSocket()
{
    QWebSocket *socket = _webSocket.data();
    _webSocket.clear();
    _webSocketStarted = false;
    _webSocketFailed = false;
    _link->release(socket);
}

void MarketDataStore::stopWatchdog()
{
    _wsTimer->stop();
}

void MarketDataStore::sendFailed()
{
    forgetWebSocket();
    open();
}

void MarketDataStore::webSocketDidOpen(QWebSocket *socket)
{
    if (socket != _webSocket)
        return;
    _refusalsInARow = 0;
    _tokenRetryMs = _timings.tokenRetryInitialMs;
    logLine(QStringLiteral("Websocket Connected"));
    foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationWebSocketConnected));
}

void MarketDataStore::webSocketDidReceiveMessage(QWebSocket *socket, const QByteArray &bytes)
{
    if (socket != _webSocket)
        return;
    stopWatchdog();
    _lastMessage.start();
    if (_reachability)
        _reachability->reportActivity();
    // A push of the whole market or of a long watch list is parsed and mapped on the
    // decoder's thread and delivered from there, in order, through deliver().
    if (bytes.size() >= RankingReplyDecoder::kMinBytes) {
        const std::optional<int> qid = RankingReplyDecoder::peekQid(bytes);
        if (qid && RankingReplyDecoder::readsOffThread(*qid)) {
            if (lcMarketSocket().isInfoEnabled())
                logLine(QStringLiteral("qid %1").arg(*qid));
            _decoder->decode(bytes);
            return;
        }
    }
    // Quote replies, most of the traffic, are read straight from their bytes.
    if (std::optional<MarketReplyRecord> read = QuoteReplyReader::read(bytes)) {
        const int qid = leadingInteger(read->Qid);
        if (lcMarketSocket().isInfoEnabled())
            logLine(QStringLiteral("qid %1").arg(qid));
        // Behind the replies still on the decoder's thread, never before: replies are
        // delivered in the order they arrived.
        if (_decoder->busy()) {
            _decoder->pass({QJsonObject(), bytes, std::move(read)});
            return;
        }
        deliver(qid, nullptr, &bytes, *read);
        return;
    }
    // A reply that is not a JSON object cannot map to a message, so it is treated
    // exactly like one that does not map: an empty message on id 0.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject reply = document.object();
    if (lcMarketSocket().isInfoEnabled())
        logLine(QStringLiteral("qid %1").arg(integerValue(reply.value(QLatin1String("Qid")))));
    std::optional<MarketReplyRecord> mapped;
    if (error.error == QJsonParseError::NoError && document.isObject())
        mapped = foundation::mapModel<MarketReplyRecord>(reply);
    if (!mapped) {
        if (_decoder->busy())
            _decoder->pass({});
        else
            deliver(0, nullptr, nullptr, MarketReplyRecord());
        return;
    }
    const int qid = leadingInteger(mapped->Qid);
    // Behind the replies still on the decoder's thread, never before.
    if (_decoder->busy()) {
        _decoder->pass({reply, QByteArray(), std::move(mapped)});
        return;
    }
    deliver(qid, &reply, nullptr, *mapped);
}

void MarketDataStore::webSocketDidFailWithError(QWebSocket *socket, int code, const QString &description)
{
    if (socket != _webSocket)
        return;
    stopWatchdog();
    logLine(QStringLiteral(":( Websocket Failed With Error %1").arg(masked(description)));
    foundation::NotificationCenter::defaultCenter().post(QString::fromLatin1(kNotificationWebSocketFailed));
    if (socket != _webSocket)
        return; // an observer replaced the connection meanwhile
    if (code == kSocketNotConnected) {
        // Nothing is left to say goodbye to: a closing handshake would write to a dead socket.
        _webSocket->abort();
        forgetWebSocket();
        _link->scheduleReconnect();
        return;
    }
    if (code == kConnectionRefused
        && services::ReconnectingWebSocket::handshakeStatus(QAbstractSocket::ConnectionRefusedError, description)
            == kUnauthorizedStatus) {
        refreshStaleToken();
        return;
    }
    if (_webSocket->state() == QAbstractSocket::ConnectedState)
        _webSocket->close();
    else
        _webSocket->abort();
}

void MarketDataStore::webSocketDidCloseWithCode(QWebSocket *socket, int, const QString &, bool)
{
    if (socket != _webSocket)
        return;
    logLine(QStringLiteral("WebSocket closed"));
    forgetWebSocket();
    if (applicationActive())
        _link->scheduleReconnect();
}

void MarketDataStore::reachabilityChanged(bool reachable)
{
    if (!reachable) {
        // A connection that has just carried a message is alive, whatever a probe says.
        if (_lastMessage.isValid() && _lastMessage.elapsed() < _timings.reachability.quietMs)
            return;
        forgetWebSocket();
        return;
    }
    // A connection that failed is as good as none: without this, a gateway that
    // refused the client while it was down would never be tried again on its return.
    if (!_webSocket || readyState() == CLOSED)
        open();
}

QString MarketDataStore::masked(QString text) const
{
    const QString token = core::storage::SettingsStore::getGatewayAccessToken();
    if (!token.isEmpty())
        text.replace(token, QStringLiteral("***"));
    return text;
}

} // namespace core::realtime
