#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace services {

// One event of the phone's calendar. An event without a uid gets one when saved;
// saving an event whose uid is stored replaces that event.
struct CalendarEvent {
    QString uid;
    QString title;
    QString notes;
    QDateTime startDate;
    QDateTime endDate;
    // Alarms as offsets in seconds from the start (0: at the start).
    QList<int> alarmOffsets;
    QString calendar;
};

// The phone's calendar: an iCalendar file (RFC 5545) that calendar programs open,
// "Calendar/quillmere.ics" in the app's documents folder. Each save rewrites the file
// whole and atomically. Access is granted unless the setting QUILLMERE_CALENDAR_ACCESS
// is "denied". Saves and reads run on the main thread; only the access answer comes
// from a pool thread.
class EventStore {
public:
    static constexpr char kAccessSetting[] = "QUILLMERE_CALENDAR_ACCESS";
    static constexpr char kDefaultCalendar[] = "Quillmere";

    // The answer (granted, or an error text) arrives on a pool thread: hop to the main
    // thread before touching anything of the app.
    void requestAccessToEvents(std::function<void(bool granted, QString error)> completion) const;
    [[nodiscard]] QString defaultCalendarForNewEvents() const { return QLatin1String(kDefaultCalendar); }

    // Writes the event (replacing a stored one of its uid); false with `error` set when
    // the file cannot be read or written. The event's uid is filled in when empty.
    bool saveEvent(CalendarEvent &event, QString *error = nullptr);
    // Every stored event, in file order; empty when there is no file.
    [[nodiscard]] QList<CalendarEvent> events() const;

    [[nodiscard]] static QString calendarFilePath();
};

} // namespace services
