/*
 * Builds the requests of one theme detail screen and turns their replies into the data the chart
 * reads. Influence and driven events go out as HTTP GETs; the rest go through the shared
 * market-data store under fixed ids that other screens also use. Each signal getter takes a store
 * channel or HTTP reply and, where that channel is shared, filters out replies for another request
 * or theme. What passes is mapped through a take step that refills one of the holder's maps before
 * handing the parsed value on. The K-line map is keyed by the millisecond start of the market day,
 * but the capital map by "yyyy-MM-dd" text, so readers must build the matching key.
 */
#include "Classes/Themes/ThemeDetailViewModel.h"

#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Classes/Core/RealTime/ReplyCode.h"
#include "Platform/Foundation/ModelMapper.h"

#include <QDateTime>

namespace themes {

namespace {

// The folder of the vendor's named index blocks; each separator is two backslash
// characters, sent as they stand.
const QString &indexBlockFolder()
{
    static const QString folder = QStringLiteral("股票\\\\rir自定义\\\\指数板块\\\\");
    return folder;
}

// The element at `index` of `value`, read as an array; empty when `value` is no array or `index`
// is past its end. Here it is only called with 0.
QJsonArray arrayAt(const QJsonValue &value, qsizetype index)
{
    const QJsonArray list = value.toArray();
    return index < list.size() ? list.at(index).toArray() : QJsonArray();
}

// "data"[0][0]."data"[0][1]."data" of a JsonTbl: the rows, or none when any step is missing.
QJsonArray klineRowsOf(const QJsonObject &jsonTbl)
{
    const QJsonArray outer = jsonTbl.value(QStringLiteral("data")).toArray();
    if (outer.isEmpty())
        return {};
    const QJsonArray tables = outer.first().toArray();
    if (tables.isEmpty() || !tables.first().isObject())
        return {};
    const QJsonArray security = arrayAt(tables.first().toObject().value(QStringLiteral("data")), 0);
    // Element 1 holds the object with the rows, so at least two entries are needed before reading
    // it.
    if (security.size() < 2 || !security.at(1).isObject())
        return {};
    return security.at(1).toObject().value(QStringLiteral("data")).toArray();
}

// The one process-wide store: every request here shares its ids and channels with the other
// screens that use it.
core::realtime::MarketDataStore &manager()
{
    return core::realtime::MarketDataStore::shareManager();
}

// The order cancellations run in; both cancel methods walk this same list.
constexpr core::realtime::MarketRequestId kScreenRequests[] = {core::realtime::MarketRequestId::BlockComponent, core::realtime::MarketRequestId::ThemeQuoteMin,
                                            core::realtime::MarketRequestId::BlockStockDetail, core::realtime::MarketRequestId::ThemeKline,
                                            core::realtime::MarketRequestId::ThemeCapital};

} // namespace

// Two times within one market day give the same key, so a later row of that day overwrites an
// earlier one in the K-line map.
QString ThemeDetailViewModel::dayKeyOfSeconds(qint64 seconds)
{
    return dayKeyOfDate(core::marketclock::dayOfSeconds(seconds));
}

QString ThemeDetailViewModel::dayKeyOfDate(const QDate &day)
{
    return QString::number(core::marketclock::startOfDay(day).toMSecsSinceEpoch());
}

// "%" goes first so the "%" the later replacements add is not escaped again: "A&B" becomes
// "A%26B", where doing "%" last would give "A%2526B".
QString ThemeDetailViewModel::requestValue(const QString &text)
{
    QString value = text;
    value.replace(u'%', QLatin1String("%25"));
    value.replace(u'&', QLatin1String("%26"));
    value.replace(u'#', QLatin1String("%23"));
    value.replace(u'+', QLatin1String("%2B"));
    return value;
}

reactive::Signal<QList<core::models::InfluenceRecord>> ThemeDetailViewModel::getThemePowerWithEcode(const QString &rid)
{
    // Cleared at request time, so a read while the reply is on its way sees an empty series rather
    // than the previous theme's.
    _powerDataSource.clear();
    const QVariantMap param{{QStringLiteral("rid"), rid}, {QStringLiteral("count"), QString::fromLatin1(kPowerDayCount)}};
    return core::network::HttpClient::shareRequest()
        .getWithMethod(QStringLiteral("effects"), param, int(core::network::HttpClient::RequestTypeInfluence))
        .map([this](const QJsonObject &reply) {
            // A reply without an array payload yields an empty list and does not assign the
            // series.
            const QJsonValue payload = reply.value(QStringLiteral("payload"));
            if (!payload.isArray())
                return QList<core::models::InfluenceRecord>();
            QList<core::models::InfluenceRecord> list;
            for (const QJsonValue value : payload.toArray()) {
                // Elements that do not map are skipped, so the list can be shorter than the
                // payload.
                if (auto point = foundation::mapModel<core::models::InfluenceRecord>(value))
                    list.append(*point);
            }
            // The lambda captures `this`: the holder must outlive any subscription to this signal.
            _powerDataSource = list;
            return list;
        });
}

reactive::Signal<QJsonArray> ThemeDetailViewModel::getDrivenEventWithEcode(const QString &eCode) const
{
    // The code is escaped first, then ".index" is appended to it.
    const QString address = QStringLiteral("%1/infos/topInfos?theme=%2.index")
                                .arg(core::network::UrlTable::at(core::network::UrlTable::DrivenEventBase), requestValue(eCode));
    return core::network::HttpClient::shareRequest().getWithUrlString(address, {}).map([](const QJsonObject &reply) {
        return reply.value(QStringLiteral("payload")).toArray();
    });
}

void ThemeDetailViewModel::getBlockComponentByName(const QString &name, QObject *owner) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::BlockComponent;
    // The id is claimed for `owner` before sending, so the replies reach that owner's channel.
    manager().claim(id, owner);
    manager().sendData(QStringLiteral("/block/obj?gql=block=%1%2&qid=%3")
                           .arg(indexBlockFolder(), requestValue(name), QString::number(core::realtime::qidValue(id))));
}

