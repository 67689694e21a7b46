/*
 * Runs the A-share market page: a header of six index tiles and an IPO button, then four live
 * sections fed by market-data replies. Each appearance cancels and resends the page's requests
 * through the request object. Its reply signals are bound once the object is made, and bound again
 * after a memory warning. Replies replace one list by qid and reload the table, and a sector
 * ranking reply triggers the two sector quote requests. Taps push detail or full-list screens, and
 * hiding the page cancels only the ids it still owns.
 */
#include "Classes/Market/AShareMarketScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Market/CalendarWeeks.h"
#include "Classes/Market/FiveMinuteGainersScreen.h"
#include "Classes/Market/GainersScreen.h"
#include "Classes/Market/IpoCalendarScreen.h"
#include "Classes/Market/IpoCalendarStore.h"
#include "Classes/Market/MarketLayout.h"
#include "Classes/Market/MarketListIdentifiers.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Classes/Market/MarketTabScreen.h"
#include "Classes/Market/SectorCell.h"
#include "Classes/Market/SectorListScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace market {

namespace {

struct AShareIndexSlot {
    const char *code;
    const char *name;
};
const AShareIndexSlot kTiles[] = {
    {"SH000001", "上证指数"}, {"SZ399001", "深证指数"}, {"SZ399006", "创业板"},
    {"SH000300", "沪深300"},  {"SH000016", "上证50"},   {"SH000905", "中证500"},
};

const QStringList kSectionTitles = {QStringLiteral("概念涨跌"), QStringLiteral("行业涨跌"), QStringLiteral("涨跌幅"),
                                    QStringLiteral("5分钟涨幅榜")};
const QString kHangYeCell = QStringLiteral("hangYeCell");
constexpr qreal kSectionHeaderHeight = 30;

} // namespace

AShareMarketScreen::AShareMarketScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

AShareMarketScreen::~AShareMarketScreen()
{
    // Only the reply subscriptions are disposed here.
    dispose();
}

void AShareMarketScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    // Order matters: the header is built before the request object exists, and bindSubscribers
    // returns at once while _viewModel is null, so it must come after make_unique.
    addIndexView();
    addHeaderRefreshView();
    _viewModel = std::make_unique<AShareMarketRequests>(this);
    bindSubscribers();
}

void AShareMarketScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

QList<MarketIndexButton *> AShareMarketScreen::indexButtons() const
{
    // Copies the guarded tile pointers out, so a destroyed tile shows up as a null entry.
    QList<MarketIndexButton *> list;
    for (const auto &button : _indexButtons)
        list.append(button);
    return list;
}

void AShareMarketScreen::addIndexView()
{
    const QSizeF screen = ui::Screen::bounds().size();
    const layout::PageHeaderLayout f = layout::pageHeader(screen, view()->bounds().width());
    auto *backing = new ui::View();
    backing->setFrame(f.backing);
    backing->setBackgroundColor(QColor(255, 255, 255, 51));
    // Makes exactly six tiles, one per kTiles entry, so index i of _indexButtons pairs with
    // kTiles[i], which the index reply handler relies on.
    for (int i = 0; i < 6; ++i) {
        auto *tile = new MarketIndexButton(f.tiles.at(i), backing);
        tile->setBackgroundColor(Qt::black);
        // Tiles 2 and 5, the last of each group of three, hide their divider.
        if (i % 3 == 2)
            tile->hideDividerView();
        // Code and name are copied per tile and captured by value, so each tap opens its own
        // index.
        const QString code = QLatin1String(kTiles[i].code);
        const QString name = QString::fromUtf8(kTiles[i].name);
        _viewDisposables.add(tile->clickSignal().subscribe(reactive::guard(this, [this, code, name](const reactive::Unit &) {
            indexButtonClick(code, name);
        })));
        _indexButtons.append(tile);
    }
    _stockCalendarButton = addNewStockCalendarButton(f.ipoButton, backing);
    tableView()->setTableHeaderView(backing);
}

