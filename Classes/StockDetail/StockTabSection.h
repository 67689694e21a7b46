#pragma once

#include "Classes/Core/RealTime/AnnouncementRecord.h"
#include "Classes/Core/RealTime/ResearchReportRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/IndexPath.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

namespace component { class SegmentedBarView; }
namespace ui {
class TableView;
class TableViewCell;
class View;
}

namespace stockdetail {

class EventMonitorRequests;
class BaseEventMonitorScreen;
class F10Tab;
class StockScreen;

// The tab section of an A-share stock screen, below its quote header and charts: the
// tab bar "异动", "新闻", "公告", "研报", "概况(F10)" (the table's only section header,
// pinned once the header has scrolled away) and the rows of the selected tab.
//
// The screen owns one section and forwards its table's questions and its loading,
// clearing and disposing here. The section owns the tab bar, the embedded abnormal-move
// monitor, the three lists and the F10 tab; they live as long as the screen, and the
// selected tab survives clearing.
//
// News merges the vendor's list with the maker's abnormal-move posts: of one request,
// whichever reply comes first is shown alone as it came; the second is appended and the
// whole sorted newest first. A failed request changes nothing. Main thread only.
class StockTabSection : public QObject {
    Q_OBJECT
public:
    enum Tab : int { Monitor = 0, News = 1, Announcements = 2, Reports = 3, F10 = 4 };
    static inline const QStringList kTitles = {QStringLiteral("异动"), QStringLiteral("新闻"), QStringLiteral("公告"),
                                               QStringLiteral("研报"), QStringLiteral("概况(F10)")};
    static constexpr char kMonitorCellIdentifier[] = "dynamicMonitorCell";
    // Announcement and report rows; the last one stretches over free space (below).
    static constexpr float kListRowHeight = 85;
    // The last row of 公告 stretches when there is any free space; of 研报 only past one row.
    static constexpr float kGongGaoStretchThreshold = 0;
    static constexpr float kYanBaoStretchThreshold = 85;

    explicit StockTabSection(StockScreen *screen);
    ~StockTabSection() override;

    // The tab bar, made on first use; its selected index is the selected tab.
    [[nodiscard]] component::SegmentedBarView *segmentView();
    [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
    // What a tap on item `tag` does: nothing for the selected tab; otherwise the item
    // colours change and the tab shows (a list with items at once, an empty one once
    // requested, the monitor refreshed, the F10 page chosen).
    void selectTab(int tag);

    // The embedded monitor, made on first use (code, name, parent, refreshed).
    [[nodiscard]] BaseEventMonitorScreen *eventMonitorScreen();
    [[nodiscard]] bool hasMonitor() const;
    [[nodiscard]] EventMonitorRequests &dynMonitorViewModel() { return *_dynMonitorViewModel; }
    [[nodiscard]] F10Tab &f10Tab() { return *_f10Tab; }

    // The lists of tabs 1 to 3.
    [[nodiscard]] const QList<core::realtime::StockNewsRecord> &newsDataSource() const { return _news; }
    void setNewsDataSource(const QList<core::realtime::StockNewsRecord> &items) { _news = items; }
    [[nodiscard]] const QList<core::realtime::AnnouncementRecord> &announcementDataSource() const { return _gonggao; }
    void setAnnouncementDataSource(const QList<core::realtime::AnnouncementRecord> &items) { _gonggao = items; }
    [[nodiscard]] const QList<core::realtime::ResearchReportRecord> &reportDataSource() const { return _yanbao; }
    void setReportDataSource(const QList<core::realtime::ResearchReportRecord> &items) { _yanbao = items; }

    // Requests; each first drops the previous request of its kind.
    void getNews();
    void getGongGao();
    void getYanBao();
    // Sorts the news newest first (by "date" as a whole number) and reloads.
    void sortNews();

    // The screen's loading, after its quote and charts: the three lists whatever tab is
    // selected, the F10 page on tab 4, the monitor on tab 0 (once it exists).
    void loadDataSource();
    // The screen's delayed refresh: on tab 0 the existing monitor is refreshed.
    void refreshMonitor();
    // Drops the list requests still awaited and resets the monitor's lists.
    void dispose();
    // Empties the lists (and F10's); the selected tab stays.
    void clearAllData();

    // The table's questions for the section.
    [[nodiscard]] int numberOfSections() const;
    [[nodiscard]] int numberOfRows();
    [[nodiscard]] qreal heightForRow(ui::TableView &tableView, const ui::IndexPath &indexPath);
    [[nodiscard]] qreal heightForHeader() const;
    // A holder the table may delete on its next reload; the tab bar moves into it.
    [[nodiscard]] ui::View *viewForHeader(ui::TableView &tableView);
    [[nodiscard]] ui::TableViewCell *cellForRow(ui::TableView &tableView, const ui::IndexPath &indexPath);
    void willDisplayCell(ui::TableView &tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath);
    void didSelectRow(ui::TableView &tableView, const ui::IndexPath &indexPath);

    // Height of row `row` of a 公告 or 研报 list of `count` items on a screen `screenHeight`
    // high: 85, the last row stretched to fill the screen below the bar when the free
    // space is above `threshold`.
    [[nodiscard]] static qreal listRowHeight(qsizetype count, int row, qreal screenHeight, float threshold);

private:
    void reloadTable();
    void takeNews(const std::shared_ptr<bool> &firstReply, const QList<core::realtime::StockNewsRecord> &items);
    void openNews(const core::realtime::StockNewsRecord &item);
    void openDocument(const QString &address, const QString &title);
    [[nodiscard]] qsizetype listCount(int tab) const;

    QPointer<StockScreen> _screen;
    QPointer<component::SegmentedBarView> _segmentView;
    int _selectedIndex = Monitor;
    QPointer<BaseEventMonitorScreen> _monitor;
    std::unique_ptr<EventMonitorRequests> _dynMonitorViewModel;
    std::unique_ptr<F10Tab> _f10Tab;
    QList<core::realtime::StockNewsRecord> _news;
    QList<core::realtime::AnnouncementRecord> _gonggao;
    QList<core::realtime::ResearchReportRecord> _yanbao;
    reactive::SerialDisposable _newsDisposable;
    reactive::SerialDisposable _postsDisposable;
    reactive::SerialDisposable _announcementDisposable;
    reactive::SerialDisposable _reportDisposable;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace stockdetail
