#pragma once

#include "Classes/Alerts/MonitorPostRecord.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/BaseView.h"
#include "Classes/Core/Models/InfluenceSourceCountRecord.h"
#include "Classes/Core/RealTime/StockNewsRecord.h"
#include "Classes/StockDetail/BaseEventMonitorScreen.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Classes/Themes/CapitalFlowRingView.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/UI/PieChartView.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>

namespace themes { class PieLegendRowView; }
namespace stockdetail { class StockScreen; }

namespace alerts {

// The event monitor ("异动") of one stock, embedded in the stock screen's first tab: a
// header with the 30-day influence set against the big-order capital flow, a bar
// between the influence split by medium (a pie with legend rows) and today's capital
// flow (a ring), and a bar of six media; then the posts of the selected medium, newest
// first.
//
// Each medium keeps its own list and loading state: a fetch is filed under the medium
// it was made for, whatever is selected when its reply comes. A medium is fetched when
// it is first selected after a refresh (or again after a failed or empty-handed fetch).
// Main thread only; the keyword colouring of microblog rows is the one thing done on
// another thread (by the cell).
class EventMonitorScreen : public stockdetail::BaseEventMonitorScreen, public ui::PieChartDataSource {
    Q_OBJECT
public:
    static constexpr int kMediaCount = 6;
    // Source types in the order of the media bar: 微博, 微信, 博客, 资讯, BBS, 股吧.
    static constexpr std::array<int, kMediaCount> kSourceTypes{4, 11, 3, 0, 1, 2};
    static constexpr int kMicroblogIndex = 0;
    static constexpr int kNewsIndex = 3;
    static constexpr int kCapitalFlowItem = 1; // "日内资金流向" of the capital bar
    static constexpr int kLegendTagBase = 97531;
    static constexpr qreal kCapitalFlowGrowth = 100;
    static constexpr char kLoadingText[] = "数据载入中...";
    static constexpr char kEmptyText[] = "该条目为空";

    explicit EventMonitorScreen(QObject *parent = nullptr);
    ~EventMonitorScreen() override;

    // BaseEventMonitorScreen
    [[nodiscard]] ui::View *getHeaderView() override;
    [[nodiscard]] qreal heightForHeadView() const override;
    void loadDataSource() override;
    void refreshView() override;
    void resetDataSources() override;
    [[nodiscard]] int numberOfRowsInSection(ui::TableView &tableView, int section) const override;
    [[nodiscard]] qreal heightForRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath) const override;
    [[nodiscard]] ui::TableViewCell *cellForRowAtIndexPath(ui::TableView &tableView,
                                                           const ui::IndexPath &indexPath) override;
    void willDisplayCell(ui::TableView &tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView &tableView, const ui::IndexPath &indexPath) override;
    void viewWillDisappear(bool animated) override;

    // ui::PieChartDataSource: the per-medium counts.
    int numberOfSlicesInPieChart() override;
    double valueForSliceAtIndex(int index) override;
    QColor colorForSliceAtIndex(int index) override;

    // The media bar's choice (a tap of another item): the source type follows, a medium
    // without posts is fetched (queued behind the tap), the host's table reloads at once.
    void selectMedium(int barIndex);
    // The capital bar's choice (a tap of another item).
    void selectCapitalItem(int index);

    [[nodiscard]] int currentSourceType() const { return _currentSourceType; }
    [[nodiscard]] int selectedMediumIndex() const { return _selectedMedium; }
    [[nodiscard]] bool isCapitalFlowSelected() const { return _capitalItem == kCapitalFlowItem; }
    [[nodiscard]] bool isLoading(int barIndex) const;
    // Whether the medium's list was filled since the last refresh.
    [[nodiscard]] bool hasList(int barIndex) const;
    [[nodiscard]] QList<MonitorPostRecord> postsOf(int barIndex) const;
    [[nodiscard]] QList<core::realtime::StockNewsRecord> newsList() const { return _media[kNewsIndex].news; }
    [[nodiscard]] QStringList abnormalKeywords() const { return _abnormalKeywords.value_or(QStringList()); }
    [[nodiscard]] QStringList allKeywords() const { return _allKeywords; }
    [[nodiscard]] QList<core::models::InfluenceSourceCountRecord> sliceDataSource() const { return _sliceDataSource; }
    [[nodiscard]] stockdetail::EventMonitorRequests *viewModel() const { return _viewModel; }

