/*
 * Registers the device with a push host over HTTP, then keeps a WebSocket channel open to receive
 * notifications as JSON objects. Registration posts the requested types and expects a hex device
 * token; that token opens the channel and is passed to the registered handler. The reconnecting
 * socket helper times the retries. A failed or closed channel schedules a reconnect, which
 * re-registers after a 401 or 403 handshake and otherwise reopens the channel with the stored
 * token. Only one registration reply and one channel are current at a time, and events from
 * replaced sockets are ignored.
 */
#include "Platform/Services/PushService.h"

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Services/ReconnectingWebSocket.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebSocket>

namespace services {
namespace {

constexpr char kBaseSetting[] = "PUSH_BASE";
constexpr char kDefaultBase[] = "http://127.0.0.1:8765";
constexpr char kRegisterPath[] = "/push/register";
constexpr char kChannelPath[] = "/push/ws";
constexpr char kDeviceParameter[] = "device";
constexpr char kTokenKey[] = "deviceToken";
constexpr char kTypesKey[] = "types";
constexpr char kErrorDomain[] = "push";

enum ErrorCode { kNetworkError = 1, kBadReply = 2 };
constexpr int kUnauthorizedStatus = 401;
constexpr int kForbiddenStatus = 403;

QString joinPath(QString base, const char *path)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QLatin1String(path);
}

// Lower-case hexadecimal of one or more whole bytes, nothing else.
bool isHexToken(const QString &text)
{
    // Odd lengths are refused so that fromHex always sees whole bytes. For example, "0a1" fails
    // while "0a1f" passes.
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !letter)
            return false;
    }
    return true;
}

} // namespace

PushService::PushService(QObject *parent)
    : QObject(parent)
    , _network(foundation::NetworkAccess::manager())
    , _link(new ReconnectingWebSocket({kReconnectInitialMs, kReconnectMaxMs}, this))
{
    // The helper calls back here when a scheduled retry fires.
    _link->setReconnectHandler([this] { reconnect(); });
}

PushService::~PushService()
{
    // The pending request and the channel are both ended before the members go.
    dropRegistration();
    closeChannel();
}

