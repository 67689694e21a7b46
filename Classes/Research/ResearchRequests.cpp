#include "Classes/Research/ResearchRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"

#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcResearch, "quillmere.research")

const QString kHotStocks = QStringLiteral("hotStocks/");

QString queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A list of codes as one query value: the separating commas stay as they are.
QString codesValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",")));
}

rx::Signal<QJsonObject> analystGet(const QString &path, const QVariantMap &param = {})
{
    return QVNNetWorkRequest::shareRequest().getWithMethod(path, param, QVNNetWorkRequest::RequestTypeAnalyst);
}
} // namespace

QVNAnalystViewModel &QVNAnalystViewModel::shareStatistics()
{
    static QVNAnalystViewModel shared;
    return shared;
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getAnalyst2List(int page, const QString &month) const
{
    QVariantMap param{{QStringLiteral("page"), QString::number(page)}};
    if (!month.isEmpty())
        param.insert(QStringLiteral("monthsAgo"), month);
    return analystGet(QStringLiteral("analysts"), param);
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getAnalystList(int page) const
{
    return analystGet(QStringLiteral("analysts"), {{QStringLiteral("page"), QString::number(page)}});
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getHotStocks(int page) const
{
    return analystGet(QStringLiteral("hotStocks"), {{QStringLiteral("page"), QString::number(page)}});
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getReadStocksV2(const QString &code, int segment) const
{
    // The API's path keeps the double slash after "hotStocks".
    QString path = QStringLiteral("%1/%2/%3").arg(kHotStocks, code, QStringLiteral("reports/V2"));
    if (segment == 0)
        path += QStringLiteral("?monthsAgo=6");
    return analystGet(path);
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getReadStocks(const QString &code) const
{
    return analystGet(QStringLiteral("%1/%2/%3").arg(kHotStocks, code, QStringLiteral("reports")));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::searchAnalystCode(const QString &code) const
{
    return analystGet(QStringLiteral("hotStocks/%1").arg(code));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::analystDetail(const QString &analystId) const
{
    return analystGet(QStringLiteral("analysts/%1").arg(analystId));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getAnalystDetail(const QString &analystId) const
{
    return analystGet(QStringLiteral("analysts/%1/stocks").arg(analystId));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::getReportReports(const QString &reportId) const
{
    return analystGet(QStringLiteral("%1/%2").arg(QStringLiteral("reports"), reportId));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::analystWords() const
{
    return analystGet(QStringLiteral("words"));
}

rx::Signal<QJsonObject> QVNAnalystViewModel::searchAnalystKeyword(const QString &keyword) const
{
    // As a parameter the keyword is one encoded query value, the same "analysts?keyword="
    // on the wire, and a typed "&" or "#" cannot add parameters or cut the address.
    return analystGet(QStringLiteral("analysts"), {{QStringLiteral("keyword"), keyword}});
}

QString QVNAnalystViewModel::marketCode(const QString &sixDigits)
{
    return (sixDigits.startsWith(QLatin1Char('6')) ? QStringLiteral("SH") : QStringLiteral("SZ")) + sixDigits;
}

QString QVNAnalystViewModel::connectStringBy(const QString &separator, const QStringList &datasource)
{
    QString text;
    for (const QString &code : datasource)
        text += marketCode(code) + separator;
    return text;
}

QString QVNAnalystViewModel::nowPriceAddress(const QString &objects, const QString &token)
{
    return QStringLiteral("http://%1/stkdata?obj=%2&field=ZuiXinJia,ShiFouTingPai&token=%3")
        .arg(QVNUrlTable::at(QVNUrlTable::GatewayHost), codesValue(objects), queryValue(token));
}

rx::Signal<QList<QVNGatewayStockModel>> QVNAnalystViewModel::nowPrice(const QStringList &codes) const
{
    const QString address = nowPriceAddress(connectStringBy(QStringLiteral(","), codes),
                                            CustomUserDefault::getGatewayAccessToken());
    return QVNNetWorkRequest::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        const auto message = fnd::mapModel<QVNWebSocketMessage>(reply);
        return message ? message->data().RepDataStkData : QList<QVNGatewayStockModel>();
    });
}

QString QVNAnalystViewModel::realStockInfoRequest(const QString &objects)
{
    return QStringLiteral("/stkdata?obj=%1&desc=fasle&field=ZhongWenJianCheng,ShiFouTingPai,ZhangFu,ZhangDie,ZuiXinJia"
                          "&sub=1&qid=%2")
        .arg(objects, QString::number(qidValue(QVNRequestId::HotestStocks)));
}

void QVNAnalystViewModel::getRealStockInfoWithObjects(const QString &objects) const
{
    QVNWebSocketManager::shareManager().sendRequest(QVNRequestId::HotestStocks, realStockInfoRequest(objects), _owner);
}

rx::Signal<QVNWebSocketMessage> QVNAnalystViewModel::getRealStockInfoSignal() const
{
    return QVNWebSocketManager::shareManager().callBackHotestStocks();
}

void QVNAnalystViewModel::cancelAllSubscribers() const
{
    QVNWebSocketManager::shareManager().cancelWithQid(QVNRequestId::HotestStocks);
}

QString QVNAnalystViewModel::lookupAddress(const QString &input, const QString &token)
{
    return QStringLiteral("http://%1/kbspirit?input=%2&output=json&token=%3")
        .arg(QVNUrlTable::at(QVNUrlTable::GatewayHost), queryValue(input), queryValue(token));
}

rx::Signal<QVNWebSocketMessage> QVNAnalystViewModel::getStockF10SignalByiInput(const QString &input) const
{
    const QString address = lookupAddress(input, CustomUserDefault::getGatewayAccessToken());
    // The token is a credential of the gateway: the log shows where it goes, not what it is.
    qCInfo(lcResearch).noquote() << "code lookup" << lookupAddress(input, QString()) + QStringLiteral("<token>");
    return QVNNetWorkRequest::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        return fnd::mapModel<QVNWebSocketMessage>(reply).value_or(QVNWebSocketMessage());
    });
}
