// The IPO calendar screen against the gateway: the weeks it shows, its day cards,
// and the reminders "添加日历" writes to the phone's calendar file.
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Market/IpoCalendarCell.h"
#include "Classes/Market/IpoCalendarScreen.h"
#include "Classes/Market/IpoCalendarStore.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Services/EventStore.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Toast.h"
#include "tests/Classes/Market/MarketTestSupport.h"
#include "tests/support/FrameCuts.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Taps.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/WorldLists.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimeZone>

#include <libical/ical.h>

namespace {

// The fixed "today" for every test is a Wednesday, so the current week starts on Monday
// 2026-12-14, which is what the first test expects of dateCurrentWeek.
const QDate kCalendarWednesday(2026, 12, 16);
// This is the title colour of the selected week tab, checked after each tapWeek.
const QColor kBlue(90, 150, 255);
// Used both as the block colour of day cards without a coloured block and as the title colour of a
// week tab that was selected and then left.
const QColor kCalendarGrey(160, 160, 160);

// Uses a fixed UTC+8 offset rather than a named zone, so results do not depend on the host's zone
// data; e.g. calendarBeijing(kCalendarWednesday, 14, 30) is 06:30 UTC that day.
QDateTime calendarBeijing(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), QTimeZone(8 * 3600));
}

// One event read back from the calendar file. start is in UTC, and alarms holds each alarm
// trigger's duration in seconds, so {0} means one alarm at the start.
struct Reminder {
    QString uid;
    QString title;
    QString notes;
    QDateTime start;
    bool hasEnd = false;
    QList<int> alarms;
};

// The calendar file as a calendar program reads it.
QList<Reminder> readCalendar()
{
    QList<Reminder> list;
    QFile file(services::EventStore::calendarFilePath());
    // A missing or unreadable file yields an empty list, which the tests read as no reminders.
    if (!file.open(QIODevice::ReadOnly))
        return list;
    // Parses the whole file at once; if parsing gives null, the loop below reads no events.
    icalcomponent *calendar = icalparser_parse_string(file.readAll().constData());
    for (icalcomponent *e = calendar ? icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT) : nullptr;
         e; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Reminder r;
        r.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        r.title = QString::fromUtf8(icalcomponent_get_summary(e));
        r.notes = QString::fromUtf8(icalcomponent_get_description(e));
        // The start is turned into epoch seconds and read as UTC, which is why the tests compare
        // it with calendarBeijing(...).toUTC().
        r.start = QDateTime::fromSecsSinceEpoch(icaltime_as_timet(icalcomponent_get_dtstart(e)), QTimeZone::utc());
        // Only whether DTEND is present is recorded; the tests expect reminders to have none.
        r.hasEnd = icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY) != nullptr;
        // Each VALARM adds its trigger's duration, in the order the file lists them.
        for (icalcomponent *a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT))
            r.alarms.append(icaldurationtype_as_int(
                icalproperty_get_trigger(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY)).duration));
        list.append(r);
    }
    // The parsed tree is freed only after every field has been copied into Qt strings.
    if (calendar)
        icalcomponent_free(calendar);
    return list;
}

class NewStockCalendarTest : public qmtest::MarketTest {
protected:
    void SetUp() override
    {
        MarketTest::SetUp();
        // Each test starts without the access override; the refusal test sets it to "denied"
        // itself.
        qunsetenv(services::EventStore::kAccessSetting);
        // Drops the shared IPO store so no test sees a reply kept from an earlier one.
        market::IpoCalendarStore::resetShared();
        // The gateway and the client clock both stand at Wednesday 10:00 UTC+8, so the week the
        // gateway answers for is the week the screen computes.
        gateway().setNow(QDateTime(kCalendarWednesday, QTime(10, 0), QTimeZone(8 * 3600)));
        foundation::Clock::setNow(calendarBeijing(kCalendarWednesday, 10));
    }
    void TearDown() override
    {
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
            qmtest::tapAlertButton(alert, "确定");
        qunsetenv(services::EventStore::kAccessSetting);
        // std::nullopt returns the clock to real time for whatever runs next.
        foundation::Clock::setNow(std::nullopt);
        market::IpoCalendarStore::resetShared();
        MarketTest::TearDown();
    }

