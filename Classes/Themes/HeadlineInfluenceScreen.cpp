/*
 * Drives a headline's influence screen in the mode that powerType picks. viewDidLoad creates the
 * view model with this screen as owner and turns dataSource into records and comma-joined code
 * lists. It then binds the quote signals and calls loadDataSource to send that mode's requests.
 * Mode 0 builds its own head (title, page bar, influence columns and pie page) and gives the table
 * no sections. Modes 1 and 2 reload the table on every quote or influence delivery, and each cell
 * reads the view model's maps when it is drawn. Disappearing cancels the owned quote requests and
 * drops the subscriptions; appearing binds them again.
 */
#include "Classes/Themes/HeadlineInfluenceScreen.h"

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/Themes/InfluenceColumnsView.h"
#include "Classes/Themes/PieLegendRowView.h"
#include "Classes/Themes/RelatedThemeCell.h"
#include "Classes/Themes/ThemeColors.h"
#include "Classes/WatchList/StockListCell.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"


namespace themes {

namespace {

const QColor kBlue(90, 150, 255);
constexpr qreal kHeaderHeight = 30;
constexpr qreal kBarHeight = 31;
const QString kStockCellId = QStringLiteral("portifolioCell");

} // namespace

// Eight colours shared by pie slices and legend rows, both picked by index modulo the count, so
// index 9 takes the colour at 1 and each slice matches the legend row of the same index.
const QList<QColor> &HeadlineInfluenceScreen::palette()
{
    static const QList<QColor> colors = {QColor(30, 136, 229), QColor(54, 199, 184), QColor(211, 31, 32),
                                         QColor(103, 40, 181), QColor(219, 103, 42), QColor(253, 181, 8),
                                         QColor(148, 148, 148), QColor(98, 185, 0)};
    return colors;
}

HeadlineInfluenceScreen::HeadlineInfluenceScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

HeadlineInfluenceScreen::~HeadlineInfluenceScreen()
{
    dispose();
    // Only what this screen still owns: a screen shown after it may have asked since.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void HeadlineInfluenceScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    tableView()->setFrame(view()->bounds());
    setBackNavigationItem();
    // The view model sends and cancels quote requests with this screen as owner; loadDataSource
    // and bindSubscribers do nothing until it exists.
    _viewModel = std::make_unique<HeadlineInfluenceViewModel>(this);
    _sliceDataSource.clear();
    _quoteCodes.clear();
    _powerCodes.clear();

    // Related-theme rows show a follow state read from the store's code map, so an empty map is
    // filled here.
    if (powerType == core::baseui::HeadlinePowerType::RelatedThemes) {
        FollowedThemeStore &store = FollowedThemeStore::shared();
        // Rows read the map again when drawn, so the load's answer needs no handler.
        if (store.getFollowedCodeMap()->isEmpty())
            store.loadDataSource().startDetached("the store keeps the list, whether or not this screen is still there",
                                                 [](const QList<core::models::FollowedThemeRecord> &) {},
                                                 [](const reactive::Error &) {});
    }
    // Modes 1 and 2 only. Each record of dataSource becomes a row, and a record that fails to map
    // still adds a default row, so rows keep dataSource's order and count.
    if (powerType != core::baseui::HeadlinePowerType::WebWideInfluence) {
        for (const QJsonValue value : std::as_const(dataSource)) {
            if (powerType == core::baseui::HeadlinePowerType::RelatedThemes) {
                const auto theme = foundation::mapModel<core::models::ThemeRecord>(value);
                _themes.append(theme.value_or(core::models::ThemeRecord()));
                // Codes are joined with a trailing comma: eCodes X and Y give "X,Y," for quotes
                // and "X.index,Y.index," for influence. The quote side drops the empty last part
                // when it splits.
                _quoteCodes += _themes.last().eCode + QLatin1Char(',');
                _powerCodes += _themes.last().eCode + QStringLiteral(".index,");
            } else {
                const auto stock = foundation::mapModel<headlines::RelatedStockRecord>(value);
                _stocks.append(stock.value_or(headlines::RelatedStockRecord()));
                _quoteCodes += _stocks.last().eCode + QLatin1Char(',');
            }
        }
        // Bound here, before loadDataSource sends the quote requests. This also sets
        // _stockSubscription, so the first viewWillAppear does not bind a second time.
        bindSubscribers();
    }
    if (powerType == core::baseui::HeadlinePowerType::WebWideInfluence)
        buildHead();
    loadDataSource();
}

void HeadlineInfluenceScreen::buildHead()
{
    const qreal w = view()->bounds().width();
    // h0 sizes the pages from the width. For w = 375 it is 250 + 202 = 452, which gives a pie page
    // 340 high and columns 330 high, both starting at y = 120 below the page bar.
    const float h0 = float(w) / 3.0f * 2.0f + 130.0f + 72.0f;
    _headView = new ui::View(view());
    _headView->setFrame(0, 0, w, view()->bounds().height());

    _titleLabel = new ui::Label(_headView);
    _titleLabel->setFrame(10, 0, w - 20, 55);
    _titleLabel->setFont(core::baseui::adaptiveFont(18));
    _titleLabel->setTextColor(Qt::white);
    _titleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _titleLabel->setNumberOfLines(2);
    _titleLabel->setText(headlineTitle);
    auto *line = new ui::View(_headView);
    line->setFrame(10, 55, w - 20, 0.3);
    QColor lineColor = kTextGrey;
    lineColor.setAlphaF(0.2f);
    line->setBackgroundColor(lineColor);

    // Item 0 starts selected and styled bold blue, item 1 grey; selectPage moves that styling when
    // the selection changes.
    auto *bar = component::SegmentedBarView::initUnderLineWithFrame(QRectF(0, 70, w, kBarHeight), 0,
                                                       {QStringLiteral("全网影响力"), QStringLiteral("影响力分布图")},
                                                       _headView);
    bar->setBackgroundColor(Qt::black);
    bar->setUnderlineColor(kTextGrey);
    bar->setIndicatorColor(kBlue);
    bar->setTextColor(kTextGrey);
    bar->setTextColor(kBlue, 0);
    bar->setTextFont(core::baseui::adaptiveBoldFont(15), 0);
    bar->setTextFont(core::baseui::adaptiveFont(15), 1);
    bar->setSelectedIndex(0);
    // A tap hands the button's tag to selectPage through a guard tied to this screen; a null
    // button is ignored.
    _disposables += bar->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *button) {
        if (button)
            selectPage(button->tag());
    }));
    _segmentView = bar;

    _pieChartBackView = new ui::View(_headView);
    _pieChartBackView->setFrame(0, 120, w, double(h0 - 50.0f - 62.0f));
    _pieChartBackView->setHidden(true);
    _pieChartView = new ui::PieChartView(_pieChartBackView);
    _pieChartView->setFrame(_pieChartBackView->bounds());
    // The radius is a third of the page width (125 for 375) and the centre sits radius + 25 down;
    // takeCounts places the legend rows from the same third.
    const float r = float(_pieChartBackView->bounds().width()) / 3.0f;
    _pieChartView->setPieRadius(double(r));
    _pieChartView->setPieCenter(QPointF(_pieChartBackView->bounds().center().x(), double(r) + 25));
    _pieChartView->setDataSource(this);

    _powerColumnarView = new InfluenceColumnsView(QRectF(0, 120, w, double(h0 - 50.0f - 72.0f)), 0, _headView);
    // The label sits under the columns but is a child of the main view, not the head; selectPage
    // hides it together with the columns.
    _influenceLabel = new ui::Label(view());
    _influenceLabel->setFrame(10, _powerColumnarView->frame().bottom(), ui::Screen::width() - 20, 30);
    _influenceLabel->setFont(core::baseui::adaptiveFont(16));
    _influenceLabel->setTextColor(Qt::white);
    _influenceLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // effectSum is a fraction shown as a percentage with eight decimals: 0.5 gives 50.00000000%,
    // and no value shows 0.
    const float percent = float(effectSum.value_or(0)) * 100.0f;
    _influenceLabel->setText(QString::asprintf("今日影响力数值%.8f%%", double(percent)));
}

