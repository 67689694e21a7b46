#include "Classes/StockDetail/StockScreen.h"

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockTabSection.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Classes/StockDetail/QuoteHeaderBlock.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStockScreen, "quillmere.stockdetail.screen")

using namespace stockscreen;
using stockdetail::style::kFall;
using stockdetail::style::kFlat;
using stockdetail::style::kRise;

QVNStockDetailViewController::QVNStockDetailViewController(QObject *parent)
    : QVNBaseStockDetailVC(parent)
    , _tabSection(std::make_unique<QVNStockDetailTabSection>(this))
{
}

QVNStockDetailViewController::~QVNStockDetailViewController()
{
    if (_refreshTimer)
        _refreshTimer->stop();
    cancelQuoteIfOwned();
    dispose();
    _disposables.dispose();
    if (_allLineView)
        _allLineView->endRefreshData();
    // Laid over a navigation stack, the panel belongs to the stack's view; unplaced, to nobody.
    if (_moreView) {
        if (_moreView->parentWidget())
            _moreView->removeFromSuperview();
        else
            delete _moreView.data();
    }
}

QVNScrollStocksDetailVC *QVNStockDetailViewController::myParentViewController() const
{
    return static_cast<QVNScrollStocksDetailVC *>(_pager.data());
}

void QVNStockDetailViewController::setMyParentViewController(QVNScrollStocksDetailVC *pager)
{
    _pager = pager;
}

void QVNStockDetailViewController::viewDidLoad()
{
    QVNBaseStockDetailVC::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    _viewModel = std::make_unique<QVNStockDetailViewModel>(this);
    view()->setClipsToBounds(true);
    addHeaderRefreshView();
    addHeadStockInfoView();
    ensureMoreView()->setHidden(true);

    _disposables += tableView()->didScroll().subscribe(
        [weak = QPointer<QVNStockDetailViewController>(this)](const QPointF &offset) {
            if (weak)
                weak->scrollViewDidScroll(offset);
        });
}

void QVNStockDetailViewController::viewWillLayoutSubviews()
{
    QVNBaseStockDetailVC::viewWillLayoutSubviews();
    // The whole view, in place of the base screen's top offset.
    tableView()->setFrame(view()->bounds());
}

void QVNStockDetailViewController::setupTitleView()
{
    _titleView = new QVNStockTitleView(ui::Screen::width());
    _titleView->setCode(sCode());
    navigationItem()->setTitleView(_titleView);
    _disposables += _titleView->clicks().subscribe([weak = QPointer<QVNStockDetailViewController>(this)](const rx::Unit &) {
        if (!weak)
            return;
        qCDebug(lcStockScreen) << "点击了";
        if (weak->_titleView->showsRzrqButton())
            weak->showRzrqDetailView();
    });
}

void QVNStockDetailViewController::addHeadStockInfoView()
{
    const QuoteHeaderBlock block = makeQuoteHeaderBlock(this, kHeaderContainerColor, true);
    _headView = block.headView;
    _allLineView = block.allLineView;

    _disposables += _allLineView->showCursorValue().subscribe(
        [weak = QPointer<QVNStockDetailViewController>(this)](bool showCursor) {
            if (!weak)
                return;
            weak->tableView()->setScrollEnabled(!showCursor);
            if (weak->myParentViewController())
                weak->myParentViewController()->setCanScroll(!showCursor);
        });

    tableView()->setTableHeaderView(block.container);

    _disposables += _headView->moreSignal().subscribe([weak = QPointer<QVNStockDetailViewController>(this)](const auto &) {
        if (weak)
            weak->showMoreView();
    });
}

QVNStockDetailMoreView *QVNStockDetailViewController::ensureMoreView()
{
    // A closed panel is on its way out: the next one is new.
    if (!_moreView || _moreView->isClosed()) {
        _moreView = new QVNStockDetailMoreView(QRectF(QPointF(), ui::Screen::bounds().size()), nullptr);
        if (_lastQuote)
            _moreView->configViewWithData(*_lastQuote);
    }
    return _moreView;
}

void QVNStockDetailViewController::viewDidAppear(bool animated)
{
    QVNBaseStockDetailVC::viewDidAppear(animated);
    if (_refreshTimer)
        _refreshTimer->deleteLater();
    _refreshTimer = new QTimer(this);
    _refreshTimer->setSingleShot(true);
    _refreshTimer->setInterval(kRefreshDelayMs);
    connect(_refreshTimer, &QTimer::timeout, this, &QVNStockDetailViewController::setCanRefresh);
    _refreshTimer->start();
}

void QVNStockDetailViewController::setCanRefresh()
{
    refreshSelf();
}