    // Pushes the screen without animation onto the navigation controller from show, then waits
    // until mapModelToDate is non-empty, taken as the reply having arrived. On timeout it records
    // a failure and still returns the screen.
    market::IpoCalendarScreen *open()
    {
        auto *screen = new market::IpoCalendarScreen();
        _nav = show(new ui::ViewController());
        _nav->pushViewController(screen, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->mapModelToDate().isEmpty(); }, qmtest::kMarketWaitMs));
        return screen;
    }

    // Scrolls the item into view without animation before asking for its cell, so later cards
    // exist. qobject_cast gives null for any other cell type, and callers assert against that.
    static market::IpoCalendarCell *card(market::IpoCalendarScreen *screen, int item)
    {
        ui::CollectionView *view = screen->collectionView();
        view->scrollToItemAtIndexPath(ui::IndexPath::forRow(item, 0), ui::CollectionView::ScrollPosition::None, false);
        return qobject_cast<market::IpoCalendarCell *>(view->cellForItemAtIndexPath(ui::IndexPath::forRow(item, 0)));
    }

    // Index 0 is last week, 1 this week and 2 next week, as the card dates in the first test show.
    static void tapWeek(market::IpoCalendarScreen *screen, int index)
    {
        component::SegmentButton *item = screen->segmentView()->buttons().at(index);
        qmtest::tap(item);
    }

    static void tapAdd(market::IpoCalendarScreen *screen)
    {
        // ASSERT_NE in a void helper returns only from this helper; the calling test carries on
        // after the failure.
        auto *button = qobject_cast<ui::Button *>(screen->navigationItem()->rightBarButtonItem()->customView());
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }

    // Waits for the alert, reads its title and closes it with "确定".
    static QString takeAlert()
    {
        // Returns an empty title when no alert appears in time, which then fails the caller's
        // comparison.
        if (!QTest::qWaitFor([] { return !ui::AlertController::visibleAlerts().isEmpty(); }, qmtest::kMarketWaitMs))
            return {};
        ui::AlertController *alert = ui::AlertController::visibleAlerts().first();
        const QString title = alert->title();
        // Every alert these tests meet must offer just this one button.
        EXPECT_EQ(alert->buttonTitles(), QStringList{"确定"});
        qmtest::tapAlertButton(alert, "确定");
        return title;
    }

    // QPointer makes a navigation controller destroyed with the window read as null instead of
    // dangling.
    QPointer<ui::NavigationController> _nav;
};

