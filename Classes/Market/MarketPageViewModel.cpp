#include "Classes/Market/MarketPageViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketRequestText.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonValue>

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

struct ListKey {
    const char *key;
    QVNRequestId qid;
    rx::Signal<QVNWebSocketMessage> (QVNWebSocketManager::*subject)() const;
};

const ListKey kListKeys[] = {
    {"AH", QVNRequestId::MarketAH, &QVNWebSocketManager::callBackMarketAH},
    {"HSI", QVNRequestId::MarketHSI, &QVNWebSocketManager::callBackMarketHSI},
    {"CN", QVNRequestId::MarketCN, &QVNWebSocketManager::callBackMarketCN},
    {"TECH", QVNRequestId::MarketTECH, &QVNWebSocketManager::callBackMarketTECH},
    {"DJ", QVNRequestId::MarketDJ, &QVNWebSocketManager::callBackMarketDJ},
    {"MAIN", QVNRequestId::MarketMAIN, &QVNWebSocketManager::callBackMarketMAIN},
    {"QQ", QVNRequestId::MarketQQ, &QVNWebSocketManager::callBackMarketQQ},
    {"DZSP", QVNRequestId::MarketDZSP, &QVNWebSocketManager::callBackMarketDZSP},
    {"RMB", QVNRequestId::MarketRMB, &QVNWebSocketManager::callBackMarketRMB},
    {"WHSC", QVNRequestId::MarketWHSC, &QVNWebSocketManager::callBackMarketWHSC},
};

const ListKey *findKey(const QString &key)
{
    for (const ListKey &entry : kListKeys) {
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}

QList<QVNGatewayStockModel> recordsOf(const QVNWebSocketMessage &message)
{
    return message.data().RepDataStkData;
}

} // namespace

QVNMarketBaseViewModel::QVNMarketBaseViewModel(QObject *owner)
    : _owner(owner)
    , _alive(std::make_shared<bool>(true))
{
}

QVNMarketBaseViewModel::~QVNMarketBaseViewModel() = default;

const QStringList &QVNMarketBaseViewModel::listKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (const ListKey &entry : kListKeys)
            list.append(QLatin1String(entry.key));
        return list;
    }();
    return keys;
}

int QVNMarketBaseViewModel::getQidByKey(const QString &key)
{
    const ListKey *entry = findKey(key);
    return qidValue(entry ? entry->qid : QVNRequestId::Market);
}

int QVNMarketBaseViewModel::storeKeyForMarket(const QString &market)
{
    if (market == QLatin1String("US"))
        return CustomUserDefault::kGlobalMarketUSKey;
    if (market == QLatin1String("HQ"))
        return CustomUserDefault::kGlobalMarketHQKey;
    return CustomUserDefault::kGlobalMarketOtherKey;
}

rx::Signal<QVariantMap> QVNMarketBaseViewModel::getMarketWithMarket(const QString &market, qint64 version)
{
    const QVariantMap param{{QStringLiteral("market"), market}, {QStringLiteral("version"), version}};
    rx::ReplaySubject<QVariantMap> result;
    const std::weak_ptr<bool> alive = _alive;
    // Not kept in a bag: the one answer ends the subscription's use; the guard stops a
    // view model that went away from being reached.
    QVNNetWorkRequest::shareRequest()
        .getWithMethod(QStringLiteral("quotes"), param)
        .subscribe(
            [this, alive, result, market, version](const QJsonObject &reply) {
                if (!alive.lock())
                    return;
                const QJsonObject payload = reply.value(QStringLiteral("payload")).toObject();
                const bool hasList = payload.value(QStringLiteral("list")).isObject();
                const QVariantMap lists = payload.value(QStringLiteral("list")).toObject().toVariantMap();
                const qint64 received = reply.value(QStringLiteral("version")).toVariant().toLongLong();
                const bool versionRule = received != version || version == 0;
                // Every list that arrives is the market's latest: storing it only when the
                // shared version moves would leave the other markets' copies unset or stale.
                if (hasList || versionRule)
                    CustomUserDefault::updateGlobalMarketInfo(lists, storeKeyForMarket(market));
                if (versionRule)
                    CustomUserDefault::updateGlobalMarketVersion(received);
                dealMarketPayload(lists);
                result.sendNext(lists);
            },
            [result](const rx::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

void QVNMarketBaseViewModel::dealMarketPayload(const QVariantMap &lists)
{
    _nameCodeMap = QHash<QString, QString>();
    // The table's order, not the dictionary's: a reply's key order means nothing.
    for (const ListKey &entry : kListKeys) {
        const auto list = lists.constFind(QLatin1String(entry.key));
        if (list == lists.cend())
            continue;
        QStringList codes;
        for (const QVariant &element : list->toList()) {
            const QVariantMap item = element.toMap();
            const QString obj = item.value(QStringLiteral("obj")).toString();
            codes.append(obj);
            _nameCodeMap->insert(obj, item.value(QStringLiteral("name")).toString());
        }
        getHangQingByCodes(market_text::encodedCodeList(codes), entry.qid);
    }
}

void QVNMarketBaseViewModel::getHangQingByCodes(const QString &codes, QVNRequestId id) const
{
    client().claim(id, _owner);
    client().sendData(QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,"
                                     "ZhangDie,ShiFouTingPai,ZuiXinJia&qid=%2")
                          .arg(codes, QString::number(qidValue(id))));
}

std::optional<rx::Signal<QList<QVNGatewayStockModel>>> QVNMarketBaseViewModel::getHangQingSignalByKey(
    const QString &key) const
{
    const ListKey *entry = findKey(key);
    if (!entry)
        return std::nullopt;
    client().cancelWithQid(entry->qid);
    return (client().*(entry->subject))().map(recordsOf);
}

void QVNMarketBaseViewModel::getIndexInfoWithCodes(const QString &codes)
{
    constexpr QVNRequestId id = QVNRequestId::Market;
    const QString text = QStringLiteral("/stkdata?obj=%1&field=ZhangFu,ZhangDie,ZuiXinJia&qid=%2")
                             .arg(codes, QString::number(qidValue(id)));
    client().sendRequest(id, text, _owner);
}

rx::Signal<QList<QVNGatewayStockModel>> QVNMarketBaseViewModel::getIndexInfoSignal() const
{
    return client().callBackMarket().map(recordsOf);
}
