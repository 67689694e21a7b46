/*
 * Builds the abnormal-move monitor's requests and turns their replies into the values the screen
 * uses. Both influence calls go through the shared HTTP client, read the reply's "payload" through
 * payloadOf, and are wrapped in shareReplay. The three market-data requests go to the shared
 * market-data store under fixed ids, with this object as owner. Their answers come back through
 * the store's per-owner callbacks and are filtered to the asked code before use. Capital tables
 * are then unpacked by rowsOfTable and, for request 44, keyed by capitalMapOfRows, and
 * cancelAllSubscribes cancels the same three ids.
 */
#include "Classes/StockDetail/EventMonitorRequests.h"

#include "Classes/Core/BaseUI/NumberGetter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QDateTime>
#include <QVariantMap>

namespace stockdetail {

namespace {

// The influence request type, given as the last argument of both influence calls; the other
// requests here leave it out.
constexpr int kInfluence = int(core::network::HttpClient::RequestTypeInfluence);
// Shared by both influence calls: alone it is the series method, and joined with a record id and
// kSourceTypeTail it builds the counts path.
constexpr char kPowerMethod[] = "effects";
constexpr char kSourceTypeTail[] = "/sourceTypeCount";

// The first element of `value`'s "data" array, when it is there.
std::optional<QJsonValue> firstOfData(const QJsonValue &value)
{
    // toObject and toArray give empty values for a non-object or a missing "data", so every such
    // shape ends at the isEmpty check. For example, {"data": []} gives none and {"data": [5]}
    // gives 5.
    const QJsonArray data = value.toObject().value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return std::nullopt;
    return data.at(0);
}

// The reply's "payload" list. A reply without one, or with a null or anything else in
// its place, has none: its value is dropped, never shown as an empty series.
std::optional<QJsonArray> payloadOf(const QJsonObject &reply)
{
    const QJsonValue payload = reply.value(QStringLiteral("payload"));
    // isArray is false for a missing key as well as for null, a number or an object, so all of
    // these yield none.
    if (!payload.isArray())
        return std::nullopt;
    return payload.toArray();
}

} // namespace

EventMonitorRequests::EventMonitorRequests(QObject *parent)
    : QObject(parent)
{
}

QString EventMonitorRequests::ridOfCode(const QString &eCode)
{
    // The code is used as given, so "abc" gives "abc.stk".
    return QStringLiteral("%1.stk").arg(eCode);
}

reactive::Signal<QJsonObject> EventMonitorRequests::getAbnormalDptWithEcode(const QString &eCode, int sourceType) const
{
    // The source type goes as decimal text, so kSourceNews is sent as "0".
    const QVariantMap param{{QStringLiteral("sourceType"), QString::number(sourceType)}};
    return core::network::HttpClient::shareRequest().getWithMethod(QStringLiteral("stocks/%1/abnormal").arg(eCode), param);
}

reactive::Signal<std::optional<QList<core::models::InfluenceRecord>>> EventMonitorRequests::getAllPowerByIcode(const QString &rid)
{
    using Out = std::optional<QList<core::models::InfluenceRecord>>;
    // The count is kSeriesDays as text, "30".
    const QVariantMap param{{QStringLiteral("rid"), rid}, {QStringLiteral("count"), QString::number(kSeriesDays)}};
    const auto request =
        core::network::HttpClient::shareRequest().getWithMethod(QString::fromLatin1(kPowerMethod), param, kInfluence);
    // A present but empty payload gives an empty list, which differs from none. Elements that
    // mapModel cannot map are skipped, so a payload of three with one bad element gives two
    // points.
    return reactive::shareReplay(request.map([](const QJsonObject &reply) -> Out {
        const std::optional<QJsonArray> payload = payloadOf(reply);
        if (!payload)
            return std::nullopt;
        QList<core::models::InfluenceRecord> points;
        for (const QJsonValue value : *payload) {
            if (auto point = foundation::mapModel<core::models::InfluenceRecord>(value))
                points.append(*point);
        }
        return points;
    }));
}

reactive::Signal<std::optional<QList<core::models::InfluenceSourceCountRecord>>>
EventMonitorRequests::getPowerGroupStatsByIcode(const QString &rid)
{
    using Out = std::optional<QList<core::models::InfluenceSourceCountRecord>>;
    // The record id goes as its own segment between the method and the tail. The shares are worked
    // out by sharesOf over the whole payload, so a missing payload is still none and not an empty
    // list.
    return reactive::shareReplay(core::network::HttpClient::shareRequest()
                               .getWithMethodSegment(QString::fromLatin1(kPowerMethod), rid,
                                                     QString::fromLatin1(kSourceTypeTail), kInfluence)
                               .map([](const QJsonObject &reply) -> Out {
                                   const std::optional<QJsonArray> payload = payloadOf(reply);
                                   if (!payload)
                                       return std::nullopt;
                                   return core::models::InfluenceSourceCountRecord::sharesOf(*payload);
                               }));
}

void EventMonitorRequests::getStockCapitalWithCode(const QString &eCode)
{
    // The map held for the screen is emptied before every new capital request, whatever code the
    // last one was for.
    _mapCapitalData.clear();
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::StockPowerCapital;
    // The three fields are asked in the order capitalMapOfRows reads them: time, inflow and
    // outflow at indexes 0, 1 and 2. qid carries the numeric value of the same id given to
    // sendRequest.
    const QString text = QStringLiteral("/quote/l2stat?obj=%1&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE"
                                        "&start=-1&count=-30&qid=%2")
                             .arg(eCode, QString::number(core::realtime::qidValue(id)));
    core::realtime::MarketDataStore::shareManager().sendRequest(id, text, this);
}

void EventMonitorRequests::getTodayCapitalFlowWithCode(const QString &eCode)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::TodayCapitalFlow;
    // The same statistics endpoint with more fields and no count. Its rows reach the screen only
    // through getTodayCapitalFlowSignal, undecoded.
    core::realtime::MarketDataStore::shareManager().sendRequest(
        id,
        QStringLiteral("/quote/l2stat?obj=%1&field=ShiJian,WeiTuoMaiRu,WeiTuoMaiChu,MaiRuZhongDanBiLi,"
                       "MaiRuDaDanBiLi,MaiRuTeDaDanBiLi,MaiChuZhongDanBiLi,MaiChuDaDanBiLi,"
                       "MaiChuTeDaDanBiLi,DaDanLiuRuJinE,DaDanLiuChuJinE&start=-1&qid=%2")
            .arg(eCode, QString::number(core::realtime::qidValue(id))),
        this);
}