reactive::Signal<core::realtime::MarketReplyRecord> ThemeDetailViewModel::getBlockComponentSignal(QObject *owner) const
{
    return manager().callBackBlockComponent(owner);
}

void ThemeDetailViewModel::getDetailInfoByCodes(const QStringList &codes, int mainType, int sortType, QObject *owner)
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::BlockStockDetail;
    // The cancel and the stored codes happen even for an empty list, before the early return.
    manager().cancelWithQid(id);
    *_detailCodes = codes;
    if (codes.isEmpty())
        return;
    manager().claim(id, owner);
    QString joined;
    // Every code gets a trailing comma: {"A","B"} becomes "A,B,".
    for (const QString &code : codes)
        joined += requestValue(code) + u',';
    const QString fields = QStringLiteral("field=ZhongWenJianCheng,ZhangFu,ZhangDie,ZuiXinJia,ShiFouTingPai");
    // Mode 5 always orders by ZhangFu descending and uses start=-6 instead of count=6; sortType is
    // not read.
    if (mainType == 5) {
        manager().sendData(QStringLiteral("/stkdata?obj=%1&orderby=ZhangFu&desc=true&%2&start=-6&sub=1&mode=2&qid=%3")
                               .arg(joined, fields, QString::number(core::realtime::qidValue(id))));
        return;
    }
    // Any other mainType leaves the field empty, and any sortType other than 0 or 1 leaves desc
    // empty; both are sent as they are.
    QString field;
    if (mainType == 0)
        field = QStringLiteral("ZhangDie");
    else if (mainType == 2)
        field = QStringLiteral("ZuiXinJia");
    else if (mainType == 3)
        field = QStringLiteral("ZhangFu");
    QString desc;
    if (sortType == 1)
        desc = QStringLiteral("true");
    else if (sortType == 0)
        desc = QStringLiteral("false");
    manager().sendData(QStringLiteral("/stkdata?obj=%1&orderby=%2&desc=%3&%4&count=6&sub=1&mode=2&qid=%5")
                           .arg(joined, field, desc, fields, QString::number(core::realtime::qidValue(id))));
}

reactive::Signal<core::realtime::MarketReplyRecord> ThemeDetailViewModel::getDetailInfoSignal(QObject *owner) const
{
    // The filter holds the shared pointer, so codes stored by a later call apply to a subscription
    // made before it.
    return core::realtime::ReplyCode::keepQuotesAmong(manager().callBackBlockStockDetail(owner), _detailCodes);
}

void ThemeDetailViewModel::getKlineDataWithCode(const QString &eCode, QObject *owner) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::ThemeKline;
    manager().sendRequest(id,
                          QStringLiteral("/quote/kline?obj=%1&period=1day&start=-1&count=-50&sub=0&qid=%2")
                              .arg(requestValue(eCode), QString::number(core::realtime::qidValue(id))),
                          owner);
}

QJsonObject ThemeDetailViewModel::takeKlineReply(const QJsonObject &reply)
{
    const QJsonObject jsonTbl = reply.value(QStringLiteral("Data")).toObject().value(QStringLiteral("JsonTbl")).toObject();
    // Cleared before parsing, so a reply without rows leaves the map empty.
    _mapKlineData.clear();
    for (const QJsonValue value : klineRowsOf(jsonTbl)) {
        const QJsonArray row = value.toArray();
        if (row.isEmpty())
            continue;
        // Element 0 is read as a double and truncated to whole seconds.
        const qint64 seconds = qint64(row.at(0).toDouble());
        _mapKlineData.insert(dayKeyOfSeconds(seconds), row);
    }
    return jsonTbl;
}

