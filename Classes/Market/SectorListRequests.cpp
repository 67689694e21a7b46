#include "Classes/Market/SectorListRequests.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketRequestText.h"

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

QString quoteText(const QStringList &codes, const QString &field, const QString &desc)
{
    return QStringLiteral("/stkdata?obj=") + market_text::codeList(codes) + QStringLiteral("&orderby=") + field
        + QStringLiteral("&desc=") + desc
        + QStringLiteral("&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai&qid=")
        + QString::number(qidValue(QVNRequestId::AllBanKuaiZhangFu));
}

} // namespace

void QVNBanKuaiViewModel::getAllBanKuaiByType(int)
{
    client().claim(QVNRequestId::AllBanKuai, _owner);
    client().sendData(QStringLiteral("/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=")
                      + QString::number(qidValue(QVNRequestId::AllBanKuai)));
}

rx::Signal<QJsonObject> QVNBanKuaiViewModel::getAllBanKuaiSignal() const
{
    return client().callBackAllBanKuai().doNext([](const QJsonObject &) {
        client().cancelWithQid(QVNRequestId::AllBanKuaiZhangFu);
        client().cancelWithQid(QVNRequestId::GaiNianZhangFu);
    });
}

QStringList QVNBanKuaiViewModel::getBanKuaiByType(int type, const QJsonArray &source)
{
    QStringList codes;
    for (const QJsonValue &entry : source) {
        const QJsonValue obj = entry.toObject().value(QStringLiteral("Obj"));
        if (!obj.isString())
            continue;
        const QString code = obj.toString();
        const bool wanted = type == 1
            ? code.startsWith(QLatin1String("B$993")) || code.startsWith(QLatin1String("B$994"))
            : code.startsWith(QLatin1String("B$991"));
        if (wanted)
            codes.append(code);
    }
    return codes;
}

void QVNBanKuaiViewModel::getHangYeZhangFu(const QStringList &codes, int mainSortType, int sortType)
{
    client().cancelWithQid(QVNRequestId::AllBanKuaiZhangFu);
    if (codes.isEmpty())
        return;
    client().claim(QVNRequestId::AllBanKuaiZhangFu, _owner);
    client().sendData(quoteText(codes, market_text::sortField(mainSortType), market_text::sortDirection(sortType)));
}

rx::Signal<QVNWebSocketMessage> QVNBanKuaiViewModel::getHangYeZhangFu(const QStringList &codes)
{
    if (codes.isEmpty())
        return rx::Signal<QVNWebSocketMessage>::empty();
    client().claim(QVNRequestId::AllBanKuaiZhangFu, _owner);
    client().sendData(quoteText(codes, QStringLiteral("ZhangFu"), QStringLiteral("true")));
    return getHangYeZhangFuSignal();
}

rx::Signal<QVNWebSocketMessage> QVNBanKuaiViewModel::getHangYeZhangFuSignal() const
{
    return client().callBackAllBanKuaiZhangFu();
}

void QVNBanKuaiViewModel::cancelAllSubscribe()
{
    client().cancelWithQid(QVNRequestId::AllBanKuai);
    client().cancelWithQid(QVNRequestId::AllBanKuaiZhangFu);
}

void QVNBanKuaiViewModel::cancelOwnedSubscribes() const
{
    client().cancelIfOwner(QVNRequestId::AllBanKuai, _owner);
    client().cancelIfOwner(QVNRequestId::AllBanKuaiZhangFu, _owner);
}
