/*
 * Runs the "新股日历" screen. viewDidLoad builds the week segment bar and the card collection, fills
 * the day map from IpoCalendarStore (its kept map, or a new request) and fixes the three weeks
 * from the clock. Each card's day is the selected week's anchor plus its item index, and its
 * record is found in _mapModelToDate by the day text. "添加日历" gathers reminders for the reminder
 * days, asks for calendar access, and saves them on the main thread before marking them added in
 * DatabaseStore.
 */
#include "Classes/Market/IpoCalendarScreen.h"

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/MarketClock/MarketClock.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Market/IpoCalendarCell.h"
#include "Classes/Market/MarketStyle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Screen.h"

namespace market {

namespace {

constexpr qreal kBarHeight = 30;
constexpr qreal kNavigationHeight = 64;
constexpr qreal kCardHeight = 100;
constexpr int kDaysPerWeek = 7;
const QString kCellIdentifier = QLatin1String(IpoCalendarCell::kIdentifier);

} // namespace

IpoCalendarScreen::IpoCalendarScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

// Detaching first leaves the collection view with no pointer to this screen while it is torn down.
IpoCalendarScreen::~IpoCalendarScreen()
{
    if (_collectionView) {
        _collectionView->setDataSource(nullptr);
        _collectionView->setDelegate(nullptr);
    }
}

void IpoCalendarScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("新股日历"));
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("添加日历"), kAccentBlue);
    view()->setBackgroundColor(Qt::black);

    const qreal w = ui::Screen::width();
    const qreal h = ui::Screen::height();
    // Index 1, "本周", starts selected; dayTextAt falls back to the same index when the bar is gone.
    _segmentView = component::SegmentedBarView::initUnderLineWithFrame(QRectF(0, 0, w, kBarHeight), 1,
                                                          {QStringLiteral("上周"), QStringLiteral("本周"),
                                                           QStringLiteral("下周")},
                                                          view());
    _segmentView->setUnderlineColor(kTextGrey);
    _segmentView->setIndicatorColor(kAccentBlue);
    _segmentView->setTextColor(Qt::white);
    _segmentView->setTextColor(kAccentBlue, 1);
    _segmentView->setBackgroundColor(Qt::black);
    // The guard ties the handler to this screen, and a tap without an item is ignored.
    _disposables.add(_segmentView->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *item) {
        if (item)
            segmentTapped(item->tag());
    })));

    ui::CollectionViewFlowLayout layout;
    // A 375-wide screen gives cards 355 wide, 10 of margin on each side.
    layout.itemSize = QSizeF(qreal(float(w - 20)), kCardHeight);
    layout.sectionInset = QMarginsF(10, 10, 10, 0);
    _collectionView = new ui::CollectionView(layout, view());
    // The list fills what the navigation bar and segment bar leave: on a 667-high screen, 667 − 64
    // − 30 = 573.
    _collectionView->setFrame(0, kBarHeight, w, h - kNavigationHeight - kBarHeight);
    _collectionView->setBackgroundColor(Qt::black);
    _collectionView->registerCellFactory(kCellIdentifier,
                                         [](const QString &id) { return new IpoCalendarCell(id); });
    _collectionView->setDataSource(this);
    _collectionView->setDelegate(this);

    loadData();
    // The weeks are taken once here, so they stay put while the screen stays open.
    _weeks = calendar_weeks::weeksFor(foundation::Clock::now());
}

void IpoCalendarScreen::loadData()
{
    IpoCalendarStore &model = IpoCalendarStore::shared();
    // A kept, non-empty map is shown with no request; an empty or cleared one falls through to
    // getNewStocks.
    if (model.dictMapToDate() && !model.dictMapToDate()->isEmpty()) {
        _mapModelToDate = *model.dictMapToDate();
        _collectionView->reloadData();
        return;
    }
    // The subscription lives in _disposables and, through the guard, ends with the screen.
    _disposables.add(model.getNewStocks().subscribe(
        reactive::guard(this, [this](const IpoCalendarStore::DayMap &map) {
            _mapModelToDate = map;
            _collectionView->reloadData();
            // The cards show the reply; the user is told that it was not kept.
            if (IpoCalendarStore::shared().lastSaveFailed())
                showWriteFailed(view());
        }),
        // The cards stay without IPOs.
        [](const reactive::Error &) {}));
}

void IpoCalendarScreen::segmentTapped(int index)
{
    // Only a real change swaps the text colours, new index blue and old one grey; the reload then
    // shows the chosen week.
    const int selected = _segmentView->selectedIndex();
    if (index != selected) {
        _segmentView->setTextColor(kAccentBlue, index);
        _segmentView->setTextColor(kTextGrey, selected);
    }
    _segmentView->setSelectedIndex(index);
    _collectionView->reloadData();
}

QString IpoCalendarScreen::dayTextAt(int item) const
{
    const int week = _segmentView ? _segmentView->selectedIndex() : 1;
    return calendar_weeks::dayText(_weeks.anchor(week).addDays(item));
}

int IpoCalendarScreen::numberOfItemsInSection(ui::CollectionView *, int)
{
    // Always seven cards, one per day from the week's anchor.
    return kDaysPerWeek;
}

