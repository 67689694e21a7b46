#pragma once

#include "Classes/Core/RealTime/StockQuoteRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/BaseStockScreen.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Platform/Reactive/Disposable.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace stockdetail {

class StockPagerScreen;
class StockTabSection;

// The screen of one stock: the live quote header over the chart container (the
// table's header), a two-line title (name; code, or the price line once the header
// has scrolled away) and, for A-share stocks, the watch-list button "自选".
//
// Used alone on a navigation stack, or as a page of the stock pager, which then
// shows the title, price line, margin icon and watch-list button in its own bar.
//
// Nothing is requested until 0.5 s after the screen appears; leaving earlier asks
// for nothing. The screen takes only quotes of its own code, and only while it is
// on view; it cancels the live quote (request 17) when it leaves or goes away, but
// only while it is the screen that asked for it last.
class StockScreen : public BaseStockScreen {
    Q_OBJECT
public:
    static constexpr int kRefreshDelayMs = 500;
    static inline const QString kWatchListTitle = QStringLiteral("自选");
    static inline const QString kAddImage = QStringLiteral("add_1.png");
    static inline const QString kMinusImage = QStringLiteral("minus_1.png");

    explicit StockScreen(QObject *parent = nullptr);
    ~StockScreen() override;

    // The hosting pager; empty for a screen of its own. Not owned.
    [[nodiscard]] StockPagerScreen *parentScreen() const;
    void setParentScreen(StockPagerScreen *pager);

    // Requests the quote (after cancelling request 17) and the charts.
    void loadDataSource() override;
    // The watch-list button: follows or unfollows the stock.
    void rightButtonClick(ui::View *sender) override;
    void didReceiveMemoryWarning() override;

    // Stops a page that is no longer current: drops its subscriptions and shows dashes.
    void clearAllData();
    // Subscribes to the live quote again (dropping the old subscription first).
    void bindSubscribers();
    void dispose();
    // The quote panel, over the navigation stack (the pager's when hosted).
    void showMoreView();

    [[nodiscard]] StockTitleView *titleView() const { return _titleView; }
    [[nodiscard]] bool isRefreshPending() const { return _refreshPending; }

    // The tab section below the charts (A-share screens): tab bar, lists, monitor, F10.
    [[nodiscard]] StockTabSection *tabSection() const { return _tabSection.get(); }
    // The embedded monitor's calls: table (and, when hosted, pager) scrolling while its
    // chart shows a cursor; a screen it opens, on the pager's stack when hosted.
    void setScrollEnable(bool enable);
    void pushViewController(ui::ViewController *controller);

    // The table: the tab section's rows.
    int numberOfSectionsInTableView(ui::TableView *tableView) override;
    int numberOfRowsInSection(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeaderInSection(ui::TableView *tableView, int section) override;
    ui::View *viewForHeaderInSection(ui::TableView *tableView, int section) override;
    void willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell, const ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTitleView();
    void addHeadStockInfoView();
    void setCanRefresh();
    void refreshSelf();
    void showQuote(const core::realtime::StockQuoteRecord &record);
    void setShouldShowMarginButton(bool show);
    void scrollViewDidScroll(const QPointF &offset);
    void animateTitleTo(qreal offset);
    // The watch-list button.
    void getFollowedCodeMap();
    void setWatchListImage(const QString &imageName);
    [[nodiscard]] bool isFollowed() const;

    QPointer<ui::ViewController> _pager; // a StockPagerScreen
    QPointer<StockTitleView> _titleView;
    bool _refreshPending = false;
    quint64 _refreshWait = 0; // the appearance being waited for; a wait of an earlier one does nothing
    int _appearances = 0; // a stop planned on leaving is dropped once the screen is back
    std::unique_ptr<StockTabSection> _tabSection;
    reactive::CompositeDisposable _disposables; // keep last: stops callbacks first
};

} // namespace stockdetail
