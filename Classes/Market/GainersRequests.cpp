#include "Classes/Market/GainersRequests.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketRequestText.h"

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

QString rankingText(const QString &field, const QString &desc, const QString &fields, QVNRequestId id)
{
    return QStringLiteral("/stkdata?gql=block=") + market_text::allAShareBlock() + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc + QStringLiteral("&field=") + fields + QStringLiteral("&mode=2&sub=1&qid=")
        + QString::number(qidValue(id));
}

const QString kAllFields = QStringLiteral("ZhongWenJianCheng,ZuiXinJia,ZhangFu,ZhangDie,ShiFouTingPai");
const QString kFiveMinFields = QStringLiteral("FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu,ShiFouTingPai");

} // namespace

QString QVNMoreZhangFuViewModel::allZhangFuText(int mainSortType, int sortType)
{
    return rankingText(market_text::sortField(mainSortType), market_text::sortDirection(sortType), kAllFields,
                       QVNRequestId::AllZhangFu);
}

QString QVNMoreZhangFuViewModel::all5MinZhangFuText(int mainSortType, int sortType)
{
    return rankingText(market_text::sortField(mainSortType), market_text::sortDirection(sortType), kFiveMinFields,
                       QVNRequestId::All5MinZhangFu);
}

void QVNMoreZhangFuViewModel::getAllZhangFu(int mainSortType, int sortType)
{
    const QString text = allZhangFuText(mainSortType, sortType);
    client().sendRequest(QVNRequestId::AllZhangFu, text, _owner);
}

void QVNMoreZhangFuViewModel::getAll5MinZhangFu(int mainSortType, int sortType)
{
    client().cancelWithQid(QVNRequestId::All5MinZhangFu);
    const QString text = all5MinZhangFuText(mainSortType, sortType);
    client().sendRequest(QVNRequestId::All5MinZhangFu, text, _owner);
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAllZhangFu()
{
    client().sendRequest(QVNRequestId::AllZhangFu, allZhangFuText(3, 1), _owner);
    return getAllZhangFuSignal();
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAll5MinZhangFu()
{
    client().sendRequest(QVNRequestId::All5MinZhangFu, all5MinZhangFuText(4, 1), _owner);
    return getAll5MinZhangFuSignal();
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAllZhangFuSignal() const
{
    return client().callBackAllZhangFu();
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAll5MinZhangFuSignal() const
{
    return client().callBackAll5MinZhangFu();
}

void QVNMoreZhangFuViewModel::cancelAllSubscribe()
{
    client().cancelWithQid(QVNRequestId::AllZhangFu);
    client().cancelWithQid(QVNRequestId::All5MinZhangFu);
}

void QVNMoreZhangFuViewModel::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(QVNRequestId::AllZhangFu, _owner);
    client().cancelIfOwner(QVNRequestId::All5MinZhangFu, _owner);
}
