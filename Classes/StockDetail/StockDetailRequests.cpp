#include "Classes/StockDetail/StockDetailRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcStockDetail, "quillmere.stockdetail.requests", QtInfoMsg)

const QString kQuoteRequest = QStringLiteral(
    "/stkdata?obj=%1&field=ZuiXinJia,KaiPanJia,KaiPanJia,ZuiDiJia,ZuiGaoJia,ZuoShou,JunJia,ZhangDie,ZhangFu,"
    "ZhenFu,ChengJiaoLiang,XianShou,HuanShou,ZhangTing,DieTing,DieTing,WeiBi,WaiPan,NeiPan,ChengJiaoE,LiuTongAGu,"
    "ZongGuBen,ZongShiZhi,LiuTongShiZhi,ShiYingLv,ShiJingLv,ShiFouTingPai,LiangBi,ZhongWenJianCheng,"
    "RongZiRongQuanBiaoJi&sub=1&qid=%2");

const QString kNewsAddress = QStringLiteral("http://%1/news/stock?obj=%2&sort=desc&start=-20&token=%3");
const QString kYanBaoAddress = QStringLiteral("http://%1/forecasts/ggtzyb?obj=%2&sort=desc&start=-20&token=%3");
const QString kGongGaoAddress = QStringLiteral("http://%1/announcemt/stock?obj=%2&sort=desc&start=-20&token=%3");
const QString kF10Address = QStringLiteral("http://%1/%2?obj=%3&token=%4");

const QString kNewsRequest = QStringLiteral("/news/stock?obj=%1&sort=desc&start=-20&qid=%2");
const QString kGongGaoRequest = QStringLiteral("/announcemt/stock?obj=%1&sort=desc&start=-20&qid=%2");
const QString kYanBaoRequest = QStringLiteral("/forecasts/ggtzyb?obj=%1&qid=%2");

QString gatewayHost()
{
    return QVNUrlTable::at(QVNUrlTable::GatewayHost);
}

rx::Signal<std::optional<QVNWebSocketMessage>> messageOf(const QString &address)
{
    return QVNNetWorkRequest::shareRequest()
        .getWithUrlString(address, {})
        .map([](const QJsonObject &reply) { return fnd::mapModel<QVNWebSocketMessage>(reply); });
}

} // namespace

QString QVNStockDetailViewModel::secondHost()
{
    return fnd::Config::base(kSecondHostName,
                             QStringLiteral("127.0.0.1:%1").arg(QVNUrlTable::kDefaultPort));
}

void QVNStockDetailViewModel::getAllStockInfoByCode(const QString &code) const
{
    constexpr QVNRequestId id = QVNRequestId::AllSingleStockInfo;
    // One pass fills both values, so a "%" in the code stays text.
    QVNWebSocketManager::shareManager().sendRequest(id, kQuoteRequest.arg(code, QString::number(qidValue(id))), _owner);
}

rx::Signal<QVNWebSocketMessage> QVNStockDetailViewModel::getAllStockInfoSignal() const
{
    return QVNWebSocketManager::shareManager().callBackAllSingleStockInfo();
}

void QVNStockDetailViewModel::cancelAllSubscribe() const
{
    QVNWebSocketManager::shareManager().cancelWithQid(QVNRequestId::AllSingleStockInfo);
}

void QVNStockDetailViewModel::cancelOwnedSubscribes() const
{
    QVNWebSocketManager::shareManager().cancelIfOwner(QVNRequestId::AllSingleStockInfo, _owner);
}

QString QVNStockDetailViewModel::newsAddress(const QString &code)
{
    return kNewsAddress.arg(gatewayHost(), code, CustomUserDefault::getGatewayAccessToken());
}

QString QVNStockDetailViewModel::yanBaoAddress(const QString &code)
{
    return kYanBaoAddress.arg(gatewayHost(), code, CustomUserDefault::getGatewayAccessToken());
}

QString QVNStockDetailViewModel::gongGaoAddress(const QString &code)
{
    return kGongGaoAddress.arg(secondHost(), code, CustomUserDefault::getGatewayAccessToken());
}

QString QVNStockDetailViewModel::f10Address(const QString &code, const QString &interface)
{
    return kF10Address.arg(gatewayHost(), interface, code, CustomUserDefault::getGatewayAccessToken());
}

rx::Signal<std::optional<QVNWebSocketMessage>> QVNStockDetailViewModel::getStockNewsSignalByCode(const QString &code) const
{
    return messageOf(newsAddress(code));
}

rx::Signal<std::optional<QVNWebSocketMessage>> QVNStockDetailViewModel::getStockYanBaoSignalByCode(const QString &code) const
{
    return messageOf(yanBaoAddress(code));
}

rx::Signal<std::optional<QVNWebSocketMessage>> QVNStockDetailViewModel::getStockGongGaoSignalByCode(const QString &code) const
{
    return messageOf(gongGaoAddress(code));
}

rx::Signal<std::optional<QVNWebSocketMessage>> QVNStockDetailViewModel::getStockF10SignalByCode(const QString &code,
                                                                                              const QString &interface) const
{
    const QString address = f10Address(code, interface);
    // The token stays out of the log.
    qCInfo(lcStockDetail).noquote() << "F10" << kF10Address.arg(gatewayHost(), interface, code, QStringLiteral("***"));
    return messageOf(address);
}

void QVNStockDetailViewModel::sendList(QVNRequestId id, const QString &text) const
{
    // The lists are not cancelled first.
    auto &manager = QVNWebSocketManager::shareManager();
    manager.claim(id, _owner);
    manager.sendData(text);
}

void QVNStockDetailViewModel::getStockNewsByCode(const QString &code) const
{
    sendList(QVNRequestId::News, kNewsRequest.arg(code, QString::number(qidValue(QVNRequestId::News))));
}

rx::Signal<QVNWebSocketMessage> QVNStockDetailViewModel::getStockNewsSignal() const
{
    return QVNWebSocketManager::shareManager().callBackNews();
}

void QVNStockDetailViewModel::getStockGongGaoByCode(const QString &code) const
{
    sendList(QVNRequestId::GongGao, kGongGaoRequest.arg(code, QString::number(qidValue(QVNRequestId::GongGao))));
}

rx::Signal<QVNWebSocketMessage> QVNStockDetailViewModel::getStockGongGaoSignal() const
{
    return QVNWebSocketManager::shareManager().callBackGongGao();
}

void QVNStockDetailViewModel::getStockYanBaoByCode(const QString &code) const
{
    sendList(QVNRequestId::YanBao, kYanBaoRequest.arg(code, QString::number(qidValue(QVNRequestId::YanBao))));
}

rx::Signal<QVNWebSocketMessage> QVNStockDetailViewModel::getStockYanBaoSignal() const
{
    return QVNWebSocketManager::shareManager().callBackYanBao();
}

std::optional<QVNGatewayStockModel> QVNStockDetailViewModel::quoteOf(const QVNWebSocketMessage &message,
                                                                    const QString &code)
{
    const QList<QVNGatewayStockModel> &records = message.data().RepDataStkData;
    if (records.isEmpty() || records.first().Obj() != code)
        return std::nullopt;
    return records.first();
}
