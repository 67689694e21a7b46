#pragma once

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketSocketDelegate.h"
#include "Classes/Core/RealTime/RequestOwners.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Services/Reachability.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QWebSocket>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace services {
class ReconnectingWebSocket;
}

namespace core::realtime {
class RankingReplyDecoder;

// The delivery channels of the market-data client: X(name, value type). Each reply goes
// to exactly one of them, chosen by its request id (see deliver()), and from there only
// to the current owner of that id (see ownedReplies()):
//   MarketReplyRecord  the mapped reply
//   QJsonObject          the reply's "Data" (…HangYeSort, …AllBanKuai, …CapitalData)
//                        or the whole reply (…KlineData, …TechIndicator)
//   QJsonValue           "Data" → "JsonTbl" or "Data" → "RepDataZhiBiaoShuChu" (…MaValue)
#define QM_WEBSOCKET_SUBJECTS(X) \
    X(callBackPortfolio, core::realtime::MarketReplyRecord) \
    X(callBackHangqing, core::realtime::MarketReplyRecord) \
    X(callBackZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackDieFu, core::realtime::MarketReplyRecord) \
    X(callBackKbspirit, core::realtime::MarketReplyRecord) \
    X(callBack5MinZhangFu, core::realtime::MarketReplyRecord) \
    X(callBack5MinDieFu, core::realtime::MarketReplyRecord) \
    X(callBackHangYeZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackGaiNianZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackHangYeSort, QJsonObject) \
    X(callBackAllZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackAll5MinZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackAllBanKuai, QJsonObject) \
    X(callBackAllBanKuaiZhangFu, core::realtime::MarketReplyRecord) \
    X(callBackAllSingleStockInfo, core::realtime::MarketReplyRecord) \
    X(callBackYanBao, core::realtime::MarketReplyRecord) \
    X(callBackNews, core::realtime::MarketReplyRecord) \
    X(callBackGongGao, core::realtime::MarketReplyRecord) \
    X(callBackBlockComponent, core::realtime::MarketReplyRecord) \
    X(callBackBlockStockDetail, core::realtime::MarketReplyRecord) \
    X(callBackPortfolioNews, core::realtime::MarketReplyRecord) \
    X(callBackPortfolioIndex, core::realtime::MarketReplyRecord) \
    X(callBackPortfolioTheme, core::realtime::MarketReplyRecord) \
    X(callBackQuoteMin, QJsonValue) \
    X(callBackQuoteTick, QJsonValue) \
    X(callBackFiveRange, core::realtime::MarketReplyRecord) \
    X(callBackKlineData, QJsonObject) \
    X(callBackMaValue, QJsonValue) \
    X(callBack5DaysMlineData, QJsonValue) \
    X(callBackHottestStocks, core::realtime::MarketReplyRecord) \
    X(callBackCapitalData, QJsonObject) \
    X(callBackStockPowerCapital, QJsonValue) \
    X(callBackTodayCapitalFlow, QJsonValue) \
    X(callBackJunJia, core::realtime::MarketReplyRecord) \
    X(callBackTechIndicator, QJsonObject) \
    X(callBackMarket, core::realtime::MarketReplyRecord) \
    X(callBackMarketAH, core::realtime::MarketReplyRecord) \
    X(callBackMarketHSI, core::realtime::MarketReplyRecord) \
    X(callBackMarketCN, core::realtime::MarketReplyRecord) \
    X(callBackMarketTECH, core::realtime::MarketReplyRecord) \
    X(callBackMarketDJ, core::realtime::MarketReplyRecord) \
    X(callBackMarketMAIN, core::realtime::MarketReplyRecord) \
    X(callBackMarketQQ, core::realtime::MarketReplyRecord) \
    X(callBackMarketDZSP, core::realtime::MarketReplyRecord) \
    X(callBackMarketRMB, core::realtime::MarketReplyRecord) \
    X(callBackMarketWHSC, core::realtime::MarketReplyRecord)

// The one client of the market-data gateway's WebSocket ("ws://HOST/ws?token=T").
//
// Requests go out as text frames through sendData(); every reply is parsed,
// mapped to a MarketReplyRecord and sent on the subject of its request id
// ("Qid"). The client keeps one connection and remakes it when nothing answers
// within kWatchdogMs of a send, kReopenDelayMs after a close while the app is
// active (as the shell last said, setApplicationActive) or a failure with
// kSocketNotConnected, and when the gateway host becomes
// reachable again. It posts "NotificationWebSocketConnected" on every new
// connection, so screens can send their requests again: it resends nothing itself.
//
// A handshake refused as unauthorised (a stale token) clears the stored token,
// fetches a new one and opens with it; a token fetch that fails or brings no
// token is tried again after kTokenRetryInitialMs, doubled up to kTokenRetryMaxMs.
// Reachability never drops a connection that carried a message in the last
// Timings::reachability.quietMs.
//
// A connection the client lets go of is closed, and events of connections that
// are no longer current are ignored.
//
// The client also knows who owns each request id (RequestOwners): a sender
// claims an id when it asks (sendRequest() does both) and, when it goes away,
// cancels the id only while it still owns it (cancelIfOwner()). Main thread only.
class MarketDataStore : public QObject, public MarketSocketDelegate {
    Q_OBJECT
public:
    // The ready states of a connection; "no connection" reads as CONNECTING.
    enum ReadyState { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };

