#pragma once

#include "Classes/Core/Models/IpoRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace market {

// The IPO calendar: GET "newStocks", the records handed to the NewStocks table, and
// the map from Beijing day ("yyyy/MM/dd") to the day's record. One shared instance;
// main thread only.
class IpoCalendarStore {
public:
    using DayMap = QMap<QString, core::models::IpoRecord>;
    using DayRecords = QMap<QString, QList<core::models::IpoRecord>>;

    static IpoCalendarStore &shared();

    // Sends the new day map once (also kept in dictMapToDate), or the request's error;
    // a failure keeps the maps as they were.
    [[nodiscard]] reactive::Signal<DayMap> getNewStocks();

    // The day of a record's stamp ("yyyy-MM-dd'T'HH:mm:ss.sss'Z'", UTC) in Beijing
    // time; a null text when it does not parse.
    [[nodiscard]] static QString dayTextOf(const QString &stamp);
    // The records of a reply's "payload", in the order currentWeek, lastWeek, nextWeek.
    [[nodiscard]] static QList<core::models::IpoRecord> recordsOf(const QJsonObject &payload);

    // The last record of each day; none after the A-share page clears it.
    [[nodiscard]] const std::optional<DayMap> &dictMapToDate() const { return _dictMapToDate; }
    void setDictMapToDate(std::optional<DayMap> map) { _dictMapToDate = std::move(map); }
    void clearDictMapToDate() { _dictMapToDate.reset(); }
    // Whether the NewStocks table refused the records of the last reply (a full or failing
    // disk): the maps hold them all the same.
    [[nodiscard]] bool lastSaveFailed() const { return _lastSaveFailed; }
    // Every record of each day, in the reply's order: the map above keeps one per day,
    // which would hide a day's other IPOs from the count and the reminders.
    [[nodiscard]] const DayRecords &recordsByDate() const { return _recordsByDate; }

    // A fresh instance for the next test.
    static void resetShared();

private:
    std::optional<DayMap> _dictMapToDate = DayMap();
    DayRecords _recordsByDate;
    bool _lastSaveFailed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace market