TEST_F(NewStockCalendarTest, ShowsThisWeeksCardsAndSwitchesWeeks)
{
    market::IpoCalendarScreen *screen = open();
    EXPECT_EQ(screen->title(), "新股日历");
    EXPECT_EQ(screen->weeks().dateCurrentWeek, QDate(2026, 12, 14));
    const QList<component::SegmentButton *> items = screen->segmentView()->buttons();
    // Three tabs: last, this and next week. This week, index 1, starts selected.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]->titleLabel()->textColor(), kBlue);
    EXPECT_EQ(items[0]->titleLabel()->textColor(), QColor(Qt::white));
    // Seven cards, one per weekday.
    ASSERT_EQ(screen->collectionView()->numberOfItemsInSection(0), 7);

    struct Case {
        int item;
        const char *day;
        int type;
        const char *name; // null: no IPO
        QColor block;
    };
    // Type 0 is a day before today, 1 is today and 2 is later: the 14th and 15th are 0, the 16th
    // is 1, the 17th to 19th are 2. Item 6 is not checked here.
    const Case thisWeek[] = {
        {0, "2026/12/14", 0, "新股一", kCalendarGrey},
        {1, "2026/12/15", 0, nullptr, kCalendarGrey},
        {2, "2026/12/16", 1, "新股乙", QColor(255, 148, 46)},
        {3, "2026/12/17", 2, nullptr, kCalendarGrey},
        {4, "2026/12/18", 2, "新股五", QColor(0, 160, 0)},
        {5, "2026/12/19", 2, nullptr, kCalendarGrey},
    };
    for (const Case &c : thisWeek) {
        SCOPED_TRACE(c.day);
        market::IpoCalendarCell *cell = card(screen, c.item);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->dateString(), c.day);
        EXPECT_EQ(cell->dayType(), c.type);
        EXPECT_EQ(cell->card().blockColor, c.block);
        // Saturday, item 5, is a weekend card: its tags are not checked and its clock button is
        // hidden.
        if (c.item == 5) {
            EXPECT_TRUE(cell->card().weekend);
            EXPECT_TRUE(cell->clockButton()->isHidden());
            continue;
        }
        ASSERT_EQ(cell->card().tags.size(), 2);
        EXPECT_EQ(cell->card().tags[0].value, c.name ? QString(c.name) : QString("无"));
        // The clock is enabled only for a day with an IPO that is today or later; e.g. Monday's
        // 新股一 is type 0, so its clock is disabled.
        EXPECT_EQ(cell->clockButton()->isEnabled(), c.name && c.type != 0);
    }
    // Scrolls back to the top so each screenshot starts at the first card.
    screen->collectionView()->setContentOffset(QPointF(0, 0));
    qmtest::saveScreenshot(_window->rootViewController()->view(), "ipo_calendar_this_week");

    tapWeek(screen, 0);
    EXPECT_EQ(screen->segmentView()->selectedIndex(), 0);
    // The newly selected tab turns blue, the tab just left turns grey, and next week's tab, never
    // selected, stays white.
    EXPECT_EQ(items[0]->titleLabel()->textColor(), kBlue);
    EXPECT_EQ(items[1]->titleLabel()->textColor(), kCalendarGrey);
    EXPECT_EQ(items[2]->titleLabel()->textColor(), QColor(Qt::white));
    market::IpoCalendarCell *lastTuesday = card(screen, 1);
    EXPECT_EQ(lastTuesday->dateString(), "2026/12/08");
    // A day of last week lies in the past, so its clock stays disabled even though it has an IPO.
    EXPECT_EQ(lastTuesday->dayType(), 0);
    EXPECT_EQ(lastTuesday->card().tags[0].value, "旧股二");
    EXPECT_FALSE(lastTuesday->clockButton()->isEnabled());
    screen->collectionView()->setContentOffset(QPointF(0, 0));
    qmtest::saveScreenshot(_window->rootViewController()->view(), "ipo_calendar_last_week");

    tapWeek(screen, 2);
    EXPECT_EQ(items[0]->titleLabel()->textColor(), kCalendarGrey);
    EXPECT_EQ(items[2]->titleLabel()->textColor(), kBlue);
    market::IpoCalendarCell *nextMonday = card(screen, 0);
    EXPECT_EQ(nextMonday->dateString(), "2026/12/21");
    EXPECT_EQ(nextMonday->dayType(), 2);
    // The second tag holds the IPO's code, here next Monday's.
    EXPECT_EQ(nextMonday->card().tags[1].value, "730007");
    screen->collectionView()->setContentOffset(QPointF(0, 0));
    qmtest::saveScreenshot(_window->rootViewController()->view(), "ipo_calendar_next_week");

    // Tapping the selected week again changes no colour.
    tapWeek(screen, 2);
    EXPECT_EQ(items[2]->titleLabel()->textColor(), kBlue);
    EXPECT_EQ(items[0]->titleLabel()->textColor(), kCalendarGrey);
}

