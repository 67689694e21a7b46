#pragma once

#include "Platform/Services/EventStore.h"

#include <QByteArray>
#include <QList>

#include <memory>

namespace services {

// What the event store asks of the iCalendar library. The library itself is behind the
// module in Ical/ (qm_services_ical), which the first calendar read or save loads: nothing
// the app links needs libical, so launching maps none of it.
class CalendarBackend {
public:
    virtual ~CalendarBackend() = default;
    // The events of the calendar file's `text`, in file order; false when it is no calendar.
    virtual bool readEvents(const QByteArray &text, QList<CalendarEvent> *events) = 0;
    // In `text`, the calendar with `event` added, replacing a stored event of its uid.
    // `stored` is the file's text, or null when there is no file (a new calendar); false
    // when it is no calendar.
    virtual bool writeEvent(const QByteArray *stored, const CalendarEvent &event, QByteArray *text) = 0;
};

// The module's one entry: a new backend, owned by the caller.
using CreateCalendarBackend = CalendarBackend *(*)();
inline constexpr char kCreateCalendarBackend[] = "qm_createCalendarBackend";

// A backend of the module, loaded on first use (beside the program, then in Qt's library
// paths); null, with a warning, when the module cannot be loaded.
[[nodiscard]] std::unique_ptr<CalendarBackend> makeCalendarBackend();

} // namespace services
