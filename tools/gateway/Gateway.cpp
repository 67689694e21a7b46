/*
 * Runs a local HTTP and WebSocket server that answers from a simulated market and from handlers
 * installed by the feature classes, and can be steered through clocks, faults and canned replies.
 * handleHttp() logs each request, then tries a one-shot canned reply, the Unauthorized fault, the
 * best route and market handlers served over HTTP. It falls back to 405 or 404 and applies the
 * Garbage fault last. Upgrades pass upgradeStatus() before adoptUpgrade(), and acceptWebSockets()
 * sorts them into market sessions and push clients. A timer steps or follows the market, and each
 * tick pushes subscriptions to live sessions.
 */
#include "tools/gateway/Gateway.h"

#include "tools/gateway/SearchRoutes.h"
#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/AnalystRoutes.h"
#include "tools/gateway/HeadlineArticles.h"
#include "tools/gateway/HeadlineRoutes.h"
#include "tools/gateway/InfluenceRoutes.h"

#include "tools/gateway/ChartRoutes.h"
#include "tools/gateway/DocumentRoutes.h"
#include "tools/gateway/F10Routes.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/HttpConnection.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MakerRoutes.h"
#include "tools/gateway/MineRoutes.h"
#include "tools/gateway/AccountRoutes.h"
#include "tools/gateway/MarketCalendar.h"
#include "tools/gateway/MarketData.h"
#include "tools/gateway/MarketBlocks.h"
#include "tools/gateway/WorldLists.h"
#include "tools/gateway/MarketRoutes.h"
#include "tools/gateway/MonitorRoutes.h"
#include "tools/gateway/PushChannel.h"
#include "tools/gateway/StockDetailRoutes.h"
#include "tools/gateway/ThemeDetailRoutes.h"
#include "tools/gateway/WsSession.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

#include <sys/socket.h>

namespace gateway {
namespace {

// Largest incoming WebSocket message accepted: one MiB.
constexpr qint64 kMaxFrameBytes = 1024 * 1024;
// Hex digit counts asked of the token generator for access, login and push-device tokens.
constexpr int kAccessTokenDigits = 32;
constexpr int kLoginTokenDigits = 40;
constexpr int kDeviceTokenDigits = 64;
// QTcpServer's own listen backlog.
constexpr int kListenBacklog = 50;
// Keeps the token stream apart from the market's, so issuing tokens never
// changes prices.
constexpr quint64 kTokenStream = 0x746F6B656E73ull;

const QString kMarketSocketPath = QStringLiteral("/ws");
const QString kPushSocketPath = QStringLiteral("/push/ws");
const QString kUnauthorizedCode = QStringLiteral("unauthorized");
const QStringList kMakerPrefixes = {QStringLiteral("/main"), QStringLiteral("/influence"),
                                    QStringLiteral("/analyst")};

// A prefix matches itself or anything below it after a slash, so "/main/users" is a maker path but
// "/mainpage" is not.
bool isMakerPath(const QString &path)
{
    return std::any_of(kMakerPrefixes.begin(), kMakerPrefixes.end(), [&path](const QString &prefix) {
        return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
    });
}

} // namespace

const QString Gateway::kDefaultAppId = QStringLiteral("6b1f0e4c2a9d47c3b8e5f7a1d2c3b4e5");
const QString Gateway::kDefaultSecretKey = QStringLiteral("q7Wm2Kx9Lp4R");

Gateway::Gateway(quint32 seed, QObject *parent)
    : QObject(parent)
    , _seed(seed)
    , _tokens(quint64(seed) ^ kTokenStream)
    , _market(std::make_unique<MarketData>(seed, QDateTime::currentDateTimeUtc()))
    , _server(new QTcpServer(this))
    , _wsServer(new QWebSocketServer(QStringLiteral("quillmere-gateway"),
                                     QWebSocketServer::NonSecureMode, this))
    , _tickTimer(new QTimer(this))
    , _push(new PushChannel(this))
{
    // Drains every pending connection in one signal, since several can queue up before it runs.
    connect(_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = _server->nextPendingConnection())
            _connections.append(new HttpConnection(socket, this));
    });
    connect(_wsServer, &QWebSocketServer::newConnection, this, &Gateway::acceptWebSockets);
    // Steps mode advances one tick per timeout. Any other clock catches up with now() through
    // followClock(), which may run several ticks or none.
    connect(_tickTimer, &QTimer::timeout, this, [this] {
        if (_clock == Clock::Steps)
            tick();
        else
            followClock();
    });
    _tickTimer->start(kDefaultTickMs);

    // A later route with the same method and path replaces an earlier one (see route()), so this
    // order decides which handler wins. _headlines must exist before listen() and openMarket() use
    // it, and _search must exist before "/kbspirit" is served over HTTP.
    installMarketRoutes(*this);
    installMarketBlockRoutes(*this);
    installChartRoutes(*this);
    installMakerRoutes(*this);
    installMineRoutes(*this);
    installF10Routes(*this);
    installMonitorRoutes(*this);
    installStockDetailRoutes(*this);
    _favorStocks = std::make_unique<FavorStocks>(*this);
    _search = std::make_unique<SearchRoutes>(*this);
    _favorThemes = std::make_unique<FavorThemes>(*this);
    _worldLists = std::make_unique<WorldLists>(*this);
    _analysts = std::make_unique<AnalystRoutes>(*this);
    _headlines = std::make_unique<HeadlineRoutes>(*this);
    _themeDetail = std::make_unique<ThemeDetailRoutes>(*this);
    HeadlineArticles::install(*this);
    _influence = std::make_unique<InfluenceRoutes>(*this);
    installDocumentRoutes(*this);
    installPushRoutes();
    _alerts = std::make_unique<AlertRoutes>(*this);
    _accounts = std::make_unique<AccountRoutes>(*this);
}

