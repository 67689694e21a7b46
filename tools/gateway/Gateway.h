#pragma once

#include "tools/gateway/Reply.h"
#include "tools/gateway/Request.h"
#include "tools/gateway/Rng.h"
#include "tools/gateway/WsRequest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace gateway {

class AlertRoutes;
class AccountRoutes;
class AnalystRoutes;
class FavorStocks;
class FavorThemes;
class HeadlineRoutes;
class InfluenceRoutes;
class HttpConnection;
class MarketData;
class PushChannel;
class SearchRoutes;
class ThemeDetailRoutes;
class WorldLists;
class WsSession;

enum class Fault {
    None,
    CloseSocket,   // close WebSocket connections at once and on each frame they send
    Silent,        // accept WebSocket frames, never answer them, push nothing
    Garbage,       // every WebSocket reply and JSON HTTP reply carries non-JSON bytes
    Unauthorized,  // every call of the maker's API answers 401 {"message":"unauthorized"}
};

// An HTTP reply body as a broken or hostile host sends it: `head`, then `fill` bytes,
// then `tail`, `bytes` in all, streamed a chunk at a time so that the gateway never
// holds more than one chunk.
struct HostileBody {
    static constexpr qint64 kEndless = -1;
    static constexpr int kDefaultChunkBytes = 64 * 1024;

    qint64 bytes = kEndless;        // kEndless: it never ends
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray head;                // a picture's signature, the start of a JSON object
    char fill = 'x';
    QByteArray tail;                // sent last when the body ends
    bool declareLength = false;     // a Content-Length header (else the connection's end ends it)
    int chunkBytes = kDefaultChunkBytes; // the body's size (or more): the whole reply in one write
    int chunkIntervalMs = 0;        // > 0: a slow body, one chunk per interval
};

// The local test gateway: one loopback port that serves the maker's HTTP API,
// the market-data gateway (HTTP form and WebSocket "/ws") and the push
// channel ("/push/register", WebSocket "/push/ws"). Tests run it in-process
// on port 0; scripts/run starts it as quillmere-gateway.
class Gateway : public QObject
{
    Q_OBJECT

public:
    using HttpHandler = std::function<Reply(const Request &)>;
    // Answers one market-data request with the reply's "Data"; nullopt makes
    // the reply {"Err":-1,"Data":{}}.
    using MarketHandler = std::function<std::optional<QJsonObject>(const WsRequest &)>;
    enum class Serve { WebSocketAndHttp, WebSocketOnly };

    static constexpr int kDefaultTickMs = 500;
    static const QString kDefaultAppId;
    static const QString kDefaultSecretKey;

    explicit Gateway(quint32 seed = 1, QObject *parent = nullptr);
    ~Gateway() override;

    // Listens on 127.0.0.1; port 0 picks a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QString hostPort() const;  // "127.0.0.1:PORT"
    QString baseUrl() const;   // "http://127.0.0.1:PORT"
    quint32 seed() const { return _seed; }

    // HTTP route. `path` is exact, or a prefix when it ends in "*"; `method`
    // "*" takes any method. Exact routes win over prefixes, longer prefixes
    // over shorter; registering the same method and path again replaces it.
    void route(const QByteArray &method, const QString &path, HttpHandler handler);
    // Market-data request path ("/stkdata"). Served over the WebSocket and,
    // unless WebSocketOnly, as GET over HTTP with the issued "token" in the query.
    void wsRoute(const QString &path, MarketHandler handler, Serve serve = Serve::WebSocketAndHttp);

    MarketData &market() { return *_market; }
    // The maker's watch-list API and its switches.
    FavorStocks &favorStocks() { return *_favorStocks; }
    // The searches' data (code lookup, themes, headline and analyst searches) and switches.
    SearchRoutes &search() { return *_search; }
    // The maker's followed-theme API of each user and the themes' influence values.
    FavorThemes &favorThemes() { return *_favorThemes; }
    // The maker's world lists and IPO calendar, and their switches.
    WorldLists &worldLists() { return *_worldLists; }
    // The analyst API's made-up rankings, hot stocks and reports.
    AnalystRoutes &analysts() { return *_analysts; }
    // The headline feed, its influence values and switches.
    HeadlineRoutes &headlines() { return *_headlines; }
    // The theme detail screen's driven events and block statistics, and their switches.
    ThemeDetailRoutes &themeDetail() { return *_themeDetail; }
    const ThemeDetailRoutes &themeDetail() const { return *_themeDetail; }
    // The influence API's counts by source type and their switches.
    InfluenceRoutes &influence() { return *_influence; }
    // The push switch and the alert messages of the push host.
    AlertRoutes &alerts() { return *_alerts; }
    // The account API (SMS codes, logins, bulk uploads, push tokens) and WeChat's token endpoint.
    AccountRoutes &accounts() { return *_accounts; }
    const MarketData &market() const { return *_market; }

