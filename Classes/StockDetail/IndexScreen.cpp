#include "Classes/StockDetail/IndexScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/StockDetail/QuoteHeaderView.h"
#include "Classes/StockDetail/QuotePanelView.h"
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Classes/StockDetail/StockTitleView.h"
#include "Classes/StockDetail/QuoteHeaderBlock.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

using namespace stockscreen;

namespace {

constexpr qreal kTitleHeight = 44;
constexpr qreal kRowHeight = 22;
constexpr int kNameFontSize = 22;
constexpr int kCodeFontSize = 12;
const QColor kNameColor{255, 255, 255};
const QColor kCodeColor{128, 128, 128}; // the system grey, 50 % white
const QColor kContainerColor{0, 0, 0};

} // namespace

QVNIndexDetailVC::QVNIndexDetailVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNIndexDetailVC::~QVNIndexDetailVC()
{
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
    dispose();
    _disposables.dispose();
    if (_allLineView)
        _allLineView->endRefreshData();
    if (_moreView) {
        if (_moreView->parentWidget())
            _moreView->removeFromSuperview();
        else
            delete _moreView.data();
    }
}

void QVNIndexDetailVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    setBackNavigationItem();
    setupTitleView();
    _viewModel = std::make_unique<QVNStockDetailViewModel>(this);
    addHeadView();

    _disposables += _allLineView->showCursorValue().subscribe([weak = QPointer<QVNIndexDetailVC>(this)](bool showCursor) {
        if (weak)
            weak->tableView()->setScrollEnabled(!showCursor);
    });
    _disposables += _headView->moreSignal().subscribe([weak = QPointer<QVNIndexDetailVC>(this)](const auto &) {
        if (weak)
            weak->showMoreView();
    });
    ensureMoreView()->setHidden(true);
}

void QVNIndexDetailVC::setupTitleView()
{
    const qreal width = ui::Screen::width() - 2 * QVNStockTitleView::kSideInset;
    auto *title = new ui::View();
    title->setFrame(QVNStockTitleView::kSideInset, 0, width, kTitleHeight);

    _nameLabel = new ui::Label(title);
    _nameLabel->setFrame(0, 0, width, kRowHeight);
    _nameLabel->setFont(qvnAdaptFontWithSize(kNameFontSize));
    _nameLabel->setTextColor(kNameColor);
    _nameLabel->setTextAlignment(Qt::AlignCenter);
    _nameLabel->setText(_sName);

    _codeLabel = new ui::Label(title);
    _codeLabel->setFrame(0, kRowHeight, width, kRowHeight);
    _codeLabel->setFont(qvnAdaptFontWithSize(kCodeFontSize));
    _codeLabel->setTextColor(kCodeColor);
    _codeLabel->setTextAlignment(Qt::AlignCenter);
    _codeLabel->setText(QVNStockTitleView::codeWithoutMarket(_sCode));

    navigationItem()->setTitleView(title);
}

void QVNIndexDetailVC::addHeadView()
{
    // No owning stock screen: header and charts read as A-share whatever the index.
    const QuoteHeaderBlock block = makeQuoteHeaderBlock(nullptr, kContainerColor, false);
    _headView = block.headView;
    _allLineView = block.allLineView;
    _allLineView->setIsIndex(true);
    tableView()->setTableHeaderView(block.container);
}

QVNStockDetailMoreView *QVNIndexDetailVC::ensureMoreView()
{
    // A closed panel is on its way out: the next one is new.
    if (!_moreView || _moreView->isClosed()) {
        _moreView = new QVNStockDetailMoreView(QRectF(QPointF(), ui::Screen::bounds().size()), nullptr);
        if (_lastQuote)
            _moreView->configViewWithData(*_lastQuote);
    }
    return _moreView;
}

void QVNIndexDetailVC::showMoreView()
{
    QVNStockDetailMoreView *panel = ensureMoreView();
    if (ui::NavigationController *navigation = navigationController())
        navigation->addOverlayView(panel);
    else
        view()->addSubview(panel);
    panel->setHidden(false);
}

void QVNIndexDetailVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void QVNIndexDetailVC::viewDidAppear(bool animated)
{
    QVNBaseTableViewVC::viewDidAppear(animated);
    if (!_allStockInfoDisposable)
        bindSubscribers();
    loadDataSource();
}

void QVNIndexDetailVC::bindSubscribers()
{
    _allStockInfoDisposable = _viewModel->getAllStockInfoSignal().subscribe(
        [weak = QPointer<QVNIndexDetailVC>(this)](const QVNWebSocketMessage &message) {
            if (weak)
                weak->showQuote(message);
        });
}

void QVNIndexDetailVC::showQuote(const QVNWebSocketMessage &message)
{
    const std::optional<QVNGatewayStockModel> quote = QVNStockDetailViewModel::quoteOf(message, _sCode);
    if (!quote)
        return;
    const QVNGatewayStockModel &record = *quote;
    _lastQuote = record;
    _headView->configHeadView(record);
    if (_moreView)
        _moreView->configViewWithData(record);
}

void QVNIndexDetailVC::loadDataSource()
{
    if (!_viewModel)
        return;
    endRefresh();
    _viewModel->cancelAllSubscribe();
    _viewModel->getAllStockInfoByCode(_sCode);
    // With the name, so that an index chart's capital request carries it.
    _allLineView->refreshDataWithCode(_sCode, _sName);
}

void QVNIndexDetailVC::viewWillDisappear(bool animated)
{
    QVNBaseTableViewVC::viewWillDisappear(animated);
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
    dispose();
    _allLineView->endRefreshData();
}

void QVNIndexDetailVC::dispose()
{
    if (_allStockInfoDisposable) {
        _allStockInfoDisposable->dispose();
        _allStockInfoDisposable.reset();
    }
}