    [[nodiscard]] core::baseui::BaseView *headView() const { return _headView; }
    [[nodiscard]] themes::InfluenceColumnsView *powerColumnarView() const { return _powerColumnarView; }
    [[nodiscard]] component::SegmentedBarView *powerCapitalSegment() const { return _powerCapitalSegment; }
    [[nodiscard]] component::SegmentedBarView *segmentView() const { return _segmentView; }
    [[nodiscard]] ui::View *pieChartBackView() const { return _pieChartBackView; }
    [[nodiscard]] ui::PieChartView *pieChartView() const { return _pieChartView; }
    [[nodiscard]] themes::CapitalFlowRingView *capitalFlowView() const { return _capitalFlowView; }
    [[nodiscard]] QList<themes::PieLegendRowView *> legendRows() const;

    // Plain rules, the data of the screen.
    [[nodiscard]] static int sourceTypeOfIndex(int barIndex); // -1 outside the bar
    [[nodiscard]] static int indexOfSourceType(int sourceType); // -1 for no medium
    [[nodiscard]] static const std::array<QColor, 8> &arrAliceColor();
    // The highlight words of a stock: none without a readable word list; else the
    // words, the code without "SH" or "SZ" (the whole code without either), the name.
    [[nodiscard]] static QStringList keywordsOf(const std::optional<QStringList> &words, const QString &eCode,
                                                const QString &sName);
    // The shipped word list; none when it cannot be read.
    [[nodiscard]] static std::optional<QStringList> loadAbnormalKeywords(const QString &path);
    // Newest first by "releaseDate" (posts) or "date" (news); equal times keep the
    // reply's order; an unreadable time sorts last.
    [[nodiscard]] static QList<MonitorPostRecord> sortListWithArray(const QList<MonitorPostRecord> &posts);
    [[nodiscard]] static QList<core::realtime::StockNewsRecord> sortNewsList(const QList<core::realtime::StockNewsRecord> &news);
    // Post rows: none while today's capital flow is shown; the placeholder while loading
    // or with no posts.
    [[nodiscard]] static int rowCount(bool capitalFlowSelected, bool loading, qsizetype itemCount);
    [[nodiscard]] static qreal microblogRowHeight(const QString &summary, qreal screenWidth, qreal screenHeight);
    [[nodiscard]] static qreal postRowHeight(const QString &summary, qreal screenWidth);
    [[nodiscard]] static qreal newsRowHeight(qreal screenHeight);
    [[nodiscard]] static float headViewHeightOf(qreal screenWidth);
    [[nodiscard]] static QRectF legendFrame(int index, qreal screenWidth, qreal panelWidth);

private:
    struct Medium {
        bool filled = false; // a list arrived since the last refresh
        bool loading = false;
        QList<MonitorPostRecord> posts;
        QList<core::realtime::StockNewsRecord> news; // 资讯 only
        reactive::SerialDisposable fetch;
    };

    // Header (built once).
    void addTableHeaderView();
    ui::View *createPieChartView();
    void addDividerViewWithFrame(const QRectF &frame);
    void addPieChartIndicationView();
    void styleCapitalItem(int index, bool selected);
    void styleMediumItem(int index, bool selected);

    // Data.
    void bindSubscribers();
    void dispose();
    void getPowerInfo();
    void getTodayCapital();
    void getAbnormalDpt(int sourceType);
    void reloadTableView(int sourceType, const QJsonObject &reply);
    void endLoading(int sourceType);
    void reloadParentTable();
    [[nodiscard]] stockdetail::StockScreen *stockScreen() const;
    [[nodiscard]] qsizetype getItemsCount() const;

    QPointer<stockdetail::EventMonitorRequests> _viewModel;
    int _currentSourceType = 4;
    int _selectedMedium = kMicroblogIndex;
    int _capitalItem = 0;
    std::array<Medium, kMediaCount> _media;
    std::optional<QStringList> _abnormalKeywords;
    QStringList _allKeywords;
    QList<core::models::InfluenceSourceCountRecord> _sliceDataSource;

    QPointer<core::baseui::BaseView> _headView;
    QPointer<themes::InfluenceColumnsView> _powerColumnarView;
    QPointer<component::SegmentedBarView> _powerCapitalSegment;
    QPointer<component::SegmentedBarView> _segmentView;
    QPointer<ui::View> _pieChartBackView;
    QPointer<ui::PieChartView> _pieChartView;
    QPointer<themes::CapitalFlowRingView> _capitalFlowView;
    float _headViewHeight = 0;

    reactive::SerialDisposable _powerGroupStatsDispose;
    reactive::SerialDisposable _allPowerDispose;
    reactive::SerialDisposable _stockCapitalDispose;
    reactive::SerialDisposable _todayCapitalFlowDispose;
    reactive::SerialDisposable _junJiaDispose;
    reactive::CompositeDisposable _viewDisposables; // keep last
};

} // namespace alerts