Gateway::~Gateway()
{
    // Sockets first: their teardown may still call back into the gateway.
    closeAllSockets();
}

bool Gateway::listen(quint16 port)
{
    // Binds to the loopback address only; port 0 lets the system choose, and port() then reports
    // the chosen port.
    if (!_server->listen(QHostAddress::LocalHost, port))
        return false;
    // The bodies' pictures are addressed on this port, known only now.
    _headlines->addressPictures(baseUrl());
    return true;
}

quint16 Gateway::port() const
{
    return _server->serverPort();
}

QString Gateway::hostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString Gateway::baseUrl() const
{
    return QStringLiteral("http://") + hostPort();
}

void Gateway::route(const QByteArray &method, const QString &path, HttpHandler handler)
{
    HttpRoute route{method, path, path.endsWith(QLatin1Char('*')), std::move(handler)};
    if (route.prefix)
        route.path.chop(1);
    // A route with the same method, path and kind replaces the old one in place, keeping its
    // position.
    for (HttpRoute &existing : _routes) {
        if (existing.method == route.method && existing.path == route.path
            && existing.prefix == route.prefix) {
            existing = std::move(route);
            return;
        }
    }
    _routes.append(std::move(route));
}

void Gateway::wsRoute(const QString &path, MarketHandler handler, Serve serve)
{
    _marketRoutes.insert(path, MarketRoute{std::move(handler), serve});
}

QDateTime Gateway::now() const
{
    // A fixed instant is reported in UTC whatever its zone; otherwise the wall clock is shifted by
    // the offset setClock() chose.
    if (_fixedNow)
        return _fixedNow->toUTC();
    return QDateTime::currentDateTimeUtc().addMSecs(_clockOffsetMs);
}

void Gateway::setNow(std::optional<QDateTime> instant)
{
    // Rebuilding the market restarts prices from the seed at the new instant.
    _fixedNow = std::move(instant);
    openMarket();
}

void Gateway::openMarket()
{
    // A fresh market from the same seed and extra stock count, started at now(); the headlines are
    // redated to its trading day.
    _market = std::make_unique<MarketData>(_seed, now(), _extraStocks);
    _headlines->dateFrom(marketDay());
}

void Gateway::setClock(Clock clock)
{
    _clock = clock;
    // Every mode starts with no offset; only Session outside trading hours sets one.
    _clockOffsetMs = 0;
    if (clock == Clock::Session) {
        const QDateTime wall = QDateTime::currentDateTimeUtc();
        const QDateTime beijing = wall.toTimeZone(MarketCalendar::beijing());
        const QTime time = beijing.time();
        // Morning and afternoon sessions are half-open, so each closing time itself counts as out
        // of session.
        const bool inSession = MarketCalendar::isTradingDay(beijing.date())
            && ((time >= MarketCalendar::kOpeningTime && time < MarketCalendar::kMorningCloseTime)
                || (time >= MarketCalendar::kAfternoonOpeningTime && time < MarketCalendar::kClosingTime));
        // Outside a session, the clock jumps to the opening of the market day MarketCalendar picks
        // for the wall time, and runs on from there.
        if (!inSession) {
            const QDateTime opening(MarketCalendar::marketDay(wall), MarketCalendar::kOpeningTime,
                                    MarketCalendar::beijing());
            _clockOffsetMs = wall.msecsTo(opening);
        }
    }
    openMarket();
}

