/*
 * Sends and subscribes to the stock-detail requests through two channels. The live quote and the
 * news, announcement and research lists go through the shared market data store as query texts
 * carrying their request id's qid, with _owner passed along; the matching callBack signals deliver
 * the replies. The news, research, announcement and F10 documents are also fetched over HTTP with
 * the gateway token, each reply mapped to an optional record. quoteOf picks one code's quote out
 * of a reply.
 */
#include "Classes/StockDetail/StockDetailRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"

#include <QLoggingCategory>

namespace stockdetail {

namespace {

// Logs at info level and above by default.
Q_LOGGING_CATEGORY(lcStockDetail, "qm.stockdetail.requests", QtInfoMsg)

const QString kQuoteRequest = QStringLiteral(
    "/stkdata?obj=%1&field=ZuiXinJia,KaiPanJia,KaiPanJia,ZuiDiJia,ZuiGaoJia,ZuoShou,JunJia,ZhangDie,ZhangFu,"
    "ZhenFu,ChengJiaoLiang,XianShou,HuanShou,ZhangTing,DieTing,DieTing,WeiBi,WaiPan,NeiPan,ChengJiaoE,LiuTongAGu,"
    "ZongGuBen,ZongShiZhi,LiuTongShiZhi,ShiYingLv,ShiJingLv,ShiFouTingPai,LiangBi,ZhongWenJianCheng,"
    "RongZiRongQuanBiaoJi&sub=1&qid=%2");

// HTTP address templates: %1 host, %2 code, %3 token. Each list asks for a descending sort
// starting at -20.
const QString kNewsAddress = QStringLiteral("http://%1/news/stock?obj=%2&sort=desc&start=-20&token=%3");
const QString kYanBaoAddress = QStringLiteral("http://%1/forecasts/ggtzyb?obj=%2&sort=desc&start=-20&token=%3");
const QString kGongGaoAddress = QStringLiteral("http://%1/announcemt/stock?obj=%2&sort=desc&start=-20&token=%3");
// F10 takes its interface as the path: %1 host, %2 interface, %3 code, %4 token.
const QString kF10Address = QStringLiteral("http://%1/%2?obj=%3&token=%4");

// Query texts for the market data store: %1 code, %2 the request id's qid. The research text
// carries no sort or start.
const QString kNewsRequest = QStringLiteral("/news/stock?obj=%1&sort=desc&start=-20&qid=%2");
const QString kGongGaoRequest = QStringLiteral("/announcemt/stock?obj=%1&sort=desc&start=-20&qid=%2");
const QString kYanBaoRequest = QStringLiteral("/forecasts/ggtzyb?obj=%1&qid=%2");

QString gatewayHost()
{
    return core::network::UrlTable::at(core::network::UrlTable::GatewayHost);
}

// A GET with no parameters through the shared client. Each JSON reply is mapped to a record by
// mapModel, giving an optional.
reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> messageOf(const QString &address)
{
    return core::network::HttpClient::shareRequest()
        .getWithUrlString(address, {})
        .map([](const QJsonObject &reply) { return foundation::mapModel<core::realtime::MarketReplyRecord>(reply); });
}

} // namespace

QString StockDetailRequests::secondHost()
{
    // The configured second host, or the local address on the URL table's default port when none
    // is set.
    return foundation::Config::base(kSecondHostName,
                             QStringLiteral("127.0.0.1:%1").arg(core::network::UrlTable::kDefaultPort));
}

void StockDetailRequests::getAllStockInfoByCode(const QString &code) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::AllSingleStockInfo;
    // One pass fills both values, so a "%" in the code stays text.
    core::realtime::MarketDataStore::shareManager().sendRequest(id, kQuoteRequest.arg(code, QString::number(core::realtime::qidValue(id))), _owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> StockDetailRequests::getAllStockInfoSignal() const
{
    return core::realtime::MarketDataStore::shareManager().callBackAllSingleStockInfo(_owner);
}

void StockDetailRequests::cancelAllSubscribe() const
{
    // Cancels the quote request whichever owner sent it.
    core::realtime::MarketDataStore::shareManager().cancelWithQid(core::realtime::MarketRequestId::AllSingleStockInfo);
}

void StockDetailRequests::cancelOwnedSubscribes() const
{
    // Cancels only while _owner still holds the quote request; another owner's request is left
    // alone.
    core::realtime::MarketDataStore::shareManager().cancelIfOwner(core::realtime::MarketRequestId::AllSingleStockInfo, _owner);
}

QString StockDetailRequests::newsAddress(const QString &code)
{
    return kNewsAddress.arg(gatewayHost(), code, core::storage::SettingsStore::getGatewayAccessToken());
}

QString StockDetailRequests::yanBaoAddress(const QString &code)
{
    return kYanBaoAddress.arg(gatewayHost(), code, core::storage::SettingsStore::getGatewayAccessToken());
}

QString StockDetailRequests::gongGaoAddress(const QString &code)
{
    // Announcements come from the second host rather than the gateway.
    return kGongGaoAddress.arg(secondHost(), code, core::storage::SettingsStore::getGatewayAccessToken());
}

QString StockDetailRequests::f10Address(const QString &code, const QString &interface)
{
    return kF10Address.arg(gatewayHost(), interface, code, core::storage::SettingsStore::getGatewayAccessToken());
}

reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> StockDetailRequests::getStockNewsSignalByCode(const QString &code) const
{
    return messageOf(newsAddress(code));
}

reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> StockDetailRequests::getStockYanBaoSignalByCode(const QString &code) const
{
    return messageOf(yanBaoAddress(code));
}

reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> StockDetailRequests::getStockGongGaoSignalByCode(const QString &code) const
{
    return messageOf(gongGaoAddress(code));
}

reactive::Signal<std::optional<core::realtime::MarketReplyRecord>> StockDetailRequests::getStockF10SignalByCode(const QString &code,
                                                                                              const QString &interface) const
{
    // The real address carries the token. The logged one fills the same template with *** in its
    // place.
    const QString address = f10Address(code, interface);
    // The token stays out of the log.
    qCInfo(lcStockDetail).noquote() << "F10" << kF10Address.arg(gatewayHost(), interface, code, QStringLiteral("***"));
    return messageOf(address);
}

void StockDetailRequests::sendList(core::realtime::MarketRequestId id, const QString &text) const
{
    // The lists are not cancelled first.
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // The id is claimed for _owner before the text is sent, whereas the quote request passes its
    // owner to sendRequest instead.
    manager.claim(id, _owner);
    manager.sendData(text);
}

void StockDetailRequests::getStockNewsByCode(const QString &code) const
{
    // The qid inserted is the News id's own, matching the id that sendList claims.
    sendList(core::realtime::MarketRequestId::News, kNewsRequest.arg(code, QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::News))));
}

