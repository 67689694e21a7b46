/*
 * Builds the requests of the research screens and returns their reply signals, keeping no state of
 * its own beyond the owner pointer. Analyst API calls all go through analystGet with a relative
 * path and optional parameters. The gateway calls build a full address from UrlTable's gateway
 * host, with every query value percent-encoded. The live hot-quote calls hand request text to
 * MarketDataStore under the HottestStocks request id. Replies that need a model are mapped in
 * place, and an unmappable reply gives an empty value instead of an error.
 */
#include "Classes/Research/ResearchRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"

#include <QLoggingCategory>
#include <QUrl>

namespace research {

namespace {
Q_LOGGING_CATEGORY(lcResearch, "qm.research")

const QString kHotStocks = QStringLiteral("hotStocks/");

// Percent-encodes everything except unreserved characters, so "a b&c" becomes "a%20b%26c" and
// cannot add or cut query parameters.
QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A list of codes as one query value: the separating commas stay as they are.
QString codesValue(const QString &value)
{
    // Commas are excluded from encoding so a list such as "SH600000,SZ000001," stays readable as
    // separate codes to the gateway.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",")));
}

// Every analyst API call passes through here with RequestTypeAnalyst, so the HTTP client chooses
// the analyst host; an empty map sends no parameters.
reactive::Signal<QJsonObject> analystGet(const QString &path, const QVariantMap &param = {})
{
    return core::network::HttpClient::shareRequest().getWithMethod(path, param, core::network::HttpClient::RequestTypeAnalyst);
}
} // namespace

// A function-local static, built on the first call; its owner is null, so the live-quote calls
// made through it carry no owner.
ResearchRequests &ResearchRequests::shared()
{
    static ResearchRequests sharedInstance;
    return sharedInstance;
}

reactive::Signal<QJsonObject> ResearchRequests::getAnalyst2List(int page, const QString &month) const
{
    // The page goes out as decimal text; an empty month leaves "monthsAgo" out entirely, not sent
    // as an empty value.
    QVariantMap param{{QStringLiteral("page"), QString::number(page)}};
    if (!month.isEmpty())
        param.insert(QStringLiteral("monthsAgo"), month);
    return analystGet(QStringLiteral("analysts"), param);
}

reactive::Signal<QJsonObject> ResearchRequests::getAnalystList(int page) const
{
    return analystGet(QStringLiteral("analysts"), {{QStringLiteral("page"), QString::number(page)}});
}

reactive::Signal<QJsonObject> ResearchRequests::getHotStocks(int page) const
{
    return analystGet(QStringLiteral("hotStocks"), {{QStringLiteral("page"), QString::number(page)}});
}

reactive::Signal<QJsonObject> ResearchRequests::getReadStocksV2(const QString &code, int segment) const
{
    // The API's path keeps the double slash after "hotStocks".
    QString path = QStringLiteral("%1/%2/%3").arg(kHotStocks, code, QStringLiteral("reports/V2"));
    // The query is written into the path rather than the parameter map; any segment other than 0
    // sends the path with no query at all.
    if (segment == 0)
        path += QStringLiteral("?monthsAgo=6");
    return analystGet(path);
}

reactive::Signal<QJsonObject> ResearchRequests::getReadStocks(const QString &code) const
{
    return analystGet(QStringLiteral("%1/%2/%3").arg(kHotStocks, code, QStringLiteral("reports")));
}

reactive::Signal<QJsonObject> ResearchRequests::searchAnalystCode(const QString &code) const
{
    return analystGet(QStringLiteral("hotStocks/%1").arg(code));
}

reactive::Signal<QJsonObject> ResearchRequests::getAnalystSummary(const QString &analystId) const
{
    return analystGet(QStringLiteral("analysts/%1").arg(analystId));
}

reactive::Signal<QJsonObject> ResearchRequests::getAnalystStocks(const QString &analystId) const
{
    return analystGet(QStringLiteral("analysts/%1/stocks").arg(analystId));
}

reactive::Signal<QJsonObject> ResearchRequests::getReport(const QString &reportId) const
{
    return analystGet(QStringLiteral("%1/%2").arg(QStringLiteral("reports"), reportId));
}

reactive::Signal<QJsonObject> ResearchRequests::analystWords() const
{
    return analystGet(QStringLiteral("words"));
}

reactive::Signal<QJsonObject> ResearchRequests::searchAnalystKeyword(const QString &keyword) const
{
    // As a parameter the keyword is one encoded query value, the same "analysts?keyword="
    // on the wire, and a typed "&" or "#" cannot add parameters or cut the address.
    return analystGet(QStringLiteral("analysts"), {{QStringLiteral("keyword"), keyword}});
}

// Looks only at the first character: "600000" gives "SH600000", "000001" gives "SZ000001", and an
// empty code gives just "SZ".
QString ResearchRequests::marketCode(const QString &sixDigits)
{
    return (sixDigits.startsWith(QLatin1Char('6')) ? QStringLiteral("SH") : QStringLiteral("SZ")) + sixDigits;
}

QString ResearchRequests::connectStringBy(const QString &separator, const QStringList &datasource)
{
    // The separator follows every code, the last one included: {"600000","000001"} with "," gives
    // "SH600000,SZ000001,"; an empty list gives an empty string.
    QString text;
    for (const QString &code : datasource)
        text += marketCode(code) + separator;
    return text;
}

QString ResearchRequests::nowPriceAddress(const QString &objects, const QString &token)
{
    return QStringLiteral("http://%1/stkdata?obj=%2&field=ZuiXinJia,ShiFouTingPai&token=%3")
        .arg(core::network::UrlTable::at(core::network::UrlTable::GatewayHost), codesValue(objects), queryValue(token));
}

reactive::Signal<QList<core::realtime::StockQuoteRecord>> ResearchRequests::nowPrice(const QStringList &codes) const
{
    // The token is read from settings on every call, so a changed token takes effect on the next
    // request.
    const QString address = nowPriceAddress(connectStringBy(QStringLiteral(","), codes),
                                            core::storage::SettingsStore::getGatewayAccessToken());
    return core::network::HttpClient::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        const auto message = foundation::mapModel<core::realtime::MarketReplyRecord>(reply);
        // A reply that fails to map yields an empty list, so subscribers never see a missing value
        // for a bad reply.
        return message ? message->data().RepDataStkData : QList<core::realtime::StockQuoteRecord>();
    });
}