std::optional<QJsonObject> Gateway::answerMarket(const QString &text) const
{
    // Returns nullopt when no market handler is registered for the frame's path.
    const WsRequest request = WsRequest::parse(text);
    const MarketHandler *handler = marketHandler(request.path);
    if (!handler)
        return std::nullopt;
    return (*handler)(request);
}

int Gateway::followClock()
{
    const QDateTime instant = now();
    // Crossing into another market day rebuilds the market before ticks are counted.
    if (MarketCalendar::marketDay(instant) != marketDay())
        openMarket();
    // ticksAt() gives the tick count the instant should have reached. When the market is already
    // there or beyond, no step runs and 0 is returned.
    const int target = _market->ticksAt(instant);
    int steps = 0;
    // Each step is pushed, so every minute's last state reaches the subscribers before
    // the next minute starts.
    while (_market->tickCount() < target) {
        tick();
        ++steps;
    }
    return steps;
}

void Gateway::setStockCount(int count)
{
    // The count is clamped to the supported range and stored as the number of stocks beyond the
    // base set, so a count below kBaseStocks gives no extras. setNow(_fixedNow) then rebuilds the
    // market at the current instant.
    _extraStocks = std::clamp(count, MarketData::kBaseStocks, MarketData::kMostStocks) - MarketData::kBaseStocks;
    setNow(_fixedNow);
}

int Gateway::stockCount() const
{
    return MarketData::kBaseStocks + _extraStocks;
}

QDate Gateway::marketDay() const
{
    return _market->tradingDay();
}

QDate Gateway::beijingToday() const
{
    return MarketCalendar::beijingDate(now());
}

void Gateway::tick()
{
    _market->advance();
    // Deleted sessions leave null pointers, which are skipped.
    for (const QPointer<WsSession> &session : std::as_const(_sessions)) {
        if (session)
            session->pushSubscriptions();
    }
    emit ticked();
}

void Gateway::setTickInterval(int ms)
{
    // Zero or a negative interval stops the timer, and tickInterval() then reports 0.
    if (ms <= 0) {
        _tickTimer->stop();
        return;
    }
    _tickTimer->start(ms);
}

int Gateway::tickInterval() const
{
    return _tickTimer->isActive() ? _tickTimer->interval() : 0;
}

QString Gateway::issueAccessToken()
{
    const QString token = _tokens.hex(kAccessTokenDigits);
    _accessTokens.insert(token);
    return token;
}

bool Gateway::isAccessToken(const QString &token) const
{
    // An empty token is never valid. Besides its own tokens, the gateway accepts those of a token
    // issuer when one is set.
    return !token.isEmpty() && (_accessTokens.contains(token) || (_tokenIssuer && _tokenIssuer->isAccessToken(token)));
}

QString Gateway::issueLoginToken()
{
    const QString token = _tokens.hex(kLoginTokenDigits);
    _loginTokens.insert(token);
    return token;
}

bool Gateway::isLoginToken(const QString &token) const
{
    // Only tokens issued by this gateway count; the token issuer is not consulted for login
    // tokens.
    return !token.isEmpty() && _loginTokens.contains(token);
}

QString Gateway::registerPushDevice()
{
    // The device is registered with the push channel before its token is handed out, so an upgrade
    // with that token can succeed at once.
    const QString device = _tokens.hex(kDeviceTokenDigits);
    _push->addDevice(device);
    return device;
}

int Gateway::deliverPush(const QJsonObject &notification)
{
    return _push->deliver(notification);
}

int Gateway::pushClientCount() const
{
    return _push->clientCount();
}

int Gateway::webSocketCount() const
{
    return int(std::count_if(_sessions.begin(), _sessions.end(),
                             [](const QPointer<WsSession> &session) { return session && session->isOpen(); }));
}

void Gateway::clearLog()
{
    _requests.clear();
    _wsFrames.clear();
    // The high-water mark restarts from the requests still open rather than from zero.
    _maxInFlight = _inFlight;
}

