/*
 * Builds and runs the gateway request for one stored Hong Kong or US list. urlForKey reads the
 * stored lists of the key's market from SettingsStore and collects each entry's code and optional
 * name, rebuilding _nameCodeMap as it goes. It then assembles a stkdata query with the sort order,
 * the fields and the token. getGlobalStkdataByKey calls urlForKey and maps the JSON reply to quote
 * records. Because urlForKey clears the map, nameCodeMap reflects only the latest call.
 */
#include "Classes/Market/MarketKeyListViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketRequestText.h"
#include "Platform/Foundation/ModelMapper.h"

namespace market {

int MarketKeyListViewModel::marketKeyForListKey(const QString &key)
{
    // This is a substring test, so any key that contains "AH" or "HSI", not only those exact keys,
    // goes to the other-market settings.
    return key.contains(QLatin1String("AH")) || key.contains(QLatin1String("HSI"))
        ? core::storage::SettingsStore::kGlobalMarketOtherKey
        : core::storage::SettingsStore::kGlobalMarketUSKey;
}

std::optional<QString> MarketKeyListViewModel::urlForKey(const QString &key, int mainSortType, int sortType)
{
    // The map is cleared before the early return too, so an empty store leaves an empty map.
    _nameCodeMap.clear();
    const QVariantMap lists = core::storage::SettingsStore::getGlobalMarketInfoByMarket(marketKeyForListKey(key));
    if (lists.isEmpty())
        return std::nullopt;
    QStringList codes;
    // A key that is absent from otherwise stored lists gives an empty list here, and the address
    // is still built with an empty code list.
    for (const QVariant &entry : lists.value(key).toList()) {
        const QVariantMap item = entry.toMap();
        const QString obj = item.value(QStringLiteral("obj")).toString();
        if (obj.isEmpty())
            continue;
        codes.append(obj);
        // A duplicate code appears twice in the query, and the later name wins in the map.
        if (item.contains(QStringLiteral("name")))
            _nameCodeMap.insert(obj, item.value(QStringLiteral("name")).toString());
    }
    const QString path = QStringLiteral("stkdata?obj=") + request_text::encodedCodeList(codes) + QStringLiteral("&orderby=")
        + request_text::sortField(mainSortType) + QStringLiteral("&desc=") + request_text::sortDirection(sortType)
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ShiFouTingPai,ZuiXinJia&token=")
        + request_text::queryValue(core::storage::SettingsStore::getGatewayAccessToken());
    return QStringLiteral("http://") + core::network::UrlTable::at(core::network::UrlTable::GatewayHost) + QLatin1Char('/') + path;
}

reactive::Signal<QList<core::realtime::StockQuoteRecord>> MarketKeyListViewModel::getGlobalStkdataByKey(const QString &key,
                                                                                      int mainSortType, int sortType)
{
    const std::optional<QString> url = urlForKey(key, mainSortType, sortType);
    // never() emits nothing and never completes, so a caller that waits on it must end its own
    // wait; MarketKeyListScreen checks urlForKey first for this reason.
    if (!url)
        return reactive::Signal<QList<core::realtime::StockQuoteRecord>>::never();
    return core::network::HttpClient::shareRequest().getWithUrlString(*url, {}).map([](const QJsonObject &reply) {
        const std::optional<core::realtime::MarketReplyRecord> message = foundation::mapModel<core::realtime::MarketReplyRecord>(reply);
        // A reply that does not map to a MarketReplyRecord gives an empty list rather than an
        // error.
        return message ? message->data().RepDataStkData : QList<core::realtime::StockQuoteRecord>();
    });
}

} // namespace market