void HeadlineInfluenceScreen::selectPage(int index)
{
    // Ignores a missing bar, the page already shown and any index outside the two pages, so the
    // previous item restyled below always differs from the new one.
    if (!_segmentView || index == _segmentView->selectedIndex() || index < 0 || index > 1)
        return;
    const int previous = _segmentView->selectedIndex();
    _segmentView->setTextColor(kBlue, index);
    _segmentView->setTextFont(core::baseui::adaptiveBoldFont(15), index);
    _segmentView->setTextColor(kTextGrey, previous);
    _segmentView->setTextFont(core::baseui::adaptiveFont(15), previous);
    _segmentView->setSelectedIndex(index);
    // Page 0 shows the columns and today's value; page 1 shows the pie with its legend.
    _powerColumnarView->setHidden(index != 0);
    _influenceLabel->setHidden(index != 0);
    _pieChartBackView->setHidden(index != 1);
}

void HeadlineInfluenceScreen::loadDataSource()
{
    // Nothing can be sent before viewDidLoad has created the view model.
    if (!_viewModel)
        return;
    switch (powerType) {
    case core::baseui::HeadlinePowerType::WebWideInfluence:
        // Mode 0 makes two requests by newsId: the columns and the counts by source type. Failures
        // are dropped and leave the views as they were.
        _disposables += _viewModel->getAllPowerByNewsId(newsId).subscribe(
            // A reply without "payload" empties the columns.
            reactive::guard(this, [this](const std::optional<QList<core::models::InfluenceRecord>> &points) {
                _powerColumnarView->refreshViewWithDatas(points.value_or(QList<core::models::InfluenceRecord>()));
            }),
            [](const reactive::Error &) {});
        _disposables += _viewModel->getPowerGroupStatsByNewsId(newsId).subscribe(
            // A reply without "payload" empties the pie; the legend rows keep their texts,
            // as after any shorter list.
            reactive::guard(this, [this](const std::optional<QList<core::models::InfluenceSourceCountRecord>> &counts) {
                takeCounts(counts.value_or(QList<core::models::InfluenceSourceCountRecord>()));
            }),
            [](const reactive::Error &) {});
        break;
    case core::baseui::HeadlinePowerType::RelatedThemes:
        // Mode 1 sends the theme quote request, whose pushes arrive on the theme signal bound
        // earlier, and asks for every theme's influence. That reply only reloads, since cells read
        // the view model's power map.
        _viewModel->getRealThemeInfoWithCodes(_quoteCodes);
        _disposables += _viewModel->getThemesPower(_powerCodes).subscribe(
            reactive::guard(this, [this](const core::models::InfluenceMap &) {
                tableView()->reloadData();
            }),
            [](const reactive::Error &) {});
        break;
    case core::baseui::HeadlinePowerType::RelatedStocks:
        // Mode 2 needs only the stock quotes; their pushes reload the table through the stock
        // signal.
        _viewModel->getRealStockInfoWithCodes(_quoteCodes);
        break;
    }
}