    // The send watchdog is the child timer named "watchdog", the reopen delay the
    // link's "reconnect": a test reads what is armed instead of waiting it out.
    static constexpr int kWatchdogMs = 3000;
    static constexpr int kReopenDelayMs = 2000;
    // An opening handshake still unanswered after this long fails (kConnectionTimedOut).
    static constexpr int kHandshakeTimeoutMs = 60000;
    // A token reply without a token is retried after this delay, doubled on each
    // further empty reply up to the maximum.
    static constexpr int kTokenRetryInitialMs = 1000;
    static constexpr int kTokenRetryMaxMs = 32000;

    // The intervals above, for managers made after setTimings() (tests shorten them).
    struct Timings {
        int watchdogMs = kWatchdogMs;
        int reopenDelayMs = kReopenDelayMs;
        int handshakeTimeoutMs = kHandshakeTimeoutMs;
        int tokenRetryInitialMs = kTokenRetryInitialMs;
        int tokenRetryMaxMs = kTokenRetryMaxMs;
        Reachability::Timings reachability;
    };
    static void setTimings(const Timings &timings);
    [[nodiscard]] static Timings timings();
    // How managers made later watch the gateway host (tests force probing).
    static void setReachabilitySource(Reachability::Source source);
    // Whether the app is active, which the shell says on each change (the client reads
    // no UI state); false until it first does. Applies to every manager, made or not.
    static void setApplicationActive(bool active);
    [[nodiscard]] static bool applicationActive();

    // Failure codes passed to webSocketDidFailWithError (POSIX numbering).
    static constexpr int kSocketNotConnected = 57;  // ENOTCONN: reopened after kReopenDelayMs
    static constexpr int kConnectionTimedOut = 60;  // ETIMEDOUT
    static constexpr int kConnectionRefused = 61;   // ECONNREFUSED, handshake rejected too
    static constexpr int kOtherSocketError = 1000;  // plus Qt's error number
    [[nodiscard]] static int socketErrorCode(QAbstractSocket::SocketError error);

    static constexpr char kNotificationWebSocketConnected[] = "NotificationWebSocketConnected";
    static constexpr char kNotificationWebSocketFailed[] = "NotificationWebSocketFailed";

    // Made, and connected, on first use; lives until the application object goes.
    static MarketDataStore &shareManager();
    // For tests: ends the client (closing its connection and completing its
    // subjects); the next shareManager() starts a new one.
    static void resetShareManager();

    // Restarts the watchdog and sends `text` if the connection is open; otherwise
    // the text is dropped and the watchdog will remake the connection.
    void sendData(const QString &text);
    // Logs "cancel qid:N" and sends "/cancel?qid=N", whoever owns the id.
    void cancelWithQid(MarketRequestId id);
    void cancelAll();