void Gateway::setFault(Fault fault)
{
    _fault = fault;
    // Other faults act later, when requests and frames arrive; CloseSocket also closes every open
    // market and push socket right away.
    if (fault != Fault::CloseSocket)
        return;
    for (const QPointer<WsSession> &session : std::as_const(_sessions)) {
        if (session)
            session->close();
    }
    _push->closeAll();
}

void Gateway::setHostileBody(const QString &pathPrefix, const HostileBody &body)
{
    _hostileBodies.insert(pathPrefix, body);
}

std::optional<HostileBody> Gateway::hostileBody(const QString &path) const
{
    std::optional<HostileBody> found;
    qsizetype longest = -1;
    // The longest matching prefix wins: with "/main" and "/main/users" both set, "/main/users/x"
    // gets the second.
    for (auto it = _hostileBodies.cbegin(); it != _hostileBodies.cend(); ++it) {
        if (path.startsWith(it.key()) && it.key().size() > longest) {
            longest = it.key().size();
            found = it.value();
        }
    }
    return found;
}

void Gateway::closeAllSockets()
{
    // Market sessions and push clients are closed before HTTP connections are aborted.
    for (const QPointer<WsSession> &session : std::as_const(_sessions)) {
        if (session)
            session->close();
    }
    _push->closeAll();
    for (const QPointer<HttpConnection> &connection : std::as_const(_connections)) {
        if (connection)
            connection->abort();
    }
}

void Gateway::dropMarketSockets()
{
    // Aborts without a closing handshake, unlike closeAllSockets().
    for (const QPointer<WsSession> &session : std::as_const(_sessions)) {
        if (session)
            session->abort();
    }
}

void Gateway::setAcceptStalled(bool stalled)
{
    // Does nothing when already in the requested state or when the server is not listening.
    if (stalled == acceptStalled() || !_server->isListening())
        return;
    const int descriptor = int(_server->socketDescriptor());
    if (!stalled) {
        ::listen(descriptor, kListenBacklog);
        delete _acceptStall;
        _acceptStall = nullptr;
        _server->resumeAccepting();
        return;
    }
    _server->pauseAccepting();
    // Listening again with a backlog of none leaves room for one connection that
    // nobody accepts; once ours takes it, every further SYN is dropped.
    ::listen(descriptor, 0);
    _acceptStall = new QTcpSocket(this);
    _acceptStall->connectToHost(QHostAddress::LocalHost, port());
    // Waits at most a second for the filler connection to take the one queue slot.
    _acceptStall->waitForConnected(1000);
}

void Gateway::forgetPushDevices()
{
    // Devices are forgotten before clients are closed, so a reconnect with an old device token
    // fails its upgrade with 401.
    _push->forgetDevices();
    _push->closeAll();
}

void Gateway::setNextReply(const QString &path, int status, const QByteArray &contentType,
                           const QByteArray &body, int trickleBytes, int trickleIntervalMs)
{
    Reply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    reply.trickleBytes = trickleBytes;
    reply.trickleIntervalMs = trickleIntervalMs;
    // One canned reply per exact path: a second call for the same path replaces it, and
    // handleHttp() uses it once.
    _nextReplies.insert(path, reply);
}

void Gateway::setPathDelay(const QString &pathPrefix, int ms)
{
    // Zero or a negative delay clears the prefix.
    if (ms > 0)
        _pathDelays.insert(pathPrefix, ms);
    else
        _pathDelays.remove(pathPrefix);
}

int Gateway::pathDelay(const QString &path) const
{
    int delay = 0;
    // The largest delay among matching prefixes applies: "/main" at 100 and "/main/users" at 50
    // give "/main/users/x" 100 ms.
    for (auto it = _pathDelays.cbegin(); it != _pathDelays.cend(); ++it) {
        if (path.startsWith(it.key()))
            delay = qMax(delay, it.value());
    }
    return delay;
}

void Gateway::setNextMarketData(const QString &path, const QJsonObject &data)
{
    // Kept until takeNextMarketData() consumes it; a later call for the same path replaces it.
    _nextMarketData.insert(path, data);
}

std::optional<QJsonObject> Gateway::takeNextMarketData(const QString &path)
{
    const auto it = _nextMarketData.constFind(path);
    if (it == _nextMarketData.cend())
        return std::nullopt;
    const QJsonObject data = *it;
    // Erased on take, so the override serves one answer only.
    _nextMarketData.erase(it);
    return data;
}