// The weekday is drawn top-aligned into a rectangle 22 high, shorter than its line: it shows
// whole, starting at the rectangle's top, its glyphs reaching below the rectangle as far as
// the font draws them (the bottom stroke of 五 included). Read from the card's pixels.
TEST_F(NewStockCalendarTest, WeekdayNamesShowWholeBelowTheirRectangle)
{
    market::IpoCalendarScreen *screen = open();
    // Must match the font the cell draws weekdays in, or the glyph bounds below would not line up
    // with the pixels.
    const QFont font = ui::Font::systemFontOfSize(20);
    const QStringList names = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    for (int item = 0; item < names.size(); ++item) {
        SCOPED_TRACE(names.at(item).toStdString());
        market::IpoCalendarCell *cell = card(screen, item);
        ASSERT_NE(cell, nullptr);
        const market::calendar_card::CalendarCardLayout &layout = cell->card();
        ASSERT_EQ(layout.weekdayText, names.at(item));
        // Where the glyphs' outlines lie on their line, the line's top at the rectangle's top.
        const QRectF glyphs = qmtest::framecuts::shapedGlyphs(layout.weekdayText, font);
        // Glyph bounds are relative to the line's top, which sits at the rectangle's top.
        const qreal glyphTop = layout.weekdayRect.top() + glyphs.top();
        const qreal glyphBottom = layout.weekdayRect.top() + glyphs.bottom();
        // Unless the glyphs reach more than 2 past the rectangle, the pixel check below could not
        // tell clipped from unclipped drawing, so the test stops.
        ASSERT_GT(glyphBottom, layout.weekdayRect.bottom() + 2) << "the line fits its rectangle: nothing to show";

        // The rows of the date block, from the weekday's rectangle down, that hold its ink.
        const QImage shot = cell->grab().toImage();
        // The grab includes ink outsets around the cell; adding this corner puts (x, y) in the
        // card's own coordinates.
        const QPoint corner(int(cell->inkOutsets().left()), int(cell->inkOutsets().top()));
        const QColor block = layout.blockColor;
        int first = -1;
        int last = -1;
        // Starts 4 rows above the rectangle to catch ink drawn too high, and scans only the
        // block's width.
        for (int y = int(layout.weekdayRect.top()) - 4; y < cell->height(); ++y) {
            for (int x = 0; x < int(layout.block.width()); ++x) {
                const QColor pixel = shot.pixelColor(QPoint(x, y) + corner);
                // A pixel whose summed channel difference from the block colour is under 60 counts
                // as background; any other pixel is weekday ink.
                if (qAbs(pixel.red() - block.red()) + qAbs(pixel.green() - block.green())
                        + qAbs(pixel.blue() - block.blue()) < 60)
                    continue;
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        ASSERT_GE(last, 0) << "no weekday drawn";
        EXPECT_NEAR(first, glyphTop, 1.5);
        // last is the index of the last inked row, so last + 1 is its bottom edge, comparable to
        // glyphBottom.
        EXPECT_NEAR(last + 1, glyphBottom, 1.5) << "the rectangle ends at " << layout.weekdayRect.bottom();
    }
}

TEST_F(NewStockCalendarTest, AddsOneReminderPerIpoFromTodayToNextFridayOnce)
{
    market::IpoCalendarScreen *screen = open();
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历成功");
    const QList<Reminder> reminders = readCalendar();
    QStringList titles;
    for (const Reminder &r : reminders)
        titles.append(r.title);
    // Wednesday's two, Friday's, next Monday's and next Thursday's; nothing of the past.
    EXPECT_EQ(titles, (QStringList{"新股申购  新股甲 730002 青榕盯盘", "新股申购  新股乙 730003 青榕盯盘",
                                   "新股申购  新股五 730004 青榕盯盘", "新股申购  下股一 730007 青榕盯盘",
                                   "新股申购  下股四 730008 青榕盯盘"}));
    // The title check already implies five reminders; this assert guards the indexing below.
    ASSERT_EQ(reminders.size(), 5);
    EXPECT_EQ(reminders[0].notes, "新股甲 730002 -青榕盯盘 " + QString(market::IpoCalendarScreen::kDefaultAppLink));
    // Each reminder starts at 14:30 Beijing time on the purchase day, here 06:30 UTC.
    EXPECT_EQ(reminders[0].start, calendarBeijing(kCalendarWednesday, 14, 30).toUTC());
    EXPECT_EQ(reminders[3].start, calendarBeijing(QDate(2026, 12, 21), 14, 30).toUTC());
    EXPECT_FALSE(reminders[0].hasEnd);
    EXPECT_EQ(reminders[0].alarms, QList<int>{0});
    // A successful add clears the flag for new stocks not yet added to the calendar.
    EXPECT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());

    // A new record arrives unmarked; adding again writes the same reminders once.
    core::models::IpoRecord fresh;
    fresh.eCode = "SH699999";
    fresh.name = "新来";
    // 2026-12-30T16:30Z is 00:30 on the 31st in Beijing, after next Friday the 25th, so this
    // record adds no reminder of its own.
    fresh.ipoPurchaseDate = "2026-12-30T16:30:00.000Z";
    core::storage::DatabaseStore::shareManager().saveNewStocks({fresh});
    // Saving a record sets the flag again.
    ASSERT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历成功");
    // Adding again rewrites the same reminders rather than appending: five, not ten.
    EXPECT_EQ(readCalendar().size(), 5);
    EXPECT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
}

TEST_F(NewStockCalendarTest, RefusedAccessOrAFailedSaveTellsAndMarksNothing)
{
    market::IpoCalendarScreen *screen = open();
    // With this setting, calendar access is refused.
    qputenv(services::EventStore::kAccessSetting, "denied");
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历失败");
    // Access is refused before any write, so no file is created.
    EXPECT_FALSE(QFile::exists(services::EventStore::calendarFilePath()));
    // The flag stays set, so a later tap tries again.
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());

    qunsetenv(services::EventStore::kAccessSetting);
    // A directory at the file's path makes the save fail while access is granted.
    ASSERT_TRUE(QDir().mkpath(services::EventStore::calendarFilePath()));
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历失败");
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
}

