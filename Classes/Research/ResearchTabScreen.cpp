#include "Classes/Research/ResearchTabScreen.h"

#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Research/AnalystCell.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"

namespace research {

namespace {
const QColor kBarBackground(40, 40, 40);
constexpr qreal kPeriodBarHeight = 30;
constexpr qreal kTitleSegmentWidth = 160;
constexpr qreal kTitleSegmentHeight = 30;
const QString kThreeMonths = QStringLiteral("3");
const QString kSixMonths = QStringLiteral("6");
} // namespace

ResearchTabScreen::ResearchTabScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    _analysts.onSelect = [this](const std::shared_ptr<AnalystRecord> &analyst) {
        auto *detail = new AnalystScreen();
        detail->setAnalystModel(analyst);
        core::baseui::pushHidingBottomBar(this, detail);
    };
    _hot.onSelect = [this](const HotStockRecord &hot) {
        auto *judgment = new StockJudgmentScreen();
        judgment->setCode(hot.sCode);
        core::baseui::pushHidingBottomBar(this, judgment);
    };
}

ResearchTabScreen::~ResearchTabScreen()
{
    // The table outlives the lists, members: it must not ask them for rows meanwhile.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

component::SegmentedBarView *ResearchTabScreen::periodBar() const
{
    return _periodBar;
}

ui::SegmentedControl *ResearchTabScreen::segmentedControl() const
{
    return _segment;
}

void ResearchTabScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    // Each list's rows are one height (set per list): the table need not ask each row.
    tableView()->setUniformRowHeights(true);
    showList();
    hideNavigationBarHairLineWithColor(navigationColor());
    _hot.nextPage = 1;
    setPage(1);
    _analysts.month = kThreeMonths;
    setLeftNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("shareWH")));

    _segment = new ui::SegmentedControl({QStringLiteral("研究员"), QStringLiteral("热股榜")});
    _segment->setFrame(0, 0, kTitleSegmentWidth, kTitleSegmentHeight);
    _segment->setTintColor(research::kBlue);
    _segment->setTitleColor(Qt::white, false);
    _segment->setTitleColor(Qt::black, true);
    _segment->setSelectedSegmentIndex(0);
    navigationItem()->setTitleView(_segment);
    _disposables += _segment->valueChanges().subscribe([this](int index) { segmentChanged(index); });

    _periodBar = component::SegmentedBarView::initUnderLineWithFrame(QRectF(0, 0, ui::Screen::width(), kPeriodBarHeight), 0,
                                                        {QStringLiteral("三个月"), QStringLiteral("六个月"),
                                                         QStringLiteral("全部排名")},
                                                        view());
    _periodBar->setBackgroundColor(kBarBackground);
    _periodBar->setUnderlineColor(research::kGrey);
    _periodBar->setIndicatorColor(research::kBlue);
    _periodBar->setTextColor(research::kGrey);
    _periodBar->setTextColor(research::kBlue, 0);
    _periodBar->setTextFont(ui::Font::boldSystemFontOfSize(15), 0);
    _disposables += _periodBar->selectedSignal().subscribe([this](component::SegmentButton *item) {
        if (item)
            periodTapped(int(item->tag()));
    });

    _disposables += _client.getRealStockInfoSignal().subscribe([this](const core::realtime::MarketReplyRecord &message) {
        applyHotQuotes(message);
    });

    loadDataSource();
    showLoadingView();
    // The base header would reload only the page counter; the hot list restarts too.
    auto *header = new ui::RefreshHeader(tableView());
    _disposables += header->refreshRequests().subscribe([this](const reactive::Unit &) {
        setPage(1);
        if (_mode == Mode::HotStocks)
            _hot.nextPage = 1;
        loadDataSource();
    });
    addFootRefreshView();
}

void ResearchTabScreen::viewWillLayoutSubviews()
{
    const qreal top = _mode == Mode::Analysts ? kAnalystTableTop : kHotTableTop;
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, top, bounds.width(), bounds.height() - top);
}

