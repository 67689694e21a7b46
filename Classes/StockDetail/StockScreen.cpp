/*
 * One stock's screen. When it appears it waits kRefreshDelayMs, then binds the live quote, resets
 * the margin icon and watch-list image, and posts loadDataSource, which loads the quote section
 * and, for A-share stocks, the tab section's lists. Each quote reaches showQuote, which fills this
 * screen's title and, when a pager hosts the page, the pager's title, price line and margin flag
 * as well. When the screen leaves, it stops the quote, drops its subscriptions and plans a chart
 * stop for the next turn; that stop is skipped if the screen has come back by then. Every table
 * callback is answered by the StockTabSection, and scrolling past the quote header switches the
 * title row with an animation that the pager's title repeats.
 */
#include "Classes/StockDetail/StockScreen.h"

#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuoteSection.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"

#include <QLoggingCategory>

namespace stockdetail {

Q_LOGGING_CATEGORY(lcStockScreen, "qm.stockdetail.screen")

StockScreen::StockScreen(QObject *parent)
    : BaseStockScreen(parent)
    , _tabSection(std::make_unique<StockTabSection>(this))
{
}

StockScreen::~StockScreen()
{
    // The live quote stops, then the quote and tab-section subscriptions go, then the screen's own
    // disposables, all before endQuoteSection.
    if (QuoteSection *quote = quoteSection())
        quote->stopQuote();
    dispose();
    _disposables.dispose();
    // Charts and panel go before the tab section does.
    endQuoteSection();
}

StockPagerScreen *StockScreen::parentScreen() const
{
    // The cast holds because setParentScreen only ever stores a StockPagerScreen; the QPointer
    // makes this null once the pager is destroyed.
    return static_cast<StockPagerScreen *>(_pager.data());
}

void StockScreen::setParentScreen(StockPagerScreen *pager)
{
    _pager = pager;
}

void StockScreen::viewDidLoad()
{
    BaseStockScreen::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    view()->setClipsToBounds(true);
    addHeaderRefreshView();
    addHeadStockInfoView();

    // Each scroll of the table decides which title row shows (name, or the price line once the
    // header is gone).
    _disposables += tableView()->didScroll().subscribe(
        reactive::guard(this, [this](const QPointF &offset) {
            scrollViewDidScroll(offset);
        }));
}

void StockScreen::viewWillLayoutSubviews()
{
    BaseStockScreen::viewWillLayoutSubviews();
    // The whole view, in place of the base screen's top offset.
    tableView()->setFrame(view()->bounds());
}

void StockScreen::setupTitleView()
{
    // The title spans the full screen width and starts with the stock code on its second row.
    _titleView = new StockTitleView(ui::Screen::width());
    _titleView->setCode(sCode());
    navigationItem()->setTitleView(_titleView);
    // A title tap opens the margin popup only while the margin button is shown, that is, only
    // after a quote flagged the stock.
    _disposables += _titleView->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        qCDebug(lcStockScreen) << "点击了";
        if (_titleView->showsMarginButton())
            showMarginDetailView();
    }));
}

void StockScreen::addHeadStockInfoView()
{
    // The quote header and chart container, in one container that becomes the table's header view.
    ui::View *container = makeQuoteSection(this, screen_style::kHeaderContainerColor, true);

    // While the chart shows its cursor, neither this table nor the pager scrolls, so a drag moves
    // the cursor; both come back when the cursor hides.
    _disposables += chartContainerView()->showCursorValue().subscribe(
        reactive::guard(this, [this](bool showCursor) {
            tableView()->setScrollEnabled(!showCursor);
            if (parentScreen())
                parentScreen()->setCanScroll(!showCursor);
        }));

    tableView()->setTableHeaderView(container);

    _disposables += headView()->moreSignal().subscribe(reactive::guard(this, [this](const auto &) {
        showMoreView();
    }));
}