    // Cancels `id` (so that the request replaces any standing one of that id),
    // records `owner` as the id's owner, then sends `text`.
    void sendRequest(MarketRequestId id, const QString &text, QObject *owner);
    // `owner` now owns `id` (see RequestOwners::claim).
    void claim(MarketRequestId id, QObject *owner) { _owners.claim(id, owner); }
    // True, and the record cleared, when `owner` owns `id`; nothing is sent.
    bool releaseIfOwner(MarketRequestId id, const QObject *owner) { return _owners.releaseIfOwner(id, owner); }
    // When `owner` owns `id`: clears the record and cancels the id (true). Otherwise
    // nothing is sent (false): the id is someone else's, or nobody's.
    bool cancelIfOwner(MarketRequestId id, const QObject *owner);
    [[nodiscard]] QObject *ownerOf(MarketRequestId id) const { return _owners.ownerOf(id); }
    [[nodiscard]] bool isOwner(MarketRequestId id, const QObject *owner) const { return _owners.isOwner(id, owner); }
    // Makes sure a connection exists and is starting; an open one is remade.
    void open();
    // Asks the current connection to close.
    void close();
    // A new connection from the stored token, or a token fetch first.
    void connectWebSocket();
    [[nodiscard]] static QString getQidForQid(int qid);
    // Drops the current connection and stores a new, unstarted one to `url` whose
    // events go to `delegate` (which must outlive it); open() starts it.
    void redirectWithUrl(const QString &url, MarketSocketDelegate *delegate);

    [[nodiscard]] ReadyState readyState() const;
    [[nodiscard]] QWebSocket *webSocket() const { return _webSocket; }
    [[nodiscard]] Reachability *reachability() const { return _reachability; }

    // Who a delivery is for: true when `currentOwner`, the id's owner as the reply
    // arrives, is one of the owners the caller speaks for (a store that serves several
    // screens of one kind names them all).
    using OwnerTest = std::function<bool(const QObject *currentOwner)>;