    // The gateway's clock: the instant set for tests, else the system's. Every dated
    // series follows it through one calendar (MarketCalendar): trading days ending on
    // the market day of the instant the market was opened at.
    [[nodiscard]] QDateTime now() const;
    // Fixes the clock at `instant` (nullopt: the system's clock again) and opens the
    // market anew at that instant, from the seed: a Security or switch taken from the
    // market before is gone, so a test sets the clock first.
    void setNow(std::optional<QDateTime> instant);
    // Opens the market anew with at least `count` stocks (MarketData::kBaseStocks to
    // kMostStocks; the extra ones come after the usual securities), as setNow() does.
    void setStockCount(int count);
    [[nodiscard]] int stockCount() const;
    // The market's trading day, on which every dated series ends.
    [[nodiscard]] QDate marketDay() const;
    // Today in Beijing by the clock (a calendar day, weekends included).
    [[nodiscard]] QDate beijingToday() const;

    // What the timer follows. Steps (the default, and what tests use): every timer
    // interval is one tick(). Session: a market clock that plays the market day's session
    // in real time at any hour: started outside a session it starts at the market day's
    // 09:30 (inside one, it is the real clock); Wall: the real calendar, so nothing moves
    // outside the sessions. In both the timer only checks the clock: the market moves one
    // tick per three seconds of the session clock, lunch break and close included, and the
    // market opens anew when its day changes. setClock() opens the market anew.
    enum class Clock { Steps, Session, Wall };
    void setClock(Clock clock);
    [[nodiscard]] Clock clock() const { return _clock; }
    // Moves the market up to the clock's time (Session and Wall), pushing each step; how
    // many steps it took.
    int followClock();

    // The "Data" the market routes give a request text ("/quote/min?obj=…") as a
    // WebSocket would get it, without a socket (for tests that ask thousands of them);
    // null where the socket would get an error reply.
    [[nodiscard]] std::optional<QJsonObject> answerMarket(const QString &text) const;

    // Moves the market one step and pushes to every "sub=1" request.
    void tick();
    // Automatic ticks every `ms` milliseconds; 0 stops them.
    void setTickInterval(int ms);
    int tickInterval() const;

    void setAppId(const QString &appId) { _appId = appId; }
    void setSecretKey(const QString &secretKey) { _secretKey = secretKey; }
    QString appId() const { return _appId; }
    QString secretKey() const { return _secretKey; }
    QString issueAccessToken();
    bool isAccessToken(const QString &token) const;
    // Also takes the access tokens that `issuer` hands out, as a second host of the
    // same vendor does (null: only its own).
    void trustAccessTokensOf(const Gateway *issuer) { _tokenIssuer = issuer; }
    QString issueLoginToken();
    bool isLoginToken(const QString &token) const;

    // A device token as "/push/register" hands out (64 hex digits).
    QString registerPushDevice();
    // Sends the notification to every connected push client; how many got it.
    int deliverPush(const QJsonObject &notification);
    int pushClientCount() const;
    int webSocketCount() const;  // open market-data connections

    QList<LoggedRequest> requests() const { return _requests; }
    QStringList wsFrames() const { return _wsFrames; }
    void clearLog();
    // Most HTTP requests received and not yet answered at one time since the
    // last clearLog().
    int maxConcurrentHttp() const { return _maxInFlight; }