QString ResearchRequests::realStockInfoRequest(const QString &objects)
{
    // A path without host or token, handed to MarketDataStore; the qid ties its replies to the
    // HottestStocks request.
    return QStringLiteral("/stkdata?obj=%1&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia"
                          "&sub=1&qid=%2")
        .arg(objects, QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::HottestStocks)));
}

void ResearchRequests::getRealStockInfoWithObjects(const QString &objects) const
{
    // _owner is a QPointer, so it becomes null if its object is destroyed before this call.
    core::realtime::MarketDataStore::shareManager().sendRequest(core::realtime::MarketRequestId::HottestStocks, realStockInfoRequest(objects), _owner);
}

reactive::Signal<core::realtime::MarketReplyRecord> ResearchRequests::getRealStockInfoSignal() const
{
    return core::realtime::MarketDataStore::shareManager().callBackHottestStocks(_owner);
}

void ResearchRequests::cancelAllSubscribers() const
{
    // Cancels by request id alone, whatever owner sent the request.
    core::realtime::MarketDataStore::shareManager().cancelWithQid(core::realtime::MarketRequestId::HottestStocks);
}

QString ResearchRequests::lookupAddress(const QString &input, const QString &token)
{
    return QStringLiteral("http://%1/kbspirit?input=%2&output=json&token=%3")
        .arg(core::network::UrlTable::at(core::network::UrlTable::GatewayHost), queryValue(input), queryValue(token));
}

reactive::Signal<core::realtime::MarketReplyRecord> ResearchRequests::getStockF10SignalByInput(const QString &input) const
{
    // This address carries the real token and is the one that is sent.
    const QString address = lookupAddress(input, core::storage::SettingsStore::getGatewayAccessToken());
    // The token is a credential of the gateway: the log shows where it goes, not what it is.
    qCInfo(lcResearch).noquote() << "code lookup" << lookupAddress(input, QString()) + QStringLiteral("<token>");
    return core::network::HttpClient::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        // An unmappable reply becomes a default MarketReplyRecord, so a search over it shows no
        // rows rather than failing.
        return foundation::mapModel<core::realtime::MarketReplyRecord>(reply).value_or(core::realtime::MarketReplyRecord());
    });
}

} // namespace research