void Gateway::logRequest(const Request &request)
{
    _requests.append(request);
    emit requestReceived(request);
}

Reply Gateway::handleHttp(const Request &request)
{
    // Every request is logged, canned ones included, and dead connections are pruned here.
    logRequest(request);
    _connections.removeAll(nullptr);

    // A canned reply bypasses the faults, the routes and the Garbage rewrite, and is served once.
    if (const auto canned = _nextReplies.constFind(request.path); canned != _nextReplies.cend()) {
        const Reply reply = *canned;
        _nextReplies.erase(canned);
        return reply;
    }
    // The Unauthorized fault affects only maker paths; other paths keep answering.
    if (_fault == Fault::Unauthorized && isMakerPath(request.path))
        return Reply::error(kUnauthorized, kUnauthorizedCode);

    Reply reply;
    bool pathKnown = false;
    if (const HttpRoute *route = findRoute(request, &pathKnown)) {
        reply = route->handler(request);
    } else if (auto market = marketOverHttp(request)) {
        reply = *market;
    } else if (pathKnown) {
        reply = Reply::error(kMethodNotAllowed, QStringLiteral("methodNotAllowed"));
    } else {
        reply = Reply::error(kNotFound, QStringLiteral("notFound"));
    }
    // Only JSON replies are garbled, and only their body; the status stays.
    if (_fault == Fault::Garbage && reply.contentType.contains("json"))
        reply.body = garbageBytes();
    return reply;
}

const Gateway::HttpRoute *Gateway::findRoute(const Request &request, bool *pathKnown) const
{
    const HttpRoute *best = nullptr;
    for (const HttpRoute &route : _routes) {
        // pathKnown is set on a path match before the method is checked, so a wrong method still
        // marks the path as known.
        const bool matches = route.prefix ? request.path.startsWith(route.path) : request.path == route.path;
        if (!matches)
            continue;
        *pathKnown = true;
        if (route.method != "*" && route.method != request.method)
            continue;
        // An exact route beats any prefix route, and of two routes of the same kind the longer
        // path wins: exact "/f10/x" beats prefix "/f10/", and prefix "/f10/a" beats prefix
        // "/f10/".
        const bool better = !best || (best->prefix && !route.prefix)
            || (best->prefix == route.prefix && route.path.size() > best->path.size());
        if (better)
            best = &route;
    }
    return best;
}

std::optional<Reply> Gateway::marketOverHttp(const Request &request) const
{
    const auto it = _marketRoutes.constFind(request.path);
    // Only GET requests, and only for handlers registered as WebSocketAndHttp; other cases fall
    // through to 405 or 404.
    if (it == _marketRoutes.cend() || it->serve != Serve::WebSocketAndHttp || request.method != "GET")
        return std::nullopt;
    // The access token comes from the query, as on the market socket's handshake.
    if (!isAccessToken(request.queryValue(QStringLiteral("token"))))
        return Reply::error(kUnauthorized, kUnauthorizedCode);

    WsRequest marketRequest;
    marketRequest.path = request.path;
    marketRequest.query = request.query;
    // The text is rebuilt as the path plus its encoded query, like a frame's text.
    marketRequest.text = request.path + QLatin1Char('?') + request.query.toString(QUrl::FullyEncoded);
    marketRequest.qid = request.queryValue(QStringLiteral("qid"));
    marketRequest.overHttp = true;
    const std::optional<QJsonObject> data = it->handler(marketRequest);
    // A handler that gives no data still gets an answer, with an empty data object and -1 passed
    // to marketMessage().
    if (!data)
        return Reply::marketMessage(marketRequest.qid, QJsonObject(), -1);
    Reply reply = Reply::marketMessage(marketRequest.qid, *data);
    // Search lookups carry the delay SearchRoutes sets for their input.
    if (request.path == QLatin1String("/kbspirit"))
        reply.delayMs = _search->lookupDelay(request.queryValue(QStringLiteral("input")));
    return reply;
}

int Gateway::upgradeStatus(const Request &request)
{
    logRequest(request);
    // A forced handshake status applies only to the market socket and is checked before its token.
    if (request.path == kMarketSocketPath && _marketHandshakeStatus != 0)
        return _marketHandshakeStatus;
    if (request.path == kMarketSocketPath)
        return isAccessToken(request.queryValue(QStringLiteral("token"))) ? kSwitchingProtocols : kUnauthorized;
    if (request.path == kPushSocketPath)
        return _push->hasDevice(request.queryValue(QStringLiteral("device"))) ? kSwitchingProtocols : kUnauthorized;
    return kNotFound;
}

