#pragma once

#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/WatchList/FollowSwitch.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <QObject>
#include <QString>

#include <memory>

namespace watchlist {

// The one shared store of the user's watch list of stocks.
//
// Besides the list it keeps the latest-quote map (code to the newest quote record
// of the live-quote replies, request id 0; kept across loads, emptied only by
// clearData) and makes the watch-list page's market-data requests: live quotes
// (0), index quotes (24) and the list's news (23).
//
// It loads the list from the maker's API ("users/favorStock") while logged in (a
// login token is stored) and from the local table PortifolioStocks while logged
// out, and keeps the followed-code map: each followed stock's eCode to its iCode.
// The map is handed out as a shared object that its holders edit in place (an
// added code gets the empty text); every load puts a new map object in its place,
// so holders take it again after a load. Logging out (the login token going away)
// empties the store, with a new map. Main thread only.
class WatchListStore {
public:
    using FollowedCodeMap = QMap<QString, QString>;
    using StockModelMap = QHash<QString, core::realtime::StockQuoteRecord>;

    // The index tiles of the page header, in tile order.
    static constexpr char kIndexCodes[] = "SH000001,SZ399006,SH000300";

    // The maker's API path of the watch list.
    static constexpr char kFavorStockMethod[] = "users/favorStock";

    // Made on first use with an empty list and an empty map; lives for the run.
    static WatchListStore &shared();
    // For tests: the next shared() starts empty.
    static void resetShared();

    // The current followed-code map object (never null).
    [[nodiscard]] std::shared_ptr<FollowedCodeMap> getFollowedCodeMap() const { return _followedCodeMap; }
    // The list of the last load, in the server's order (newest first when local).
    [[nodiscard]] const QList<core::models::WatchedStockRecord> &dataSource() const { return _dataSource; }
    // Every code of the list followed by a comma ("SH600000,SZ000001,").
    [[nodiscard]] const QString &mutCodesString() const { return _mutCodesString; }

    // Loads the list: one value, or (logged in) the request's error. The store's own
    // subscriber runs first: when a caller's handler runs, the list, the codes text
    // and a new map already describe the new list. An error leaves them as they were;
    // a reply without a "payload" list empties them and gives the empty list.
    reactive::Signal<QList<core::models::WatchedStockRecord>> loadDataSource();

    // The stock screen's watch-list button: follows `code` (saved with `name` in the
    // local table when logged out) or, when the map holds it, stops following it.
    // The signal sends once whether the stock is followed afterwards. Logged in, the
    // map changes only when the API answers {"message":"ok"}; an error or any other
    // message leaves it as it was. Logged out, the local table and the map change
    // at once; when the local table refuses the write, nothing changes and the signal
    // fails with an error of kLocalTableErrorDomain instead (watchlist::switchFollow).
    // The map edited is the one current when the answer arrives.
    reactive::Signal<bool> switchFollowWithCode(const QString &code, const QString &name);
    // Following and unfollowing `stock`: its row of the local table ("DaiMa" as the
    // code), and "users/favorStock".
    [[nodiscard]] static FollowWrites followWrites(const core::models::CodeMatchRecord &stock);

    // The latest-quote map object (never null).
    [[nodiscard]] std::shared_ptr<StockModelMap> getStockModelMap() const { return _stockModelMap; }

    // Cancels request 0 (Portfolio), then (re)asks the live quotes of every listed
    // code for `owner` unless the list is empty. `kind` is 2, the only kind there is.
    void getRealStockInfo(int kind = 2, QObject *owner = nullptr);
    // The request-0 replies' records, each stored in the latest-quote map under its
    // "Obj" (a record without one is passed on but not stored) before a subscriber
    // sees them. The store merges each reply once, however many subscribe: its one
    // subscription to the market client's request-0 replies starts with the first
    // subscriber and lasts as long as the store (or the client: a new client is
    // followed from the next subscription on).
    [[nodiscard]] reactive::Signal<QList<core::realtime::StockQuoteRecord>> getRealStockInfoSignal();
    // How many request-0 replies the store merged into the latest-quote map (bench, tests).
    [[nodiscard]] quint64 quoteMergeCount() const { return _quoteMerges; }
    // Cancels request 24 (PortfolioIndex), then asks the three index quotes for `owner`.
    void getIndexInfo(QObject *owner = nullptr);
    [[nodiscard]] static reactive::Signal<core::realtime::MarketReplyRecord> getIndexInfoSignal(const QObject *owner);
    // Cancels request 23 (PortfolioNews), then asks the news of the listed codes (also
    // for none) for `owner`.
    reactive::Signal<core::realtime::MarketReplyRecord> getPortfolioNewsByCodes(QObject *owner = nullptr);
    // Ends requests 0, 23 and 24, in this order, whoever asked for them.
    static void cancelAllSubscribe();
    // Ends those of requests 0, 23 and 24 (in this order) that `owner` still owns: the
    // headline influence screen and the theme page send requests of ids 0 and 24 too.
    static void cancelOwnedSubscribes(const QObject *owner);

    // Puts `code` at the top of the stored list: "users/favorStock/setTop" logged in,
    // the local row's time logged out ({"message":"ok"}). The list here is unchanged.
    reactive::Signal<QJsonObject> settopStockWithCode(const QString &code, int index = 0);
    // Removes the codes from the server's list (logged in only); the list here is unchanged.
    reactive::Signal<QJsonObject> delPortfolioStockWithCode(const QStringList &codes);

    // Empties the list, the codes text and both maps (new objects).
    void clearData();

    ~WatchListStore();
    WatchListStore(const WatchListStore &) = delete;
    WatchListStore &operator=(const WatchListStore &) = delete;

private:
    WatchListStore();
    void takeList(const QList<core::models::WatchedStockRecord> &list);
    struct QuoteFeed;
    // The store's one subscription to the client's request-0 replies, made if none runs.
    std::shared_ptr<QuoteFeed> quoteFeed();

    QList<core::models::WatchedStockRecord> _dataSource;
    QString _mutCodesString;
    std::shared_ptr<FollowedCodeMap> _followedCodeMap = std::make_shared<FollowedCodeMap>();
    std::shared_ptr<StockModelMap> _stockModelMap = std::make_shared<StockModelMap>();
    // Answers that arrive after the store went away find this gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<QuoteFeed> _quoteFeed;
    // The screens this store asked the watch list's quotes for: the feed takes a reply
    // only while one of them owns the request (another kind of screen may ask the same
    // id for its own stocks). A request without a screen is the store's own.
    std::shared_ptr<QList<QPointer<const QObject>>> _quoteOwners = std::make_shared<QList<QPointer<const QObject>>>();
    std::unique_ptr<QObject> _ownRequests = std::make_unique<QObject>();
    quint64 _quoteMerges = 0;
    reactive::Disposable _logoutWatch;
};

} // namespace watchlist
