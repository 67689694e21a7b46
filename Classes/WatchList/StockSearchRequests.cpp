#include "Classes/WatchList/StockSearchRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"

#include <QVariantList>

namespace watchlist {

reactive::Signal<core::realtime::MarketReplyRecord> StockSearchRequests::searchStockWithKey(const QString &key) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::Kbspirit;
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // The text goes as typed, except the three characters that would end the value:
    // an "&" could add a second "qid" and route the reply to another screen. Both values
    // are filled in one pass, so a "%1" typed by the user stays text.
    manager.sendRequest(id,
                        QStringLiteral("/kbspirit?input=%1&kuozhan=1&count=20&market=SH,SZ&type=0&qid=%2")
                            .arg(escapeLookupInput(key), QString::number(core::realtime::qidValue(id))),
                        _owner);
    return manager.callBackKbspirit(_owner);
}

reactive::Signal<QJsonObject> StockSearchRequests::addPortfolioStockWithCode(const QString &code) const
{
    return core::network::HttpClient::shareRequest().postWithMethod(QStringLiteral("users/favorStock"),
                                                            {{QStringLiteral("associatedKey"), code}});
}

reactive::Signal<QJsonObject> StockSearchRequests::delPortfolioStockWithCode(const QString &code) const
{
    return core::network::HttpClient::shareRequest().deleteWithMethod(QStringLiteral("users/favorStock"),
                                                              {{QStringLiteral("associatedKeys"), QVariantList{code}}});
}

QString StockSearchRequests::escapeLookupInput(const QString &key)
{
    QString escaped;
    escaped.reserve(key.size());
    for (const QChar c : key) {
        if (c == QLatin1Char('%'))
            escaped += QStringLiteral("%25");
        else if (c == QLatin1Char('&'))
            escaped += QStringLiteral("%26");
        else if (c == QLatin1Char('#'))
            escaped += QStringLiteral("%23");
        else
            escaped += c;
    }
    return escaped;
}

bool StockSearchRequests::isOk(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("message")).toString() == QLatin1String("ok");
}

} // namespace watchlist
