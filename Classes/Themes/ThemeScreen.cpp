/*
 * Builds one theme's detail screen: a table header holding the chart, a caption, a sort bar and a
 * "更多>" button, then section 0 with member quotes and section 1 with driving headlines.
 * loadDataSource sends requests on the view model with this screen as owner; most replies come
 * back on view-model signals that bindSubscribers subscribes to, while the influence and headline
 * requests are subscribed on the spot. The view model must exist before the header is built,
 * because the chart receives it. Disappearing cancels this screen's requests and drops the signal
 * subscriptions; appearing binds them again.
 */
#include "Classes/Themes/ThemeScreen.h"

#include "Classes/QuoteCharts/ChartSeries.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/Market/BlockMembersScreen.h"
#include "Classes/Market/GainersCell.h"
#include "Classes/Themes/DrivenEventCell.h"
#include "Classes/Themes/ThemeColors.h"
#include "Classes/Themes/ThemeDetailViewModel.h"
#include "Classes/Themes/ThemeChartView.h"
#include "Classes/Themes/EventArticleScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"

#include <QJsonArray>

namespace themes {

namespace {

const QColor kAccent(90, 150, 255);
const QColor kSystemGrey(128, 128, 128); // the system grey, 50 % white
const QColor kBarGrey(68, 68, 68);
constexpr char kMoreCellId[] = "moreCell";
// Sent with the member codes to sort their quotes; the sort bar also starts on index 3, "涨幅%".
constexpr int kChangePercentField = 3;
constexpr int kDescending = 1;
constexpr qreal kEventHeaderHeight = 50;

// The accent colour at 20 % alpha, used for the divider bands.
QColor bandColor()
{
    QColor band = kAccent;
    band.setAlphaF(0.2F);
    return band;
}

// The band is not kept by the caller; it lives in the view it is added to.
ui::View *makeBand(ui::View *parent, const QRectF &frame)
{
    auto *band = new ui::View(parent);
    band->setFrame(frame);
    band->setBackgroundColor(bandColor());
    return band;
}

// Reduces one capital record to a [ShiJian, ZiJinJingE] pair for the chart's capital pane; a
// missing key gives an undefined JSON value in that slot.
QJsonArray capitalRow(const QJsonObject &row)
{
    return QJsonArray{row.value(QStringLiteral("ShiJian")), row.value(QStringLiteral("ZiJinJingE"))};
}

} // namespace

ThemeScreen::ThemeScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

ThemeScreen::~ThemeScreen()
{
    // The four signal subscriptions go first, so no reply handler runs during the cancel that
    // follows.
    dispose();
    // Only what this screen still owns: a screen shown after it may have asked since.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes(this);
}

// Takes the text after the first "B$", wherever it is: "B$123" gives "123", and a code with no
// marker comes back whole.
QString ThemeScreen::displayCode(const QString &sCode)
{
    const qsizetype mark = sCode.indexOf(QLatin1String("B$"));
    return mark < 0 ? sCode : sCode.mid(mark + 2);
}

// Order matters: the view model is made before addTableHeaderView hands it to the chart, and
// bindSubscribers runs before loadDataSource so the replies find their subscribers.
void ThemeScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    _viewModel = std::make_shared<ThemeDetailViewModel>();
    setBackNavigationItem();
    setRightNavigationItemBarTitle(QStringLiteral("题材行情"), kAccent);
    setupTitleView();
    addTableHeaderView();
    setTitle(_sName);
    addHeaderRefreshView();
    tableView()->registerCellFactory(QString::fromLatin1(kMoreCellId),
                                     [](const QString &id) { return new market::GainersCell(id); });
    tableView()->registerCellFactory(QString::fromLatin1(DrivenEventCell::kReuseIdentifier),
                                     [](const QString &id) { return new DrivenEventCell(id); });
    // Any table scroll hides a chart cursor that is showing.
    _viewDisposables += tableView()->didScroll().subscribe(reactive::guard(this, [this](const QPointF &) {
        if (_powerLineView && _powerLineView->cursorIsShow())
            _powerLineView->showCursor(false);
    }));
    bindSubscribers();
    loadDataSource();
}

void ThemeScreen::setupTitleView()
{
    // The title view leaves 80 pt on each side of the screen and stacks two 22 pt lines: the name,
    // then the display code.
    const qreal w = ui::Screen::width() - 160;
    auto *titleView = new ui::View();
    titleView->setFrame(QRectF(80, 0, w, 44));
    _nameLabel = new ui::Label(titleView);
    _nameLabel->setFrame(QRectF(0, 0, w, 22));
    _nameLabel->setFont(core::baseui::adaptiveFont(22));
    _nameLabel->setTextColor(Qt::white);
    _nameLabel->setTextAlignment(Qt::AlignHCenter);
    _nameLabel->setText(_sName);
    _codeLabel = new ui::Label(titleView);
    _codeLabel->setFrame(QRectF(0, 22, w, 22));
    _codeLabel->setFont(core::baseui::adaptiveFont(12));
    _codeLabel->setTextColor(kSystemGrey);
    _codeLabel->setTextAlignment(Qt::AlignHCenter);
    _codeLabel->setText(displayCode(_sCode));
    navigationItem()->setTitleView(titleView);
}