void QVNStockDetailViewController::refreshSelf()
{
    bindSubscribers();
    setShouldShowRzrqButton(false);
    _tabSection->refreshMonitor();
    if (marketType() == kMarketTypeAShare) {
        setWatchListImage(kAddImage);
        getPortiCodeMap();
    }
    fnd::Dispatch::mainAsync(this, [this] { loadDataSource(); });
}

void QVNStockDetailViewController::bindSubscribers()
{
    if (!_viewModel)
        return;
    if (_allStockInfoDisposable)
        dispose();
    _allStockInfoDisposable = _viewModel->getAllStockInfoSignal().subscribe(
        [weak = QPointer<QVNStockDetailViewController>(this)](const QVNWebSocketMessage &message) {
            if (weak)
                weak->showQuote(message);
        });
}

void QVNStockDetailViewController::showQuote(const QVNWebSocketMessage &message)
{
    const std::optional<QVNGatewayStockModel> quote = QVNStockDetailViewModel::quoteOf(message, sCode());
    if (!quote)
        return;
    const QVNGatewayStockModel &record = *quote;
    _lastQuote = record;

    setSName(record.ZhongWenJianCheng());
    _titleView->setName(sName());
    if (myParentViewController())
        myParentViewController()->setTitleName(sName());

    const double change = record.ZhangDie().toDouble();
    QColor color = kFlat;
    QString line;
    if (change > 0) {
        color = kRise;
        line = QString::asprintf("%0.2f +%0.2f %0.2f%%", record.ZuiXinJia().toDouble(), change,
                                 record.ZhangFu().toDouble());
    } else if (change < 0) {
        color = kFall;
        line = QString::asprintf("%0.2f %0.2f %0.2f%%", record.ZuiXinJia().toDouble(), change,
                                 record.ZhangFu().toDouble());
    }
    _titleView->setPriceLine(line, color);
    if (myParentViewController()) {
        myParentViewController()->setTitleZuiXinValue(line, color);
        myParentViewController()->setShouldShowRzrqButton(record.RongZiRongQuanBiaoJi());
    } else {
        setShouldShowRzrqButton(record.RongZiRongQuanBiaoJi());
    }

    _headView->configHeadView(record);
    if (_moreView)
        _moreView->configViewWithData(record);
}

void QVNStockDetailViewController::setShouldShowRzrqButton(bool show)
{
    if (_titleView)
        _titleView->setShouldShowRzrqButton(show);
}

void QVNStockDetailViewController::loadDataSource()
{
    if (!_viewModel)
        return;
    endRefresh();
    _viewModel->cancelAllSubscribe();
    _viewModel->getAllStockInfoByCode(sCode());
    _allLineView->refreshDataWithCode(sCode());
    if (marketType() != kMarketTypeAShare)
        return;
    _tabSection->loadDataSource();
}

void QVNStockDetailViewController::viewWillDisappear(bool animated)
{
    QVNBaseStockDetailVC::viewWillDisappear(animated);
    if (_refreshTimer) {
        _refreshTimer->stop();
        _refreshTimer->deleteLater();
        _refreshTimer = nullptr;
    }
    cancelQuoteIfOwned();
    // A screen off view takes no quotes: they would belong to whoever asked last.
    dispose();
}