void StockScreen::viewDidAppear(bool animated)
{
    BaseStockScreen::viewDidAppear(animated);
    // Raising the count makes any chart stop that viewWillDisappear planned for the previous visit
    // do nothing.
    ++_appearances;
    // On the UI layer's clock (Animation::after), as the screen's transitions are.
    _refreshPending = true;
    // Each appearance gets a new wait number, and the delayed block runs only for the latest one.
    // Trace: appear (wait 1), leave after 0.2 s (counter 2), appear again (wait 3): the first
    // block finds 1 ≠ 3 and returns, and only the third's refreshes, 0.5 s after it.
    const quint64 wait = ++_refreshWait;
    ui::Animation::after(this, kRefreshDelayMs / 1000.0, [this, wait] {
        if (wait != _refreshWait || !_refreshPending)
            return;
        _refreshPending = false;
        setCanRefresh();
    });
}

void StockScreen::setCanRefresh()
{
    refreshSelf();
}

void StockScreen::refreshSelf()
{
    // Order: quote binding first, then the margin icon is hidden until a quote says otherwise,
    // then the monitor tab takes the current code.
    bindSubscribers();
    setShouldShowMarginButton(false);
    _tabSection->refreshMonitor();
    if (marketType() == core::baseui::MarketType::AShare) {
        // A-share only: the button starts as "add" and turns to "minus" once the followed codes
        // show this stock.
        setWatchListImage(kAddImage);
        getFollowedCodeMap();
    }
    // Posted to a later main-loop turn, after the subscribers above are bound.
    foundation::Dispatch::mainAsync(this, [this] { loadDataSource(); });
}

void StockScreen::bindSubscribers()
{
    QuoteSection *quote = quoteSection();
    if (!quote)
        return;
    // A second bind first drops the old one; this dispose also cancels the tab section's list
    // requests.
    if (quote->isQuoteBound())
        dispose();
    quote->bindQuote([this](const core::realtime::StockQuoteRecord &record) {
        showQuote(record);
    });
}

// The title's part of a quote; the section shows it in the header and the panel next.
void StockScreen::showQuote(const core::realtime::StockQuoteRecord &record)
{
    // The name comes from the quote itself, not from the list that opened the screen.
    setSName(record.ZhongWenJianCheng());
    _titleView->setName(sName());
    if (parentScreen())
        parentScreen()->setTitleName(sName());

    // The sign of ZhangDie picks colour and format. Example: price 10.5, change 0.3, percentage
    // 2.94 gives "10.50 +0.30 2.94%" in kRise; a change of −0.3 gives "10.50 -0.30 -2.94%" in
    // kFall; a change of exactly zero leaves the line empty in kFlat.
    const double change = record.ZhangDie().toDouble();
    QColor color = style::kFlat;
    QString line;
    if (change > 0) {
        color = style::kRise;
        line = QString::asprintf("%0.2f +%0.2f %0.2f%%", record.ZuiXinJia().toDouble(), change,
                                 record.ZhangFu().toDouble());
    } else if (change < 0) {
        color = style::kFall;
        line = QString::asprintf("%0.2f %0.2f %0.2f%%", record.ZuiXinJia().toDouble(), change,
                                 record.ZhangFu().toDouble());
    }
    _titleView->setPriceLine(line, color);
    // Hosted, the margin flag goes to the pager's title; alone, to this screen's title.
    if (parentScreen()) {
        parentScreen()->setTitleLatestValue(line, color);
        parentScreen()->setShouldShowMarginButton(record.RongZiRongQuanBiaoJi());
    } else {
        setShouldShowMarginButton(record.RongZiRongQuanBiaoJi());
    }
}

void StockScreen::setShouldShowMarginButton(bool show)
{
    // Does nothing while the title view has not been made.
    if (_titleView)
        _titleView->setShouldShowMarginButton(show);
}

void StockScreen::loadDataSource()
{
    QuoteSection *quote = quoteSection();
    if (!quote)
        return;
    // The header's pull-to-refresh is ended before the request goes out; markets other than
    // A-share stop after the quote.
    endRefresh();
    quote->load(sCode());
    if (marketType() != core::baseui::MarketType::AShare)
        return;
    _tabSection->loadDataSource();
}

