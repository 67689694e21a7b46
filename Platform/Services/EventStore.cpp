/*
 * Stores calendar events in one iCalendar file and loads the calendar backend module for each save
 * or read. A save reads the stored text, lets the backend add or replace the event, makes the
 * folder, then writes the result through QSaveFile with owner-only permissions. A read parses the
 * whole file through the backend. The access answer comes from a setting and is delivered on a
 * background thread.
 */
#include "Platform/Services/EventStore.h"

#include "Platform/Services/CalendarBackend.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace services {
namespace {

constexpr char kNoModule[] = "the calendar library cannot be loaded";
constexpr char kNoCalendar[] = "not an iCalendar file";

// The stored calendar's text: nothing in `text` when there is no file; false with `error`
// set when the file cannot be read.
bool readCalendarFile(std::optional<QByteArray> *text, QString *error)
{
    QFile file(EventStore::calendarFilePath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    *text = file.readAll();
    return true;
}

} // namespace

QString EventStore::calendarFilePath()
{
    return foundation::Config::documentsPath() + QStringLiteral("/Calendar/quillmere.ics");
}

void EventStore::requestAccessToEvents(std::function<void(bool, QString)> completion) const
{
    // Any value other than exactly "denied" grants access, including the empty default when the
    // setting is unset.
    const bool granted = foundation::Config::setting(kAccessSetting, QString()) != QLatin1String("denied");
    // The setting is read on the calling thread; only the completion call runs in the background.
    foundation::Dispatch::background([completion = std::move(completion), granted] {
        completion(granted, granted ? QString() : QStringLiteral("access to the calendar was denied"));
    });
}

bool EventStore::saveEvent(CalendarEvent &event, QString *error)
{
    // The uid is filled in before anything can fail, so the caller's event keeps it even when the
    // save then returns false.
    if (event.uid.isEmpty())
        event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::unique_ptr<CalendarBackend> backend = makeCalendarBackend();
    if (!backend) {
        if (error)
            *error = QLatin1String(kNoModule);
        return false;
    }
    // A file that cannot be read or is no calendar is left as it is.
    std::optional<QByteArray> stored;
    if (!readCalendarFile(&stored, error))
        return false;
    QByteArray bytes;
    // A null pointer tells the backend there is no file, so it starts a new calendar. Stored text
    // that is no calendar fails here, before the folder or file is touched.
    if (!backend->writeEvent(stored ? &*stored : nullptr, event, &bytes)) {
        if (error)
            *error = QLatin1String(kNoCalendar);
        return false;
    }

    const QString path = calendarFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the calendar folder");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the calendar only on commit, so a failure
    // anywhere in the chain below leaves the old file as it was. The short-circuit order runs
    // fchmod before any byte is written.
    QSaveFile file(path);
    // The calendar is the user's own: restricted before anything is written into it.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), foundation::kOwnerOnlyFile) != 0
        || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QList<CalendarEvent> EventStore::events() const
{
    QList<CalendarEvent> list;
    std::optional<QByteArray> stored;
    // A missing file and an unreadable file both give an empty list, and no error is reported.
    if (!readCalendarFile(&stored, nullptr) || !stored)
        return list;
    const std::unique_ptr<CalendarBackend> backend = makeCalendarBackend();
    // A module that cannot be loaded, or text that is no calendar, also gives an empty list.
    if (!backend || !backend->readEvents(*stored, &list))
        return {};
    return list;
}

} // namespace services