ui::Button *AShareMarketScreen::addNewStockCalendarButton(const QRectF &frame, ui::View *parent)
{
    auto *button = new ui::Button(parent);
    button->setFrame(frame);
    button->setBackgroundColor(Qt::black);
    auto *calendar = new ui::ImageView(button);
    calendar->setImage(ui::Image::named(QStringLiteral("calendar.png")));
    calendar->setFrame(10, 10, 20, 20);
    ui::Label *label = createLabelWithFont(core::baseui::adaptiveFont(16), Qt::white, Qt::AlignLeft);
    button->addSubview(label);
    label->setFrame(40, 0, frame.width() - 40, 40);
    label->setText(QStringLiteral("今日新股"));
    // The tag is how updateNewStockCalendarButton finds this label again to rewrite its text.
    label->setTag(kIpoLabelTag);
    auto *arrow = new ui::ImageView(button);
    arrow->setImage(ui::Image::named(QStringLiteral("rightArrow.png")));
    arrow->setFrame(frame.width() - 20, 10, 10, 20);
    _viewDisposables.add(button->clicks().subscribe(reactive::guard(this, [this, button](const reactive::Unit &) {
        rightButtonClick(button);
    })));
    return button;
}

void AShareMarketScreen::bindSubscribers()
{
    // Disposing first lets this run again after a memory warning without leaving the old reply
    // subscriptions alongside the new ones.
    dispose();
    if (!_viewModel)
        return;
    _subscriptions.add(_viewModel->getIndexInfoSignal().subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            // A reply with a nonzero Err is dropped whole. A reply without Err counts as 0 and is
            // shown.
            if (message.Err.value_or(0) != 0)
                return;
            // Only index replies call endRefresh; ranking and sector replies never end the
            // refresh.
            endRefresh();
            // Each quote is matched by code against the six tiles. A code not in kTiles updates
            // nothing, and a destroyed tile is skipped.
            for (const core::realtime::CodeQuoteRecord &element : message.data().RepDataQuoteDynaSingle) {
                for (int i = 0; i < _indexButtons.size(); ++i) {
                    if (element.Obj == QLatin1String(kTiles[i].code) && _indexButtons.at(i))
                        _indexButtons.at(i)->configureViewWithData(element);
                }
            }
        })));
    // One handler serves the five list signals, and reloadTableViewAtSectionIndex picks the list
    // by the reply's qid.
    auto lists = reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
        reloadTableViewAtSectionIndex(message);
    });
    for (const auto &signal : {_viewModel->getZhangFuTop10Signal(), _viewModel->getDieFuTop10Signal(),
                               _viewModel->get5MinZhangFuSignal(), _viewModel->getHangYeZhangFuSignal(),
                               _viewModel->getGaiNianZhangFuSignal()})
        _subscriptions.add(signal.subscribe(lists));
    // A ranking push becomes the two sector quote requests; the request object has already
    // cancelled the previous ones.
    _subscriptions.add(_viewModel->getHangYeSortSignal().subscribe(
        reactive::guard(this, [this](const AShareMarketRequests::SectorChoice &c) {
            _viewModel->getHangYeZhangFu(c.HangYe);
            _viewModel->getGaiNianZhangFu(c.GaiNian);
        })));
}

void AShareMarketScreen::dispose()
{
    _subscriptions.dispose();
}

void AShareMarketScreen::reloadTableViewAtSectionIndex(const core::realtime::MarketReplyRecord &message)
{
    const QList<core::realtime::StockQuoteRecord> &records = message.data().RepDataStkData;
    // A Qid that toInt cannot read gives 0 and falls to the default along with any unlisted qid,
    // so neither reloads the table.
    const int qid = message.Qid.toInt();
    switch (qid) {
    case 2: _gainers = records; break;
    case 3: _losers = records; break;
    case 6: _fiveMin = records; break;
    case 8: _industrySectors = records; break;
    case 9: _conceptSectors = records; break;
    default: return;
    }
    tableView()->reloadData();
}