void ThemeScreen::addTableHeaderView()
{
    // Header layout, top to bottom: chart 0–530, band 530–537, caption and more button 540–570,
    // sort bar 575–605, which fills kHeaderHeight.
    const qreal w = view()->width();
    const qreal screenWidth = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(QRectF(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(Qt::black);

    _powerLineView = new ThemeChartView(QRectF(0, 0, w, kChartHeight), _viewModel, header);
    // While a finger is on the chart, the table stays where it is.
    _viewDisposables += _powerLineView->showCursorValue().value().subscribe(reactive::guard(this, [this](const bool &down) {
        tableView()->setScrollEnabled(!down);
    }));
    makeBand(header, QRectF(0, kChartHeight, w, 7));
    auto *caption = new ui::Label(header);
    caption->setFrame(QRectF(10, 540, w - 40, 30));
    caption->setFont(core::baseui::adaptiveFont(18));
    caption->setTextColor(kTextGrey);
    caption->setText(QStringLiteral("相关个股"));

    // Four columns; the first title is left-aligned.
    _segmentView = new component::SegmentedBarView(QRectF(0, 575, screenWidth, 30), 3,
                                      {QStringLiteral("名称"), QStringLiteral("最新"), QStringLiteral("涨跌"),
                                       QStringLiteral("涨幅%")},
                                      header);
    _segmentView->setBackgroundColor(kBarGrey);
    _segmentView->setTextColor(kAccent);
    _segmentView->setTextAlignment(component::SegmentButton::AlignmentLeft, 0);
    _segmentView->setSelectedIndex(3);

    _moreButton = new ui::Button(header);
    _moreButton->setFrame(QRectF(screenWidth - 60, 540, 50, 30));
    _moreButton->setTitle(QStringLiteral("更多>"));
    _moreButton->setTitleColor(kAccent);
    _moreButton->setTitleFont(core::baseui::adaptiveFont(16));
    _viewDisposables += _moreButton->clicks().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        openBlockComponents();
    }));
    tableView()->setTableHeaderView(header);
}

void ThemeScreen::bindSubscribers()
{
    // Clearing first means a second call never doubles the subscriptions; without a view model
    // _subscribed stays false.
    dispose();
    if (!_viewModel)
        return;
    _subscribed = true;
    // A member-list reply turns into a quote request for the first block's codes (an empty list if
    // there is none); that request's reply arrives in the next handler.
    _componentDisposable.set(_viewModel->getBlockComponentSignal(this).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            const QList<core::realtime::BlockMembersRecord> &blocks = m.data().RepDataBlockObjOutput;
            const QStringList codes = blocks.isEmpty() ? QStringList() : blocks.first().obj;
            _viewModel->getDetailInfoByCodes(codes, kChangePercentField, kDescending, this);
        })));
    _stockDisposable.set(_viewModel->getDetailInfoSignal(this).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &m) {
            // Each quote reply replaces the whole section 0 list and also ends the loading view
            // and pull-to-refresh.
            QVariantList rows;
            for (const core::realtime::StockQuoteRecord &record : m.data().RepDataStkData)
                rows.append(QVariant::fromValue(record));
            setDataSource(rows);
            tableView()->reloadData();
            hideLoadingView();
            endRefresh();
        })));
    // Only the first element of "data" is drawn, and only if it is a non-empty array; anything
    // else is ignored.
    _klineDisposable.set(_viewModel->getKlineDataSignal(this, _sCode).subscribe(reactive::guard(this, [this](const QJsonObject &jsonTbl) {
        if (!_powerLineView)
            return;
        const QJsonArray data = jsonTbl.value(QStringLiteral("data")).toArray();
        if (!data.isEmpty() && data.first().isArray() && !data.first().toArray().isEmpty())
            _powerLineView->refreshIndexViewWithDatas(data.first().toArray());
    })));
    _capitalDisposable.set(_viewModel->getCapitalSignal(this, _sCode).subscribe(reactive::guard(this, [this](const QJsonArray &rows) {
        takeCapitalRows(rows);
    })));
}

// Pushed capital rows are merged into the kept list, then the whole pane is rebuilt from the
// merged list, so the chart always gets every row, not just the new ones.
void ThemeScreen::takeCapitalRows(const QJsonArray &rows)
{
    QList<QJsonObject> incoming;
    for (const QJsonValue row : rows)
        incoming.append(row.toObject());
    quotecharts::series::mergePushedRows(_capitalDataSource, incoming, quotecharts::series::SeriesPush::LastRow);
    QList<QJsonArray> pane;
    for (const QJsonObject &row : std::as_const(_capitalDataSource))
        pane.append(capitalRow(row));
    if (_powerLineView)
        _powerLineView->refreshCapitalViewWithDatas(pane);
}

// Only the four signal subscriptions; the influence and headline requests and the view disposables
// are left running.
void ThemeScreen::dispose()
{
    _subscribed = false;
    _componentDisposable.dispose();
    _stockDisposable.dispose();
    _klineDisposable.dispose();
    _capitalDisposable.dispose();
}