void Gateway::adoptUpgrade(QTcpSocket *socket)
{
    // The gateway takes ownership of the socket before the WebSocket server starts its handshake.
    socket->setParent(this);
    _wsServer->handleConnection(socket);
}

void Gateway::acceptWebSockets()
{
    while (QWebSocket *socket = _wsServer->nextPendingConnection()) {
        // QWebSocket refuses messages larger than kMaxFrameBytes.
        socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
        const QString path = socket->requestUrl().path();
        if (path == kMarketSocketPath) {
            // Dead session pointers are dropped before each new session is added.
            _sessions.removeAll(nullptr);
            _sessions.append(new WsSession(socket, this));
        } else if (path == kPushSocketPath) {
            _push->addClient(socket);
        } else {
            // A socket on any other path is closed with a policy violation and freed later,
            // outside the signal.
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
        }
    }
}

void Gateway::httpStarted()
{
    ++_inFlight;
    // Keeps the most requests seen in flight at once since the last clearLog().
    _maxInFlight = qMax(_maxInFlight, _inFlight);
}

void Gateway::httpFinished()
{
    // Floored at 0, so an unmatched finish cannot drive the count negative.
    _inFlight = qMax(0, _inFlight - 1);
}

void Gateway::setHttpHold(std::function<bool(const Request &)> holds)
{
    _httpHold = std::move(holds);
    // Clearing the predicate answers every held request, oldest first, by releasing index 0 until
    // none are left.
    if (_httpHold)
        return;
    while (!_heldHttp.isEmpty())
        releaseHttp(0);
}

bool Gateway::holdHttp(HttpConnection *connection, const Request &request)
{
    // Without a predicate nothing is held. A held request is later answered by releaseHttp() or
    // aborted by dropHttp().
    if (!_httpHold || !_httpHold(request))
        return false;
    _heldHttp.append({connection, request});
    return true;
}

void Gateway::forgetHeld(HttpConnection *connection)
{
    // Drops the entries of a connection that is going away, so a later release never answers
    // through it.
    _heldHttp.removeIf([connection](const HeldRequest &held) { return held.connection == connection; });
}

QList<Request> Gateway::heldHttp() const
{
    QList<Request> requests;
    for (const HeldRequest &held : _heldHttp)
        requests.append(held.request);
    return requests;
}

void Gateway::dropHttp(int index)
{
    // Out-of-range indexes are ignored; the entry is removed before its connection is aborted.
    if (index < 0 || index >= _heldHttp.size())
        return;
    const HeldRequest held = _heldHttp.takeAt(index);
    if (held.connection)
        held.connection->abort();
}

void Gateway::releaseHttp(int index)
{
    if (index < 0 || index >= _heldHttp.size())
        return;
    const HeldRequest held = _heldHttp.takeAt(index);
    // When the connection is null, the request is discarded without an answer.
    if (held.connection)
        held.connection->answer(held.request);
}

bool Gateway::admitFrame(QWebSocket *socket, const QString &text)
{
    // Every frame is recorded and signalled before faults are applied.
    _wsFrames.append(text);
    emit wsFrameReceived(text);
    // CloseSocket closes the sender with GoingAway and rejects the frame; Silent rejects it
    // without closing; any other fault admits it.
    if (_fault == Fault::CloseSocket) {
        socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        return false;
    }
    return _fault != Fault::Silent;
}

QByteArray Gateway::garbageBytes()
{
    // Not JSON in any reading: a NUL byte and an unbalanced brace.
    static const QByteArray garbage = QByteArrayLiteral("\0\xff<garbage>{");
    return garbage;
}

const Gateway::MarketHandler *Gateway::marketHandler(const QString &path) const
{
    const auto it = _marketRoutes.constFind(path);
    // The pointer stays valid only while _marketRoutes is unchanged.
    return it == _marketRoutes.cend() ? nullptr : &it->handler;
}

void Gateway::installPushRoutes()
{
    // Each call registers a new push device and answers with its token.
    route("POST", QStringLiteral("/push/register"), [this](const Request &) {
        return Reply::json(QJsonObject{{QStringLiteral("deviceToken"), registerPushDevice()}});
    });
}

} // namespace gateway
