// The phone's calendar: events written to a real iCalendar file and read back with
// libical, replaced by uid, and the access answer from a pool thread.
#include "Platform/Services/EventStore.h"
#include "tests/support/AppTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <atomic>

#include <libical/ical.h>

namespace {

// The file as a calendar program reads it.
struct ParsedEvent {
    QString uid;
    QString summary;
    QString description;
    QDateTime start;
    bool hasEnd = false;
    // Holds one trigger duration per VALARM, in seconds as libical reports it, or -1 when the
    // alarm has no trigger.
    QList<int> alarms;
};

// Reads the store's calendar file and parses it with libical, returning the VEVENTs in file order.
// The list is empty when the file cannot be opened or parsed. It also checks that each start is
// UTC and that each event carries a DTSTAMP.
QList<ParsedEvent> parseFile()
{
    QList<ParsedEvent> events;
    QFile file(services::EventStore::calendarFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return events;
    icalcomponent *calendar = icalparser_parse_string(file.readAll().constData());
    if (!calendar)
        return events;
    for (icalcomponent *e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent p;
        p.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        p.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        p.description = QString::fromUtf8(icalcomponent_get_description(e));
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_TRUE(icaltime_is_utc(start));
        // Going through time_t gives a UTC QDateTime that compares equal to the saved startDate.
        p.start = QDateTime::fromSecsSinceEpoch(icaltime_as_timet(start), QTimeZone::utc());
        p.hasEnd = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY) != nullptr;
        EXPECT_NE(icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY), nullptr);
        for (icalcomponent *a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT)) {
            icalproperty *trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            p.alarms.append(trigger ? icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration) : -1);
        }
        events.append(p);
    }
    // The strings were already copied into QStrings, so freeing the parsed tree here is done only
    // after use.
    icalcomponent_free(calendar);
    return events;
}

// Builds a fixed UTC event whose end equals its start, with one alarm at offset 0 and notes made
// from a non-ASCII prefix plus the title.
services::CalendarEvent reminder(const QString &uid, const QString &title)
{
    services::CalendarEvent event;
    event.uid = uid;
    event.title = title;
    event.notes = "备注 " + title;
    event.startDate = QDateTime(QDate(2026, 12, 16), QTime(6, 30), QTimeZone::utc());
    event.endDate = event.startDate;
    event.alarmOffsets = {0};
    return event;
}

class EventStoreTest : public qmtest::AppTest {};

TEST_F(EventStoreTest, WritesEventsThatLibicalReadsBack)
{
    services::EventStore store;
    services::CalendarEvent first = reminder("a@quillmere", "新股申购  新股甲 730002 青榕盯盘");
    services::CalendarEvent second = reminder("b@quillmere", "second");
    second.endDate = second.startDate.addSecs(3600);
    // Adds a one-hour end and a second alarm 900 seconds before the start, next to the one at the
    // start.
    second.alarmOffsets = {0, -900};
    QString error;
    ASSERT_TRUE(store.saveEvent(first, &error)) << error.toStdString();
    ASSERT_TRUE(store.saveEvent(second, &error)) << error.toStdString();

    const QList<ParsedEvent> events = parseFile();
    ASSERT_EQ(events.size(), 2);
    // Events are expected in the order they were saved.
    EXPECT_EQ(events[0].uid, "a@quillmere");
    EXPECT_EQ(events[0].summary, "新股申购  新股甲 730002 青榕盯盘");
    EXPECT_EQ(events[0].description, "备注 新股申购  新股甲 730002 青榕盯盘");
    EXPECT_EQ(events[0].start, first.startDate);
    // An end equal to the start is not written: it must lie after the start.
    EXPECT_FALSE(events[0].hasEnd);
    EXPECT_EQ(events[0].alarms, QList<int>{0});
    EXPECT_TRUE(events[1].hasEnd);
    EXPECT_EQ(events[1].alarms, (QList<int>{0, -900}));

    const QList<services::CalendarEvent> read = store.events();
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1].endDate, second.endDate);
    EXPECT_EQ(read[0].calendar, QString());
}

TEST_F(EventStoreTest, SavingAStoredUidReplacesItsEvent)
{
    services::EventStore store;
    services::CalendarEvent event = reminder("same@quillmere", "old");
    ASSERT_TRUE(store.saveEvent(event));
    event.title = "new";
    // Saving the same uid again replaces the stored event instead of adding one.
    ASSERT_TRUE(store.saveEvent(event));
    services::CalendarEvent fresh = reminder(QString(), "no uid");
    ASSERT_TRUE(store.saveEvent(fresh));
    // An empty uid is filled in by saveEvent, and that generated uid is the one written to the
    // file.
    EXPECT_FALSE(fresh.uid.isEmpty());
    const QList<ParsedEvent> events = parseFile();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].summary, "new");
    EXPECT_EQ(events[1].uid, fresh.uid);
}

TEST_F(EventStoreTest, UnwritableOrUnreadableFileIsASaveError)
{
    const QString path = services::EventStore::calendarFilePath();
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(path));
    services::EventStore store;
    services::CalendarEvent event = reminder("x@quillmere", "x");
    QString error;
    EXPECT_FALSE(store.saveEvent(event, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(QDir(path).removeRecursively());

    // A file that is no calendar is left as it is.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a calendar");
    file.close();
    // An unparseable file makes the save fail and is not overwritten, and events() reads nothing
    // from it.
    EXPECT_FALSE(store.saveEvent(event, &error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a calendar");
    EXPECT_TRUE(store.events().isEmpty());
}

TEST_F(EventStoreTest, AccessIsAnsweredOnAPoolThreadAndFollowsTheSetting)
{
    struct Case {
        const char *name;
        QByteArray setting;
        bool granted;
    };
    // Unset or any value other than "denied" grants access; "denied" refuses it.
    const Case cases[] = {{"unset", QByteArray(), true}, {"denied", "denied", false}, {"other", "granted", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting.isNull())
            qunsetenv(services::EventStore::kAccessSetting);
        else
            qputenv(services::EventStore::kAccessSetting, c.setting);
        // Atomics because the callback runs on another thread; -1 means no answer has arrived yet.
        std::atomic<int> answer{-1};
        std::atomic<bool> onMain{true};
        QThread *main = QThread::currentThread();
        // The temporary store is destroyed at the end of this statement, yet the answer is still
        // expected to arrive.
        services::EventStore().requestAccessToEvents([&](bool granted, const QString &) {
            onMain = QThread::currentThread() == main;
            answer = granted ? 1 : 0;
        });
        // qWaitFor keeps the event loop running for up to 5000 ms until the answer arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 5000));
        EXPECT_EQ(answer == 1, c.granted);
        EXPECT_FALSE(onMain);
    }
    // Clearing the setting keeps it from leaking into later tests.
    qunsetenv(services::EventStore::kAccessSetting);
}

} // namespace
