/*
 * Builds and sends two ranking subscriptions over the shared websocket client: one with id
 * AllZhangFu and kAllFields, one with id All5MinZhangFu and kFiveMinFields, both over the
 * all-A-share block with mode 2 and sub=1. Each send first cancels its own id, so a new sort
 * replaces the previous request of that id. The signal getters return the client's callback
 * streams, and cancelAllSubscribe drops both ids.
 */
#include "Classes/Market/QVNMoreZhangFuViewModel.h"

#include "Classes/Core/RealTime/QVNRequestId.h"
#include "Classes/Core/RealTime/QVNWebSocketManager.h"
#include "Classes/Market/QVNMarketRequestText.h"

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

// Joins the pieces in a fixed order: field F, direction D, field list L and qid N give
// "/stkdata?gql=block=" plus the block, then "&orderby=F&desc=D&field=L&mode=2&sub=1&qid=N".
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
    // The integer sort codes are turned into the field name and direction text by market_text.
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
    client().cancelWithQid(qidValue(QVNRequestId::AllZhangFu));
    client().sendData(text);
}

void QVNMoreZhangFuViewModel::getAll5MinZhangFu(int mainSortType, int sortType)
{
    client().cancelWithQid(qidValue(QVNRequestId::All5MinZhangFu));
    const QString text = all5MinZhangFuText(mainSortType, sortType);
    client().cancelWithQid(qidValue(QVNRequestId::All5MinZhangFu));
    client().sendData(text);
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAllZhangFu()
{
    client().cancelWithQid(qidValue(QVNRequestId::AllZhangFu));
    // The parameterless forms send fixed sort codes, 3 and 1 here and 4 and 1 for the five-minute
    // form, then return the matching callback signal.
    client().sendData(allZhangFuText(3, 1));
    return getAllZhangFuSignal();
}

rx::Signal<QVNWebSocketMessage> QVNMoreZhangFuViewModel::getAll5MinZhangFu()
{
    client().cancelWithQid(qidValue(QVNRequestId::All5MinZhangFu));
    client().sendData(all5MinZhangFuText(4, 1));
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
    // Both ids are cancelled whether or not either was requested.
    client().cancelWithQid(qidValue(QVNRequestId::AllZhangFu));
    client().cancelWithQid(qidValue(QVNRequestId::All5MinZhangFu));
}