void PushService::dropRegistration()
{
    if (QNetworkReply *reply = _pendingRegistration) {
        _pendingRegistration = nullptr;
        // The reply is disconnected before abort, so the finished signal that abort raises never
        // reaches finishRegistration.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void PushService::setHandlers(Handlers handlers)
{
    _handlers = std::move(handlers);
}

void PushService::setReconnectBackoff(int initialMs, int maxMs)
{
    _link->setBackoff({initialMs, maxMs});
}

QString PushService::baseAddress()
{
    return foundation::Config::base(kBaseSetting, QString::fromLatin1(kDefaultBase));
}

bool PushService::isConnected() const
{
    return _channel && _channel->state() == QAbstractSocket::ConnectedState;
}

void PushService::registerForRemoteNotifications(int types)
{
    // The types are kept for any later re-registration the service starts by itself.
    _types = types;
    // A request from the app cancels any pending retry and starts the backoff over.
    _link->cancelReconnect();
    _link->resetBackoff();
    startRegistration();
}

void PushService::startRegistration()
{
    // Only one registration is in flight at a time: an earlier one is aborted first.
    dropRegistration();
    QNetworkRequest request(QUrl(joinPath(baseAddress(), kRegisterPath)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(kRequestTimeoutMs);
    const QJsonObject body{{QLatin1String(kTypesKey), _types}};
    QNetworkReply *reply = _network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Caps the reply body. finishRegistration checks exceeded before it looks at anything else.
    foundation::ReplyLimit::apply(reply, kMaxRegistrationReplyBytes);
    _pendingRegistration = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishRegistration(reply); });
}

void PushService::finishRegistration(QNetworkReply *reply)
{
    // deleteLater is used, not delete, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    // The pending pointer is cleared only while it still names this reply.
    if (_pendingRegistration == reply)
        _pendingRegistration = nullptr;
    if (foundation::ReplyLimit::exceeded(reply)) {
        fail(kBadReply, QStringLiteral("the push host's answer is too large"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(kNetworkError, reply->errorString());
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(foundation::ReplyLimit::takeBody(reply), &parseError);
    const QString hex = document.object().value(QLatin1String(kTokenKey)).toString();
    // A parse error, a non-object or a token that is not hex all fail the same way. object() of a
    // non-object document is empty, which leaves hex empty.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !isHexToken(hex)) {
        fail(kBadReply, QStringLiteral("the push host answered without a device token"));
        return;
    }
    // The hex text is stored as raw bytes. openChannel encodes them back to lower-case hex for the
    // query.
    _deviceToken = QByteArray::fromHex(hex.toLatin1());
    _needsRegistration = false;
    openChannel();
    if (_handlers.registered)
        _handlers.registered(_deviceToken);
}

void PushService::fail(int code, const QString &message)
{
    // A registration the service started itself, after a refusal, keeps trying;
    // the app's own first registration reports and stops, as it always did.
    if (_needsRegistration)
        _link->scheduleReconnect();
    if (_handlers.failed)
        _handlers.failed(reactive::Error{code, QString::fromLatin1(kErrorDomain), message, {}});
}

void PushService::reconnect()
{
    if (_needsRegistration)
        startRegistration();
    else
        openChannel();
}

// Closing first keeps at most one channel alive. Without a token there is nothing to open, and the
// channel stays closed.
void PushService::openChannel()
{
    closeChannel();
    if (_deviceToken.isEmpty())
        return;
    QUrl url(joinPath(baseAddress(), kChannelPath));
    // The HTTP scheme maps to its WebSocket form: https gives wss, and anything else gives ws.
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(kDeviceParameter), QString::fromLatin1(_deviceToken.toHex()));
    url.setQuery(query);

    ReconnectingWebSocket::Events events;
    // Each handler compares the socket with _channel, so a socket that has been replaced can
    // neither reset the backoff nor deliver messages.
    events.opened = [this](QWebSocket *socket) {
        if (socket == _channel)
            _link->resetBackoff();
    };
    events.textMessage = [this](QWebSocket *socket, const QString &text) {
        if (socket == _channel)
            receiveText(text);
    };
    events.failed = [this](QWebSocket *socket, QAbstractSocket::SocketError, const QString &, int status) {
        channelFailed(socket, status);
    };
    events.closed = [this](QWebSocket *socket, int, const QString &, bool) { channelClosed(socket); };
    QWebSocket *socket = _link->makeSocket(events);
    // _channel is set before open, so the new socket's events already match it.
    _channel = socket;
    socket->open(url);
}

void PushService::closeChannel()
{
    // A pending retry is cancelled too, so it cannot reopen what was just closed.
    _link->cancelReconnect();
    QWebSocket *socket = _channel;
    _channel = nullptr;
    _link->release(socket);
}

void PushService::channelFailed(QWebSocket *socket, int handshakeStatus)
{
    // Only the current channel is looked after; a replaced one just goes away.
    if (socket != _channel)
        return;
    _channel = nullptr;
    _link->release(socket);
    // A 401 or 403 handshake means the host refused the token. The next retry then registers anew
    // instead of reopening the channel, and fail keeps scheduling retries while this flag stays
    // set.
    if (handshakeStatus == kUnauthorizedStatus || handshakeStatus == kForbiddenStatus)
        _needsRegistration = true;
    _link->scheduleReconnect();
}

void PushService::channelClosed(QWebSocket *socket)
{
    if (socket != _channel)
        return;
    _channel = nullptr;
    _link->release(socket);
    _link->scheduleReconnect();
}

// Only a JSON object yields a map. For example, "{\"a\":1}" gives {a: 1}, while "[1]" or invalid
// text gives nothing.
std::optional<QVariantMap> PushService::userInfoOfText(const QString &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

void PushService::receiveText(const QString &text)
{
    const std::optional<QVariantMap> userInfo = userInfoOfText(text);
    if (!userInfo) {
        qInfo().noquote() << "push: dropped a notification that is not a JSON object";
        return;
    }
    if (!_handlers.received)
        return;
    // The fetch completion handed to the handler ignores whatever result it is given.
    _handlers.received(*userInfo, [](FetchResult) {});
}

} // namespace services
