/*
 * Builds and sends the two block-member requests through the shared market client: one asks for a
 * block's member codes by name, the other for quotes of a code list in a chosen order. Before each
 * send the request id is claimed for _owner. The reply signals are read with that same owner, and
 * cancelOwnedSubscribes also uses it, so this owner's requests can be told apart from another
 * screen's on the same ids. The expected order is a member request first, then a quote request for
 * the codes its reply lists.
 */
#include "Classes/Market/BlockMembersRequests.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Market/MarketClient.h"
#include "Classes/Market/MarketRequestText.h"

namespace market {

namespace {

// Joins the codes with request_text::codeList and asks for the fixed quote columns in the given
// order. The qid is always the block-detail id, whatever sort is passed.
QString detailText(const QStringList &codes, const QString &field, const QString &desc)
{
    // The field and direction arrive already as text, so both getDetailInfoByCodes overloads share
    // this builder.
    return QStringLiteral("/stkdata?obj=") + request_text::codeList(codes) + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&&sub=1&mode=2&qid=")
        + QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::BlockStockDetail));
}

} // namespace

void BlockMembersRequests::getBlockComponentByName(const QString &name)
{
    client().claim(core::realtime::MarketRequestId::BlockComponent, _owner);
    // The name passes through request_text::queryValue before it is appended after the fixed block
    // path.
    client().sendData(QStringLiteral("/block/obj?gql=block=股票\\\\rir自定义\\\\指数板块\\\\")
                      + request_text::queryValue(name) + QStringLiteral("&qid=")
                      + QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::BlockComponent)));
}

reactive::Signal<core::realtime::MarketReplyRecord> BlockMembersRequests::getBlockComponentSignal() const
{
    return client().callBackBlockComponent(_owner);
}

void BlockMembersRequests::getDetailInfoByCodes(const QStringList &codes, int mainSortType, int sortType)
{
    // The previous quote push is cancelled before the empty check, so an empty code list still
    // stops the old quotes and sends nothing.
    client().cancelWithQid(core::realtime::MarketRequestId::BlockStockDetail);
    if (codes.isEmpty())
        return;
    client().claim(core::realtime::MarketRequestId::BlockStockDetail, _owner);
    client().sendData(detailText(codes, request_text::sortField(mainSortType), request_text::sortDirection(sortType)));
}

reactive::Signal<core::realtime::MarketReplyRecord> BlockMembersRequests::getDetailInfoByCodes(const QStringList &codes)
{
    client().cancelWithQid(core::realtime::MarketRequestId::BlockStockDetail);
    if (codes.isEmpty())
        return reactive::Signal<core::realtime::MarketReplyRecord>::empty();
    client().claim(core::realtime::MarketRequestId::BlockStockDetail, _owner);
    client().sendData(detailText(codes, QStringLiteral("ZhangFu"), QStringLiteral("true")));
    return getDetailInfoSignal();
}

reactive::Signal<core::realtime::MarketReplyRecord> BlockMembersRequests::getDetailInfoSignal() const
{
    return client().callBackBlockStockDetail(_owner);
}

void BlockMembersRequests::cancelAllSubscribe()
{
    client().cancelWithQid(core::realtime::MarketRequestId::BlockComponent);
    client().cancelWithQid(core::realtime::MarketRequestId::BlockStockDetail);
}

void BlockMembersRequests::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(core::realtime::MarketRequestId::BlockComponent, _owner);
    client().cancelIfOwner(core::realtime::MarketRequestId::BlockStockDetail, _owner);
}

} // namespace market