void HeadlineInfluenceScreen::takeCounts(const QList<core::models::InfluenceSourceCountRecord> &counts)
{
    // Legend rows are created only when a list is longer than any before it, and are reused
    // afterwards, keeping the colour of their index.
    _sliceDataSource = counts;
    const float b = float(_pieChartBackView->bounds().width()) / 3.0f;
    const qreal w = view()->bounds().width();
    qreal bottom = _pieChartBackView->frame().height();
    for (int i = 0; i < counts.size(); ++i) {
        if (i >= _legendRows.size()) {
            // Two rows per line, 40 apart, starting 2b + 50 down. For width 375 and b = 125, index
            // 3 goes to x = 187.5, y = 250 + 40 + 50 = 340, with its bottom at 360.
            const QRectF frame((i % 2) * w / 2, 2 * double(b) + (i / 2) * 40 + 50, w / 2, 20);
            auto *row = new PieLegendRowView(frame, _pieChartBackView);
            row->setIndicationColor(palette().at(i % palette().size()));
            _legendRows.append(row);
        }
        _legendRows.at(i)->setupViewWithModel(counts.at(i));
        bottom = std::max(bottom, _legendRows.at(i)->frame().bottom());
    }
    // The rows below the pie reach past the page; the page grows so that they show.
    QRectF page = _pieChartBackView->frame();
    // The page only grows; a shorter list later leaves it at its larger height.
    if (bottom > page.height()) {
        page.setHeight(bottom);
        _pieChartBackView->setFrame(page);
    }
    // The pie redraws from _sliceDataSource through the slice methods at the end of this file.
    _pieChartView->reloadData();
}

component::SegmentedBarView *HeadlineInfluenceScreen::segmentView() const
{
    return _segmentView;
}

InfluenceColumnsView *HeadlineInfluenceScreen::powerColumnarView() const
{
    return _powerColumnarView;
}

QList<PieLegendRowView *> HeadlineInfluenceScreen::legendRows() const
{
    // Copies the guarded pointers; a row that has already been destroyed comes out as null.
    QList<PieLegendRowView *> out;
    for (const auto &row : _legendRows)
        out.append(row);
    return out;
}