void QVNStockDetailViewController::cancelQuoteIfOwned()
{
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void QVNStockDetailViewController::dispose()
{
    if (_allStockInfoDisposable) {
        _allStockInfoDisposable->dispose();
        _allStockInfoDisposable.reset();
    }
    if (_tabSection)
        _tabSection->dispose();
}

void QVNStockDetailViewController::clearAllData()
{
    dispose();
    dataSource().clear();
    _tabSection->clearAllData();
    if (_headView)
        _headView->clearHeaderViewData();
    if (_allLineView)
        _allLineView->endRefreshData();
    if (_titleView)
        _titleView->zuiXinLabel()->setText(QVNStockTitleView::kNoPriceLine);
    if (isViewLoaded())
        tableView()->reloadData();
}

void QVNStockDetailViewController::didReceiveMemoryWarning()
{
    QVNBaseStockDetailVC::didReceiveMemoryWarning();
    const bool wasBound = isQuoteBound();
    dispose();
    if (!wasBound)
        return;
    // Back on the main thread after the delay, and only while the screen is on view:
    // a screen off view takes no quotes.
    bindSubscribersAfterMemoryWarning([weak = QPointer<QVNStockDetailViewController>(this)] {
        if (weak && weak->appearanceState() == AppearanceState::Appeared)
            weak->bindSubscribers();
    });
}

void QVNStockDetailViewController::showMoreView()
{
    QVNStockDetailMoreView *panel = ensureMoreView();
    ui::NavigationController *navigation =
        myParentViewController() ? myParentViewController()->navigationController() : navigationController();
    if (navigation)
        navigation->addOverlayView(panel);
    else
        view()->addSubview(panel);
    panel->setHidden(false);
}

void QVNStockDetailViewController::scrollViewDidScroll(const QPointF &offset)
{
    const qreal threshold = scaled(kHeadHeight, ui::Screen::height());
    const int current = int(_titleView->titleScrollView()->contentOffset().y());
    const int row = int(QVNStockTitleView::kRowHeight);
    if (offset.y() > threshold && current != row)
        animateTitleTo(row);
    else if (offset.y() <= threshold && current != 0)
        animateTitleTo(0);
}

void QVNStockDetailViewController::animateTitleTo(qreal offset)
{
    ui::Animation::animate(this, QVNStockTitleView::kOffsetDuration, [this, offset] {
        _titleView->titleScrollView()->setContentOffset(QPointF(0, offset));
        if (myParentViewController())
            myParentViewController()->setTitleScrollViewOffset(QPointF(0, offset));
    });
}

// The watch-list button ------------------------------------------------------------

void QVNStockDetailViewController::setWatchListImage(const QString &imageName)
{
    const ui::Image image = ui::Image::named(imageName);
    if (myParentViewController())
        myParentViewController()->setRightNavigationItemBarImage(image, kWatchListTitle, kWatchListColor);
    else
        setRightNavigationItemBarImage(image, kWatchListTitle, kWatchListColor);
}

bool QVNStockDetailViewController::isFollowed() const
{
    return QVNPortifolioViewModel::shareViewmodel().getPortiCodeMap()->contains(sCode());
}

void QVNStockDetailViewController::getPortiCodeMap()
{
    QVNPortifolioViewModel &shared = QVNPortifolioViewModel::shareViewmodel();
    if (!shared.getPortiCodeMap()->isEmpty()) {
        if (isFollowed())
            setWatchListImage(kMinusImage);
        return;
    }
    // The load puts a new map in place; it is read again when the list has come.
    _disposables += shared.loadDataSource().subscribe(
        [weak = QPointer<QVNStockDetailViewController>(this)](const QList<QVNUserPortifolioModel> &) {
            if (weak && weak->isFollowed())
                weak->setWatchListImage(kMinusImage);
        },
        [](const rx::Error &) {});
}

void QVNStockDetailViewController::rightButtonClick(ui::View *)
{
    if (marketType() != kMarketTypeAShare || sCode().isEmpty())
        return;
    // The shared store changes the followed codes (and, logged out, the local table);
    // a change the server refuses leaves them and the icon as they were.
    _disposables += QVNPortifolioViewModel::shareViewmodel().switchFollowWithCode(sCode(), sName()).subscribe(
        [weak = QPointer<QVNStockDetailViewController>(this)](bool followed) {
            if (weak)
                weak->setWatchListImage(followed ? kMinusImage : kAddImage);
        });
}

// The tab section ------------------------------------------------------------------

void QVNStockDetailViewController::setScrollEnable(bool enable)
{
    if (myParentViewController())
        myParentViewController()->setCanScroll(enable);
    if (isViewLoaded())
        tableView()->setScrollEnabled(enable);
}

void QVNStockDetailViewController::pushViewController(ui::ViewController *controller)
{
    ui::NavigationController *navigation =
        myParentViewController() ? myParentViewController()->navigationController() : navigationController();
    if (navigation)
        navigation->pushViewController(controller, true);
    else
        delete controller; // nowhere to show it
}

int QVNStockDetailViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return _tabSection->numberOfSections();
}

int QVNStockDetailViewController::numberOfRowsInSection(ui::TableView *, int)
{
    return _tabSection->numberOfRows();
}

ui::TableViewCell *QVNStockDetailViewController::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                       const ui::IndexPath &indexPath)
{
    return _tabSection->cellForRow(*tableView, indexPath);
}

qreal QVNStockDetailViewController::heightForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    return _tabSection->heightForRow(*tableView, indexPath);
}

qreal QVNStockDetailViewController::heightForHeaderInSection(ui::TableView *, int)
{
    return _tabSection->heightForHeader();
}

ui::View *QVNStockDetailViewController::viewForHeaderInSection(ui::TableView *tableView, int)
{
    return _tabSection->viewForHeader(*tableView);
}

void QVNStockDetailViewController::willDisplayCell(ui::TableView *tableView, ui::TableViewCell *cell,
                                                   const ui::IndexPath &indexPath)
{
    _tabSection->willDisplayCell(*tableView, cell, indexPath);
}

void QVNStockDetailViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    _tabSection->didSelectRow(*tableView, indexPath);
}