void EventMonitorRequests::getJunJiaWithCode(const QString &eCode)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::JunJia;
    // A single-field request on the stock data endpoint, answered through callBackJunJia.
    core::realtime::MarketDataStore::shareManager().sendRequest(
        id, QStringLiteral("/stkdata?obj=%1&field=JunJia&qid=%2").arg(eCode, QString::number(core::realtime::qidValue(id))), this);
}

void EventMonitorRequests::cancelAllSubscribes()
{
    core::realtime::MarketDataStore &manager = core::realtime::MarketDataStore::shareManager();
    // The same three ids the three get methods send, each cancelled in turn.
    for (const core::realtime::MarketRequestId id :
         {core::realtime::MarketRequestId::StockPowerCapital, core::realtime::MarketRequestId::TodayCapitalFlow, core::realtime::MarketRequestId::JunJia})
        manager.cancelWithQid(id);
}

std::optional<QJsonArray> EventMonitorRequests::rowsOfTable(const QJsonValue &jsonTbl)
{
    // "data"[0] is a list whose first element holds the security's table, whose "data"[0]
    // is again a list whose second element holds the rows under "data".
    const std::optional<QJsonValue> outer = firstOfData(jsonTbl);
    // Each level is checked before it is indexed, so a reply that lacks any level gives none
    // rather than reading an empty value.
    if (!outer || !outer->isArray() || outer->toArray().isEmpty())
        return std::nullopt;
    const std::optional<QJsonValue> inner = firstOfData(outer->toArray().at(0));
    // The rows sit at index 1, so fewer than two elements means there are no rows.
    if (!inner || !inner->isArray() || inner->toArray().size() < 2)
        return std::nullopt;
    // A non-object at index 1 reads as an empty object whose "data" is missing, and that fails
    // isArray below.
    const QJsonValue rows = inner->toArray().at(1).toObject().value(QStringLiteral("data"));
    if (!rows.isArray())
        return std::nullopt;
    return rows.toArray();
}

