#include "Classes/Market/AShareMarketRequests.h"

#include "Classes/Core/RealTime/MarketRequestId.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Market/MarketRequestText.h"

namespace {

QVNWebSocketManager &client()
{
    return QVNWebSocketManager::shareManager();
}

void send(const QString &text, QVNRequestId id, QObject *owner)
{
    client().claim(id, owner);
    client().sendData(text.arg(qidValue(id)));
}

QString topText(const QString &orderBy, bool desc, const QString &fields)
{
    return QStringLiteral("/stkdata?gql=block=") + market_text::allAShareBlock() + QStringLiteral("&orderby=") + orderBy
        + QStringLiteral("&desc=") + (desc ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("&start=0&count=5&field=") + fields + QStringLiteral("&mode=2&sub=1&qid=%1");
}

// The page's ids, in the order they are cancelled.
constexpr QVNRequestId kPageRequests[] = {QVNRequestId::Hangqing,       QVNRequestId::DieFu,
                                          QVNRequestId::ZhangFu,        QVNRequestId::HangYeZhangFu,
                                          QVNRequestId::GaiNianZhangFu, QVNRequestId::FiveMinZhangFu,
                                          QVNRequestId::FiveMinDieFu,   QVNRequestId::HangYeSort};

const QString kTopFields = QStringLiteral("ZhongWenJianCheng,ZuiXinJia,ZhangFu");
const QString kFiveMinFields = QStringLiteral("FenZhongZhangFu5,ZhongWenJianCheng,ZuiXinJia,ZhangFu");

void sendSectorQuotes(const QStringList &codes, QVNRequestId id, QObject *owner)
{
    if (codes.isEmpty())
        return;
    client().claim(id, owner);
    client().sendData(QStringLiteral("/stkdata?obj=") + market_text::codeList(codes)
                      + QStringLiteral("&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,ZhangDie,"
                                       "ZuiXinJia,LingZhangGu&qid=")
                      + QString::number(qidValue(id)));
}

bool isConcept(const QString &code)
{
    return code.startsWith(QLatin1String("B$993")) || code.startsWith(QLatin1String("B$994"));
}

bool isIndustry(const QString &code)
{
    return code.startsWith(QLatin1String("B$991"));
}

// One step of either pass: an entry is taken unless its value is an explicit null.
void take(const QJsonValue &entry, qsizetype most, QStringList &concepts, QStringList &industries)
{
    const QJsonObject object = entry.toObject();
    const QString code = object.value(QStringLiteral("Obj")).toString();
    const bool nullValue = object.contains(QStringLiteral("Value")) && object.value(QStringLiteral("Value")).isNull();
    if (concepts.size() <= most && isConcept(code) && !nullValue)
        concepts.append(code);
    if (industries.size() <= most && isIndustry(code) && !nullValue)
        industries.append(code);
}

} // namespace

void QVNMarketViewModel::getIndexInfo()
{
    send(QStringLiteral("/quote/dyna?obj=SH000001,SZ399001,SZ399006,SH000300,SH000016,SH000905&field=Id,ZhangFu,"
                        "ZhangDie,ZuiXinJia&sub=1&qid=%1"),
         QVNRequestId::Hangqing, _owner);
}

void QVNMarketViewModel::getZhangFuTop10()
{
    send(topText(QStringLiteral("ZhangFu"), true, kTopFields), QVNRequestId::ZhangFu, _owner);
}

void QVNMarketViewModel::getDieFuTop10()
{
    send(topText(QStringLiteral("ZhangFu"), false, kTopFields), QVNRequestId::DieFu, _owner);
}

void QVNMarketViewModel::get5MinZhangFu()
{
    send(topText(QStringLiteral("FenZhongZhangFu5"), true, kFiveMinFields), QVNRequestId::FiveMinZhangFu, _owner);
}

void QVNMarketViewModel::get5MinDieFu()
{
    send(topText(QStringLiteral("FenZhongZhangFu5"), false, kFiveMinFields), QVNRequestId::FiveMinDieFu, _owner);
}

void QVNMarketViewModel::getHangYeSort()
{
    send(QStringLiteral("/sort/range?output=json&field=ZhangFu&market=B$&desc=true&mode=2&sub=1&qid=%1"),
         QVNRequestId::HangYeSort, _owner);
}

void QVNMarketViewModel::getHangYeZhangFu(const QStringList &codes)
{
    sendSectorQuotes(codes, QVNRequestId::HangYeZhangFu, _owner);
}

void QVNMarketViewModel::getGaiNianZhangFu(const QStringList &codes)
{
    sendSectorQuotes(codes, QVNRequestId::GaiNianZhangFu, _owner);
}

void QVNMarketViewModel::cancelAllSubscribe()
{
    for (const QVNRequestId id : kPageRequests)
        client().cancelWithQid(id);
}

void QVNMarketViewModel::cancelOwnedSubscribes() const
{
    for (const QVNRequestId id : kPageRequests)
        client().cancelIfOwner(id, _owner);
}

QVNMarketViewModel::SectorChoice QVNMarketViewModel::getHangyeTop3AndBottom3(const QJsonArray &ranking)
{
    SectorChoice choice;
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        take(ranking.at(i), 2, choice.GaiNian, choice.HangYe);
        if (choice.GaiNian.size() == 3 && choice.HangYe.size() == 3)
            break;
    }
    for (qsizetype i = ranking.size() - 1; i >= 0; --i) {
        take(ranking.at(i), 5, choice.GaiNian, choice.HangYe);
        if (choice.GaiNian.size() == 6 && choice.HangYe.size() == 6)
            break;
    }
    return choice;
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::getIndexInfoSignal() const
{
    return client().callBackHangqing();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::getZhangFuTop10Signal() const
{
    return client().callBackZhangFu();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::getDieFuTop10Signal() const
{
    return client().callBackDieFu();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::get5MinZhangFuSignal() const
{
    return client().callBack5MinZhangFu();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::get5MinDieFuSignal() const
{
    return client().callBack5MinDieFu();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::getHangYeZhangFuSignal() const
{
    return client().callBackHangYeZhangFu();
}

rx::Signal<QVNWebSocketMessage> QVNMarketViewModel::getGaiNianZhangFuSignal() const
{
    return client().callBackGaiNianZhangFu();
}

rx::Signal<QVNMarketViewModel::SectorChoice> QVNMarketViewModel::getHangYeSortSignal() const
{
    return client().callBackHangYeSort().map([](const QJsonObject &data) {
        client().cancelWithQid(QVNRequestId::HangYeZhangFu);
        client().cancelWithQid(QVNRequestId::GaiNianZhangFu);
        return getHangyeTop3AndBottom3(data.value(QStringLiteral("RepDataPaiXu")).toArray());
    });
}
