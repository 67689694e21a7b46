/*
 * Keeps the watch list, its comma-joined codes, the followed-code map and the latest-quote map in
 * one store made on first use, and sends the page's market-data requests. loadDataSource reads the
 * list from the server or the local table, and takeList rebuilds the codes text and the map from
 * it. getRealStockInfo asks for quotes for those codes, and the single subscription made by
 * quoteFeed merges the replies into the quote map before passing them on. Deferred answers hold a
 * weak copy of _alive, so they leave the store's fields alone once resetShared has destroyed it. A
 * logout request empties everything through clearData.
 */
#include "Classes/WatchList/WatchListStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/WatchList/FollowSwitch.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>
#include <QVariantList>

#include <optional>

namespace watchlist {

namespace {

using WatchedStockList = QList<core::models::WatchedStockRecord>;

// The holder is a function-local static, so it exists from the first call, and resetShared can
// destroy the store for the next shared() to recreate.
std::unique_ptr<WatchListStore> &instance()
{
    static std::unique_ptr<WatchListStore> sharedInstance;
    return sharedInstance;
}

bool loggedIn()
{
    return !core::storage::SettingsStore::getLoginToken().isEmpty();
}

// The "payload" of the list reply; none when the reply holds no list.
std::optional<WatchedStockList> payloadOf(const QJsonObject &reply)
{
    const QJsonValue payload = reply.value(QStringLiteral("payload"));
    // A missing or non-array payload gives nullopt, which loadDataSource turns into an empty list;
    // an empty array also gives an empty list.
    if (!payload.isArray())
        return std::nullopt;
    WatchedStockList list;
    for (const QJsonValue &entry : payload.toArray()) {
        std::optional<core::models::WatchedStockRecord> model = foundation::mapModel<core::models::WatchedStockRecord>(entry);
        // The map is keyed by eCode: an entry without one cannot be followed.
        if (model && !model->eCode.isEmpty())
            list.append(*model);
    }
    return list;
}

// Both cancel methods walk the requests in this order.
constexpr core::realtime::MarketRequestId kStoreRequests[] = {core::realtime::MarketRequestId::Portfolio, core::realtime::MarketRequestId::PortfolioNews,
                                           core::realtime::MarketRequestId::PortfolioIndex};

} // namespace

// The subscription lasts the store's whole life, and its handler calls clearData on each logout
// request.
WatchListStore::WatchListStore()
    : _logoutWatch(core::storage::SettingsStore::logoutRequests().subscribe([this](const reactive::Unit &) { clearData(); }))
{
}

WatchListStore::~WatchListStore()
{
    // Ends the logout subscription, whose handler captures this.
    _logoutWatch.dispose();
}

WatchListStore &WatchListStore::shared()
{
    if (!instance())
        instance().reset(new WatchListStore());
    return *instance();
}

// Destroys the store. Its _alive object goes with it, so pending list, follow and quote callbacks
// find the weak pointer expired and skip the store's fields.
void WatchListStore::resetShared()
{
    instance().reset();
}

// Example: rows SH600000 and SZ000001 give "SH600000,SZ000001,". A duplicated eCode appears twice
// in the text but only once in the map, holding the later row's iCode.
void WatchListStore::takeList(const WatchedStockList &list)
{
    _dataSource = list;
    _mutCodesString = QString();
    auto map = std::make_shared<FollowedCodeMap>();
    for (const core::models::WatchedStockRecord &entry : list) {
        _mutCodesString += entry.eCode + u',';
        map->insert(entry.eCode, entry.iCode);
    }
    // The map object is replaced, not cleared, so holders of the old pointer keep the old contents
    // until they fetch the map again.
    _followedCodeMap = std::move(map);
}

reactive::Signal<WatchedStockList> WatchListStore::loadDataSource()
{
    // Both branches end as an optional list, so one handler treats server and local answers alike.
    reactive::Signal<std::optional<WatchedStockList>> loaded;
    if (loggedIn()) {
        loaded = core::network::HttpClient::shareRequest()
                     .getWithMethod(QString::fromLatin1(kFavorStockMethod), {})
                     .map([](const QJsonObject &reply) { return payloadOf(reply); });
    } else {
        loaded = core::storage::DatabaseStore::shareManager().getPortfolioStocks().map(
            [](const WatchedStockList &list) { return std::optional<WatchedStockList>(list); });
    }
    // The replay keeps the one answer for callers that subscribe after this store,
    // so their handlers always run after the store took the list.
    reactive::ReplaySubject<WatchedStockList> result;
    const std::weak_ptr<bool> alive = _alive;
    // The guard stops a store that went away (tests start a new one) from being reached.
    loaded.startDetached(
        "the store takes the list even when whoever asked has gone; the answer ends it",
        [this, alive, result](const std::optional<WatchedStockList> &list) {
            // The lambda captures this as a raw pointer; the weak check keeps a destroyed store's
            // fields from being touched.
            if (!alive.lock())
                return;
            // A reply without a list empties the store, and callers get the empty list.
            const WatchedStockList taken = list.value_or(WatchedStockList());
            takeList(taken);
            result.sendNext(taken);
        },
        [result](const reactive::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

// Each writer captures its own copy of the stock or code, so the returned set stays usable after
// the caller's record is gone; each server call makes a new StockSearchRequests.
FollowWrites WatchListStore::followWrites(const core::models::CodeMatchRecord &stock)
{
    const QString code = stock.DaiMa;
    FollowWrites writes;
    writes.saveLocally = [stock] { return core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock); };
    writes.deleteLocally = [code] { return core::storage::DatabaseStore::shareManager().deletePortfolioStock(code); };
    writes.add = [code] { return StockSearchRequests().addPortfolioStockWithCode(code); };
    writes.remove = [code] { return StockSearchRequests().delPortfolioStockWithCode(code); };
    return writes;
}

reactive::Signal<bool> WatchListStore::switchFollowWithCode(const QString &code, const QString &name)
{
    // This is read when the switch starts, and the answer is compared with it, not with the map's
    // state when the answer arrives.
    const bool followed = _followedCodeMap->contains(code);
    core::models::CodeMatchRecord stock;
    stock.DaiMa = code;
    stock.MingCheng = name;
    reactive::ReplaySubject<bool> result;
    const std::weak_ptr<bool> alive = _alive;
    switchFollow(followed, followWrites(stock))
        .startDetached(
            "the store's map follows the server's answer even when whoever asked has gone",
            [this, alive, code, followed, result](bool now) {
                if (!alive.lock())
                    return;
                // Only a change of state edits the map; an answer equal to the old state leaves it
                // alone. A newly followed code gets an empty iCode.
                if (now && !followed)
                    _followedCodeMap->insert(code, QString());
                else if (!now && followed)
                    _followedCodeMap->remove(code);
                result.sendNext(now);
            },
            [result](const reactive::Error &error) { result.sendError(error); },
            [result] { result.sendCompleted(); });
    return result.signal();
}

void WatchListStore::getRealStockInfo(int kind, QObject *owner)
{
    Q_UNUSED(kind);
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::Portfolio;
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // The cancel comes before the empty check, so an emptied list also stops the earlier quote
    // pushes.
    manager.cancelWithQid(id);
    if (_mutCodesString.isEmpty())
        return;
    // Without an owner, the store's own object is used, so the feed's owner check still accepts
    // the replies.
    if (!owner)
        owner = _ownRequests.get();
    // Owners that were destroyed have become null; dropping them keeps the list from growing with
    // dead entries.
    _quoteOwners->removeIf([](const QPointer<const QObject> &o) { return o.isNull(); });
    if (!_quoteOwners->contains(owner))
        _quoteOwners->append(owner);
    manager.claim(id, owner);
    // The codes text goes unchanged, its trailing comma included.
    manager.sendData(
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ShiFouTingPai,ZuiXinJia&sub=1&qid=%2")
            .arg(_mutCodesString, QString::number(core::realtime::qidValue(id))));
}

// The merged replies, handed on to the store's subscribers. It ends (and completes
// them) when the client it listens to goes away.
struct WatchListStore::QuoteFeed {
    // Every getRealStockInfoSignal subscriber listens here, so one upstream subscription serves
    // them all.
    reactive::Subject<QList<core::realtime::StockQuoteRecord>> merged;
    reactive::Disposable upstream;
    // Set on an upstream error or completion; quoteFeed then builds a new feed instead of handing
    // out a finished one.
    bool ended = false;

    QuoteFeed() = default;
    QuoteFeed(const QuoteFeed &) = delete;
    QuoteFeed &operator=(const QuoteFeed &) = delete;
    // Destroying the feed drops the market-client subscription; this happens when the last holder,
    // the store or a subscriber, lets go.
    ~QuoteFeed() { upstream.dispose(); }
};

std::shared_ptr<WatchListStore::QuoteFeed> WatchListStore::quoteFeed()
{
    // A live feed is reused. An ended one is replaced, which is how a new market client gets
    // picked up.
    if (_quoteFeed && !_quoteFeed->ended)
        return _quoteFeed;
    auto feed = std::make_shared<QuoteFeed>();
    _quoteFeed = feed;
    const std::weak_ptr<bool> alive = _alive;
    const std::weak_ptr<QuoteFeed> weakFeed = feed;
    const std::weak_ptr<QList<QPointer<const QObject>>> owners = _quoteOwners;
    // Accepts a reply only when its current owner is a screen this store asked for. Once the
    // store's owner list is gone, nothing passes.
    const auto askedByThisStore = [owners](const QObject *current) {
        const auto held = owners.lock();
        return held && current && held->contains(current);
    };
    feed->upstream = core::realtime::MarketDataStore::shareManager().callBackPortfolioAmong(askedByThisStore).subscribe(
        [this, alive, weakFeed](const core::realtime::MarketReplyRecord &message) {
            const std::shared_ptr<QuoteFeed> held = weakFeed.lock();
            if (!held)
                return;
            const QList<core::realtime::StockQuoteRecord> &records = message.data().RepDataStkData;
            // When the store is gone, the records are still forwarded and only the merge is
            // skipped.
            if (alive.lock()) {
                ++_quoteMerges;
                for (const core::realtime::StockQuoteRecord &record : records) {
                    const QStringView code = record.ObjView();
                    if (code.isEmpty())
                        continue;
                    // Looked up where the record keeps its code: only a code seen for the
                    // first time is copied, as the new key.
                    const auto known = _stockModelMap->find(QString::fromRawData(code.data(), code.size()));
                    if (known != _stockModelMap->end())
                        *known = record;
                    else
                        _stockModelMap->insert(code.toString(), record);
                }
            }
            held->merged.sendNext(records);
        },
        [weakFeed](const reactive::Error &error) {
            if (const std::shared_ptr<QuoteFeed> held = weakFeed.lock()) {
                held->ended = true;
                held->merged.sendError(error);
            }
        },
        [weakFeed] {
            if (const std::shared_ptr<QuoteFeed> held = weakFeed.lock()) {
                held->ended = true;
                held->merged.sendCompleted();
            }
        });
    return feed;
}

reactive::Signal<QList<core::realtime::StockQuoteRecord>> WatchListStore::getRealStockInfoSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    // Each subscription fetches the feed when it subscribes, so a subscriber arriving after a feed
    // ended gets a fresh one.
    return reactive::Signal<QList<core::realtime::StockQuoteRecord>>([this, alive](const reactive::Subscriber<QList<core::realtime::StockQuoteRecord>> &out) {
        if (!alive.lock()) {
            out.sendCompleted();
            return reactive::Disposable();
        }
        // The subscriber holds the feed, so a store replaced meanwhile (tests) does
        // not end what it listens to.
        const std::shared_ptr<QuoteFeed> feed = quoteFeed();
        const reactive::Disposable inner = feed->merged.signal().subscribe(
            [out](const QList<core::realtime::StockQuoteRecord> &records) { out.sendNext(records); },
            [out](const reactive::Error &error) { out.sendError(error); }, [out] { out.sendCompleted(); });
        // The returned disposable keeps the feed alive until this subscriber disposes, and then
        // ends only this subscriber's inner subscription.
        return reactive::Disposable([feed, inner] { inner.dispose(); });
    });
}

void WatchListStore::getIndexInfo(QObject *owner)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::PortfolioIndex;
    // Unlike getRealStockInfo, there is no owner fallback and no owner list; index replies reach
    // callers through callBackPortfolioIndex, not through the feed.
    core::realtime::MarketDataStore::shareManager().sendRequest(
        id,
        QStringLiteral("/quote/dyna?obj=%1&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=%2")
            .arg(QLatin1String(kIndexCodes), QString::number(core::realtime::qidValue(id))),
        owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> WatchListStore::getIndexInfoSignal(const QObject *owner)
{
    return core::realtime::MarketDataStore::shareManager().callBackPortfolioIndex(owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> WatchListStore::getPortfolioNewsByCodes(QObject *owner)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::PortfolioNews;
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // Sent even when the codes text is empty.
    manager.sendRequest(id,
                        QStringLiteral("/news/stock?obj=%1&start=1&count=20&qid=%2")
                            .arg(_mutCodesString, QString::number(core::realtime::qidValue(id))),
                        owner);
    // The reply signal for owner goes to the caller; the store does not merge news replies.
    return manager.callBackPortfolioNews(owner);
}

void WatchListStore::cancelAllSubscribe()
{
    auto &manager = core::realtime::MarketDataStore::shareManager();
    for (const core::realtime::MarketRequestId id : kStoreRequests)
        manager.cancelWithQid(id);
}

void WatchListStore::cancelOwnedSubscribes(const QObject *owner)
{
    auto &manager = core::realtime::MarketDataStore::shareManager();
    for (const core::realtime::MarketRequestId id : kStoreRequests)
        manager.cancelIfOwner(id, owner);
}

reactive::Signal<QJsonObject> WatchListStore::settopStockWithCode(const QString &code, int index)
{
    Q_UNUSED(index);
    // Logged out, the local table answers and the server is not asked.
    if (!loggedIn())
        return core::storage::DatabaseStore::shareManager().settopPortfolioStocks(code);
    return core::network::HttpClient::shareRequest().postWithMethod(QStringLiteral("users/favorStock/setTop"),
                                                            {{QStringLiteral("associatedKey"), code}});
}

reactive::Signal<QJsonObject> WatchListStore::delPortfolioStockWithCode(const QStringList &codes)
{
    QVariantList keys;
    for (const QString &code : codes)
        keys.append(code);
    // The codes go as a JSON array under associatedKeys; login state is not checked here, and an
    // empty list still sends the request.
    return core::network::HttpClient::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorStockMethod),
                                                              {{QStringLiteral("associatedKeys"), keys}});
}

void WatchListStore::clearData()
{
    // New map objects are made, as in takeList, so old holders keep their contents; the quote feed
    // and its owner list keep running.
    _dataSource = WatchedStockList();
    _mutCodesString = QString();
    _followedCodeMap = std::make_shared<FollowedCodeMap>();
    _stockModelMap = std::make_shared<StockModelMap>();
}

} // namespace watchlist
