#include "Classes/WatchList/WatchListStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/WatchList/StockSearchRequests.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>
#include <QVariantList>

#include <optional>

namespace {

using List = QList<QVNUserPortifolioModel>;

std::unique_ptr<QVNPortifolioViewModel> &instance()
{
    static std::unique_ptr<QVNPortifolioViewModel> shared;
    return shared;
}

bool loggedIn()
{
    return !CustomUserDefault::getLoginToken().isEmpty();
}

// The "payload" of the list reply; none when the reply holds no list.
std::optional<List> payloadOf(const QJsonObject &reply)
{
    const QJsonValue payload = reply.value(QStringLiteral("payload"));
    if (!payload.isArray())
        return std::nullopt;
    List list;
    for (const QJsonValue &entry : payload.toArray()) {
        std::optional<QVNUserPortifolioModel> model = fnd::mapModel<QVNUserPortifolioModel>(entry);
        // The map is keyed by eCode: an entry without one cannot be followed.
        if (model && !model->eCode.isEmpty())
            list.append(*model);
    }
    return list;
}

constexpr QVNRequestId kStoreRequests[] = {QVNRequestId::Portifolio, QVNRequestId::PortifolioNews,
                                           QVNRequestId::PortifolioIndex};

} // namespace

QVNPortifolioViewModel::QVNPortifolioViewModel()
    : _logoutWatch(CustomUserDefault::logoutRequests().subscribe([this](const rx::Unit &) { clearData(); }))
{
}

QVNPortifolioViewModel::~QVNPortifolioViewModel()
{
    _logoutWatch.dispose();
}

QVNPortifolioViewModel &QVNPortifolioViewModel::shareViewmodel()
{
    if (!instance())
        instance().reset(new QVNPortifolioViewModel());
    return *instance();
}

void QVNPortifolioViewModel::resetShareViewmodel()
{
    instance().reset();
}

void QVNPortifolioViewModel::takeList(const List &list)
{
    _dataSource = list;
    _mutCodesString = QString();
    auto map = std::make_shared<PortiCodeMap>();
    for (const QVNUserPortifolioModel &entry : list) {
        _mutCodesString += entry.eCode + u',';
        map->insert(entry.eCode, entry.iCode);
    }
    _portiCodeMap = std::move(map);
}

