/*
 * Sends the requests of a headline's influence screen and holds their data. Influence by news id
 * comes straight from EventMonitorRequests. Theme influence comes over HTTP and is merged into
 * _codeToPowerMap. Live theme and stock quotes are requested from MarketDataStore under the owner
 * object, and each accepted push replaces _codeToModelMap, which the screen reads when drawing.
 * Mapping closures check the weak _alive token and return empty values once this object is gone.
 */
#include "Classes/Themes/HeadlineInfluenceViewModel.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>
#include <QJsonObject>

namespace themes {

namespace {

constexpr int kInfluence = int(core::network::HttpClient::RequestTypeInfluence);

// The codes of a request's list (each code and a comma).
QStringList codesOf(const QString &codes)
{
    // Trailing commas leave empty parts, which are skipped: "X,Y," gives X and Y, and an empty
    // string gives an empty list.
    return codes.split(u',', Qt::SkipEmptyParts);
}

} // namespace

HeadlineInfluenceViewModel::HeadlineInfluenceViewModel(QObject *owner)
    : _owner(owner)
{
}

HeadlineInfluenceViewModel::~HeadlineInfluenceViewModel() = default;

reactive::Signal<std::optional<QList<core::models::InfluenceRecord>>> HeadlineInfluenceViewModel::getAllPowerByNewsId(const QString &newsId)
{
    return stockdetail::EventMonitorRequests::getAllPowerByIcode(newsId);
}

reactive::Signal<std::optional<QList<core::models::InfluenceSourceCountRecord>>>
HeadlineInfluenceViewModel::getPowerGroupStatsByNewsId(const QString &newsId)
{
    return stockdetail::EventMonitorRequests::getPowerGroupStatsByIcode(newsId);
}

reactive::Signal<core::models::InfluenceMap> HeadlineInfluenceViewModel::getThemesPower(const QString &rids)
{
    // An empty list is still sent, as an empty "rids".
    const QVariantMap param{{QStringLiteral("rids"), rids.isNull() ? QStringLiteral("") : rids}};
    const std::weak_ptr<bool> alive = _alive;
    const auto request =
        core::network::HttpClient::shareRequest().getWithMethod(QString::fromLatin1(kPowerMethod), param, kInfluence);
    return reactive::shareReplay(request.map([this, alive](const QJsonObject &reply) {
        if (!alive.lock())
            return core::models::InfluenceMap();
        // Records merge into the map kept across replies. One without a rid is skipped, and a
        // later record with the same rid replaces the earlier one. The whole map is returned, not
        // only this reply's records.
        for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
            const auto point = foundation::mapModel<core::models::InfluenceRecord>(value);
            if (point && !point->rid.isEmpty())
                _codeToPowerMap.insert(point->rid, *point);
        }
        return _codeToPowerMap;
    }));
}

void HeadlineInfluenceViewModel::getRealThemeInfoWithCodes(const QString &codes)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::HeadLineThemes;
    *_themeCodes = codesOf(codes);
    core::realtime::MarketDataStore::shareManager().sendRequest(
        id,
        QStringLiteral("/stkdata?obj=%1&field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=%2")
            .arg(codes, QString::number(core::realtime::qidValue(id))),
        _owner);
}

reactive::Signal<HeadlineInfluenceViewModel::QuoteMap> HeadlineInfluenceViewModel::getRealThemeSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    return core::realtime::ReplyCode::keepQuotesAmong(
               core::realtime::MarketDataStore::shareManager().callBackPortfolioTheme(_owner), _themeCodes)
        .map([this, alive](const core::realtime::MarketReplyRecord &message) {
            if (!alive.lock())
                return QuoteMap();
            // Both quote signals write the same _codeToModelMap and replace it with each push's
            // records, so a code missing from a push loses its quote until the next push.
            takeQuotes(message.data().RepDataStkData);
            return _codeToModelMap;
        });
}

void HeadlineInfluenceViewModel::getRealStockInfoWithCodes(const QString &codes)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::HeadLineStocks;
    *_stockCodes = codesOf(codes);
    const QString text = QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&field=ZhongWenJianCheng,ZhangFu,"
                                        "ShiFouTingPai,ZhangDie,ZuiXinJia&&sub=1&mode=2&qid=%2")
                             .arg(codes, QString::number(core::realtime::qidValue(id)));
    core::realtime::MarketDataStore::shareManager().sendRequest(id, text, _owner);
}

reactive::Signal<QList<core::realtime::StockQuoteRecord>> HeadlineInfluenceViewModel::getRealStockInfoSignal()
{
    const std::weak_ptr<bool> alive = _alive;
    return core::realtime::ReplyCode::keepQuotesAmong(
               core::realtime::MarketDataStore::shareManager().callBackPortfolio(_owner), _stockCodes)
        .map([this, alive](const core::realtime::MarketReplyRecord &message) {
            const QList<core::realtime::StockQuoteRecord> &records = message.data().RepDataStkData;
            // Unlike the theme signal, the records pass on even after this object is gone; only
            // the map update is skipped.
            if (alive.lock())
                takeQuotes(records);
            return records;
        });
}

void HeadlineInfluenceViewModel::cancelOwnedSubscribes() const
{
    auto &manager = core::realtime::MarketDataStore::shareManager();
    // Each request is cancelled only while _owner still owns it, so one taken over by a later
    // screen stays.
    manager.cancelIfOwner(core::realtime::MarketRequestId::HeadLineThemes, _owner);
    manager.cancelIfOwner(core::realtime::MarketRequestId::HeadLineStocks, _owner);
}

HeadlineInfluenceViewModel::QuoteMap HeadlineInfluenceViewModel::quoteMapOf(const QList<core::realtime::StockQuoteRecord> &records)
{
    QuoteMap map;
    map.reserve(records.size());
    // Keyed by Obj(); a repeated code keeps the last record.
    for (const core::realtime::StockQuoteRecord &record : records)
        map.insert(record.Obj(), record);
    return map;
}

void HeadlineInfluenceViewModel::takeQuotes(const QList<core::realtime::StockQuoteRecord> &records)
{
    _codeToModelMap = quoteMapOf(records);
}

} // namespace themes