ui::CollectionViewCell *IpoCalendarScreen::cellForItemAtIndexPath(ui::CollectionView *collectionView,
                                                                      const ui::IndexPath &indexPath)
{
    // A dequeue that yields nothing or another cell type gets a fresh card.
    auto *cell = qobject_cast<IpoCalendarCell *>(collectionView->dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = new IpoCalendarCell();
    const int week = _segmentView->selectedIndex();
    const QDate day = _weeks.anchor(week).addDays(indexPath.row);
    const QString text = calendar_weeks::dayText(day);
    const QDate today = core::marketclock::today();
    // Set before setupCellWithDate, whose recompute reads the day type.
    cell->setDayType(calendar_weeks::dayType(week, day, today));
    const auto record = _mapModelToDate.constFind(text);
    // A day without a record gets the grey placeholder card.
    cell->setupCellWithDate(text, record == _mapModelToDate.cend() ? std::nullopt : std::optional(*record));
    return cell;
}

QList<core::models::IpoRecord> IpoCalendarScreen::recordsOfDay(const QString &dateString) const
{
    // The date map keeps one record per day; the view model keeps them all.
    const QList<core::models::IpoRecord> all = IpoCalendarStore::shared().recordsByDate().value(dateString);
    // Falls back to the one record of the screen's own map when the store holds no list for that
    // day.
    if (!all.isEmpty())
        return all;
    const auto record = _mapModelToDate.constFind(dateString);
    return record == _mapModelToDate.cend() ? QList<core::models::IpoRecord>() : QList<core::models::IpoRecord>{*record};
}

QList<services::CalendarEvent> IpoCalendarScreen::addCalendarEventByDateString(const QString &dateString) const
{
    QList<services::CalendarEvent> events;
    const QDate day = QDate::fromString(dateString, QStringLiteral("yyyy/MM/dd"));
    // A day text that does not parse gives no reminders.
    if (!day.isValid())
        return events;
    // The link in the notes comes from configuration, or the default constant when unset.
    const QString link = foundation::Config::setting(kAppLinkSetting, QLatin1String(kDefaultAppLink));
    for (const core::models::IpoRecord &record : recordsOfDay(dateString)) {
        services::CalendarEvent event;
        // One reminder per record and day: adding again replaces it instead of doubling it.
        event.uid = QStringLiteral("ipo-%1-%2@quillmere")
                        .arg(record.eCode.isEmpty() ? record.ipoCode : record.eCode,
                             day.toString(QStringLiteral("yyyyMMdd")));
        event.title = QStringLiteral("新股申购  %1 %2 青榕盯盘").arg(record.name, record.ipoCode);
        event.notes = QStringLiteral("%1 %2 -青榕盯盘 %3").arg(record.name, record.ipoCode, link);
        // Start and end are the same moment, and offset 0 rings the alarm at that start.
        event.startDate = calendar_weeks::subscriptionStart(day);
        event.endDate = event.startDate;
        event.alarmOffsets = {0};
        events.append(event);
    }
    return events;
}

void IpoCalendarScreen::rightButtonClick(ui::View *)
{
    // A tap while an access request is pending is dropped.
    if (_adding)
        return;
    core::storage::DatabaseStore &store = core::storage::DatabaseStore::shareManager();
    // When the store reports false, success is shown and nothing is put in the calendar.
    if (!store.didHasNewStocksAddToCalendar()) {
        showResult(true);
        return;
    }
    QList<services::CalendarEvent> events;
    const QDate today = core::marketclock::today();
    for (const QDate &day : calendar_weeks::reminderDays(_weeks, today))
        events += addCalendarEventByDateString(calendar_weeks::dayText(day));
    // With nothing to remind of, the mark is still set and success shown.
    if (events.isEmpty()) {
        markAdded();
        showResult(true);
        return;
    }
    _adding = true;
    // Guarded here, on the main thread: the answer comes on a pool thread, and the events
    // are built and saved on the main one.
    const auto answered = reactive::guard(this, [this, events](bool granted) {
        // Cleared on either answer, so a refusal allows another try.
        _adding = false;
        if (!granted) {
            showResult(false);
            return;
        }
        saveReminders(events);
    });
    // The access answer is posted to the main thread, where the guarded handler runs.
    services::EventStore().requestAccessToEvents([answered](bool granted, const QString &) {
        foundation::Dispatch::mainAsync(nullptr, [answered, granted] { answered(granted); });
    });
}

void IpoCalendarScreen::saveReminders(const QList<services::CalendarEvent> &events)
{
    services::EventStore store;
    // Each event is copied to take the default calendar; the first failure stops the loop, and
    // events already saved stay in the calendar.
    for (services::CalendarEvent event : events) {
        event.calendar = store.defaultCalendarForNewEvents();
        QString error;
        if (!store.saveEvent(event, &error)) {
            qWarning("IPO reminder not saved: %s", qPrintable(error));
            showResult(false);
            return;
        }
    }
    qInfo("保存成功");
    markAdded();
    showResult(true);
}

void IpoCalendarScreen::markAdded()
{
    // The reminders are in the calendar whatever the table says: the success stands. A
    // mark the table refused only makes the next tap add them again (one per record and
    // day, replaced, not doubled); the user is told it was not kept.
    if (!core::storage::DatabaseStore::shareManager().setHasAddToCalendar())
        showWriteFailed(view());
}

// One alert with a single "确定" button, titled from the success or failure constant, shown over the
// full screen.
void IpoCalendarScreen::showResult(bool success)
{
    auto *alert = new ui::AlertController(QString::fromUtf8(success ? kSuccessTitle : kFailureTitle), QString());
    alert->addAction(ui::AlertAction(QStringLiteral("确定"), ui::AlertAction::Style::Cancel));
    alert->setModalPresentationStyle(ui::ViewController::ModalPresentationStyle::OverFullScreen);
    presentViewController(alert, true);
}

} // namespace market
