#include "Classes/Market/IpoCalendarStore.h"

#include "Classes/Core/BaseUI/DateFormatter.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonArray>

#include <memory>

namespace {

std::unique_ptr<QVNStockCalendarViewModel> &shared()
{
    static std::unique_ptr<QVNStockCalendarViewModel> instance;
    return instance;
}

} // namespace

QVNStockCalendarViewModel &QVNStockCalendarViewModel::shareViewModel()
{
    if (!shared())
        shared() = std::make_unique<QVNStockCalendarViewModel>();
    return *shared();
}

void QVNStockCalendarViewModel::resetShared()
{
    shared().reset();
}

QString QVNStockCalendarViewModel::dayTextOf(const QString &stamp)
{
    // The stamp is UTC whatever the phone's zone; its day is its market day on every phone.
    DateFormatter formatter;
    formatter.setTimeZone(QTimeZone::utc());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.sss'Z'"));
    const std::optional<QDateTime> parsed = formatter.dateFromString(stamp);
    if (!parsed)
        return {};
    formatter.setTimeZone(market_clock::zone());
    formatter.setDateFormat(QStringLiteral("yyyy/MM/dd"));
    return formatter.stringFromDate(*parsed);
}

QList<QVNNewStockModel> QVNStockCalendarViewModel::recordsOf(const QJsonObject &payload)
{
    QList<QVNNewStockModel> records;
    for (const char *week : {"currentWeek", "lastWeek", "nextWeek"}) {
        for (const QJsonValue &element : payload.value(QLatin1String(week)).toArray()) {
            if (auto record = fnd::mapModel<QVNNewStockModel>(element.toObject()))
                records.append(*record);
        }
    }
    return records;
}

rx::Signal<QVNStockCalendarViewModel::DayMap> QVNStockCalendarViewModel::getNewStocks()
{
    rx::ReplaySubject<DayMap> result;
    const std::weak_ptr<bool> alive = _alive;
    QVNStockCalendarViewModel *self = this;
    QVNNetWorkRequest::shareRequest()
        .getWithMethod(QStringLiteral("newStocks"), {})
        .subscribe(
            [self, alive, result](const QJsonObject &reply) {
                if (!alive.lock())
                    return;
                const QList<QVNNewStockModel> records = recordsOf(reply.value(QStringLiteral("payload")).toObject());
                SqlManager::shareManager().saveNewStocks(records);
                DayMap map;
                DayRecords byDay;
                for (QVNNewStockModel record : records) {
                    const QString day = dayTextOf(record.ipoPurchaseDate);
                    if (day.isEmpty())
                        continue;
                    record.ipoPurchaseDate = day;
                    map.insert(day, record);
                    byDay[day].append(record);
                }
                self->_dictMapToDate = map;
                self->_recordsByDate = byDay;
                result.sendNext(map);
            },
            [result](const rx::Error &error) { result.sendError(error); }, [result] { result.sendCompleted(); });
    return result.signal();
}
