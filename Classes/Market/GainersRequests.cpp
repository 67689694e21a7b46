/*
 * Builds the request texts of the two full-market rankings and sends them through the shared
 * market client under this model's owner. Both texts come from rankingText, each with a different
 * column set and id. The static text builders can be called without an instance. Reply signals are
 * read per owner. The two cancel methods end both ids either outright or only while this owner
 * holds them.
 */
#include "Classes/Market/GainersRequests.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Market/MarketClient.h"
#include "Classes/Market/MarketRequestText.h"

namespace market {

namespace {

// The whole A-share block is ranked by the given field and direction. The qid is the number of the
// id passed, so each ranking's text carries its own id.
QString rankingText(const QString &field, const QString &desc, const QString &fields, core::realtime::MarketRequestId id)
{
    return QStringLiteral("/stkdata?gql=block=") + request_text::allAShareBlock() + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc + QStringLiteral("&field=") + fields + QStringLiteral("&mode=2&sub=1&qid=")
        + QString::number(core::realtime::qidValue(id));
}

const QString kAllFields = QStringLiteral("ZhongWenJianCheng,ZuiXinJia,ZhangFu,ZhangDie,ShiFouTingPai");
const QString kFiveMinAllFields = QStringLiteral("FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu,ShiFouTingPai");

} // namespace

// The column and direction codes are turned into text by request_text::sortField and
// request_text::sortDirection.
QString GainersRequests::allZhangFuText(int mainSortType, int sortType)
{
    return rankingText(request_text::sortField(mainSortType), request_text::sortDirection(sortType), kAllFields,
                       core::realtime::MarketRequestId::AllZhangFu);
}

QString GainersRequests::all5MinZhangFuText(int mainSortType, int sortType)
{
    return rankingText(request_text::sortField(mainSortType), request_text::sortDirection(sortType), kFiveMinAllFields,
                       core::realtime::MarketRequestId::All5MinZhangFu);
}

void GainersRequests::getAllZhangFu(int mainSortType, int sortType)
{
    const QString text = allZhangFuText(mainSortType, sortType);
    client().sendRequest(core::realtime::MarketRequestId::AllZhangFu, text, _owner);
}

void GainersRequests::getAll5MinZhangFu(int mainSortType, int sortType)
{
    // Only the five-minute ranking is cancelled before its send; getAllZhangFu sends without a
    // cancel here.
    client().cancelWithQid(core::realtime::MarketRequestId::All5MinZhangFu);
    const QString text = all5MinZhangFuText(mainSortType, sortType);
    client().sendRequest(core::realtime::MarketRequestId::All5MinZhangFu, text, _owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> GainersRequests::getAllZhangFu()
{
    // Fixed codes 3 and 1 select the order. The signal returned is the same one
    // getAllZhangFuSignal gives.
    client().sendRequest(core::realtime::MarketRequestId::AllZhangFu, allZhangFuText(3, 1), _owner);
    return getAllZhangFuSignal();
}

reactive::Signal<core::realtime::MarketReplyRecord> GainersRequests::getAll5MinZhangFu()
{
    client().sendRequest(core::realtime::MarketRequestId::All5MinZhangFu, all5MinZhangFuText(4, 1), _owner);
    return getAll5MinZhangFuSignal();
}

reactive::Signal<core::realtime::MarketReplyRecord> GainersRequests::getAllZhangFuSignal() const
{
    return client().callBackAllZhangFu(_owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> GainersRequests::getAll5MinZhangFuSignal() const
{
    return client().callBackAll5MinZhangFu(_owner);
}

void GainersRequests::cancelAllSubscribe()
{
    client().cancelWithQid(core::realtime::MarketRequestId::AllZhangFu);
    client().cancelWithQid(core::realtime::MarketRequestId::All5MinZhangFu);
}

void GainersRequests::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(core::realtime::MarketRequestId::AllZhangFu, _owner);
    client().cancelIfOwner(core::realtime::MarketRequestId::All5MinZhangFu, _owner);
}

} // namespace market
