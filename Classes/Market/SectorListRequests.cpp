/*
 * Sends and cancels the sector-list requests through the shared market client, tagging each
 * claimed id with the owner. The flow has two steps: AllBanKuai fetches the sector ranking,
 * getBanKuaiByType filters its codes by kind, and getHangYeZhangFu asks for quotes of those codes
 * under AllBanKuaiZhangFu. cancelAllSubscribe stops both ids unconditionally, while
 * cancelOwnedSubscribes checks ownership through the client.
 */
#include "Classes/Market/SectorListRequests.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Market/MarketClient.h"
#include "Classes/Market/MarketRequestText.h"

namespace market {

namespace {

// Builds the quote request for a code list: obj is request_text::codeList of the codes, then
// orderby, desc, a fixed five-name field list and the AllBanKuaiZhangFu qid, e.g. field ZhangFu
// and "true" give "&orderby=ZhangFu&desc=true".
QString quoteText(const QStringList &codes, const QString &field, const QString &desc)
{
    return QStringLiteral("/stkdata?obj=") + request_text::codeList(codes) + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&qid=")
        + QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::AllBanKuaiZhangFu));
}

} // namespace

void SectorListRequests::getAllBanKuaiByType(int)
{
    // The id is claimed for the owner before sending, so cancelOwnedSubscribes later sees it as
    // owned here.
    client().claim(core::realtime::MarketRequestId::AllBanKuai, _owner);
    client().sendData(QStringLiteral("/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=")
                      + QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::AllBanKuai)));
}

reactive::Signal<QJsonObject> SectorListRequests::getAllBanKuaiSignal() const
{
    return client().callBackAllBanKuai(_owner).doNext([](const QJsonObject &) {
        client().cancelWithQid(core::realtime::MarketRequestId::AllBanKuaiZhangFu);
        client().cancelWithQid(core::realtime::MarketRequestId::GaiNianZhangFu);
    });
}

QStringList SectorListRequests::getBanKuaiByType(int type, const QJsonArray &source)
{
    QStringList codes;
    for (const QJsonValue &entry : source) {
        const QJsonValue obj = entry.toObject().value(QStringLiteral("Obj"));
        // Entries whose Obj is missing or not a string are skipped.
        if (!obj.isString())
            continue;
        const QString code = obj.toString();
        // For example "B$9931" passes only for type 1, "B$9912" only for any other type, and
        // "B$9920" for no type.
        const bool wanted = type == 1
            ? code.startsWith(QLatin1String("B$993")) || code.startsWith(QLatin1String("B$994"))
            : code.startsWith(QLatin1String("B$991"));
        if (wanted)
            codes.append(code);
    }
    return codes;
}

void SectorListRequests::getHangYeZhangFu(const QStringList &codes, int mainSortType, int sortType)
{
    // The cancel comes before the empty check, so an empty list still stops the previous quote
    // subscription.
    client().cancelWithQid(core::realtime::MarketRequestId::AllBanKuaiZhangFu);
    if (codes.isEmpty())
        return;
    client().claim(core::realtime::MarketRequestId::AllBanKuaiZhangFu, _owner);
    client().sendData(quoteText(codes, request_text::sortField(mainSortType), request_text::sortDirection(sortType)));
}

reactive::Signal<core::realtime::MarketReplyRecord> SectorListRequests::getHangYeZhangFu(const QStringList &codes)
{
    // Nothing is claimed or sent for no codes.
    if (codes.isEmpty())
        return reactive::Signal<core::realtime::MarketReplyRecord>::empty();
    client().claim(core::realtime::MarketRequestId::AllBanKuaiZhangFu, _owner);
    client().sendData(quoteText(codes, QStringLiteral("ZhangFu"), QStringLiteral("true")));
    return getHangYeZhangFuSignal();
}

reactive::Signal<core::realtime::MarketReplyRecord> SectorListRequests::getHangYeZhangFuSignal() const
{
    return client().callBackAllBanKuaiZhangFu(_owner);
}

void SectorListRequests::cancelAllSubscribe()
{
    client().cancelWithQid(core::realtime::MarketRequestId::AllBanKuai);
    client().cancelWithQid(core::realtime::MarketRequestId::AllBanKuaiZhangFu);
}

void SectorListRequests::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(core::realtime::MarketRequestId::AllBanKuai, _owner);
    client().cancelIfOwner(core::realtime::MarketRequestId::AllBanKuaiZhangFu, _owner);
}

} // namespace market
