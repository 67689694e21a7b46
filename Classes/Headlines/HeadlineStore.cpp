/*
 * Builds the headline feed's requests on the shared HTTP client and keeps the influence map they
 * feed. getNewsPower turns either a list reply's day arrays or a list of records into an id string
 * with ridsOf. requestPower then sends it, parses the reply's "payload" with powerRecordsOf, and
 * merges the records into the map through a weak pointer. The result is a replay subject filled
 * from one detached request, so the merge happens once at reply time, however many subscribers
 * come.
 */
#include "Classes/Headlines/HeadlineStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Platform/Reactive/Subject.h"

namespace headlines {

HeadlineStore &HeadlineStore::shared()
{
    // A function-local static: built on the first call and kept until the program exits, which is
    // why the shared store's map never goes away.
    static HeadlineStore sharedInstance;
    return sharedInstance;
}

reactive::Signal<QJsonObject> HeadlineStore::getNewsListWithPage(int page, bool shouldArchive) const
{
    // The day count is always the string "7"; only the page number varies between calls.
    const QVariantMap param{{QStringLiteral("days"), QStringLiteral("7")}, {QStringLiteral("page"), page}};
    return core::network::HttpClient::shareRequest().getWithMethod(QString::fromLatin1(kListMethod), param, shouldArchive);
}

reactive::Signal<QJsonObject> HeadlineStore::getNewsInfoById(const QString &newsId) const
{
    // The id is appended straight to the method path: id "42" gives "infos/topInfos/42".
    return core::network::HttpClient::shareRequest().getWithMethod(QString::fromLatin1(kOneMethod) + newsId, {});
}

QString HeadlineStore::ridsOf(const QJsonArray &days)
{
    QString rids;
    // A day that is an array adds each headline's `_id`; any other value is read as one headline
    // object. For example, [[{_id:a},{_id:b}],{_id:c}] gives "a,b,c,". A value without a string
    // `_id` adds just ",".
    for (const QJsonValue day : days) {
        if (day.isArray()) {
            for (const QJsonValue headline : day.toArray())
                rids += headline.toObject().value(QStringLiteral("_id")).toString() + QLatin1Char(',');
        } else {
            rids += day.toObject().value(QStringLiteral("_id")).toString() + QLatin1Char(',');
        }
    }
    return rids;
}

QString HeadlineStore::ridsOf(const QList<HeadlineRecord> &items)
{
    QString rids;
    // An empty list gives an empty string.
    for (const HeadlineRecord &item : items)
        rids += item._id + QLatin1Char(',');
    return rids;
}

QList<core::models::InfluenceRecord> HeadlineStore::powerRecordsOf(const QJsonObject &reply)
{
    QList<core::models::InfluenceRecord> records;
    for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
        auto record = foundation::mapModel<core::models::InfluenceRecord>(value);
        // Values that fail to map and records with an empty rid are skipped, so every map key is a
        // real rid.
        if (record && !record->rid.isEmpty())
            records.append(std::move(*record));
    }
    return records;
}

reactive::Signal<HeadlineStore::SharedPowerMap> HeadlineStore::getNewsPower(const QJsonArray &days)
{
    return requestPower(ridsOf(days));
}

reactive::Signal<HeadlineStore::SharedPowerMap> HeadlineStore::getNewsPower(const QList<HeadlineRecord> &items)
{
    return requestPower(ridsOf(items));
}

reactive::Signal<HeadlineStore::SharedPowerMap> HeadlineStore::requestPower(const QString &rids)
{
    const QVariantMap param{{QStringLiteral("rids"), rids}};
    // A replay subject, so the value sent at reply time also reaches subscribers who come after
    // it.
    const reactive::ReplaySubject<SharedPowerMap> merged;
    // Only a weak reference goes into the request's callback, so a pending reply does not keep a
    // discarded store's map alive.
    const std::weak_ptr<core::models::InfluenceMap> weakMap = _powerMap;
    // Merged once, when the reply comes, whoever subscribes and however often: a late
    // subscriber must not put the server's values over what the cards ticked since.
    core::network::HttpClient::shareRequest()
        .getWithMethod(QString::fromLatin1(kPowerMethod), param, int(core::network::HttpClient::RequestTypeInfluence))
        .startDetached(
            "merged into the store's map when the reply comes, whoever subscribes to the result",
            [merged, weakMap](const QJsonObject &reply) {
                // The lock fails only when every owner of the map has gone; completing then ends
                // the signal without a value.
                const std::shared_ptr<core::models::InfluenceMap> map = weakMap.lock();
                if (!map) {
                    merged.sendCompleted();
                    return;
                }
                for (const core::models::InfluenceRecord &record : powerRecordsOf(reply))
                    map->insert(record.rid, record);
                // The same map object is sent, now held strongly by the shared pointer, so
                // subscribers can read it even if the store is destroyed afterwards.
                merged.sendNext(SharedPowerMap(map));
            },
            [merged](const reactive::Error &error) { merged.sendError(error); }, [merged] { merged.sendCompleted(); });
    return merged.signal();
}

} // namespace headlines
