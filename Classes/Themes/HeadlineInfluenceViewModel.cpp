#include "Classes/Themes/HeadlineInfluenceViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr int kInfluence = int(QVNNetWorkRequest::RequestTypeInfluence);

} // namespace

QVNHeadLinePowerViewModel::QVNHeadLinePowerViewModel(QObject *owner)
    : _owner(owner)
{
}

QVNHeadLinePowerViewModel::~QVNHeadLinePowerViewModel() = default;

rx::Signal<std::optional<QList<QVNPowerModel>>> QVNHeadLinePowerViewModel::getAllPowerByNewsId(const QString &newsId)
{
    return QVNDynMonitorViewModel::getAllPowerByIcode(newsId);
}

rx::Signal<std::optional<QList<QVNPowerGroupStatisModel>>>
QVNHeadLinePowerViewModel::getPowerGroupStatisByNewsId(const QString &newsId)
{
    return QVNDynMonitorViewModel::getPowerGroupStatisByIcode(newsId);
}

rx::Signal<QVNPowerMap> QVNHeadLinePowerViewModel::getThemesPower(const QString &rids)
{
    // An empty list is still sent, as an empty "rids".
    const QVariantMap param{{QStringLiteral("rids"), rids.isNull() ? QStringLiteral("") : rids}};
    const std::weak_ptr<bool> alive = _alive;
    return rx::startedMap<QVNPowerMap>(
        QVNNetWorkRequest::shareRequest().getWithMethod(QString::fromLatin1(kPowerMethod), param, kInfluence),
        [this, alive](const QJsonObject &reply) {
            if (!alive.lock())
                return QVNPowerMap();
            for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
                const auto point = fnd::mapModel<QVNPowerModel>(value);
                if (point && !point->rid.isEmpty())
                    _codeToPowerMap.insert(point->rid, *point);
            }
            return _codeToPowerMap;
        });
}

void QVNHeadLinePowerViewModel::getRealThemeInfoWithCodes(const QString &codes)
{
    constexpr QVNRequestId id = QVNRequestId::HeadLineThemes;
    QVNWebSocketManager::shareManager().sendRequest(
        id,
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=%2")
            .arg(codes, QString::number(qidValue(id))),
        _owner);
}

rx::Signal<QVNHeadLinePowerViewModel::QuoteMap> QVNHeadLinePowerViewModel::getRealThemeSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    return QVNWebSocketManager::shareManager().callBackPortifolioTheme().map(
        [this, alive](const QVNWebSocketMessage &message) {
            if (!alive.lock())
                return QuoteMap();
            takeQuotes(message.data().RepDataStkData);
            return _codeToModelMap;
        });
}

void QVNHeadLinePowerViewModel::getRealStockInfoWithCodes(const QString &codes)
{
    constexpr QVNRequestId id = QVNRequestId::HeadLineStocks;
    const QString text = QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,"
                                        "ShiFouTingPai,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=%2")
                             .arg(codes, QString::number(qidValue(id)));
    QVNWebSocketManager::shareManager().sendRequest(id, text, _owner);
}

rx::Signal<QList<QVNGatewayStockModel>> QVNHeadLinePowerViewModel::getRealStockInfoSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    return QVNWebSocketManager::shareManager().callBackPortifolio().map(
        [this, alive](const QVNWebSocketMessage &message) {
            const QList<QVNGatewayStockModel> &records = message.data().RepDataStkData;
            if (alive.lock())
                takeQuotes(records);
            return records;
        });
}

void QVNHeadLinePowerViewModel::cancelOwnedSubscribes() const
{
    auto &manager = QVNWebSocketManager::shareManager();
    manager.cancelIfOwner(QVNRequestId::HeadLineThemes, _owner);
    manager.cancelIfOwner(QVNRequestId::HeadLineStocks, _owner);
}

QVNHeadLinePowerViewModel::QuoteMap QVNHeadLinePowerViewModel::quoteMapOf(const QList<QVNGatewayStockModel> &records)
{
    QuoteMap map;
    map.reserve(records.size());
    for (const QVNGatewayStockModel &record : records)
        map.insert(record.Obj(), record);
    return map;
}

void QVNHeadLinePowerViewModel::takeQuotes(const QList<QVNGatewayStockModel> &records)
{
    _codeToModelMap = quoteMapOf(records);
}