// Capital rows are cleared before a reload so the pushes that follow are not merged into old data.
void ThemeScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    _capitalDataSource.clear();
    _viewModel->getKlineDataWithCode(_sCode, this);
    getPowerInfo();
    _drivenRequest.set(_viewModel->getDrivenEventWithEcode(_sCode).subscribe(
        reactive::guard(this, [this](const QJsonArray &payload) {
            // The headline list is replaced whole; on error the handler does nothing, so the old
            // list stays.
            _drivenEventDataSource = headlines::HeadlineRecord::mapHeadLines(payload);
            tableView()->reloadData();
        }),
        [](const reactive::Error &) {}));
    _viewModel->getBlockComponentByName(_sName, this);
    _viewModel->getCapitalWithName(_sName, this);
}

// The influence series is asked for by the block code plus ".index", e.g. "B$123" becomes
// "B$123.index"; errors are dropped.
void ThemeScreen::getPowerInfo()
{
    _powerRequest.set(_viewModel->getThemePowerWithEcode(QStringLiteral("%1.index").arg(_sCode)).subscribe(
        reactive::guard(this, [this](const QList<core::models::InfluenceRecord> &series) {
            if (_powerLineView)
                _powerLineView->refreshViewWithDatas(series);
        }),
        [](const reactive::Error &) {}));
}

void ThemeScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // Appearing only rebinds the signals; the data are not requested again.
    if (!_subscribed)
        bindSubscribers();
}

void ThemeScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Cancels only the requests owned by this screen before dropping the subscriptions.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes(this);
    dispose();
}

void ThemeScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The table fills the whole view on each layout pass.
    tableView()->setFrame(QRectF(0, 0, view()->width(), view()->height()));
}

int ThemeScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return 2;
}

int ThemeScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    // Section 0 reads the inherited data source of quote QVariants; section 1 reads the headlines.
    return section == 0 ? int(dataSource().size()) : int(_drivenEventDataSource.size());
}

ui::TableViewCell *ThemeScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = tableView->dequeueReusableCell<market::GainersCell>(QString::fromLatin1(kMoreCellId));
        // An out-of-range row gets an empty QVariant from value().
        cell->configureCell(dataSource().value(indexPath.row));
        cell->setBackgroundColor(Qt::black);
        return cell;
    }
    auto *cell =
        tableView->dequeueReusableCell<DrivenEventCell>(QString::fromLatin1(DrivenEventCell::kReuseIdentifier));
    if (indexPath.row < _drivenEventDataSource.size())
        cell->configureCell(_drivenEventDataSource.at(indexPath.row));
    cell->setBackgroundColor(Qt::black);
    return cell;
}

qreal ThemeScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &indexPath)
{
    // Heights scale with the screen from a 667 pt base: on a 667 pt screen rows are 55 and 85; on
    // an 812 pt screen section 0 rows are 812 × 55 / 667 ≈ 67.
    return ui::Screen::height() * (indexPath.section == 0 ? 55.0 : 85.0) / 667.0;
}

qreal ThemeScreen::heightForHeaderInSection(ui::TableView *, int section)
{
    return section == 1 ? kEventHeaderHeight : 0;
}

ui::View *ThemeScreen::viewForHeaderInSection(ui::TableView *, int section)
{
    // Only the headline section has a header, and a new one is built on each call.
    if (section != 1)
        return nullptr;
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(QRectF(0, 0, w, kEventHeaderHeight));
    header->setBackgroundColor(Qt::black);
    makeBand(header, QRectF(0, 0, w, 7));
    auto *caption = new ui::Label(header);
    caption->setFrame(QRectF(10, 22, w - 20, 18));
    caption->setTextColor(kTextGrey);
    caption->setFont(core::baseui::adaptiveFont(18));
    caption->setText(QStringLiteral("驱动事件"));
    return header;
}

// Section 0 opens a stock pager over the whole member list, starting at the tapped row; section 1
// opens the article for that headline's _id.
void ThemeScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (indexPath.section == 0) {
        if (indexPath.row >= dataSource().size())
            return;
        if (ui::ViewController *pager = core::baseui::ScreenFactory::shared().makeStockPager(dataSource(), indexPath.row,
                                                                                      core::baseui::StockModelType::StockQuotes))
            navigation->pushViewController(pager, true);
        return;
    }
    if (indexPath.row >= _drivenEventDataSource.size())
        return;
    auto *article = new EventArticleScreen();
    article->setThemeId(_drivenEventDataSource.at(indexPath.row)._id);
    navigation->pushViewController(article, true);
}

// The right bar button opens the index detail for this theme's name and code.
void ThemeScreen::rightButtonClick(ui::View *)
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    if (ui::ViewController *index = core::baseui::ScreenFactory::shared().makeIndexDetail(_sName, _sCode))
        navigation->pushViewController(index, true);
}

// "更多>" opens the full member list of the block, found by its name.
void ThemeScreen::openBlockComponents()
{
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *components = new market::BlockMembersScreen();
    components->setBlockName(_sName);
    components->setTitle(_sName);
    navigation->pushViewController(components, true);
}

} // namespace themes
