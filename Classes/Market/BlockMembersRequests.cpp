#include "Classes/Market/BlockMembersRequests.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketRequestText.h"

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

QString detailText(const QStringList &codes, const QString &field, const QString &desc)
{
    return QStringLiteral("/stkdata?obj=") + market_text::codeList(codes) + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&&sub=1&mode=2&qid=")
        + QString::number(qidValue(QVNRequestId::BlockStockDetail));
}

} // namespace

void QVNBlockCompViewModel::getBlockComponentByName(const QString &name)
{
    client().claim(QVNRequestId::BlockComponent, _owner);
    client().sendData(QStringLiteral("/block/obj?gql=block=股票\\\\rir自定义\\\\指数板块\\\\")
                      + market_text::queryValue(name) + QStringLiteral("&qid=")
                      + QString::number(qidValue(QVNRequestId::BlockComponent)));
}

rx::Signal<QVNWebSocketMessage> QVNBlockCompViewModel::getBlockComponentSignal() const
{
    return client().callBackBlockComponent();
}

void QVNBlockCompViewModel::getDetailInfoByCodes(const QStringList &codes, int mainSortType, int sortType)
{
    client().cancelWithQid(QVNRequestId::BlockStockDetail);
    if (codes.isEmpty())
        return;
    client().claim(QVNRequestId::BlockStockDetail, _owner);
    client().sendData(detailText(codes, market_text::sortField(mainSortType), market_text::sortDirection(sortType)));
}

rx::Signal<QVNWebSocketMessage> QVNBlockCompViewModel::getDetailInfoByCodes(const QStringList &codes)
{
    client().cancelWithQid(QVNRequestId::BlockStockDetail);
    if (codes.isEmpty())
        return rx::Signal<QVNWebSocketMessage>::empty();
    client().claim(QVNRequestId::BlockStockDetail, _owner);
    client().sendData(detailText(codes, QStringLiteral("ZhangFu"), QStringLiteral("true")));
    return getDetailInfoSignal();
}

rx::Signal<QVNWebSocketMessage> QVNBlockCompViewModel::getDetailInfoSignal() const
{
    return client().callBackBlockStockDetail();
}

void QVNBlockCompViewModel::cancelAllSubscribe()
{
    client().cancelWithQid(QVNRequestId::BlockComponent);
    client().cancelWithQid(QVNRequestId::BlockStockDetail);
}

void QVNBlockCompViewModel::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(QVNRequestId::BlockComponent, _owner);
    client().cancelIfOwner(QVNRequestId::BlockStockDetail, _owner);
}
