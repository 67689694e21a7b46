#include "Classes/Market/MarketKeyListViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketRequestText.h"
#include "Platform/Foundation/ModelMapper.h"

int QVNGlobalMarketBlockVM::marketKeyForListKey(const QString &key)
{
    return key.contains(QLatin1String("AH")) || key.contains(QLatin1String("HSI"))
        ? CustomUserDefault::kGlobalMarketOtherKey
        : CustomUserDefault::kGlobalMarketUSKey;
}

std::optional<QString> QVNGlobalMarketBlockVM::urlForKey(const QString &key, int mainSortType, int sortType)
{
    _nameCodeMap.clear();
    const QVariantMap lists = CustomUserDefault::getGlobalMarketInfoByMarket(marketKeyForListKey(key));
    if (lists.isEmpty())
        return std::nullopt;
    QStringList codes;
    for (const QVariant &entry : lists.value(key).toList()) {
        const QVariantMap item = entry.toMap();
        const QString obj = item.value(QStringLiteral("obj")).toString();
        if (obj.isEmpty())
            continue;
        codes.append(obj);
        if (item.contains(QStringLiteral("name")))
            _nameCodeMap.insert(obj, item.value(QStringLiteral("name")).toString());
    }
    const QString path = QStringLiteral("stkdata?obj=") + market_text::encodedCodeList(codes) + QStringLiteral("&orderby=")
        + market_text::sortField(mainSortType) + QStringLiteral("&desc=") + market_text::sortDirection(sortType)
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ShiFouTingPai,ZuiXinJia&token=")
        + market_text::queryValue(CustomUserDefault::getGatewayAccessToken());
    return QStringLiteral("http://") + QVNUrlTable::at(QVNUrlTable::GatewayHost) + QLatin1Char('/') + path;
}

rx::Signal<QList<QVNGatewayStockModel>> QVNGlobalMarketBlockVM::getGlobalStkdataByKey(const QString &key,
                                                                                      int mainSortType, int sortType)
{
    const std::optional<QString> url = urlForKey(key, mainSortType, sortType);
    if (!url)
        return rx::Signal<QList<QVNGatewayStockModel>>::never();
    return QVNNetWorkRequest::shareRequest().getWithUrlString(*url, {}).map([](const QJsonObject &reply) {
        const std::optional<QVNWebSocketMessage> message = fnd::mapModel<QVNWebSocketMessage>(reply);
        return message ? message->data().RepDataStkData : QList<QVNGatewayStockModel>();
    });
}
