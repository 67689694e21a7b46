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
    : core::BaseListScreen(parent)
{
}

ResearchTabScreen::~ResearchTabScreen() = default;

void ResearchTabScreen::viewDidLoad()
{
    core::BaseListScreen::viewDidLoad();
    // Each list's rows are one height (set per list): the table need not ask each row.
    tableView()->setRowHeight(AnalystCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    hideNavigationBarHairLineWithColor(navigationColor());
    _hotPage = 1;
    setPage(1);
    _month = kThreeMonths;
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

    _disposables += _client.getRealStockInfoSignal().subscribe([this](const core::MarketReplyRecord &message) {
        applyHotQuotes(message);
    });

    loadDataSource();
    showLoadingView();
    // The base header would reload only the page counter; the hot list restarts too.
    auto *header = new ui::RefreshHeader(tableView());
    _disposables += header->refreshRequests().subscribe([this](const reactive::Unit &) {
        setPage(1);
        if (_mode == 1)
            _hotPage = 1;
        loadDataSource();
    });
    addFootRefreshView();
}

void ResearchTabScreen::viewWillLayoutSubviews()
{
    const qreal top = _mode == 0 ? kAnalystTableTop : kHotTableTop;
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, top, bounds.width(), bounds.height() - top);
}

void ResearchTabScreen::segmentChanged(int index)
{
    _mode = index == 0 ? 0 : 1;
    tableView()->setRowHeight(_mode == 0 ? AnalystCell::kRowHeight : HotStockCell::kRowHeight);
    _periodBar->setHidden(_mode != 0);
    view()->setNeedsLayout();
    viewWillLayoutSubviews();
    if (_mode == 1 && _hot.stocks.isEmpty())
        loadHotStocks();
    tableView()->reloadData();
}

void ResearchTabScreen::periodTapped(int index)
{
    const int old = _periodBar->selectedIndex();
    _periodBar->setTextColor(research::kGrey, old);
    _periodBar->setTextColor(research::kBlue, index);
    _month = index == 0 ? kThreeMonths : index == 1 ? kSixMonths : QString();
    if (index != old) {
        setPage(1);
        loadAnalysts();
    }
    _periodBar->setSelectedIndex(index);
}

void ResearchTabScreen::loadDataSource()
{
    if (_mode == 0)
        loadAnalysts();
    else
        loadHotStocks();
}

void ResearchTabScreen::reloadDatas()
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
    _analystRequest.set(_client.getAnalyst2List(requested, _month).subscribe(
        [this, requested](const QJsonObject &reply) {
            const auto list = foundation::mapArray<AnalystRecord>(reply.value(QStringLiteral("payload")));
            if (requested == 1)
                _analysts.clear();
            for (const AnalystRecord &analyst : list.value_or(QList<AnalystRecord>()))
                _analysts.append(std::make_shared<AnalystRecord>(analyst));
            tableView()->reloadData();
            loadAnalystPrices();
            stopIndicators();
            setPage(requested + 1);
        },
        [this](const reactive::Error &) { stopIndicators(); }));
}

void ResearchTabScreen::loadAnalystPrices()
{
    QStringList codes;
    for (const auto &analyst : std::as_const(_analysts)) {
        const QString code = analyst->latestReport.value(QStringLiteral("sCode")).toString();
        if (!code.isEmpty())
            codes.append(code);
    }
    _priceRequest.set(_client.nowPrice(codes).subscribe(
        [this](const QList<core::StockQuoteRecord> &records) {
            _analystQuotes.clear();
            for (const core::StockQuoteRecord &record : records)
                _analystQuotes.insert(record.Obj(), record);
            tableView()->reloadData();
            stopIndicators();
        },
        [this](const reactive::Error &) { stopIndicators(); }));
}

void ResearchTabScreen::loadHotStocks()
{
    const int requested = _hotPage;
    _hotRequest.set(_client.getHotStocks(requested).subscribe(
        [this, requested](const QJsonObject &reply) {
            _hot.takePage(requested, reply);
            // The live request always covers every hot stock loaded so far.
            _client.getRealStockInfoWithObjects(_hot.codes);
            tableView()->reloadData();
            stopIndicators();
            _hotPage = requested + 1;
        },
        [this](const reactive::Error &) { stopIndicators(); }));
}