void HeadlineInfluenceScreen::bindSubscribers()
{
    if (!_viewModel)
        return;
    // One guarded reload serves both signals. Both are subscribed whatever the mode, and each
    // delivery reloads the whole table.
    const auto reload = reactive::guard(this, [this] {
        tableView()->reloadData();
    });
    _stockSubscription = _viewModel->getRealStockInfoSignal().subscribe(
        [reload](const QList<core::realtime::StockQuoteRecord> &) { reload(); });
    _themeSubscription = _viewModel->getRealThemeSignal().subscribe(
        [reload](const HeadlineInfluenceViewModel::QuoteMap &) { reload(); });
}

void HeadlineInfluenceScreen::dispose()
{
    if (_stockSubscription)
        _stockSubscription->dispose();
    if (_themeSubscription)
        _themeSubscription->dispose();
    // Reset after disposing, so holdsSubscriptions turns false and the next viewWillAppear binds
    // again.
    _stockSubscription.reset();
    _themeSubscription.reset();
}

void HeadlineInfluenceScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    if (!_stockSubscription)
        bindSubscribers();
}

void HeadlineInfluenceScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Cancels only the requests this screen still owns, then stops listening; viewWillAppear
    // restores the subscriptions later.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
    dispose();
}

void HeadlineInfluenceScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // The table fills the view (the base puts lists 40 points down).
    tableView()->setFrame(view()->bounds());
}

int HeadlineInfluenceScreen::numberOfSectionsInTableView(ui::TableView *)
{
    // Mode 0 shows its head instead of rows, so the table has nothing.
    return powerType == core::baseui::HeadlinePowerType::WebWideInfluence ? 0 : 1;
}

int HeadlineInfluenceScreen::numberOfRowsInSection(ui::TableView *, int)
{
    switch (powerType) {
    case core::baseui::HeadlinePowerType::RelatedThemes:
        return int(_themes.size());
    case core::baseui::HeadlinePowerType::RelatedStocks:
        return int(_stocks.size());
    case core::baseui::HeadlinePowerType::WebWideInfluence:
        break;
    }
    return 0;
}

qreal HeadlineInfluenceScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // Scales 55 points of a 667-high screen, so a screen 812 high gives about 67.
    return ui::Screen::height() * 55 / 667;
}

qreal HeadlineInfluenceScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

ui::View *HeadlineInfluenceScreen::viewForHeaderInSection(ui::TableView *, int)
{
    // Mode 1 has four columns, including one for the follow button; mode 2 has three.
    const QStringList titles = powerType == core::baseui::HeadlinePowerType::RelatedThemes
        ? QStringList{QStringLiteral("名称"), QStringLiteral("全网影响力"), QStringLiteral("涨幅"), QStringLiteral("关注")}
        : QStringList{QStringLiteral("名称"), QStringLiteral("报价"), QStringLiteral("涨跌幅")};
    // One bar for the screen's life, kept across the reload of every quote push.
    if (_segmentView)
        return _segmentView;
    // The first title aligns left and the last right; the titles between keep the bar's default
    // alignment.
    auto *bar = new component::SegmentedBarView(QRectF(0, 0, view()->bounds().width(), kBarHeight), 0, titles,
                                   QStringList(titles.size(), QString()));
    bar->setBackgroundColor(QColor(68, 68, 68));
    bar->setTextColor(kBlue);
    bar->setTextFont(core::baseui::adaptiveBoldFont(15), 0);
    bar->setTextAlignment(component::SegmentButton::AlignmentLeft, 0);
    bar->setTextAlignment(component::SegmentButton::AlignmentRight, int(titles.size()) - 1);
    bar->layoutIfNeeded();
    _segmentView = bar;
    return bar;
}