rx::Signal<List> QVNPortifolioViewModel::loadDataSource()
{
    rx::Signal<std::optional<List>> loaded;
    if (loggedIn()) {
        loaded = QVNNetWorkRequest::shareRequest()
                     .getWithMethod(QString::fromLatin1(kFavorStockMethod), {})
                     .map([](const QJsonObject &reply) { return payloadOf(reply); });
    } else {
        loaded = SqlManager::shareManager().getPortifolioStocks().map(
            [](const List &list) { return std::optional<List>(list); });
    }
    // The replay keeps the one answer for callers that subscribe after this store,
    // so their handlers always run after the store took the list.
    rx::ReplaySubject<List> result;
    const std::weak_ptr<bool> alive = _alive;
    // Not kept in a bag: the answer ends the subscription's use, and the guard
    // stops a store that went away (tests start a new one) from being reached.
    loaded.subscribe(
        [this, alive, result](const std::optional<List> &list) {
            if (!alive.lock())
                return;
            // A reply without a list empties the store, and callers get the empty list.
            const List taken = list.value_or(List());
            takeList(taken);
            result.sendNext(taken);
        },
        [result](const rx::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

rx::Signal<bool> QVNPortifolioViewModel::switchFollowWithCode(const QString &code, const QString &name)
{
    const bool followed = _portiCodeMap->contains(code);
    if (!loggedIn()) {
        if (followed) {
            SqlManager::shareManager().deletePortifolioStock(code);
            _portiCodeMap->remove(code);
        } else {
            QVNSearchStockModel stock;
            stock.DaiMa = code;
            stock.MingCheng = name;
            SqlManager::shareManager().savePortifolioStocks(stock);
            _portiCodeMap->insert(code, QString());
        }
        return rx::Signal<bool>::just(!followed);
    }

    const QVNPortifolioSearchViewModel search;
    const rx::Signal<QJsonObject> request =
        followed ? search.delPortifolioStockWithCode(code) : search.addPortifolioStockWithCode(code);
    rx::ReplaySubject<bool> result;
    const std::weak_ptr<bool> alive = _alive;
    request.subscribe(
        [this, alive, code, followed, result](const QJsonObject &reply) {
            if (!alive.lock())
                return;
            const bool ok = QVNPortifolioSearchViewModel::isOk(reply);
            if (ok && followed)
                _portiCodeMap->remove(code);
            else if (ok)
                _portiCodeMap->insert(code, QString());
            result.sendNext(ok ? !followed : followed);
        },
        [followed, result](const rx::Error &) {
            result.sendNext(followed);
            result.sendCompleted();
        },
        [result] { result.sendCompleted(); });
    return result.signal();
}

void QVNPortifolioViewModel::getRealStockInfo(int kind, QObject *owner)
{
    Q_UNUSED(kind);
    constexpr QVNRequestId id = QVNRequestId::Portifolio;
    auto &manager = QVNWebSocketManager::shareManager();
    manager.cancelWithQid(id);
    if (_mutCodesString.isEmpty())
        return;
    manager.claim(id, owner);
    // The codes text goes unchanged, its trailing comma included.
    manager.sendData(
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ShiFouTingPai,ZuiXinJia&sub=1&qid=%2")
            .arg(_mutCodesString, QString::number(qidValue(id))));
}

// The merged replies, handed on to the store's subscribers. It ends (and completes
// them) when the client it listens to goes away.
struct QVNPortifolioViewModel::QuoteFeed {
    rx::Subject<QList<QVNGatewayStockModel>> merged;
    rx::Disposable upstream;
    bool ended = false;

    QuoteFeed() = default;
    QuoteFeed(const QuoteFeed &) = delete;
    QuoteFeed &operator=(const QuoteFeed &) = delete;
    ~QuoteFeed() { upstream.dispose(); }
};

std::shared_ptr<QVNPortifolioViewModel::QuoteFeed> QVNPortifolioViewModel::quoteFeed()
{
    if (_quoteFeed && !_quoteFeed->ended)
        return _quoteFeed;
    auto feed = std::make_shared<QuoteFeed>();
    _quoteFeed = feed;
    const std::weak_ptr<bool> alive = _alive;
    const std::weak_ptr<QuoteFeed> weakFeed = feed;
    feed->upstream = QVNWebSocketManager::shareManager().callBackPortifolio().subscribe(
        [this, alive, weakFeed](const QVNWebSocketMessage &message) {
            const std::shared_ptr<QuoteFeed> held = weakFeed.lock();
            if (!held)
                return;
            const QList<QVNGatewayStockModel> &records = message.data().RepDataStkData;
            if (alive.lock()) {
                ++_quoteMerges;
                for (const QVNGatewayStockModel &record : records) {
                    if (!record.Obj().isEmpty())
                        _stockModelMap->insert(record.Obj(), record);
                }
            }
            held->merged.sendNext(records);
        },
        [weakFeed](const rx::Error &error) {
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

rx::Signal<QList<QVNGatewayStockModel>> QVNPortifolioViewModel::getRealStockInfoSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    return rx::Signal<QList<QVNGatewayStockModel>>([this, alive](const rx::Subscriber<QList<QVNGatewayStockModel>> &out) {
        if (!alive.lock()) {
            out.sendCompleted();
            return rx::Disposable();
        }
        // The subscriber holds the feed, so a store replaced meanwhile (tests) does
        // not end what it listens to.
        const std::shared_ptr<QuoteFeed> feed = quoteFeed();
        const rx::Disposable inner = feed->merged.signal().subscribe(
            [out](const QList<QVNGatewayStockModel> &records) { out.sendNext(records); },
            [out](const rx::Error &error) { out.sendError(error); }, [out] { out.sendCompleted(); });
        return rx::Disposable([feed, inner] { inner.dispose(); });
    });
}

void QVNPortifolioViewModel::getIndexInfo(QObject *owner)
{
    constexpr QVNRequestId id = QVNRequestId::PortifolioIndex;
    QVNWebSocketManager::shareManager().sendRequest(
        id,
        QStringLiteral("/quote/dyna?obj=%1&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=%2")
            .arg(QLatin1String(kIndexCodes), QString::number(qidValue(id))),
        owner);
}

rx::Signal<QVNWebSocketMessage> QVNPortifolioViewModel::getIndexInfoSignal()
{
    return QVNWebSocketManager::shareManager().callBackPortifolioIndex();
}

rx::Signal<QVNWebSocketMessage> QVNPortifolioViewModel::getPortifolioNewsByCodes(QObject *owner)
{
    constexpr QVNRequestId id = QVNRequestId::PortifolioNews;
    auto &manager = QVNWebSocketManager::shareManager();
    manager.sendRequest(id,
                        QStringLiteral("/news/stock?obj=%1&start=1&count=20&qid=%2")
                            .arg(_mutCodesString, QString::number(qidValue(id))),
                        owner);
    return manager.callBackPortifolioNews();
}

void QVNPortifolioViewModel::cancelAllSubscribe()
{
    auto &manager = QVNWebSocketManager::shareManager();
    for (const QVNRequestId id : kStoreRequests)
        manager.cancelWithQid(id);
}

void QVNPortifolioViewModel::cancelOwnedSubscribes(const QObject *owner)
{
    auto &manager = QVNWebSocketManager::shareManager();
    for (const QVNRequestId id : kStoreRequests)
        manager.cancelIfOwner(id, owner);
}

rx::Signal<QJsonObject> QVNPortifolioViewModel::settopStockWithCode(const QString &code, int index)
{
    Q_UNUSED(index);
    if (!loggedIn())
        return SqlManager::shareManager().settopPortifolioStocks(code);
    return QVNNetWorkRequest::shareRequest().postWithMethod(QStringLiteral("users/favorStock/setTop"),
                                                            {{QStringLiteral("associatedKey"), code}});
}

rx::Signal<QJsonObject> QVNPortifolioViewModel::delPortifolioStockWithCode(const QStringList &codes)
{
    QVariantList keys;
    for (const QString &code : codes)
        keys.append(code);
    return QVNNetWorkRequest::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorStockMethod),
                                                              {{QStringLiteral("associatedKeys"), keys}});
}

void QVNPortifolioViewModel::clearData()
{
    _dataSource = List();
    _mutCodesString = QString();
    _portiCodeMap = std::make_shared<PortiCodeMap>();
    _stockModelMap = std::make_shared<StockModelMap>();
}