void ResearchTabScreen::applyHotQuotes(const core::MarketReplyRecord &message)
{
    for (const core::StockQuoteRecord &record : message.data().RepDataStkData)
        _hot.quotes.insert(record.Obj(), record);
    if (_mode == 1 && isViewLoaded())
        tableView()->reloadData();
}

void ResearchTabScreen::leftButtonClick(ui::View *)
{
    core::pushHidingBottomBar(this, new ResearchSearchScreen());
}

void ResearchTabScreen::rightButtonClick(ui::View *)
{
    auto *reader = new stockdetail::DocumentReaderScreen();
    reader->setTitle(QStringLiteral("研究员功能说明"));
    reader->loadRequestWithUrl(core::UrlTable::at(core::UrlTable::ExplainExpertPage));
    core::pushHidingBottomBar(this, reader);
}

void ResearchTabScreen::showTargetRange(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        showTargetRange(_hot.stocks.at(row));
}

void ResearchTabScreen::showTargetRange(const HotStockRecord &hot)
{
    TargetRangePopup::show(view()->bounds(), research::hotTargetRange(hot), QString());
}

void ResearchTabScreen::openHotStock(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        openHotStock(_hot.stocks.at(row));
}

void ResearchTabScreen::openHotStock(const HotStockRecord &hot)
{
    if (!navigationController())
        return;
    ui::ViewController *screen =
        core::ScreenFactory::shared().makeStockDetail(hot.sName, ResearchRequests::marketCode(hot.sCode));
    if (screen)
        navigationController()->pushViewController(screen, true);
}

int ResearchTabScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return _mode == 0 ? int(_analysts.size()) : 1;
}

int ResearchTabScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return _mode == 0 ? 1 : int(_hot.stocks.size());
}

qreal ResearchTabScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return _mode == 0 ? AnalystCell::kRowHeight : HotStockCell::kRowHeight;
}

ui::TableViewCell *ResearchTabScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    if (_mode == 0) {
        auto *cell = tableView->dequeueReusableCell<AnalystCell>(AnalystCell::kIdentifier);
        const AnalystRecord &analyst = *_analysts.at(indexPath.section);
        cell->configureCell(analyst, _month);
        cell->setCrown(research::crownImageName(indexPath.section, _month));
        const QString code = ResearchRequests::marketCode(analyst.latestReport.value(QStringLiteral("sCode")).toString());
        const auto quote = _analystQuotes.constFind(code);
        cell->dqjPrice()->setText(research::analystRowPrice(quote == _analystQuotes.cend() ? nullptr : &*quote));
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<HotStockCell>(HotStockCell::kIdentifier);
    if (indexPath.row >= _hot.stocks.size())
        return cell;
    _hot.configureCell(cell, indexPath.row);
    const HotStockRecord hot = _hot.stocks.at(indexPath.row);
    cell->reuseDisposables() += cell->hotStockPredict()->clicks().subscribe(
        reactive::guard(this, [this, hot](const reactive::Unit &) {
            showTargetRange(hot);
        }));
    cell->reuseDisposables() += cell->appliesBtn()->clicks().subscribe(reactive::guard(this, [this, hot](const reactive::Unit &) {
        openHotStock(hot);
    }));
    return cell;
}

void ResearchTabScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (_mode == 0) {
        if (indexPath.section >= _analysts.size())
            return;
        auto *detail = new AnalystScreen();
        detail->setAnalystModel(_analysts.at(indexPath.section));
        core::pushHidingBottomBar(this, detail);
        return;
    }
    if (indexPath.row >= _hot.stocks.size())
        return;
    auto *judgment = new StockJudgmentScreen();
    judgment->setCode(_hot.stocks.at(indexPath.row).sCode);
    core::pushHidingBottomBar(this, judgment);
}

} // namespace research