void AShareMarketScreen::loadDataSource()
{
    if (!_viewModel)
        return;
    // Cancelling first makes each showing start fresh. The sector quotes are not sent here; they
    // follow the first ranking push through getHangYeSortSignal.
    _viewModel->cancelAllSubscribe();
    _viewModel->getIndexInfo();
    _viewModel->getZhangFuTop10();
    _viewModel->getDieFuTop10();
    _viewModel->get5MinZhangFu();
    _viewModel->getHangYeSort();

    IpoCalendarStore &calendar = IpoCalendarStore::shared();
    // Cached IPO data updates the label at once. The cache is then cleared and fetched again, and
    // the label is updated a second time when the new data arrives.
    if (calendar.dictMapToDate() && !calendar.dictMapToDate()->isEmpty())
        updateNewStockCalendarButton();
    calendar.clearDictMapToDate();
    _newStocks.set(calendar.getNewStocks().subscribe(
        reactive::guard(this, [this](const IpoCalendarStore::DayMap &) {
            updateNewStockCalendarButton();
        }),
        // A failed request leaves the label as it was.
        [](const reactive::Error &) {}));
}

void AShareMarketScreen::updateNewStockCalendarButton()
{
    // The button is held by QPointer, so it is null once destroyed. The label is found by
    // kIpoLabelTag.
    if (!_stockCalendarButton)
        return;
    auto *label = qobject_cast<ui::Label *>(_stockCalendarButton->viewWithTag(kIpoLabelTag));
    if (!label)
        return;
    // Every IPO of the day counts: the date map keeps only the day's last one.
    const qsizetype n = IpoCalendarStore::shared().recordsByDate().value(calendar_weeks::todayText()).size();
    const QString digits = QString::number(n);
    // With 3 IPOs today the text is 今日3新股申购. The whole string is set blue in the regular font,
    // then the range of "3" is made white and bold.
    const QString text = QStringLiteral("今日%1新股申购").arg(digits);
    const QFont font = core::baseui::adaptiveFont(16);
    const QColor blue(90, 150, 255);
    label->setFont(font);
    label->setTextColor(blue);
    ui::TextRange whole{0, int(text.size()), blue, font};
    ui::TextRange digit = ui::TextRange::of(text, digits);
    digit.color = QColor(Qt::white);
    digit.font = core::baseui::adaptiveBoldFont(16);
    label->setText(text, {whole, digit});
}

void AShareMarketScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    setLeftNavigationItemBarImage(ui::Image::named(MarketTabScreen::messageImageName()));
    // Requests go out on every appear, and loadDataSource cancels the page's ids before resending
    // them.
    loadDataSource();
}

void AShareMarketScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    // Only ids still owned by this page are cancelled, so a request another owner has since
    // claimed under the same id is left running.
    if (_viewModel)
        _viewModel->cancelOwnedSubscribes();
}

void AShareMarketScreen::didReceiveMemoryWarning()
{
    core::baseui::BaseListScreen::didReceiveMemoryWarning();
    // Reply subscriptions are dropped now and rebuilt through the callback, whose guard ties the
    // rebind to this screen.
    dispose();
    bindSubscribersAfterMemoryWarning(reactive::guard(this, [this] {
        bindSubscribers();
    }));
}

void AShareMarketScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _loginRequest);
}

void AShareMarketScreen::rightButtonClick(ui::View *)
{
    push(new IpoCalendarScreen());
}

int AShareMarketScreen::numberOfSectionsInTableView(ui::TableView *)
{
    // Four sections, matching the four kSectionTitles entries and the cases in
    // numberOfRowsInSection, cellForRowAtIndexPath and openMore.
    return 4;
}

int AShareMarketScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    switch (section) {
    case 0: return int(_conceptSectors.size());
    case 1: return int(_industrySectors.size());
    // Section 2 lists gainers then losers. With five of each there are ten rows, and row 7 shows
    // _losers[2].
    case 2: return int(_gainers.size() + _losers.size());
    case 3: return int(_fiveMin.size());
    default: return 0;
    }
}

ui::TableViewCell *AShareMarketScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (indexPath.section < 2) {
        auto *cell = tableView->dequeueReusableCell<SectorCell>(kHangYeCell);
        const QList<core::realtime::StockQuoteRecord> &list = indexPath.section == 0 ? _conceptSectors : _industrySectors;
        // A row past the list end returns the reused cell unconfigured, and sections 2 and 3 below
        // do the same.
        if (row < list.size())
            cell->configureCell(list.at(row));
        return cell;
    }
    auto *cell = tableView->dequeueReusableCell<MarketQuoteCell>(kMarketCell);
    if (indexPath.section == 2) {
        // Rows past the gainers index into the losers by subtracting the gainers count, matching
        // numberOfRowsInSection.
        if (row < _gainers.size())
            cell->configureCell(_gainers.at(row));
        else if (row - _gainers.size() < _losers.size())
            cell->configureCell(_losers.at(row - _gainers.size()));
    } else if (row < _fiveMin.size()) {
        cell->configure5MinsCellWithStockModel(_fiveMin.at(row));
    }
    return cell;
}

