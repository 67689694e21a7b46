// Any bytes as the calendar file: the reminders read back, and a reminder saved
// over the file (which reads it first and must keep its other events).
#include "fuzz/FuzzSupport.h"

#include "Platform/Services/EventStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

volatile qsizetype gSink = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qmfuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = services::EventStore::calendarFilePath();
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    services::EventStore store;
    const QList<services::CalendarEvent> before = store.events();
    for (const services::CalendarEvent &event : before)
        gSink = gSink + event.uid.size() + event.title.size() + event.notes.size() + event.alarmOffsets.size();

    services::CalendarEvent reminder;
    reminder.uid = QStringLiteral("fuzz-reminder");
    reminder.title = QStringLiteral("申购提醒");
    reminder.startDate = QDateTime(QDate(2026, 12, 14), QTime(6, 30), Qt::UTC);
    reminder.endDate = reminder.startDate;
    reminder.alarmOffsets = {0};
    if (store.saveEvent(reminder)) {
        // Saved over a file that was read: every event read before is still there,
        // and the new one too.
        const QList<services::CalendarEvent> after = store.events();
        qsizetype kept = 0;
        bool found = false;
        for (const services::CalendarEvent &event : after) {
            if (event.uid == reminder.uid)
                found = true;
            else
                ++kept;
        }
        qsizetype keptBefore = 0;
        for (const services::CalendarEvent &event : before)
            keptBefore += event.uid != reminder.uid;
        if (!found || kept != keptBefore)
            std::abort();
    }
    qmfuzz::clearHome();
    return 0;
}
