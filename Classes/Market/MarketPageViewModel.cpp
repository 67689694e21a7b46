/*
 * Fetches a market's list dictionary over HTTP, stores it and its version in settings, then sends
 * one gateway quote request per known list key found in the reply. Pages subscribe to each key's
 * reply signal and to the index tiles' replies through the same shared client, filtered by the
 * owner page. kListKeys ties each key text to its request id and to the store's signal accessor,
 * and its order decides the order in which requests go out. A shared bool, held strongly by the
 * model and weakly by the reply callback, keeps a late reply from reaching a destroyed model.
 */
#include "Classes/Market/MarketPageViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketClient.h"
#include "Classes/Market/MarketRequestText.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonValue>

namespace market {

namespace {

// One row of the list table: the key as it appears in the reply dictionary, the gateway request
// id, and the MarketDataStore member that yields that id's replies for a given owner.
struct MarketListKey {
    const char *key;
    core::realtime::MarketRequestId qid;
    reactive::Signal<core::realtime::MarketReplyRecord> (core::realtime::MarketDataStore::*subject)(const QObject *) const;
};

const MarketListKey kListKeys[] = {
    {"AH", core::realtime::MarketRequestId::MarketAH, &core::realtime::MarketDataStore::callBackMarketAH},
    {"HSI", core::realtime::MarketRequestId::MarketHSI, &core::realtime::MarketDataStore::callBackMarketHSI},
    {"CN", core::realtime::MarketRequestId::MarketCN, &core::realtime::MarketDataStore::callBackMarketCN},
    {"TECH", core::realtime::MarketRequestId::MarketTECH, &core::realtime::MarketDataStore::callBackMarketTECH},
    {"DJ", core::realtime::MarketRequestId::MarketDJ, &core::realtime::MarketDataStore::callBackMarketDJ},
    {"MAIN", core::realtime::MarketRequestId::MarketMAIN, &core::realtime::MarketDataStore::callBackMarketMAIN},
    {"QQ", core::realtime::MarketRequestId::MarketQQ, &core::realtime::MarketDataStore::callBackMarketQQ},
    {"DZSP", core::realtime::MarketRequestId::MarketDZSP, &core::realtime::MarketDataStore::callBackMarketDZSP},
    {"RMB", core::realtime::MarketRequestId::MarketRMB, &core::realtime::MarketDataStore::callBackMarketRMB},
    {"WHSC", core::realtime::MarketRequestId::MarketWHSC, &core::realtime::MarketDataStore::callBackMarketWHSC},
};

// Linear search over the ten static entries; the returned pointer points into the static table and
// stays valid, and any unknown key, an empty one included, gives null.
const MarketListKey *findKey(const QString &key)
{
    for (const MarketListKey &entry : kListKeys) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

// Only the stock records of a reply are kept; the rest of the message is dropped.
QList<core::realtime::StockQuoteRecord> recordsOf(const core::realtime::MarketReplyRecord &message)
{
    return message.data().RepDataStkData;
}

} // namespace

// _alive lives exactly as long as the model, so the weak copies held by pending callbacks expire
// when the model is destroyed.
MarketPageViewModel::MarketPageViewModel(QObject *owner)
    : _owner(owner)
    , _alive(std::make_shared<bool>(true))
{
}

MarketPageViewModel::~MarketPageViewModel() = default;

const QStringList &MarketPageViewModel::listKeys()
{
    // Built once on the first call and in table order, so it matches the order dealMarketPayload
    // sends requests in.
    static const QStringList keys = [] {
        QStringList list;
        for (const MarketListKey &entry : kListKeys)
            list.append(QLatin1String(entry.key));
        return list;
    }();
    return keys;
}

int MarketPageViewModel::getQidByKey(const QString &key)
{
    const MarketListKey *entry = findKey(key);
    // An unknown key falls back to the plain Market id, the same id the index tiles use.
    return core::realtime::qidValue(entry ? entry->qid : core::realtime::MarketRequestId::Market);
}

// Only the exact texts "US" and "HQ" get their own settings slot; every other market, an empty one
// included, shares the "other" slot.
int MarketPageViewModel::storeKeyForMarket(const QString &market)
{
    if (market == QLatin1String("US"))
        return core::storage::SettingsStore::kGlobalMarketUSKey;
    if (market == QLatin1String("HQ"))
        return core::storage::SettingsStore::kGlobalMarketHQKey;
    return core::storage::SettingsStore::kGlobalMarketOtherKey;
}

reactive::Signal<QVariantMap> MarketPageViewModel::getMarketWithMarket(const QString &market, qint64 version)
{
    const QVariantMap param{{QStringLiteral("market"), market}, {QStringLiteral("version"), version}};
    // A replay subject, so a subscriber that attaches after the reply still receives the lists,
    // the error or the completion.
    reactive::ReplaySubject<QVariantMap> result;
    const std::weak_ptr<bool> alive = _alive;
    // The guard stops a view model that went away from being reached.
    core::network::HttpClient::shareRequest()
        .getWithMethod(QStringLiteral("quotes"), param)
        .startDetached(
            "the market's lists and version are stored even when the screen that asked has gone",
            [this, alive, result, market, version](const QJsonObject &reply) {
                // The model is gone: nothing is stored and no value is sent, though the completion
                // callback below still runs.
                if (!alive.lock())
                    return;
                const QJsonObject payload = reply.value(QStringLiteral("payload")).toObject();
                const bool hasList = payload.value(QStringLiteral("list")).isObject();
                const QVariantMap lists = payload.value(QStringLiteral("list")).toObject().toVariantMap();
                // A reply without "version" converts to 0.
                const qint64 received = reply.value(QStringLiteral("version")).toVariant().toLongLong();
                // Asked with 5 and answered with 5: versionRule is false, the lists are stored
                // only if a "list" object came, and the version is left alone. Answered with 6:
                // both are stored. Asked with 0: both are always stored, whatever version comes
                // back.
                const bool versionRule = received != version || version == 0;
                // Every list that arrives is the market's latest: storing it only when the
                // shared version moves would leave the other markets' copies unset or stale.
                if (hasList || versionRule)
                    core::storage::SettingsStore::updateGlobalMarketInfo(lists, storeKeyForMarket(market));
                if (versionRule)
                    core::storage::SettingsStore::updateGlobalMarketVersion(received);
                // Runs even without a list: the empty map then clears the name map and sends no
                // quote requests.
                dealMarketPayload(lists);
                // Sent only after storing and requesting, so a subscriber already finds the
                // settings updated.
                result.sendNext(lists);
            },
            [result](const reactive::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

void MarketPageViewModel::dealMarketPayload(const QVariantMap &lists)
{
    // Reset to an empty map rather than nullopt, so nameCodeMap() reports a reply after the first
    // one even when no table key matched.
    _nameCodeMap = QHash<QString, QString>();
    // The table's order, not the dictionary's: a reply's key order means nothing.
    for (const MarketListKey &entry : kListKeys) {
        const auto list = lists.constFind(QLatin1String(entry.key));
        // Reply keys outside the table are ignored; table keys absent from the reply send nothing.
        if (list == lists.cend())
            continue;
        QStringList codes;
        for (const QVariant &element : list->toList()) {
            const QVariantMap item = element.toMap();
            const QString obj = item.value(QStringLiteral("obj")).toString();
            codes.append(obj);
            // A code listed under several keys keeps the name from the last of those keys in table
            // order.
            _nameCodeMap->insert(obj, item.value(QStringLiteral("name")).toString());
        }
        // Codes are percent-encoded so a code cannot add query parameters; one request goes out
        // per present key, even when its list is empty.
        getHangQingByCodes(request_text::encodedCodeList(codes), entry.qid);
    }
}

void MarketPageViewModel::getHangQingByCodes(const QString &codes, core::realtime::MarketRequestId id) const
{
    client().claim(id, _owner);
    client().sendData(QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,"
                                     "ZhangDie,ShiFouTingPai,ZuiXinJia&qid=%2")
                          .arg(codes, QString::number(core::realtime::qidValue(id))));
}

std::optional<reactive::Signal<QList<core::realtime::StockQuoteRecord>>> MarketPageViewModel::getHangQingSignalByKey(
    const QString &key) const
{
    const MarketListKey *entry = findKey(key);
    if (!entry)
        return std::nullopt;
    // Every call cancels the key's outstanding request, so calling this after dealMarketPayload
    // has sent that key's request would cancel it.
    client().cancelWithQid(entry->qid);
    // Calls the table's member-function pointer on the shared client for _owner and maps each
    // reply to its records.
    return (client().*(entry->subject))(_owner).map(recordsOf);
}

void MarketPageViewModel::getIndexInfoWithCodes(const QString &codes)
{
    // All index tiles share the one Market id, so a newer tile request supersedes the previous
    // one.
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::Market;
    const QString text = QStringLiteral("/stkdata?obj=%1&field=ZhangFu,ZhangDie,ZuiXinJia&qid=%2")
                             .arg(codes, QString::number(core::realtime::qidValue(id)));
    client().sendRequest(id, text, _owner);
}

reactive::Signal<QList<core::realtime::StockQuoteRecord>> MarketPageViewModel::getIndexInfoSignal() const
{
    return client().callBackMarket(_owner).map(recordsOf);
}

} // namespace market