void StockScreen::viewWillDisappear(bool animated)
{
    BaseStockScreen::viewWillDisappear(animated);
    // Clearing the pending flag and raising the wait number make a delayed refresh that has not
    // yet run do nothing.
    _refreshPending = false;
    ++_refreshWait;
    // A screen off view takes no quotes: they would belong to whoever asked last.
    if (QuoteSection *quote = quoteSection())
        quote->stopQuote();
    dispose();
    // Nor do its charts work while it is covered; what they show stays until it comes
    // back and asks again. On the next turn: the screen shown in its place has asked by
    // then (so nothing of its ids is cancelled), and a popped screen is gone, its charts
    // ending their ids as they go.
    const int appearance = _appearances;
    // Example: leaving with _appearances at 4; if viewDidAppear runs before this block, the count
    // is 5 and the charts keep refreshing.
    foundation::Dispatch::mainAsync(this, [this, appearance] {
        if (_appearances == appearance && chartContainerView())
            chartContainerView()->stopRefreshData();
    });
}

void StockScreen::dispose()
{
    if (QuoteSection *quote = quoteSection())
        quote->disposeQuote();
    if (_tabSection)
        _tabSection->dispose();
}

void StockScreen::clearAllData()
{
    // Subscriptions go first, so a late reply cannot refill the lists emptied below.
    dispose();
    dataSource().clear();
    _tabSection->clearAllData();
    if (QuoteHeaderView *head = headView())
        head->clearHeaderViewData();
    if (quotecharts::ChartContainerView *charts = chartContainerView())
        charts->endRefreshData();
    if (_titleView)
        _titleView->latestLabel()->setText(StockTitleView::kNoPriceLine);
    // Only a loaded view is reloaded; a page never shown keeps its view unbuilt.
    if (isViewLoaded())
        tableView()->reloadData();
}

void StockScreen::didReceiveMemoryWarning()
{
    BaseStockScreen::didReceiveMemoryWarning();
    // Read before dispose, which unbinds; a screen that was not bound is not bound again after the
    // warning.
    const bool wasBound = isQuoteBound();
    dispose();
    if (!wasBound)
        return;
    // Back on the main thread after the delay, and only while the screen is on view:
    // a screen off view takes no quotes.
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] {
        if (appearanceState() == AppearanceState::Appeared)
            bindSubscribers();
    }));
}

void StockScreen::showMoreView()
{
    QuoteSection *quote = quoteSection();
    if (!quote)
        return;
    // Hosted, the panel goes on the pager's navigation stack.
    quote->showMoreView(parentScreen() ? parentScreen()->navigationController()
                                                  : navigationController());
}

void StockScreen::scrollViewDidScroll(const QPointF &offset)
{
    // The threshold is 93/667 of the screen height: 93 points on a 667-point screen, about 113.2
    // on an 812-point one.
    const qreal threshold = screen_style::scaled(screen_style::kHeadHeight, ui::Screen::height());
    const int current = int(_titleView->titleScrollView()->contentOffset().y());
    const int row = int(StockTitleView::kRowHeight);
    // The checks against the current offset start an animation only when the row actually has to
    // change, not on every scroll event.
    if (offset.y() > threshold && current != row)
        animateTitleTo(row);
    else if (offset.y() <= threshold && current != 0)
        animateTitleTo(0);
}

void StockScreen::animateTitleTo(qreal offset)
{
    // The pager's title gets the same offset, so a hosted page's bar shows the same row.
    ui::Animation::animate(this, StockTitleView::kOffsetDuration, [this, offset] {
        _titleView->titleScrollView()->setContentOffset(QPointF(0, offset));
        if (parentScreen())
            parentScreen()->setTitleScrollViewOffset(QPointF(0, offset));
    });
}

// The watch-list button ------------------------------------------------------------