    void setFault(Fault fault);
    Fault fault() const { return _fault; }
    // Holds back every HTTP reply and WebSocket reply by `ms` milliseconds.
    void setDelay(int ms) { _delayMs = qMax(0, ms); }
    int delay() const { return _delayMs; }
    // Holds back the HTTP replies of paths starting with `pathPrefix` by `ms`
    // milliseconds (0 lets them go at once again), so that one reply of a pair
    // arrives after the other.
    void setPathDelay(const QString &pathPrefix, int ms);
    int pathDelay(const QString &path) const;
    // Holds every HTTP request that `holds` picks, unanswered and unseen by the routes,
    // until releaseHttp(): a test answers them one at a time, in an order of its own.
    // Null holds none from now on and answers those held, in the order they came.
    void setHttpHold(std::function<bool(const Request &)> holds);
    // The requests held now, in the order they came.
    [[nodiscard]] QList<Request> heldHttp() const;
    // Answers the held request at `index` now, as it would have been when it came.
    void releaseHttp(int index);
    // Drops the held request at `index` unanswered and closes its connection, as a host
    // that gives up (its client gave up on it first, keeping the connection).
    void dropHttp(int index);
    void closeAllSockets();
    // Drops the market-data WebSocket connections without a closing handshake.
    void dropMarketSockets();
    // Stops taking connections the way an overloaded host does: the listening
    // socket's backlog is filled, so the kernel drops new SYNs and connection
    // attempts hang (clients retransmit) until accepting resumes. Linux only.
    void setAcceptStalled(bool stalled);
    bool acceptStalled() const { return _acceptStall != nullptr; }
    // Forgets every market-data access token issued so far: a client still
    // holding one is refused (401) on its next handshake or HTTP call.
    void revokeAccessTokens() { _accessTokens.clear(); }
    // Refuses every market-data WebSocket handshake with this HTTP status (0: serve them).
    void setMarketHandshakeStatus(int status) { _marketHandshakeStatus = status; }
    // Forgets every registered push device and drops the push connections: a
    // client reconnecting with its old device token is refused (401).
    void forgetPushDevices();
    // Every HTTP request whose path starts with `pathPrefix` gets `body` (the longest
    // prefix wins) until clearHostileBodies(); the routes do not see it.
    void setHostileBody(const QString &pathPrefix, const HostileBody &body);
    void clearHostileBodies() { _hostileBodies.clear(); }
    [[nodiscard]] std::optional<HostileBody> hostileBody(const QString &path) const;
    // Each market-data WebSocket opened from now on gets, once open, one binary message
    // that never ends (fragments of `chunkBytes` while the client reads) instead of
    // answers; false serves them again.
    void setEndlessMarketMessage(bool endless) { _endlessMarketMessage = endless; }
    [[nodiscard]] bool endlessMarketMessage() const { return _endlessMarketMessage; }
    // Bytes of hostile bodies, endless messages and trickled replies sent so far (all connections).
    [[nodiscard]] qint64 hostileBytesSent() const { return _hostileBytesSent; }
    // Hostile bodies, endless messages and trickled replies still being sent: each ends when
    // its source runs dry or its client closes the connection.
    [[nodiscard]] int hostileStreamCount() const { return _hostileStreams; }

    // The next request for `path` (any method) gets this reply, once: in one write, or
    // trickled `trickleBytes` at a time, one piece each `trickleIntervalMs` (0: each as
    // soon as the one before has left) with no Content-Length, the connection closed after it.
    // kWholeReply sends the body in one write with its length; kWholeReplyWithoutLength, a
    // piece larger than any body, in one write with none.
    static constexpr int kWholeReply = 0;
    static constexpr int kWholeReplyWithoutLength = 1 << 30;
    void setNextReply(const QString &path, int status, const QByteArray &contentType,
                      const QByteArray &body, int trickleBytes = 0, int trickleIntervalMs = 0);
    // The next WebSocket request for the market path `path` is answered with this
    // "Data", once, whatever it asked.
    void setNextMarketData(const QString &path, const QJsonObject &data);
    // Every request of this F10 path ("/f10/gdjc/sdgd") fails with 500 until
    // another path (or a null text) is set.
    void setFailingF10Path(const QString &path) { _failingF10Path = path; }
    // Every market-data answer and push of this request id ("3") is an error reply
    // ("Err" -1, empty "Data") until another id (or a null text) is set; its
    // subscription stays.
    void setErrorQid(const QString &qid) { _errorQid = qid; }
    QString errorQid() const { return _errorQid; }
    // Indicator outputs ("RepDataZhiBiaoShuChu", moving averages included) and block
    // statistics ("RepDataTongJiApp") without the "Obj" that names their security, as the
    // market servers send them; false names it again (the default).
    void setCodelessOutputs(bool codeless) { _codelessOutputs = codeless; }
    [[nodiscard]] bool codelessOutputs() const { return _codelessOutputs; }
    QString failingF10Path() const { return _failingF10Path; }

signals:
    void requestReceived(const gateway::LoggedRequest &request);
    void wsFrameReceived(const QString &frame);
    void ticked();

private:
    friend class HostileStream;
    friend class HttpConnection;
    friend class PushChannel;
    friend class WsSession;