qreal AShareMarketScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // Row height comes from the screen size and is the same for every section.
    return layout::pageRowHeight(ui::Screen::bounds().size());
}

qreal AShareMarketScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeaderHeight;
}

ui::View *AShareMarketScreen::viewForHeaderInSection(ui::TableView *tableView, int section)
{
    // Rankings reload the table at every push: the section keeps its header, so a press
    // on "more" that spans a push still taps.
    ui::View *header = tableView->dequeueReusableHeaderFooterView(kSectionHeader);
    if (!header)
        header = makeSectionHeader(section);
    // The title is set on every call because a dequeued header may have been made for another
    // section.
    if (auto *title = qobject_cast<ui::Label *>(header->viewWithTag(kSectionTitleTag)))
        title->setText(kSectionTitles.value(section));
    return header;
}

ui::View *AShareMarketScreen::makeSectionHeader(int section)
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, kSectionHeaderHeight);
    header->setBackgroundColor(QColor(40, 40, 40));
    auto *label = new ui::Label(header);
    label->setFrame(10, 0, w - 20, kSectionHeaderHeight);
    label->setTextColor(QColor(160, 160, 160));
    label->setFont(core::baseui::adaptiveFont(15));
    label->setTag(kSectionTitleTag);
    auto *more = new ui::Button(header);
    more->setFrame(w - 60, 0, 50, kSectionHeaderHeight);
    more->setImage(ui::Image::named(QStringLiteral("more.png")));
    // Made once per header: the subscription ends with the button when the table lets the
    // header go (its section out of view at a reload).
    _viewDisposables.add(more->clicks().subscribe(reactive::guard(this, [this, section](const reactive::Unit &) {
        openMore(section);
    })));
    return header;
}

void AShareMarketScreen::openMore(int section)
{
    switch (section) {
    case 0:
    case 1: {
        auto *list = new SectorListScreen();
        // Section 0 (concepts) opens the list with type 1, and section 1 (industries) with type 0.
        list->setSectorType(section == 0 ? 1 : 0);
        push(list);
        break;
    }
    case 2: push(new GainersScreen()); break;
    case 3: push(new FiveMinuteGainersScreen()); break;
    default: break;
    }
}

void AShareMarketScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (indexPath.section < 2) {
        const QList<core::realtime::StockQuoteRecord> &list = indexPath.section == 0 ? _conceptSectors : _industrySectors;
        // Sectors open a theme detail from the row's name and code; a row past the list does
        // nothing.
        if (row < list.size())
            push(core::baseui::ScreenFactory::shared().makeThemeDetail(list.at(row).ZhongWenJianCheng(), list.at(row).Obj()));
        return;
    }
    // The list is copied, and for section 2 joined as gainers then losers, so the row index given
    // to the pager points at the record the row showed.
    const QList<core::realtime::StockQuoteRecord> records = indexPath.section == 2 ? _gainers + _losers : _fiveMin;
    if (row >= records.size())
        return;
    QVariantList models;
    for (const core::realtime::StockQuoteRecord &record : records)
        models.append(QVariant::fromValue(record));
    // Every record of the section goes to the pager, which starts at the tapped row.
    push(core::baseui::ScreenFactory::shared().makeStockPager(models, row, core::baseui::StockModelType::StockQuotes));
}

void AShareMarketScreen::indexButtonClick(const QString &code, const QString &name)
{
    push(core::baseui::ScreenFactory::shared().makeIndexDetail(name, code));
}

void AShareMarketScreen::push(ui::ViewController *screen)
{
    // Every push from this page goes through here, so each pushed screen hides the bottom bar.
    core::baseui::pushHidingBottomBar(this, screen);
}

} // namespace market