// On a full disk: the fetched IPOs show though the table refused them, and the user is
// told; reminders added while the table refuses their mark stand (the success alert) and
// the user is told the mark was not kept, so the next tap adds the same reminders again,
// once each.
TEST_F(NewStockCalendarTest, OnAFullDiskTheListAndTheMarkAreToldAsNotKept)
{
    // The toast text the database store shows when a write fails.
    const QStringList failed{QString::fromUtf8(core::storage::DatabaseStore::kWriteFailedText)};
    {
        // The inner block ends the first scope before the second one begins.
        qmtest::FullDiskScope disk;
        ASSERT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar()) << "made before the disk fills";
        disk.setFull(true);
        market::IpoCalendarScreen *screen = open();
        EXPECT_FALSE(screen->mapModelToDate().isEmpty()) << "the cards show the reply";
        EXPECT_EQ(ui::Toast::visibleTexts(), failed);
        // The fetched records were not stored, so nothing is left unmarked.
        EXPECT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar()) << "nothing stored";
        // Removes the toast so later checks see only toasts shown after this point.
        qDeleteAll(_window->findChildren<ui::Toast *>());
    }
    // Dropping the cached reply makes the next open fetch again, storing the records while the
    // disk still has room.
    market::IpoCalendarStore::resetShared();
    qmtest::FullDiskScope disk;
    market::IpoCalendarScreen *screen = open();
    ASSERT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
    disk.setFull(true);
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历成功");
    // The calendar file is still written, with all five reminders.
    EXPECT_EQ(readCalendar().size(), 5);
    EXPECT_EQ(ui::Toast::visibleTexts(), failed);
    EXPECT_TRUE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar()) << "the mark was refused";

    qDeleteAll(_window->findChildren<ui::Toast *>());
    disk.setFull(false);
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历成功");
    // The retry rewrites the five reminders rather than adding five more.
    EXPECT_EQ(readCalendar().size(), 5) << "added again, not doubled";
    EXPECT_FALSE(core::storage::DatabaseStore::shareManager().didHasNewStocksAddToCalendar());
    EXPECT_TRUE(ui::Toast::visibleTexts().isEmpty());
}

TEST_F(NewStockCalendarTest, NothingDueStillSucceedsAndWritesNothing)
{
    // Two weeks on: every IPO of the reply lies in the past.
    foundation::Clock::setNow(calendarBeijing(kCalendarWednesday.addDays(14), 9));
    market::IpoCalendarScreen *screen = open();
    tapAdd(screen);
    EXPECT_EQ(takeAlert(), "添加日历成功");
    // With no reminder due, no calendar file is created.
    EXPECT_FALSE(QFile::exists(services::EventStore::calendarFilePath()));
}

TEST_F(NewStockCalendarTest, FailedFetchShowsSevenCardsWithoutIpos)
{
    // The gateway answers the IPO request with status 500.
    gateway().worldLists().setNewStocksFailStatus(500);
    auto *screen = new market::IpoCalendarScreen();
    _nav = show(new ui::ViewController());
    _nav->pushViewController(screen, false);
    // Checked right after the push without waiting: the seven cards exist even though the fetch
    // fails.
    ASSERT_EQ(screen->collectionView()->numberOfItemsInSection(0), 7);
    market::IpoCalendarCell *cell = card(screen, 2);
    ASSERT_NE(cell, nullptr);
    // With no IPO, the name tag reads "无" and the code tag "--".
    EXPECT_EQ(cell->card().tags[0].value, "无");
    EXPECT_EQ(cell->card().tags[1].value, "--");
}

} // namespace