ui::TableViewCell *HeadlineInfluenceScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (powerType == core::baseui::HeadlinePowerType::RelatedStocks) {
        auto *cell = table->dequeueReusableCell<watchlist::StockListCell>(kStockCellId);
        cell->setBackgroundColor(Qt::black);
        // Rows outside the list get a blank cell instead of an out-of-range read.
        if (row < 0 || row >= _stocks.size())
            return cell;
        const headlines::RelatedStockRecord &stock = _stocks.at(row);
        const auto quote = _viewModel->codeToModelMap().constFind(stock.eCode);
        // Until a quote has arrived, the row shows only the name and code.
        if (quote != _viewModel->codeToModelMap().cend())
            cell->configureCell(*quote);
        else
            cell->configureCellStockModel(stock.name, stock.eCode);
        return cell;
    }
    auto *cell = table->dequeueReusableCell<RelatedThemeCell>(RelatedThemeCell::kReuseIdentifier);
    cell->setBackgroundColor(Qt::black);
    if (row < 0 || row >= _themes.size())
        return cell;
    core::models::ThemeRecord &theme = _themes[row];
    const auto quote = _viewModel->codeToModelMap().constFind(theme.eCode);
    // Influence records are keyed by rid, which is the eCode plus ".index", matching the form sent
    // in _powerCodes.
    const auto found = _viewModel->codeToPowerMap().constFind(theme.eCode + QStringLiteral(".index"));
    const std::optional<core::models::InfluenceRecord> power = found != _viewModel->codeToPowerMap().cend()
        ? std::optional<core::models::InfluenceRecord>(*found)
        : std::nullopt;
    // The follow map is keyed by iCode: a theme without one is never followed.
    const auto map = FollowedThemeStore::shared().getFollowedCodeMap();
    // hasAdd is worked out again at every draw, so a follow changed on another screen shows at the
    // next reload.
    theme.hasAdd = !theme.iCode.isEmpty() && map && map->contains(theme.iCode);
    cell->configureCellWithTopicModel(theme, power);
    if (quote != _viewModel->codeToModelMap().cend())
        cell->setRealTimeChange(quote->ZhangFu(), power);
    // The tap is bound to the row index, not the record, and goes into the cell's own disposables
    // rather than the screen's.
    cell->reuseDisposables() += cell->addSignal().subscribe(reactive::guard(this, [this, row](reactive::Unit) {
        follow(row);
    }));
    return cell;
}

void HeadlineInfluenceScreen::setFollowed(int row, bool followed)
{
    if (row < 0 || row >= _themes.size())
        return;
    core::models::ThemeRecord &theme = _themes[row];
    // Updates the row and the shared store map together, storing the iCode with an empty value;
    // without a map, only the row changes.
    theme.hasAdd = followed;
    const auto map = FollowedThemeStore::shared().getFollowedCodeMap();
    if (map) {
        if (followed)
            map->insert(theme.iCode, QString());
        else
            map->remove(theme.iCode);
    }
    tableView()->reloadData();
}

void HeadlineInfluenceScreen::follow(int row)
{
    if (row < 0 || row >= _themes.size())
        return;
    // The follow writes are built from a record wrapping this theme; a theme without an iCode
    // cannot be followed, so a tap on it does nothing.
    core::models::FollowedThemeRecord entry;
    entry.theme = _themes.at(row);
    const QString iCode = entry.theme->iCode;
    if (iCode.isEmpty())
        return;
    const auto map = FollowedThemeStore::shared().getFollowedCodeMap();
    // The current state comes from the store map; the switch's outcome reaches setFollowed for the
    // same row.
    const bool followed = map && map->contains(iCode);
    watchlist::switchFollowFromRow(
        this, followed, FollowedThemeStore::followWrites(entry), [this, row](bool now) { setFollowed(row, now); },
        _disposables);
}

void HeadlineInfluenceScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    ui::ViewController *next = nullptr;
    // Stocks open the stock detail and themes the theme detail, both by name and eCode; mode 0 and
    // out-of-range rows open nothing.
    if (powerType == core::baseui::HeadlinePowerType::RelatedStocks && row >= 0 && row < _stocks.size())
        next = core::baseui::ScreenFactory::shared().makeStockDetail(_stocks.at(row).name, _stocks.at(row).eCode);
    else if (powerType == core::baseui::HeadlinePowerType::RelatedThemes && row >= 0 && row < _themes.size())
        next = core::baseui::ScreenFactory::shared().makeThemeDetail(_themes.at(row).name, _themes.at(row).eCode);
    if (!next)
        return;
    // Without a navigation controller nothing would own the new screen, so it is deleted.
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

int HeadlineInfluenceScreen::numberOfSlicesInPieChart()
{
    return int(_sliceDataSource.size());
}

double HeadlineInfluenceScreen::valueForSliceAtIndex(int index)
{
    // Out-of-range indexes count as 0.
    return index >= 0 && index < _sliceDataSource.size() ? double(_sliceDataSource.at(index).countValue()) : 0;
}

QColor HeadlineInfluenceScreen::colorForSliceAtIndex(int index)
{
    // A negative index is clamped to 0 before wrapping round the palette.
    return palette().at(qMax(0, index) % palette().size());
}

} // namespace themes
