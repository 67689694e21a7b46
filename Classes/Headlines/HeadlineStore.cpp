#include "Classes/Headlines/HeadlineStore.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Platform/Reactive/Subject.h"

QVNHeadLineViewModel &QVNHeadLineViewModel::shareViewModel()
{
    static QVNHeadLineViewModel shared;
    return shared;
}

rx::Signal<QJsonObject> QVNHeadLineViewModel::getNewsListWithPage(int page, bool shouldArchive) const
{
    const QVariantMap param{{QStringLiteral("days"), QStringLiteral("7")}, {QStringLiteral("page"), page}};
    return QVNNetWorkRequest::shareRequest().getWithMethod(QString::fromLatin1(kListMethod), param, shouldArchive);
}

rx::Signal<QJsonObject> QVNHeadLineViewModel::getNewsInfoById(const QString &newsId) const
{
    return QVNNetWorkRequest::shareRequest().getWithMethod(QString::fromLatin1(kOneMethod) + newsId, {});
}

QString QVNHeadLineViewModel::ridsOf(const QJsonArray &days)
{
    QString rids;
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

QString QVNHeadLineViewModel::ridsOf(const QList<QVNHeadLineNewsModel> &items)
{
    QString rids;
    for (const QVNHeadLineNewsModel &item : items)
        rids += item._id + QLatin1Char(',');
    return rids;
}

QList<QVNPowerModel> QVNHeadLineViewModel::powerRecordsOf(const QJsonObject &reply)
{
    QList<QVNPowerModel> records;
    for (const QJsonValue value : reply.value(QStringLiteral("payload")).toArray()) {
        auto record = fnd::mapModel<QVNPowerModel>(value);
        if (record && !record->rid.isEmpty())
            records.append(std::move(*record));
    }
    return records;
}

rx::Signal<QVNPowerMap *> QVNHeadLineViewModel::getNewsPower(const QJsonArray &days)
{
    return requestPower(ridsOf(days));
}

rx::Signal<QVNPowerMap *> QVNHeadLineViewModel::getNewsPower(const QList<QVNHeadLineNewsModel> &items)
{
    return requestPower(ridsOf(items));
}

rx::Signal<QVNPowerMap *> QVNHeadLineViewModel::requestPower(const QString &rids)
{
    const QVariantMap param{{QStringLiteral("rids"), rids}};
    const rx::ReplaySubject<QVNPowerMap *> merged;
    QVNPowerMap *map = &powerMap;
    // Merged once, when the reply comes, whoever subscribes and however often: a late
    // subscriber must not put the server's values over what the cards ticked since.
    (void)QVNNetWorkRequest::shareRequest()
        .getWithMethod(QString::fromLatin1(kPowerMethod), param, int(QVNNetWorkRequest::RequestTypeInfluence))
        .subscribe(
            [merged, map](const QJsonObject &reply) {
                for (const QVNPowerModel &record : powerRecordsOf(reply))
                    map->insert(record.rid, record);
                merged.sendNext(map);
            },
            [merged](const rx::Error &error) { merged.sendError(error); }, [merged] { merged.sendCompleted(); });
    return merged.signal();
}
