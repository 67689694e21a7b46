/*
 * Builds the quote charts' market-data request texts and sends each through the shared market-data
 * store, tagged with this object's owner. It also hands out that store's reply signals, reducing
 * minute and tick replies to their first table cell. Lookup helpers turn the chart's integer
 * period, split, sub and indicator choices into the query values the texts embed. The
 * margin-trading history goes instead over HTTP to the gateway host, with the stored access token.
 * Cancelling comes in two forms: cancelWithQid cancels an id whoever asked for it and drops this
 * owner's claim, while cancelOwnedSubscribes cancels only the ids this owner still holds.
 */
#include "Classes/QuoteCharts/ChartFeedRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/Storage/SettingsStore.h"

#include <QJsonArray>
#include <QUrl>
#include <QVariantMap>

namespace quotecharts {

namespace {

// Indexed by the chart's period number, 0 to 8, where index 6 is kDailyPeriod. getKlineTypeByType
// falls back to "1day" outside that range.
const QStringList kPeriods = {
    QStringLiteral("1min"),  QStringLiteral("5min"), QStringLiteral("15min"),
    QStringLiteral("30min"), QStringLiteral("60min"), QStringLiteral("120min"),
    QStringLiteral("1day"),  QStringLiteral("week"), QStringLiteral("month"),
};
// The six moving-average lengths. Both MA requests send them percent-encoded through
// getEncodeStringByString.
const QString kMaParameters = QStringLiteral("P1=5,P2=10,P3=20,P4=30,P5=60,P6=120");
// The twenty field names the five-range request asks for, joined by commas into one query value.
const QString kFiveRangeFields = QStringLiteral(
    "WeiTuoMaiRuJia1,WeiTuoMaiRuJia2,WeiTuoMaiRuJia3,WeiTuoMaiRuJia4,WeiTuoMaiRuJia5,"
    "WeiTuoMaiRuLiang1,WeiTuoMaiRuLiang2,WeiTuoMaiRuLiang3,WeiTuoMaiRuLiang4,WeiTuoMaiRuLiang5,"
    "WeiTuoMaiChuJia1,WeiTuoMaiChuJia2,WeiTuoMaiChuJia3,WeiTuoMaiChuJia4,WeiTuoMaiChuJia5,"
    "WeiTuoMaiChuLiang1,WeiTuoMaiChuLiang2,WeiTuoMaiChuLiang3,WeiTuoMaiChuLiang4,WeiTuoMaiChuLiang5");
// The vendor's custom index-block folder; each separator is two backslash characters.
const QString kIndexBlockPath = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");
// %1 is filled with the gateway host taken from UrlTable.
const QString kMarginAddress = QStringLiteral("http://%1/f10/dstx/rzrq");

// Every request, cancel and reply signal here goes through this one shared store instance.
core::realtime::MarketDataStore &client()
{
    return core::realtime::MarketDataStore::shareManager();
}

} // namespace

void ChartFeedRequests::send(core::realtime::MarketRequestId id, const QString &text) const
{
    // _owner is a QPointer, so once the chart is destroyed it passes null as the owner.
    client().sendRequest(id, text, _owner);
}

void ChartFeedRequests::getQuoteMinWithCode(const QString &code, bool sub) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::QuoteMin;
    // sub is "1" or "0" from getSubBySub, and qid is the numeric value of the request id.
    send(id, QStringLiteral("/quote/min?obj=%1&sub=%2&qid=%3")
                 .arg(code, getSubBySub(sub), QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getQuoteTickWithCode(const QString &code) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::QuoteTick;
    // Ticks always send sub=1: this request has no sub argument.
    send(id, QStringLiteral("/quote/tick?obj=%1&sub=1&start=-1&count=-16&qid=%2")
                 .arg(code, QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getFiveRangeWithCode(const QString &code) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::FiveRange;
    send(id, QStringLiteral("/stkdata?obj=%1&field=%2&sub=1&qid=%3")
                 .arg(code, kFiveRangeFields, QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getKlineDataWithCode(const QString &code, int kLineType, int drKLineType, bool sub) const
{
    // Each period has its own id (KlineChart plus the period), so candles of different periods are
    // requested and cancelled separately.
    const core::realtime::MarketRequestId id = klineRequestId(kLineType);
    send(id, QStringLiteral("/quote/kline?obj=%1&period=%2&start=-1&count=-160&sub=%3&qid=%4&split=%5")
                 .arg(code, getKlineTypeByType(kLineType), getSubBySub(sub), QString::number(core::realtime::qidValue(id)),
                      getDRKlineTypeByType(drKLineType)));
}

void ChartFeedRequests::getMaValueWithCode(const QString &code, int kLineType, int drKLineType, bool sub) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::MaValue;
    // Moving averages are pushed for daily candles only.
    const QString maSub = getSubBySub(kLineType == kDailyPeriod && sub);
    send(id, QStringLiteral("/indicator/calc?obj=%1&start=-160&period=%2&name=MA&parameter=%3&sub=%4&qid=%5&split=%6")
                 .arg(code, getKlineTypeByType(kLineType), getEncodeStringByString(kMaParameters), maSub,
                      QString::number(core::realtime::qidValue(id)), getDRKlineTypeByType(drKLineType)));
}

void ChartFeedRequests::getFiveDaysKLineWithCode(const QString &code) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::FiveDaysKline;
    // Always daily bars, with no sub parameter, so this request does not ask for pushes.
    send(id, QStringLiteral("/quote/kline?obj=%1&period=%2&start=-1&count=-5&qid=%3")
                 .arg(code, QStringLiteral("1day"), QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getFiveDaysMLineWithCode(const QString &code, const QString &beginTime) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::FiveDaysMline;
    // beginTime is inserted as given, without encoding.
    send(id, QStringLiteral("/quote/kline?obj=%1&period=%2&begin_time=%3&qid=%4")
                 .arg(code, QStringLiteral("1min"), beginTime, QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getCapitalWithCode(const QString &codeOrName, bool isIndex, bool sub) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::CapitalData;
    // For an index, the block path and name are joined into the query, and `sub` is not sent.
    if (isIndex) {
        send(id, QStringLiteral("/blockstat?gql=block=%1%2&cfdays=50&field=ZiJinLiuXiang&qid=%3")
                     .arg(kIndexBlockPath, codeOrName, QString::number(core::realtime::qidValue(id))));
        return;
    }
    // For a stock, the code goes into obj, and the caller's sub flag is honoured.
    send(id, QStringLiteral("/quote/l2stat?obj=%1&field=ShiJian,DaDanLiuRuJinE,DaDanLiuChuJinE"
                            "&start=-1&count=-160&qid=%2&sub=%3")
                 .arg(codeOrName, QString::number(core::realtime::qidValue(id)), getSubBySub(sub)));
}

void ChartFeedRequests::getTechIndicatorWithCode(const QString &code, int type, int kLineType, int drKLineType,
                                                    bool) const
{
    // Indicator requests ask for no pushes, whatever the flag.
    const core::realtime::MarketRequestId id = techIndicatorRequestId(type);
    // The ignored flag never reaches the text: there is no sub parameter.
    send(id, QStringLiteral("/indicator/calc?obj=%1&type=ind&name=%2&period=%3&start=-160&split=%4&qid=%5")
                 .arg(code, getTechIndicatorNameByType(type), getKlineTypeByType(kLineType),
                      getDRKlineTypeByType(drKLineType), QString::number(core::realtime::qidValue(id))));
}

void ChartFeedRequests::getTimeMaValueWithCode(const QString &code, bool sub) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::MaValue;
    send(id, QStringLiteral("/indicator/calc?obj=%1&start=-241&period=1min&name=MA&parameter=%2&split=0&sub=%3&qid=%4")
                 .arg(code, getEncodeStringByString(kMaParameters), getSubBySub(sub), QString::number(core::realtime::qidValue(id))));
}

std::optional<QJsonObject> ChartFeedRequests::securityTable(const QJsonValue &jsonTbl)
{
    // Missing keys or non-array values read as empty, so a malformed reply ends as nullopt. A
    // non-array first row gives an empty array, and its at(0) is undefined, not an object.
    const QJsonArray rows = jsonTbl.toObject().value(QStringLiteral("data")).toArray();
    if (rows.isEmpty())
        return std::nullopt;
    const QJsonValue cell = rows.at(0).toArray().at(0);
    if (!cell.isObject())
        return std::nullopt;
    return cell.toObject();
}

reactive::Signal<std::optional<QJsonObject>> ChartFeedRequests::getQuoteMinSignal() const
{
    // Each reply is reduced to its table, or nullopt, before any subscriber sees it.
    return client().callBackQuoteMin(_owner).map([](const QJsonValue &v) { return securityTable(v); });
}

reactive::Signal<std::optional<QJsonObject>> ChartFeedRequests::getQuoteTickSignal() const
{
    return client().callBackQuoteTick(_owner).map([](const QJsonValue &v) { return securityTable(v); });
}

reactive::Signal<core::realtime::MarketReplyRecord> ChartFeedRequests::getFiveRangeSignal() const
{
    return client().callBackFiveRange(_owner);
}

reactive::Signal<QJsonObject> ChartFeedRequests::getKlineDataSignal() const
{
    return client().callBackKlineData(_owner);
}

reactive::Signal<QJsonObject> ChartFeedRequests::getFiveDaysKLineSignal() const
{
    // The same store signal as getKlineDataSignal. A reader tells a five-day reply from a chart's
    // candles by its "Qid".
    return client().callBackKlineData(_owner);
}

reactive::Signal<QJsonValue> ChartFeedRequests::getMaValueSignal() const
{
    return client().callBackMaValue(_owner);
}

reactive::Signal<QJsonValue> ChartFeedRequests::getTimeMaValueSignal() const
{
    // The same store signal as getMaValueSignal, since the period and minute averages both use the
    // MaValue id.
    return client().callBackMaValue(_owner);
}

reactive::Signal<QJsonValue> ChartFeedRequests::getFiveDaysMLineSignal() const
{
    return client().callBack5DaysMlineData(_owner);
}

reactive::Signal<QJsonObject> ChartFeedRequests::getCapitalSignal() const
{
    return client().callBackCapitalData(_owner);
}

reactive::Signal<QJsonObject> ChartFeedRequests::getTechIndicatorSignal() const
{
    return client().callBackTechIndicator(_owner);
}

std::optional<QList<MarginDayRecord>> ChartFeedRequests::marginRows(const QJsonObject &reply)
{
    // The path read is Data → RepDataF10DstxRzrqOutput[0] → Data. A missing or non-object outer
    // level gives nullopt, but a present, empty day list gives an empty list.
    const QJsonValue data = reply.value(QStringLiteral("Data"));
    if (!data.isObject())
        return std::nullopt;
    const QJsonArray output = data.toObject().value(QStringLiteral("RepDataF10DstxRzrqOutput")).toArray();
    if (output.isEmpty() || !output.at(0).isObject())
        return std::nullopt;
    const QJsonArray days = output.at(0).toObject().value(QStringLiteral("Data")).toArray();
    QList<MarginDayRecord> rows;
    rows.reserve(days.size());
    for (const QJsonValue &day : days)
        rows.append(MarginDayRecord::fromJson(day.toObject()));
    return rows;
}

reactive::Signal<std::optional<QList<MarginDayRecord>>> ChartFeedRequests::getRongZiRongQuanWithCode(const QString &code) const
{
    // The token is read from the settings store at each call, so a request uses the token current
    // at that moment.
    const QVariantMap param{
        {QStringLiteral("obj"), code},
        {QStringLiteral("start"), QStringLiteral("-51")},
        {QStringLiteral("count"), QStringLiteral("51")},
        {QStringLiteral("token"), core::storage::SettingsStore::getGatewayAccessToken()},
    };
    return core::network::HttpClient::shareRequest()
        .getWithUrlString(kMarginAddress.arg(core::network::UrlTable::at(core::network::UrlTable::GatewayHost)), param)
        .map([](const QJsonObject &reply) { return marginRows(reply); });
}

QString ChartFeedRequests::getKlineTypeByType(int type)
{
    // For example, type 3 gives "30min", while -1 or 9 gives "1day".
    return type >= 0 && type < kPeriods.size() ? kPeriods.at(type) : QStringLiteral("1day");
}

QString ChartFeedRequests::getDRKlineTypeByType(int type)
{
    // Split type 1 maps to "2", type 2 to "0", and any other value, including 0, to "1".
    switch (type) {
    case 1:
        return QStringLiteral("2");
    case 2:
        return QStringLiteral("0");
    default:
        return QStringLiteral("1");
    }
}

QString ChartFeedRequests::getSubBySub(bool sub)
{
    return sub ? QStringLiteral("1") : QStringLiteral("0");
}

QString ChartFeedRequests::getTechIndicatorNameByType(int type)
{
    // Types 3 to 5 name KDJ, RSI and BOLL. Type 2 and every other value fall to MACD.
    switch (type) {
    case 3:
        return QStringLiteral("KDJ");
    case 4:
        return QStringLiteral("RSI");
    case 5:
        return QStringLiteral("BOLL");
    default:
        return QStringLiteral("MACD");
    }
}

int ChartFeedRequests::getQidByTechIndicatorType(int type)
{
    return core::realtime::qidValue(techIndicatorRequestId(type));
}

core::realtime::MarketRequestId ChartFeedRequests::techIndicatorRequestId(int type)
{
    // Type 1 reuses the capital id. Types 2 to 5 take consecutive ids from TechIndicatorFirst, so
    // 2 is that id and 5 is three after it. Any other type falls back to the first indicator id,
    // the same as type 2.
    if (type == 1)
        return core::realtime::MarketRequestId::CapitalData;
    if (type >= 2 && type <= 5)
        return core::realtime::qidAfter(core::realtime::MarketRequestId::TechIndicatorFirst, type - 2);
    return core::realtime::MarketRequestId::TechIndicatorFirst;
}

QString ChartFeedRequests::getEncodeStringByString(const QString &text)
{
    // The URL-query character set keeps letters, digits, "=" and ",".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,;=:@/?~-._"));
}

void ChartFeedRequests::cancelWithQid(core::realtime::MarketRequestId id) const
{
    // Cancels at the store, whoever owns the id.
    client().cancelWithQid(id);
    // Cancelled, the id is nobody's: a later stop of this chart need not cancel it again.
    client().releaseIfOwner(id, _owner);
}

void ChartFeedRequests::cancelAllSubscribes() const
{
    // Period 0 makes the only candle id cancelled KlineChart itself.
    cancelAllSubscribesWithKlineType(0);
}

void ChartFeedRequests::cancelAllSubscribesWithKlineType(int kLineType) const
{
    // Cancelled regardless of owner, and only the one candle id of the given period.
    for (const core::realtime::MarketRequestId id : {core::realtime::MarketRequestId::QuoteMin, core::realtime::MarketRequestId::FiveDaysMline, core::realtime::MarketRequestId::QuoteTick,
                                  core::realtime::MarketRequestId::FiveRange, klineRequestId(kLineType), core::realtime::MarketRequestId::MaValue,
                                  core::realtime::MarketRequestId::CapitalData})
        cancelWithQid(id);
}

void ChartFeedRequests::cancelOwnedSubscribes() const
{
    QList<core::realtime::MarketRequestId> ids{core::realtime::MarketRequestId::QuoteMin, core::realtime::MarketRequestId::FiveDaysMline, core::realtime::MarketRequestId::QuoteTick,
                            core::realtime::MarketRequestId::FiveRange};
    // Walks the numeric range, both ends included, so each period's candle id is covered without
    // naming it.
    for (int id = core::realtime::qidValue(core::realtime::MarketRequestId::KlineChart); id <= core::realtime::qidValue(core::realtime::MarketRequestId::KlineLast); ++id)
        ids.append(static_cast<core::realtime::MarketRequestId>(id));
    ids += {core::realtime::MarketRequestId::MaValue, core::realtime::MarketRequestId::CapitalData};
    for (const core::realtime::MarketRequestId id : std::as_const(ids))
        client().cancelIfOwner(id, _owner);
}

} // namespace quotecharts
