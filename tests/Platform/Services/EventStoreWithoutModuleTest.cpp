// The event store when its calendar module cannot be found: a program of its own, since
// the store looks for the module once per process. Every read and save fails clearly and
// the file on disk is left as it is.
#include "Platform/Services/EventStore.h"
#include "tests/support/AppTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace {

constexpr char kStored[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quillmere//IPO reminders//ZH\r\n"
                           "BEGIN:VEVENT\r\nUID:kept@quillmere\r\nDTSTAMP:20261201T000000Z\r\n"
                           "SUMMARY:kept\r\nDTSTART:20261216T063000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

class EventStoreWithoutModuleTest : public qmtest::AppTest {
protected:
    void SetUp() override
    {
        qmtest::AppTest::SetUp();
        // Only the test program's own folder is left to look in, and the module is not there.
        QCoreApplication::setLibraryPaths({});
    }
};

services::CalendarEvent reminder()
{
    services::CalendarEvent event;
    event.title = QStringLiteral("新股申购");
    event.startDate = QDateTime(QDate(2026, 12, 16), QTime(6, 30), QTimeZone::utc());
    event.endDate = event.startDate;
    event.alarmOffsets = {0};
    return event;
}

TEST_F(EventStoreWithoutModuleTest, SaveFailsWithAnErrorAndLeavesTheFile)
{
    const QString path = services::EventStore::calendarFilePath();
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "stored file" : "no file");
        QFile::remove(path);
        if (fileExists) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kStored);
        }
        services::EventStore store;
        services::CalendarEvent event = reminder();
        QString error;
        EXPECT_FALSE(store.saveEvent(event, &error));
        EXPECT_EQ(error, QStringLiteral("the calendar library cannot be loaded"));
        EXPECT_TRUE(store.events().isEmpty());
        if (fileExists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray(kStored));
        } else {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

} // namespace
