#include "Classes/StockDetail/IndexScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderBlock.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

namespace stockdetail {

namespace {

const QColor kContainerColor{0, 0, 0};

} // namespace

IndexScreen::IndexScreen(QObject *parent)
    : core::BaseListScreen(parent)
{
}

IndexScreen::~IndexScreen()
{
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
    dispose();
    _disposables.dispose();
    if (_chartContainerView)
        _chartContainerView->endRefreshData();
    if (_moreView) {
        if (_moreView->parentWidget())
            _moreView->removeFromSuperview();
        else
            delete _moreView.data();
    }
}

void IndexScreen::viewDidLoad()
{
    core::BaseListScreen::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    _viewModel = std::make_unique<StockDetailRequests>(this);
    addHeadView();

    _disposables += _chartContainerView->showCursorValue().subscribe(reactive::guard(this, [this](bool showCursor) {
        tableView()->setScrollEnabled(!showCursor);
    }));
    _disposables += _headView->moreSignal().subscribe(reactive::guard(this, [this](const auto &) {
        showMoreView();
    }));
    ensureMoreView()->setHidden(true);
}

void IndexScreen::setupTitleView()
{
    // The stock title's look, without its price line.
    const qreal width = ui::Screen::width() - 2 * StockTitleView::kSideInset;
    auto *title = new ui::View();
    title->setFrame(StockTitleView::kSideInset, 0, width, StockTitleView::kHeight);

    _nameLabel = new ui::Label(title);
    _nameLabel->setFrame(0, 0, width, StockTitleView::kRowHeight);
    _nameLabel->setFont(core::adaptiveFont(StockTitleView::kNameFontSize));
    _nameLabel->setTextColor(StockTitleView::kNameColor);
    _nameLabel->setTextAlignment(Qt::AlignCenter);
    _nameLabel->setText(_sName);

    _codeLabel = new ui::Label(title);
    _codeLabel->setFrame(0, StockTitleView::kRowHeight, width, StockTitleView::kRowHeight);
    _codeLabel->setFont(core::adaptiveFont(StockTitleView::kLineFontSize));
    _codeLabel->setTextColor(StockTitleView::kCodeColor);
    _codeLabel->setTextAlignment(Qt::AlignCenter);
    _codeLabel->setText(StockTitleView::codeWithoutMarket(_sCode));

    navigationItem()->setTitleView(title);
}

void IndexScreen::addHeadView()
{
    // No owning stock screen: header and charts read as A-share whatever the index.
    const QuoteHeaderBlock block = makeQuoteHeaderBlock(nullptr, kContainerColor, false);
    _headView = block.headView;
    _chartContainerView = block.chartContainerView;
    _chartContainerView->setIsIndex(true);
    tableView()->setTableHeaderView(block.container);
}

QuotePanelView *IndexScreen::ensureMoreView()
{
    // A closed panel is on its way out: the next one is new.
    if (!_moreView || _moreView->isClosed()) {
        _moreView = new QuotePanelView(QRectF(QPointF(), ui::Screen::bounds().size()), nullptr);
        if (_lastQuote)
            _moreView->configViewWithData(*_lastQuote);
    }
    return _moreView;
}

void IndexScreen::showMoreView()
{
    QuotePanelView *panel = ensureMoreView();
    if (ui::NavigationController *navigation = navigationController())
        navigation->addOverlayView(panel);
    else
        view()->addSubview(panel);
    panel->setHidden(false);
}

void IndexScreen::viewWillLayoutSubviews()
{
    core::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void IndexScreen::viewDidAppear(bool animated)
{
    core::BaseListScreen::viewDidAppear(animated);
    if (!_allStockInfoDisposable)
        bindSubscribers();
    loadDataSource();
}

void IndexScreen::bindSubscribers()
{
    _allStockInfoDisposable = _viewModel->getAllStockInfoSignal().subscribe(
        reactive::guard(this, [this](const core::MarketReplyRecord &message) {
            showQuote(message);
        }));
}

void IndexScreen::showQuote(const core::MarketReplyRecord &message)
{
    const std::optional<core::StockQuoteRecord> quote = StockDetailRequests::quoteOf(message, _sCode);
    if (!quote)
        return;
    const core::StockQuoteRecord &record = *quote;
    _lastQuote = record;
    _headView->configHeadView(record);
    if (_moreView)
        _moreView->configViewWithData(record);
}

void IndexScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    endRefresh();
    _viewModel->cancelAllSubscribe();
    _viewModel->getAllStockInfoByCode(_sCode);
    // With the name, so that an index chart's capital request carries it.
    _chartContainerView->refreshDataWithCode(_sCode, _sName);
}

void IndexScreen::viewWillDisappear(bool animated)
{
    core::BaseListScreen::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
    dispose();
    _chartContainerView->endRefreshData();
}

void IndexScreen::dispose()
{
    if (_allStockInfoDisposable) {
        _allStockInfoDisposable->dispose();
        _allStockInfoDisposable.reset();
    }
}

} // namespace stockdetail
