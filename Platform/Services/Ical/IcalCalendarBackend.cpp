// The event store's calendar on libical: the module the first calendar read or save loads
// (CalendarBackend.h).
#include "Platform/Services/CalendarBackend.h"

#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace services {

namespace {

// Lets a unique_ptr own a top-level component and release it with icalcomponent_free when the
// pointer goes.
struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

constexpr char kProductId[] = "-//Quillmere//IPO reminders//ZH";

// Goes through whole seconds since the epoch and builds a UTC time, so milliseconds are dropped
// and the QDateTime's own zone is not written.
icaltimetype utcTime(const QDateTime &instant)
{
    return icaltime_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

// A null time gives an invalid QDateTime. A time with no zone attached is read as UTC, and the
// result is a UTC QDateTime.
QDateTime instantOf(icaltimetype time)
{
    if (icaltime_is_null_time(time))
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, time.zone ? time.zone
                                                                                     : icaltimezone_get_utc_timezone())),
                                         QTimeZone::utc());
}

// A missing property comes back from libical as a null pointer, which becomes a null QString.
QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A fresh VCALENDAR with VERSION 2.0 and the product id, used when no file exists yet.
Component newCalendar()
{
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
    return calendar;
}

// The calendar of a file's text; nothing when the text is no calendar.
Component parsedCalendar(const QByteArray &text)
{
    // The parser may return null or a component of another type. Both count as no calendar, and
    // the returned null lets the local unique_ptr free a non-calendar result.
    Component calendar(icalparser_parse_string(text.constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    return calendar;
}

// Scans the VEVENT children in order and compares UIDs byte for byte. It returns the first match,
// or null when none matches; events without a UID are skipped.
icalcomponent *findEvent(icalcomponent *calendar, const QByteArray &uid)
{
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const char *stored = icalcomponent_get_uid(event);
        if (stored && uid == stored)
            return event;
    }
    return nullptr;
}

// The returned VEVENT is not yet attached to anything; the caller adds it to a calendar. DTSTAMP
// is the time of this save, and each alarm is a display alarm that repeats the title.
icalcomponent *newEvent(const CalendarEvent &event)
{
    icalcomponent *vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(utcTime(QDateTime::currentDateTimeUtc())));
    icalcomponent_add_property(vevent, icalproperty_new_summary(event.title.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_description(event.notes.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstart(utcTime(event.startDate)));
    // An end must lie after the start; an end equal to the start writes none.
    if (event.endDate.isValid() && event.endDate > event.startDate)
        icalcomponent_add_property(vevent, icalproperty_new_dtend(utcTime(event.endDate)));
    // The calendar name is written as CATEGORIES, which readEvents reads back into calendar.
    if (!event.calendar.isEmpty())
        icalcomponent_add_property(vevent, icalproperty_new_categories(event.calendar.toUtf8().constData()));
    for (int offset : event.alarmOffsets) {
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(event.title.toUtf8().constData()));
        // The offset is a signed number of seconds relative to the start. For example, -900 rings
        // fifteen minutes before it.
        icaltriggertype trigger = icaltriggertype_from_int(offset);
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(vevent, alarm);
    }
    return vevent;
}

class IcalCalendarBackend final : public CalendarBackend {
public:
    // Each VEVENT, in file order, becomes one event. The list is only appended to, and nothing is
    // appended when the text is no calendar.
    bool readEvents(const QByteArray &text, QList<CalendarEvent> *events) override
    {
        const Component calendar = parsedCalendar(text);
        if (!calendar)
            return false;
        for (icalcomponent *vevent = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); vevent;
             vevent = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
            CalendarEvent event;
            event.uid = textOf(icalcomponent_get_uid(vevent));
            event.title = textOf(icalcomponent_get_summary(vevent));
            event.notes = textOf(icalcomponent_get_description(vevent));
            event.startDate = instantOf(icalcomponent_get_dtstart(vevent));
            // An event without DTEND reads back with its end equal to its start. This matches
            // newEvent, which writes no DTEND when the end does not lie after the start.
            event.endDate = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)
                ? instantOf(icalcomponent_get_dtend(vevent))
                : event.startDate;
            for (icalcomponent *alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); alarm;
                 alarm = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
                icalproperty *trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
                // Alarms without a TRIGGER property add no offset.
                if (trigger)
                    event.alarmOffsets.append(icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration));
            }
            // Only the first CATEGORIES property is read.
            if (icalproperty *category = icalcomponent_get_first_property(vevent, ICAL_CATEGORIES_PROPERTY))
                event.calendar = textOf(icalproperty_get_categories(category));
            events->append(event);
        }
        return true;
    }

    // With stored text, the parsed calendar is edited in place, so its other events and properties
    // are kept. Any event of the same UID is removed and the new one is appended, so a replaced
    // event moves to the end of the file order.
    bool writeEvent(const QByteArray *stored, const CalendarEvent &event, QByteArray *text) override
    {
        const Component calendar = stored ? parsedCalendar(*stored) : newCalendar();
        if (!calendar)
            return false;
        if (icalcomponent *old = findEvent(calendar.get(), event.uid.toUtf8())) {
            // The old event is detached from its parent before it is freed, so the calendar keeps
            // no pointer to freed memory.
            icalcomponent_remove_component(calendar.get(), old);
            icalcomponent_free(old);
        }
        icalcomponent_add_component(calendar.get(), newEvent(event));
        // The _r call returns a buffer the caller owns. It is copied into text and then released
        // with icalmemory_free_buffer.
        char *written = icalcomponent_as_ical_string_r(calendar.get());
        *text = QByteArray(written);
        icalmemory_free_buffer(written);
        return true;
    }
};

} // namespace

} // namespace services

// The exported C symbol the loader looks up under the name kCreateCalendarBackend. Each call
// returns a new backend, owned by the caller.
extern "C" Q_DECL_EXPORT services::CalendarBackend *qm_createCalendarBackend()
{
    return new services::IcalCalendarBackend();
}