    struct HttpRoute
    {
        QByteArray method;
        QString path;
        bool prefix = false;
        HttpHandler handler;
    };
    struct MarketRoute
    {
        MarketHandler handler;
        Serve serve = Serve::WebSocketAndHttp;
    };

    // Called by the connections.
    Reply handleHttp(const Request &request);
    int upgradeStatus(const Request &request);
    void adoptUpgrade(QTcpSocket *socket);
    void httpStarted();
    void httpFinished();
    // Takes `request` into the held ones if the hold picks it.
    bool holdHttp(HttpConnection *connection, const Request &request);
    void forgetHeld(HttpConnection *connection);
    bool admitFrame(QWebSocket *socket, const QString &text);
    const MarketHandler *marketHandler(const QString &path) const;
    std::optional<QJsonObject> takeNextMarketData(const QString &path);
    static QByteArray garbageBytes();

    void logRequest(const Request &request);
    const HttpRoute *findRoute(const Request &request, bool *pathKnown) const;
    std::optional<Reply> marketOverHttp(const Request &request) const;
    void acceptWebSockets();
    void installPushRoutes();

    void openMarket();

    quint32 _seed;
    std::optional<QDateTime> _fixedNow;
    Clock _clock = Clock::Steps;
    qint64 _clockOffsetMs = 0;  // the session clock's lead over the system's
    int _extraStocks = 0;
    Rng _tokens;
    std::unique_ptr<MarketData> _market;
    QTcpServer *_server = nullptr;
    QWebSocketServer *_wsServer = nullptr;
    QTimer *_tickTimer = nullptr;
    PushChannel *_push = nullptr;
    QList<QPointer<HttpConnection>> _connections;
    QList<QPointer<WsSession>> _sessions;

    QList<HttpRoute> _routes;
    QHash<QString, MarketRoute> _marketRoutes;
    QHash<QString, Reply> _nextReplies;
    QHash<QString, QJsonObject> _nextMarketData;

    QString _appId = kDefaultAppId;
    QString _secretKey = kDefaultSecretKey;
    QSet<QString> _accessTokens;
    QSet<QString> _loginTokens;
    QPointer<const Gateway> _tokenIssuer;
    std::unique_ptr<FavorStocks> _favorStocks;
    std::unique_ptr<SearchRoutes> _search;
    std::unique_ptr<FavorThemes> _favorThemes;
    std::unique_ptr<WorldLists> _worldLists;
    std::unique_ptr<AnalystRoutes> _analysts;
    std::unique_ptr<HeadlineRoutes> _headlines;
    std::unique_ptr<ThemeDetailRoutes> _themeDetail;
    std::unique_ptr<InfluenceRoutes> _influence;
    std::unique_ptr<AlertRoutes> _alerts;
    std::unique_ptr<AccountRoutes> _accounts;

    QList<LoggedRequest> _requests;
    QStringList _wsFrames;
    int _inFlight = 0;
    int _maxInFlight = 0;

    Fault _fault = Fault::None;
    int _delayMs = 0;
    QHash<QString, int> _pathDelays;
    struct HeldRequest
    {
        QPointer<HttpConnection> connection;
        Request request;
    };
    std::function<bool(const Request &)> _httpHold;
    QList<HeldRequest> _heldHttp;
    int _marketHandshakeStatus = 0;
    QString _failingF10Path;
    QString _errorQid;
    QTcpSocket *_acceptStall = nullptr;  // fills the backlog while accepting is stalled
    QHash<QString, HostileBody> _hostileBodies;
    bool _endlessMarketMessage = false;
    bool _codelessOutputs = false;
    qint64 _hostileBytesSent = 0;
    int _hostileStreams = 0;
};

} // namespace gateway