void StockScreen::setWatchListImage(const QString &imageName)
{
    const ui::Image image = ui::Image::named(imageName);
    // Hosted, the button lives in the pager's bar; alone, in this screen's.
    if (parentScreen())
        parentScreen()->setRightNavigationItemBarImage(image, kWatchListTitle, screen_style::kWatchListColor);
    else
        setRightNavigationItemBarImage(image, kWatchListTitle, screen_style::kWatchListColor);
}

bool StockScreen::isFollowed() const
{
    // Followed means the shared store's map of followed codes contains this code.
    return watchlist::WatchListStore::shared().getFollowedCodeMap()->contains(sCode());
}

void StockScreen::getFollowedCodeMap()
{
    watchlist::WatchListStore &shared = watchlist::WatchListStore::shared();
    // An empty map is treated like one not yet loaded, so an empty watch list triggers a load on
    // every refresh.
    if (!shared.getFollowedCodeMap()->isEmpty()) {
        if (isFollowed())
            setWatchListImage(kMinusImage);
        return;
    }
    // The load puts a new map in place; it is read again when the list has come.
    _disposables += shared.loadDataSource().subscribe(
        reactive::guard(this, [this](const QList<core::models::WatchedStockRecord> &) {
            // A failed load is ignored, and the button keeps the "add" image set in refreshSelf.
            if (isFollowed())
                setWatchListImage(kMinusImage);
        }),
        [](const reactive::Error &) {});
}

void StockScreen::rightButtonClick(ui::View *)
{
    // Only A-share stocks with a code can be followed; other clicks do nothing.
    if (marketType() != core::baseui::MarketType::AShare || sCode().isEmpty())
        return;
    // The shared store changes the followed codes (and, logged out, the local table);
    // a change the server refuses leaves them and the icon as they were.
    _disposables += watchlist::WatchListStore::shared().switchFollowWithCode(sCode(), sName()).subscribe(
        reactive::guard(this, [this](bool followed) {
            // The image follows the state that the store reports after the switch.
            setWatchListImage(followed ? kMinusImage : kAddImage);
        }),
        // Only the local table fails this way: its refused write leaves the icon as it was.
        reactive::guard(this, [this](const reactive::Error &error) {
            // The toast needs a window, so it is shown only when the view is loaded.
            if (isViewLoaded())
                ui::Toast::show(view()->window(), error.message);
        }));
}

// The tab section ------------------------------------------------------------------

void StockScreen::setScrollEnable(bool enable)
{
    // Both the pager's paging and the table's scrolling follow the monitor.
    if (parentScreen())
        parentScreen()->setCanScroll(enable);
    if (isViewLoaded())
        tableView()->setScrollEnabled(enable);
}

void StockScreen::pushViewController(ui::ViewController *controller)
{
    // Hosted pages push onto the pager's navigation controller; the pushed controller is taken
    // over either way.
    ui::NavigationController *navigation =
        parentScreen() ? parentScreen()->navigationController() : navigationController();
    if (navigation)
        navigation->pushViewController(controller, true);
    else
        delete controller; // nowhere to show it
}

int StockScreen::numberOfSectionsInTableView(ui::TableView *)
{
    // A single section, only for A-share stocks; its header is the tab bar and its rows depend on
    // the selected tab.
    return _tabSection->numberOfSections();
}

int StockScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return _tabSection->numberOfRows();
}

ui::TableViewCell *StockScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    return _tabSection->cellForRow(*tableView, indexPath);
}

qreal StockScreen::heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    return _tabSection->heightForRow(*tableView, indexPath);
}

qreal StockScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return _tabSection->heightForHeader();
}

ui::View *StockScreen::viewForHeaderInSection(ui::TableView *tableView, int)
{
    return _tabSection->viewForHeader(*tableView);
}

void StockScreen::willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell,
                                                   const ui::IndexPath &indexPath)
{
    _tabSection->willDisplayCell(*tableView, cell, indexPath);
}

void StockScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    _tabSection->didSelectRow(*tableView, indexPath);
}

} // namespace stockdetail
