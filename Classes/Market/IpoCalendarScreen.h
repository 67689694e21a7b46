#pragma once

#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Classes/Market/CalendarWeeks.h"
#include "Classes/Market/IpoCalendarStore.h"
#include "Platform/Services/EventStore.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDataSource.h"

#include <QPointer>

namespace component { class SegmentedBarView; }

namespace market {

// "新股日历": last, this or next week as seven day cards with the IPO of each day, and
// "添加日历", which puts a reminder for each IPO from today to next Friday into the
// phone's calendar. The weeks are fixed when the screen loads (Beijing days).
class IpoCalendarScreen : public core::baseui::BaseScreen,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr char kSuccessTitle[] = "添加日历成功";
    static constexpr char kFailureTitle[] = "添加日历失败";
    static constexpr char kAppLinkSetting[] = "QUILLMERE_APP_LINK";
    static constexpr char kDefaultAppLink[] = "quillmere://market/newStockCalendar";

    explicit IpoCalendarScreen(QObject *parent = nullptr);
    ~IpoCalendarScreen() override;

    // "添加日历".
    void rightButtonClick(ui::View *sender) override;
    // The reminders of one day's records (every IPO of the day).
    [[nodiscard]] QList<services::CalendarEvent> addCalendarEventByDateString(const QString &dateString) const;

    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] ui::CollectionView *collectionView() const { return _collectionView; }
    [[nodiscard]] const calendar_weeks::CalendarWeeks &weeks() const { return _weeks; }
    [[nodiscard]] const IpoCalendarStore::DayMap &mapModelToDate() const { return _mapModelToDate; }
    // The day text of card `item` in the selected week.
    [[nodiscard]] QString dayTextAt(int item) const;

    int numberOfItemsInSection(ui::CollectionView *collectionView, int section) override;
    ui::CollectionViewCell *cellForItemAtIndexPath(ui::CollectionView *collectionView,
                                                   const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadData();
    void segmentTapped(int index);
    [[nodiscard]] QList<core::models::IpoRecord> recordsOfDay(const QString &dateString) const;
    void saveReminders(const QList<services::CalendarEvent> &events);
    void showResult(bool success);
    // Marks the stored records added; a refused mark is told as a toast.
    void markAdded();

    IpoCalendarStore::DayMap _mapModelToDate;
    calendar_weeks::CalendarWeeks _weeks;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<ui::CollectionView> _collectionView;
    bool _adding = false;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace market