void ResearchTabScreen::segmentChanged(int index)
{
    _mode = index == 0 ? Mode::Analysts : Mode::HotStocks;
    showList();
    _periodBar->setHidden(_mode != Mode::Analysts);
    view()->setNeedsLayout();
    viewWillLayoutSubviews();
    if (_mode == Mode::HotStocks && _hot.stocks.isEmpty())
        loadHotStocks();
    tableView()->reloadData();
}

void ResearchTabScreen::showList()
{
    if (_mode == Mode::Analysts) {
        tableView()->setDataSource(&_analysts);
        tableView()->setDelegate(&_analysts);
        tableView()->setRowHeight(AnalystCell::kRowHeight);
    } else {
        tableView()->setDataSource(&_hot);
        tableView()->setDelegate(&_hot);
        tableView()->setRowHeight(HotStockCell::kRowHeight);
    }
}

void ResearchTabScreen::periodTapped(int index)
{
    const int old = _periodBar->selectedIndex();
    _periodBar->setTextColor(research::kGrey, old);
    _periodBar->setTextColor(research::kBlue, index);
    _analysts.month = index == 0 ? kThreeMonths : index == 1 ? kSixMonths : QString();
    if (index != old) {
        setPage(1);
        loadAnalysts();
    }
    _periodBar->setSelectedIndex(index);
}

void ResearchTabScreen::loadDataSource()
{
    if (_mode == Mode::Analysts)
        loadAnalysts();
    else
        loadHotStocks();
}

void ResearchTabScreen::reloadData()
{
    if (!_hot.codes.isEmpty())
        _client.getRealStockInfoWithObjects(_hot.codes);
}

void ResearchTabScreen::refreshView()
{
    tableView()->reloadData();
}

void ResearchTabScreen::stopIndicators()
{
    hideLoadingView();
    endRefresh();
}

void ResearchTabScreen::loadAnalysts()
{
    const int requested = page();
    _analystRequest.set(
        loadPage(requested, _client.getAnalyst2List(requested, _analysts.month), [this, requested](const QJsonObject &reply) {
            _analysts.takePage(requested, reply);
            loadAnalystPrices();
        }));
}

void ResearchTabScreen::loadAnalystPrices()
{
    _priceRequest.set(_client.nowPrice(_analysts.reportCodes()).subscribe(
        [this](const QList<core::realtime::StockQuoteRecord> &records) {
            _analysts.takeQuotes(records);
            tableView()->reloadData();
            stopIndicators();
        },
        [this](const reactive::Error &) { stopIndicators(); }));
}

void ResearchTabScreen::loadHotStocks()
{
    const int requested = _hot.nextPage;
    _hotRequest.set(loadPage(
        requested, _client.getHotStocks(requested),
        [this, requested](const QJsonObject &reply) {
            _hot.takePage(requested, reply);
            // The live request always covers every hot stock loaded so far.
            _client.getRealStockInfoWithObjects(_hot.codes);
        },
        [this](int next) { _hot.nextPage = next; }));
}

void ResearchTabScreen::applyHotQuotes(const core::realtime::MarketReplyRecord &message)
{
    _hot.takeQuotes(message);
    if (_mode == Mode::HotStocks && isViewLoaded())
        tableView()->reloadData();
}

void ResearchTabScreen::leftButtonClick(ui::View *)
{
    core::baseui::pushHidingBottomBar(this, new ResearchSearchScreen());
}

void ResearchTabScreen::rightButtonClick(ui::View *)
{
    auto *reader = new stockdetail::DocumentReaderScreen();
    reader->setTitle(QStringLiteral("研究员功能说明"));
    reader->loadRequestWithUrl(core::network::UrlTable::at(core::network::UrlTable::ExplainExpertPage));
    core::baseui::pushHidingBottomBar(this, reader);
}

} // namespace research
