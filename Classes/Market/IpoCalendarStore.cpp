/*
 * Keeps the IPO calendar state behind a lazily made shared instance. getNewStocks asks the server
 * for "newStocks", reads the records of the three weeks, hands them to the NewStocks table, and
 * builds two maps keyed by Beijing day text: the last record of each day and every record of each
 * day. The maps are stored before the signal sends, so a subscriber reading the store sees the
 * same reply.
 */
#include "Classes/Market/IpoCalendarStore.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>

#include <memory>

namespace market {

namespace {

std::unique_ptr<IpoCalendarStore> &sharedInstance()
{
    // A function-local pointer, so resetShared can destroy the instance and the next shared() call
    // make a new one.
    static std::unique_ptr<IpoCalendarStore> instance;
    return instance;
}

} // namespace

IpoCalendarStore &IpoCalendarStore::shared()
{
    if (!sharedInstance())
        sharedInstance() = std::make_unique<IpoCalendarStore>();
    return *sharedInstance();
}

void IpoCalendarStore::resetShared()
{
    sharedInstance().reset();
}

QString IpoCalendarStore::dayTextOf(const QString &stamp)
{
    // The stamp is UTC whatever the phone's zone; its day is its market day on every phone.
    return core::baseui::serverTimeText(stamp, QStringLiteral("yyyy/MM/dd"));
}

QList<core::models::IpoRecord> IpoCalendarStore::recordsOf(const QJsonObject &payload)
{
    QList<core::models::IpoRecord> records;
    // Elements that do not map to a record are skipped, not fatal.
    for (const char *week : {"currentWeek", "lastWeek", "nextWeek"}) {
        for (const QJsonValue &element : payload.value(QLatin1String(week)).toArray()) {
            if (auto record = foundation::mapModel<core::models::IpoRecord>(element.toObject()))
                records.append(*record);
        }
    }
    return records;
}

reactive::Signal<IpoCalendarStore::DayMap> IpoCalendarStore::getNewStocks()
{
    reactive::ReplaySubject<DayMap> result;
    // Once the instance is destroyed its _alive dies, the lock fails and the reply is dropped
    // instead of writing through self.
    const std::weak_ptr<bool> alive = _alive;
    IpoCalendarStore *self = this;
    core::network::HttpClient::shareRequest()
        .getWithMethod(QStringLiteral("newStocks"), {})
        .startDetached(
            "the calendar is saved even when whoever asked has gone",
            [self, alive, result](const QJsonObject &reply) {
                if (!alive.lock())
                    return;
                const QList<core::models::IpoRecord> records = recordsOf(reply.value(QStringLiteral("payload")).toObject());
                // A refused save is only noted; the maps below are built from the records all the
                // same.
                self->_lastSaveFailed = !core::storage::DatabaseStore::shareManager().saveNewStocks(records);
                DayMap map;
                DayRecords byDay;
                for (core::models::IpoRecord record : records) {
                    const QString day = dayTextOf(record.ipoPurchaseDate);
                    // A stamp that does not parse leaves its record out of both maps.
                    if (day.isEmpty())
                        continue;
                    // The stamp is replaced by its day text, so stored copies carry the day rather
                    // than the time.
                    record.ipoPurchaseDate = day;
                    // insert overwrites, so of two records on one day the map keeps the later one,
                    // while byDay keeps both in reply order.
                    map.insert(day, record);
                    byDay[day].append(record);
                }
                self->_dictMapToDate = map;
                self->_recordsByDate = byDay;
                result.sendNext(map);
            },
            [result](const reactive::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}

} // namespace market