    // The replies of a channel's ids, each delivered only while `owner` owns the id it
    // answers: a request that another owner made since (the gateway keeps one standing
    // request per id) reaches that owner alone, so a covered screen never draws what the
    // screen over it asked for. Leaving a subscription ends nothing on the gateway: an
    // owner ends its ids itself (cancelIfOwner()), because a request may stand while
    // nobody listens (a memory warning drops a screen's subscriptions, not its request).
    // `name##Among(test)` delivers to a group of co-owners that `test` names (a store
    // that serves several screens).
#define QM_SUBJECT_GETTER(name, Type) \
    [[nodiscard]] reactive::Signal<Type> name(const QObject *owner) const \
    { \
        return ownedReplies(_##name, owner); \
    } \
    [[nodiscard]] reactive::Signal<Type> name##Among(OwnerTest test) const { return sharedReplies(_##name, std::move(test)); }
    QM_WEBSOCKET_SUBJECTS(QM_SUBJECT_GETTER)
#undef QM_SUBJECT_GETTER
    // For probes that watch every reply of a channel (tests, benchmarks, fuzzers):
    // `callBackXAmong(anyOwner)`.
    [[nodiscard]] static bool anyOwner(const QObject *) { return true; }
    // Replies whose id no request uses: nobody owns them (tests watch the socket here).
    [[nodiscard]] reactive::Signal<MarketReplyRecord> callBackSubject() const { return _callBackSubject.signal(); }

    // Hooks run with the delivered value just before the subject sends it.
    using MessageHook = std::function<void(const MarketReplyRecord &)>;
    using DataHook = std::function<void(const QJsonObject &)>;
    void setCallBack5MinZhangFuBlock(MessageHook hook) { _callBack5MinZhangFuBlock = std::move(hook); }
    void setCallBackHangyeZhangFuBlock(MessageHook hook) { _callBackHangyeZhangFuBlock = std::move(hook); }
    void setCallBackGaiNianZhangFuBlock(MessageHook hook) { _callBackGaiNianZhangFuBlock = std::move(hook); }
    void setCallBackHangYeSortBlock(DataHook hook) { _callBackHangYeSortBlock = std::move(hook); }
    void setCallBackAllZhangFuBlock(MessageHook hook) { _callBackAllZhangFuBlock = std::move(hook); }
    void setCallBackAll5MinZhangFuBlock(MessageHook hook) { _callBackAll5MinZhangFuBlock = std::move(hook); }
    void setCallBackAllBanKuaiBlock(DataHook hook) { _callBackAllBanKuaiBlock = std::move(hook); }
    void setCallBackAllBanKuaiZhangFuBlock(MessageHook hook) { _callBackAllBanKuaiZhangFuBlock = std::move(hook); }

    // Events of the client's own connections; those of any other connection are ignored.
    void webSocketDidOpen(QWebSocket *socket) override;
    void webSocketDidReceiveMessage(QWebSocket *socket, const QByteArray &message) override;
    void webSocketDidFailWithError(QWebSocket *socket, int code, const QString &description) override;
    void webSocketDidCloseWithCode(QWebSocket *socket, int code, const QString &reason, bool wasClean) override;

    ~MarketDataStore() override;

private:
    // A reply on its way to a channel, with the id it answers.
    template <typename T>
    struct Delivery {
        int qid = 0;
        T value;
    };

    template <typename T>
    [[nodiscard]] reactive::Signal<T> ownedReplies(const reactive::Subject<Delivery<T>> &channel, const QObject *owner) const
    {
        const QPointer<const QObject> guard(owner);
        return sharedReplies(channel, [guard](const QObject *current) { return guard && current == guard; });
    }
    template <typename T>
    [[nodiscard]] reactive::Signal<T> sharedReplies(const reactive::Subject<Delivery<T>> &channel, OwnerTest test) const
    {
        const QPointer<const MarketDataStore> store(this);
        return channel.signal()
            .filter([store, test](const Delivery<T> &delivery) {
                return store && test && test(store->_owners.ownerOf(MarketRequestId(delivery.qid)));
            })
            .map([](const Delivery<T> &delivery) { return delivery.value; });
    }
    explicit MarketDataStore(QObject *parent);
    void start();

    void sendFailed();
    void reachabilityChanged(bool reachable);

    // `reply` is the parsed reply; a reply read straight from its bytes passes them
    // instead (`reply` null), parsed again only if its route hands on the raw reply.
    void deliver(int qid, const QJsonObject *reply, const QByteArray *bytes, const MarketReplyRecord &message);
    template <typename Channel, typename Hook, typename Value>
    static void sendWithHook(Channel &subject, const Hook &hook, int qid, const Value &value)
    {
        if (hook)
            hook(value);
        subject.sendNext({qid, value});
    }
    QWebSocket *makeWebSocket(MarketSocketDelegate *delegate);
    void startWebSocket();
    void forgetWebSocket();
    void stopWatchdog();
    void fetchToken();
    void scheduleTokenRetry();
    void refreshStaleToken();
    [[nodiscard]] QString masked(QString text) const;

    QPointer<QWebSocket> _webSocket;
    QString _webSocketUrl;
    bool _webSocketStarted = false;
    bool _webSocketFailed = false;

    const Timings _timings;
    QTimer *_wsTimer = nullptr;       // the send watchdog
    services::ReconnectingWebSocket *_link = nullptr; // makes connections; the delayed open
    QTimer *_tokenRetryTimer = nullptr;
    int _tokenRetryMs = kTokenRetryInitialMs;
    int _refusalsInARow = 0;          // handshakes refused for the token since the last open
    QElapsedTimer _lastMessage;
    Reachability *_reachability = nullptr;
    std::unique_ptr<RankingReplyDecoder> _decoder; // the whole-market rankings, off the main thread

    MessageHook _callBack5MinZhangFuBlock;
    MessageHook _callBackHangyeZhangFuBlock;
    MessageHook _callBackGaiNianZhangFuBlock;
    DataHook _callBackHangYeSortBlock;
    MessageHook _callBackAllZhangFuBlock;
    MessageHook _callBackAll5MinZhangFuBlock;
    DataHook _callBackAllBanKuaiBlock;
    MessageHook _callBackAllBanKuaiZhangFuBlock;

#define QM_SUBJECT_MEMBER(name, Type) reactive::Subject<Delivery<Type>> _##name;
    QM_WEBSOCKET_SUBJECTS(QM_SUBJECT_MEMBER)
#undef QM_SUBJECT_MEMBER
    reactive::Subject<MarketReplyRecord> _callBackSubject;

    RequestOwners _owners;

    reactive::SerialDisposable _tokenFetch;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace core::realtime
