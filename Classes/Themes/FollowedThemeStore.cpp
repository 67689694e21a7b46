/*
 * Keeps the app's one followed-theme store behind shared(), created on first use and destroyed by
 * resetShared(). loadDataSource fetches the followed list, from the server when a login token is
 * stored and from the local table otherwise. takeList then derives the quote codes, the influence
 * ids and the follow map from that list. getRealThemeInfo and getThemesPower build their requests
 * from those strings, so they ask for nothing until a list has been taken. A timer owned by the
 * store runs updateThemesPower every kPowerIntervalMs, and reply handlers test a weak copy of
 * _alive before touching members.
 */
#include "Classes/Themes/FollowedThemeStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QDebug>
#include <QJsonArray>
#include <QTimer>
#include <QVariantList>

namespace themes {

namespace {

using FollowedThemeList = QList<core::models::FollowedThemeRecord>;

std::unique_ptr<FollowedThemeStore> &sharedInstance()
{
    // Held in a unique_ptr rather than as a plain static object, so resetShared can destroy the
    // store and shared() can build a fresh one with its own timer.
    static std::unique_ptr<FollowedThemeStore> model;
    return model;
}

bool loggedIn()
{
    return !core::storage::SettingsStore::getLoginToken().isEmpty();
}

// The entries of a reply's "payload"; a payload that is no list of entries is none.
FollowedThemeList entriesOf(const QJsonObject &reply)
{
    const QJsonValue payload = reply.value(QStringLiteral("payload"));
    // A payload that is not an array, or one that mapArray cannot map, gives an empty list rather
    // than an error.
    if (!payload.isArray())
        return {};
    return foundation::mapArray<core::models::FollowedThemeRecord>(payload.toArray()).value_or(FollowedThemeList());
}

} // namespace

FollowedThemeStore::FollowedThemeStore()
    : _powerTimer(std::make_unique<QTimer>())
{
    _powerTimer->setInterval(kPowerIntervalMs);
    // The timer is the store's own: it goes with the store, and the connection with it.
    QObject::connect(_powerTimer.get(), &QTimer::timeout, _powerTimer.get(), [this] { updateThemesPower(); });
    // Started at once, so the first influence refresh comes one interval after construction, not
    // at it.
    _powerTimer->start();
}

FollowedThemeStore::~FollowedThemeStore() = default;

FollowedThemeStore &FollowedThemeStore::shared()
{
    if (!sharedInstance())
        sharedInstance().reset(new FollowedThemeStore());
    return *sharedInstance();
}

void FollowedThemeStore::resetShared()
{
    sharedInstance().reset();
}

void FollowedThemeStore::takeList(const FollowedThemeList &list)
{
    // All three derived values are built in one pass and assigned together at the end. For eCodes
    // A and B, codes becomes "A,B," and powerCodes becomes "A.index,B.index,", each with a
    // trailing comma. Two themes sharing an iCode leave one key in the map.
    QString codes;
    QString powerCodes;
    auto map = std::make_shared<FollowedCodeMap>();
    for (const core::models::FollowedThemeRecord &entry : list) {
        const core::models::ThemeRecord theme = entry.theme.value_or(core::models::ThemeRecord());
        codes += theme.eCode + u',';
        powerCodes += theme.eCode + QStringLiteral(".index,");
        // A theme without an iCode cannot be told apart in the map: it gets no key.
        if (!theme.iCode.isEmpty())
            map->insert(theme.iCode, QString());
    }
    _mutCodesString = codes;
    _mutPowerCodesString = powerCodes;
    // A new map object: whoever holds the previous pointer keeps the old map, and their edits to
    // it no longer reach the store.
    _followedCodeMap = std::move(map);
    _dataSource = list;
}

reactive::Signal<FollowedThemeList> FollowedThemeStore::loadDataSource()
{
    reactive::Signal<FollowedThemeList> loaded;
    if (loggedIn()) {
        loaded = getThemeList().map([](const QJsonObject &reply) { return entriesOf(reply); });
    } else {
        // Logged out, the influence map is replaced by a new empty one, so values from an earlier
        // load are not shown. Holders of the old map keep it.
        _powerMap = std::make_shared<core::models::InfluenceMap>();
        loaded = reactive::Signal<FollowedThemeList>::just(core::storage::DatabaseStore::shareManager().getPortfolioThemesArray());
    }
    // The replay keeps the one answer for callers that subscribe after the store, so
    // their handlers run after the store took the list.
    reactive::ReplaySubject<FollowedThemeList> result;
    // If the store has been destroyed before the answer, the list still goes to subscribers but is
    // not taken.
    const std::weak_ptr<bool> alive = _alive;
    loaded.startDetached(
        "the store takes the list even when whoever asked has gone",
        [this, alive, result](const FollowedThemeList &list) {
            if (alive.lock())
                takeList(list);
            result.sendNext(list);
        },
        [result](const reactive::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

reactive::Signal<QJsonObject> FollowedThemeStore::getThemeList() const
{
    return core::network::HttpClient::shareRequest().getWithMethod(QString::fromLatin1(kLeadingStocksMethod), {});
}

reactive::Signal<FollowedThemeList> FollowedThemeStore::getAllThemeList()
{
    const std::weak_ptr<bool> alive = _alive;
    return core::network::HttpClient::shareRequest()
        .getWithMethod(QStringLiteral("themes"), {})
        .map([](const QJsonObject &reply) { return entriesOf(reply); })
        .doNext([this, alive](const FollowedThemeList &list) {
            if (alive.lock())
                _allThemes = list;
        });
}

reactive::Signal<QJsonObject> FollowedThemeStore::addPortfolioTopicWithCode(const QString &eCode) const
{
    // One code is sent under the singular key "associatedKey"; the list form below sends under
    // "associatedKeys".
    return core::network::HttpClient::shareRequest().postWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                            {{QStringLiteral("associatedKey"), eCode}});
}

reactive::Signal<QJsonObject> FollowedThemeStore::deletePortfolioTopicWithCode(const QStringList &eCodes) const
{
    // Each code goes into a QVariantList so the parameter is sent as a list, even when it holds
    // one code.
    QVariantList codes;
    for (const QString &code : eCodes)
        codes.append(code);
    return core::network::HttpClient::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                              {{QStringLiteral("associatedKeys"), codes}});
}

reactive::Signal<QJsonObject> FollowedThemeStore::delPortfolioTopicWithCode(const QString &eCode) const
{
    return core::network::HttpClient::shareRequest().deleteWithMethod(QString::fromLatin1(kFavorThemeMethod),
                                                              {{QStringLiteral("associatedKey"), eCode}});
}

watchlist::FollowWrites FollowedThemeStore::followWrites(const core::models::FollowedThemeRecord &entry)
{
    // A record without a theme uses a default ThemeRecord. Each write captures its code by value.
    // The server calls look up shared() only when they run, so they reach the store present at
    // that time.
    const core::models::ThemeRecord theme = entry.theme.value_or(core::models::ThemeRecord());
    watchlist::FollowWrites writes;
    writes.saveLocally = [entry] { return core::storage::DatabaseStore::shareManager().savePortfolioThemes(entry); };
    writes.deleteLocally = [iCode = theme.iCode] {
        return core::storage::DatabaseStore::shareManager().deletePortfolioTheme(iCode);
    };
    writes.add = [eCode = theme.eCode] { return shared().addPortfolioTopicWithCode(eCode); };
    writes.remove = [eCode = theme.eCode] { return shared().deletePortfolioTopicWithCode({eCode}); };
    return writes;
}

reactive::Signal<QJsonObject> FollowedThemeStore::settopThemeWithCode(const QString &eCode, int index) const
{
    // The position is accepted but sent nowhere.
    Q_UNUSED(index);
    if (!loggedIn())
        return core::storage::DatabaseStore::shareManager().settopPortfolioThemes(eCode);
    return core::network::HttpClient::shareRequest().postWithMethod(QStringLiteral("users/favorTheme/setTop"),
                                                            {{QStringLiteral("associatedKey"), eCode}});
}

std::optional<reactive::Signal<FollowedThemeStore::SharedPowerMap>> FollowedThemeStore::getThemesPower()
{
    // Without influence ids there is nothing to ask, and the caller gets no signal at all rather
    // than an empty one.
    if (_mutPowerCodesString.isEmpty())
        return std::nullopt;
    const QVariantMap param{{QStringLiteral("rids"), _mutPowerCodesString}};
    const reactive::ReplaySubject<SharedPowerMap> merged;
    const std::weak_ptr<bool> alive = _alive;
    // Merged once, when the reply comes, whoever subscribes: the map in place at that
    // moment takes the records (after clearData the new empty one), and a subscriber
    // holds the map it was sent, whatever has taken its place since.
    core::network::HttpClient::shareRequest()
        .getWithMethod(QString::fromLatin1(kPowerMethod), param, int(core::network::HttpClient::RequestTypeInfluence))
        .startDetached(
            "merged into the store's map when the reply comes, whoever subscribes to the result",
            [this, alive, merged](const QJsonObject &reply) {
                if (!alive.lock())
                    return;
                // Records are merged, not replaced: an id missing from this reply keeps its
                // earlier value, a repeated rid overwrites it, and records with an empty rid are
                // skipped. A payload that is not an array merges nothing but still delivers the
                // map.
                for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
                    const auto record = foundation::mapModel<core::models::InfluenceRecord>(value);
                    if (record && !record->rid.isEmpty())
                        _powerMap->insert(record->rid, *record);
                }
                // The subscriber gets a shared handle to the same object, so later merges into it
                // are visible through the handle; only a replacement map is not.
                merged.sendNext(SharedPowerMap(_powerMap));
            },
            [merged](const reactive::Error &error) { merged.sendError(error); }, [merged] { merged.sendCompleted(); });
    return merged.signal();
}

void FollowedThemeStore::updateThemesPower()
{
    const auto power = getThemesPower();
    // Nothing is asked on a tick while the id list is empty.
    if (!power)
        return;
    // Success is only logged and errors are dropped. The merged values show at the next redraw of
    // whatever reads the map.
    power->startDetached("the timer's refresh has no screen to end it; the request answers once",
                         [](const SharedPowerMap &) { qDebug() << "update themes power success!"; },
                         [](const reactive::Error &) {});
}

int FollowedThemeStore::powerTimerInterval() const
{
    // Returns 0 when the timer is stopped, otherwise its interval in milliseconds.
    return _powerTimer->isActive() ? _powerTimer->interval() : 0;
}

reactive::Signal<std::shared_ptr<const FollowedThemeStore::QuoteMap>> FollowedThemeStore::getRealThemeInfo(QObject *owner)
{
    using Out = std::shared_ptr<const QuoteMap>;
    if (_mutCodesString.isEmpty())
        return reactive::Signal<Out>::empty();
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::PortfolioTheme;
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // The followed eCodes, trailing comma included, go into obj. qid is derived from the same
    // request id that the cancel calls use.
    manager.sendRequest(
        id,
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,LingZhangGu&sub=1&mode=2&qid=%2")
            .arg(_mutCodesString, QString::number(core::realtime::qidValue(id))),
        owner);
    return manager.callBackPortfolioTheme(owner).map([](const core::realtime::MarketReplyRecord &message) {
        // Each push builds a fresh map, so a map already handed out never changes. Records with an
        // empty Obj are dropped, and a repeated Obj keeps the last record.
        auto map = std::make_shared<QuoteMap>();
        for (const core::realtime::StockQuoteRecord &record : message.data().RepDataStkData) {
            if (!record.Obj().isEmpty())
                map->insert(record.Obj(), record);
        }
        return Out(std::move(map));
    });
}

void FollowedThemeStore::cancelAllSubscribe()
{
    core::realtime::MarketDataStore::shareManager().cancelWithQid(core::realtime::MarketRequestId::PortfolioTheme);
}

void FollowedThemeStore::cancelOwnedSubscribes(const QObject *owner)
{
    core::realtime::MarketDataStore::shareManager().cancelIfOwner(core::realtime::MarketRequestId::PortfolioTheme, owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> FollowedThemeStore::getIndexInfo(QObject *owner)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::ThemeIndex;
    auto &manager = core::realtime::MarketDataStore::shareManager();
    manager.sendRequest(
        id,
        QStringLiteral("/quote/dyna?obj=SH000001,SZ399006,SH000300&field=Id,ZhangFu,ZhangDie,ZuiXinJia&sub=1&qid=%1")
            .arg(core::realtime::qidValue(id)),
        owner);
    return manager.callBackPortfolioIndex(owner);
}

void FollowedThemeStore::clearData()
{
    _dataSource = FollowedThemeList();
    // _mutPowerCodesString is left as is, so the next timer tick merges into the new empty
    // influence map.
    _mutCodesString = QString();
    _followedCodeMap = std::make_shared<FollowedCodeMap>();
    _allThemes = FollowedThemeList();
    _powerMap = std::make_shared<core::models::InfluenceMap>();
}

} // namespace themes