reactive::Signal<QJsonObject> ThemeDetailViewModel::getKlineDataSignal(QObject *owner, const QString &eCode)
{
    // The channel also carries the quote charts' K-lines (31-39): only this request's
    // replies for this theme may replace the theme index.
    return manager().callBackKlineData(owner)
        .filter([eCode](const QJsonObject &reply) {
            // The Qid is compared as text, so a number and a numeric string both match.
            return reply.value(QStringLiteral("Qid")).toVariant().toString()
                    == QString::number(core::realtime::qidValue(core::realtime::MarketRequestId::ThemeKline))
                && core::realtime::ReplyCode::isFor(core::realtime::ReplyCode::ofReply(reply), eCode);
        })
        .map([this](const QJsonObject &reply) { return takeKlineReply(reply); });
}

void ThemeDetailViewModel::getCapitalWithName(const QString &name, QObject *owner)
{
    // Cleared when the request goes out, before any reply arrives.
    _mapCapitalData.clear();
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::ThemeCapital;
    manager().sendRequest(id,
                          QStringLiteral("/blockstat?gql=block=%1%2&cfdays=50&field=ZiJinLiuXiang&qid=%3")
                              .arg(indexBlockFolder(), requestValue(name), QString::number(core::realtime::qidValue(id))),
                          owner);
}

QJsonArray ThemeDetailViewModel::takeCapitalData(const QJsonObject &data)
{
    const QJsonArray stats = data.value(QStringLiteral("RepDataTongJiApp")).toArray();
    // Both early returns leave the map as it was; the clear at 334 happens only once rows exist.
    if (stats.isEmpty())
        return {};
    const QJsonArray rows = stats.first().toObject().value(QStringLiteral("ZiJinLiuXiang")).toArray();
    if (rows.isEmpty())
        return {};
    _mapCapitalData.clear();
    for (const QJsonValue value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 seconds = qint64(row.value(QStringLiteral("ShiJian")).toDouble());
        // Read through QVariant so both a number and numeric text give the flow; anything else
        // reads 0.
        const qint64 flow = row.value(QStringLiteral("ZiJinJingE")).toVariant().toLongLong();
        // Keyed by day text, unlike the K-line map; two rows of the same day keep the later one.
        _mapCapitalData.insert(core::marketclock::textOfSeconds(seconds, QStringLiteral("yyyy-MM-dd")), flow);
    }
    return rows;
}

reactive::Signal<QJsonArray> ThemeDetailViewModel::getCapitalSignal(QObject *owner, const QString &eCode)
{
    // Id 43 is also the quote charts' capital flow, and an answer still on its way when this
    // screen took the id comes here: rows that name another block or stock are dropped.
    // Statistics that name no block (as servers send them) and a reply without statistics
    // pass.
    return manager()
        .callBackCapitalData(owner)
        .filter([eCode](const QJsonObject &data) {
            return core::realtime::ReplyCode::isFor(
                core::realtime::ReplyCode::ofBlockStats(data.value(QStringLiteral("RepDataTongJiApp"))), eCode);
        })
        .map([this](const QJsonObject &data) { return takeCapitalData(data); });
}

void ThemeDetailViewModel::getQuoteMinWithCode(const QString &code, QObject *owner) const
{
    constexpr core::realtime::MarketRequestId id = core::realtime::MarketRequestId::ThemeQuoteMin;
    const QString text =
        QStringLiteral("/quote/min?obj=%1&sub=1&qid=%2").arg(requestValue(code), QString::number(core::realtime::qidValue(id)));
    manager().sendRequest(id, text, owner);
}

reactive::Signal<QJsonValue> ThemeDetailViewModel::getQuoteMinSignal(QObject *owner) const
{
    // The first row of "data"[0]; a null value when either level is empty.
    return manager().callBackQuoteMin(owner).map([](const QJsonValue &jsonTbl) {
        const QJsonArray outer = jsonTbl.toObject().value(QStringLiteral("data")).toArray();
        if (outer.isEmpty())
            return QJsonValue();
        const QJsonArray inner = outer.first().toArray();
        return inner.isEmpty() ? QJsonValue() : inner.first();
    });
}

void ThemeDetailViewModel::cancelAllSubscribes() const
{
    // Cancels every screen id, whichever object currently owns it.
    for (const core::realtime::MarketRequestId id : kScreenRequests)
        manager().cancelWithQid(id);
}

void ThemeDetailViewModel::cancelOwnedSubscribes(const QObject *owner) const
{
    // Leaves alone any id that another owner has claimed since, such as a newer screen's.
    for (const core::realtime::MarketRequestId id : kScreenRequests)
        manager().cancelIfOwner(id, owner);
}

} // namespace themes