reactive::Signal<core::realtime::MarketReplyRecord> StockDetailRequests::getStockNewsSignal() const
{
    return core::realtime::MarketDataStore::shareManager().callBackNews(_owner);
}

void StockDetailRequests::getStockGongGaoByCode(const QString &code) const
{
    sendList(core::realtime::MarketRequestId::GongGao, kGongGaoRequest.arg(code, QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::GongGao))));
}

reactive::Signal<core::realtime::MarketReplyRecord> StockDetailRequests::getStockGongGaoSignal() const
{
    return core::realtime::MarketDataStore::shareManager().callBackGongGao(_owner);
}

void StockDetailRequests::getStockYanBaoByCode(const QString &code) const
{
    sendList(core::realtime::MarketRequestId::YanBao, kYanBaoRequest.arg(code, QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::YanBao))));
}

reactive::Signal<core::realtime::MarketReplyRecord> StockDetailRequests::getStockYanBaoSignal() const
{
    return core::realtime::MarketDataStore::shareManager().callBackYanBao(_owner);
}

std::optional<core::realtime::StockQuoteRecord> StockDetailRequests::quoteOf(const core::realtime::MarketReplyRecord &message,
                                                                    const QString &code)
{
    const QList<core::realtime::StockQuoteRecord> &records = message.data().RepDataStkData;
    // An empty reply, or one whose reply code is not for code, gives nothing. Otherwise only the
    // first record is returned.
    if (records.isEmpty() || !core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofQuotes(message), code))
        return std::nullopt;
    return records.first();
}

} // namespace stockdetail
