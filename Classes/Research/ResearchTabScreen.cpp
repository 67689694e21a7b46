#include "Classes/Research/ResearchTabScreen.h"

#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Research/TargetRangePopup.h"
#include "Classes/Research/AnalystCell.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/ResearchSearchScreen.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/StockJudgmentScreen.h"
#include "Classes/Research/ResearchTexts.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SegmentedControl.h"

namespace {
const QColor kBarBackground(40, 40, 40);
constexpr qreal kPeriodBarHeight = 30;
constexpr qreal kTitleWidth = 160;
constexpr qreal kTitleHeight = 30;
const QString kThreeMonths = QStringLiteral("3");
const QString kSixMonths = QStringLiteral("6");
} // namespace

QVNAnalyst2ViewController::QVNAnalyst2ViewController(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNAnalyst2ViewController::~QVNAnalyst2ViewController() = default;

void QVNAnalyst2ViewController::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    // Each list's rows are one height (set per list): the table need not ask each row.
    tableView()->setRowHeight(QVNAnalyst2Cell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    hideNavigationBarHairLineWithColor(navigationColor());
    _hotPage = 1;
    setPage(1);
    _month = kThreeMonths;
    setLeftNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("shareWH")));

    _segment = new ui::SegmentedControl({QStringLiteral("研究员"), QStringLiteral("热股榜")});
    _segment->setFrame(0, 0, kTitleWidth, kTitleHeight);
    _segment->setTintColor(research::kBlue);
    _segment->setTitleColor(Qt::white, false);
    _segment->setTitleColor(Qt::black, true);
    _segment->setSelectedSegmentIndex(0);
    navigationItem()->setTitleView(_segment);
    _disposables += _segment->valueChanges().subscribe([this](int index) { segmentChanged(index); });

    _periodBar = QVNSegmentView::initUnderLineWithFrame(QRectF(0, 0, ui::Screen::width(), kPeriodBarHeight), 0,
                                                        {QStringLiteral("三个月"), QStringLiteral("六个月"),
                                                         QStringLiteral("全部排名")},
                                                        view());
    _periodBar->setBackgroundColor(kBarBackground);
    _periodBar->setUnderlineColor(research::kGrey);
    _periodBar->setIndicatorColor(research::kBlue);
    _periodBar->setTextColor(research::kGrey);
    _periodBar->setTextColor(research::kBlue, 0);
    _periodBar->setTextFont(ui::Font::boldSystemFontOfSize(15), 0);
    _disposables += _periodBar->selectedSignal().subscribe([this](QVNSegmentButton *item) {
        if (item)
            periodTapped(int(item->tag()));
    });

    _disposables += _client.getRealStockInfoSignal().subscribe([this](const QVNWebSocketMessage &message) {
        applyHotQuotes(message);
    });

    loadDataSource();
    showLoadingView();
    // The base header would reload only the page counter; the hot list restarts too.
    auto *header = new ui::RefreshHeader(tableView());
    _disposables += header->refreshRequests().subscribe([this](const rx::Unit &) {
        setPage(1);
        if (_mode == 1)
            _hotPage = 1;
        loadDataSource();
    });
    addFootRefreshView();
}

void QVNAnalyst2ViewController::viewWillLayoutSubviews()
{
    const qreal top = _mode == 0 ? kAnalystTableTop : kHotTableTop;
    const QRectF bounds = view()->bounds();
    tableView()->setFrame(0, top, bounds.width(), bounds.height() - top);
}

void QVNAnalyst2ViewController::segmentChanged(int index)
{
    _mode = index == 0 ? 0 : 1;
    tableView()->setRowHeight(_mode == 0 ? QVNAnalyst2Cell::kRowHeight : QVNHotStocksCell::kRowHeight);
    _periodBar->setHidden(_mode != 0);
    view()->setNeedsLayout();
    viewWillLayoutSubviews();
    if (_mode == 1 && _hot.stocks.isEmpty())
        loadHotStocks();
    tableView()->reloadData();
}

void QVNAnalyst2ViewController::periodTapped(int index)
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

void QVNAnalyst2ViewController::loadDataSource()
{
    if (_mode == 0)
        loadAnalysts();
    else
        loadHotStocks();
}

void QVNAnalyst2ViewController::reloadDatas()
{
    if (!_hot.codes.isEmpty())
        _client.getRealStockInfoWithObjects(_hot.codes);
}

void QVNAnalyst2ViewController::refreshView()
{
    tableView()->reloadData();
}

void QVNAnalyst2ViewController::stopIndicators()
{
    hideLoadingView();
    endRefresh();
}

void QVNAnalyst2ViewController::loadAnalysts()
{
    const int requested = page();
    _analystRequest.set(_client.getAnalyst2List(requested, _month).subscribe(
        [this, requested](const QJsonObject &reply) {
            const auto list = fnd::mapArray<QVNAnalyst2Model>(reply.value(QStringLiteral("payload")));
            if (requested == 1)
                _analysts.clear();
            for (const QVNAnalyst2Model &analyst : list.value_or(QList<QVNAnalyst2Model>()))
                _analysts.append(std::make_shared<QVNAnalyst2Model>(analyst));
            tableView()->reloadData();
            loadAnalystPrices();
            stopIndicators();
            setPage(requested + 1);
        },
        [this](const rx::Error &) { stopIndicators(); }));
}