EventMonitorRequests::CapitalMap EventMonitorRequests::capitalMapOfRows(const QJsonArray &rows)
{
    CapitalMap map;
    for (const QJsonValue value : rows) {
        const QJsonArray row = value.toArray();
        // The cell at index 0 is the row's time in seconds, the unit dayOfSeconds takes.
        const qint64 time = core::baseui::getLongLongAtIndex(row, 0);
        // The influence chart looks a day up by its Beijing midnight; the gateway times a
        // day's row within the day (its close), so the row is filed under its market day.
        const QDateTime day = core::marketclock::startOfDay(core::marketclock::dayOfSeconds(time));
        // The key is the decimal text of that midnight in milliseconds. Two rows of the same day
        // share a key, and QHash::insert lets the later row in the list replace the earlier one.
        map.insert(QString::number(day.toMSecsSinceEpoch()),
                   QJsonArray{time, core::baseui::getLongLongAtIndex(row, 1), core::baseui::getLongLongAtIndex(row, 2)});
    }
    return map;
}

bool EventMonitorRequests::isTableFor(const QJsonValue &jsonTbl, const QString &eCode)
{
    // An answer still on its way when this model took the id is another screen's: a table
    // that names another code is dropped. A table without rows names none and passes, as
    // the nothing it is.
    return core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofJsonTbl(jsonTbl), eCode);
}

reactive::Signal<std::optional<EventMonitorRequests::CapitalMap>> EventMonitorRequests::getStockCapitalSignal(const QString &eCode) const
{
    // Only answers that pass the code filter are mapped. A broken nesting maps to none, so a
    // subscriber still sees that an answer came.
    return core::realtime::MarketDataStore::shareManager()
        .callBackStockPowerCapital(this)
        .filter([eCode](const QJsonValue &jsonTbl) { return isTableFor(jsonTbl, eCode); })
        .map([](const QJsonValue &jsonTbl) -> std::optional<CapitalMap> {
            const std::optional<QJsonArray> rows = rowsOfTable(jsonTbl);
            if (!rows)
                return std::nullopt;
            return capitalMapOfRows(*rows);
        });
}

reactive::Signal<std::optional<QJsonArray>> EventMonitorRequests::getTodayCapitalFlowSignal(const QString &eCode) const
{
    // The same filter as request 44; the rows pass on as they are, or none when the nesting is
    // broken.
    return core::realtime::MarketDataStore::shareManager()
        .callBackTodayCapitalFlow(this)
        .filter([eCode](const QJsonValue &jsonTbl) { return isTableFor(jsonTbl, eCode); })
        .map([](const QJsonValue &jsonTbl) { return rowsOfTable(jsonTbl); });
}

reactive::Signal<core::realtime::MarketReplyRecord> EventMonitorRequests::getJunJiaSignal(const QString &eCode) const
{
    // JunJia answers carry quotes, not a table, so their code is read with ofQuotes.
    return core::realtime::MarketDataStore::shareManager().callBackJunJia(this).filter(
        [eCode](const core::realtime::MarketReplyRecord &message) {
            return core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofQuotes(message), eCode);
        });
}

} // namespace stockdetail