void QVNAnalyst2ViewController::loadAnalystPrices()
{
    QStringList codes;
    for (const auto &analyst : std::as_const(_analysts)) {
        const QString code = analyst->latestReport.value(QStringLiteral("sCode")).toString();
        if (!code.isEmpty())
            codes.append(code);
    }
    _priceRequest.set(_client.nowPrice(codes).subscribe(
        [this](const QList<QVNGatewayStockModel> &records) {
            _analystQuotes.clear();
            for (const QVNGatewayStockModel &record : records)
                _analystQuotes.insert(record.Obj(), record);
            tableView()->reloadData();
            stopIndicators();
        },
        [this](const rx::Error &) { stopIndicators(); }));
}

void QVNAnalyst2ViewController::loadHotStocks()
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
        [this](const rx::Error &) { stopIndicators(); }));
}

void QVNAnalyst2ViewController::applyHotQuotes(const QVNWebSocketMessage &message)
{
    for (const QVNGatewayStockModel &record : message.data().RepDataStkData)
        _hot.quotes.insert(record.Obj(), record);
    if (_mode == 1 && isViewLoaded())
        tableView()->reloadData();
}

void QVNAnalyst2ViewController::leftButtonClick(ui::View *)
{
    pushHidingBottomBar(this, new QVNAnalystSearchController());
}

void QVNAnalyst2ViewController::rightButtonClick(ui::View *)
{
    auto *reader = new QVNPdfReaderViewController();
    reader->setTitle(QStringLiteral("研究员功能说明"));
    reader->loadRequestWithUrl(QVNUrlTable::at(QVNUrlTable::ExplainExpertPage));
    pushHidingBottomBar(this, reader);
}

void QVNAnalyst2ViewController::showTargetRange(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        showTargetRange(_hot.stocks.at(row));
}

void QVNAnalyst2ViewController::showTargetRange(const QVNHotStockModel &hot)
{
    QVNAnaliystAltView::show(view()->bounds(), research::hotTargetRange(hot), QString());
}

void QVNAnalyst2ViewController::openHotStock(int row)
{
    if (row >= 0 && row < _hot.stocks.size())
        openHotStock(_hot.stocks.at(row));
}

void QVNAnalyst2ViewController::openHotStock(const QVNHotStockModel &hot)
{
    if (!navigationController())
        return;
    ui::ViewController *screen =
        ScreenFactory::shared().makeStockDetail(hot.sName, QVNAnalystViewModel::marketCode(hot.sCode));
    if (screen)
        navigationController()->pushViewController(screen, true);
}

int QVNAnalyst2ViewController::numberOfSectionsInTableView(ui::TableView *)
{
    return _mode == 0 ? int(_analysts.size()) : 1;
}

int QVNAnalyst2ViewController::numberOfRowsInSection(ui::TableView *, int)
{
    return _mode == 0 ? 1 : int(_hot.stocks.size());
}

qreal QVNAnalyst2ViewController::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return _mode == 0 ? QVNAnalyst2Cell::kRowHeight : QVNHotStocksCell::kRowHeight;
}

ui::TableViewCell *QVNAnalyst2ViewController::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                   const ui::IndexPath &indexPath)
{
    if (_mode == 0) {
        auto *cell = tableView->dequeueReusableCell<QVNAnalyst2Cell>(QVNAnalyst2Cell::kIdentifier);
        const QVNAnalyst2Model &analyst = *_analysts.at(indexPath.section);
        cell->configureCell(analyst, _month);
        cell->setCrown(research::crownImageName(indexPath.section, _month));
        const QString code = QVNAnalystViewModel::marketCode(analyst.latestReport.value(QStringLiteral("sCode")).toString());
        const auto quote = _analystQuotes.constFind(code);
        cell->dqjPrice()->setText(research::analystRowPrice(quote == _analystQuotes.cend() ? nullptr : &*quote));
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<QVNHotStocksCell>(QVNHotStocksCell::kIdentifier);
    if (indexPath.row >= _hot.stocks.size())
        return cell;
    _hot.configureCell(cell, indexPath.row);
    const QVNHotStockModel hot = _hot.stocks.at(indexPath.row);
    QPointer<QVNAnalyst2ViewController> weak(this);
    cell->reuseDisposables() += cell->hotStockPredict()->clicks().subscribe([weak, hot](const rx::Unit &) {
        if (weak)
            weak->showTargetRange(hot);
    });
    cell->reuseDisposables() += cell->appliesBtn()->clicks().subscribe([weak, hot](const rx::Unit &) {
        if (weak)
            weak->openHotStock(hot);
    });
    return cell;
}

void QVNAnalyst2ViewController::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (_mode == 0) {
        if (indexPath.section >= _analysts.size())
            return;
        auto *detail = new QVNAnalystDetailViewController();
        detail->setAnalystModel(_analysts.at(indexPath.section));
        pushHidingBottomBar(this, detail);
        return;
    }
    if (indexPath.row >= _hot.stocks.size())
        return;
    auto *judgment = new QVNStockJudgmentVC();
    judgment->setCode(_hot.stocks.at(indexPath.row).sCode);
    pushHidingBottomBar(this, judgment);
}
