/*
 * A market page: an optional header of index tiles above a table of quote sections, all described
 * by a QuotePage. viewDidLoad creates the view model, subscribes to each section's quote signal
 * and builds the tiles. viewWillAppear subscribes to index quotes and loads, and viewWillDisappear
 * drops the index subscription. Section quotes are stored in _records by key, and each arrival
 * reloads the table, whose cells read them in willDisplayCell. Taps on tiles, rows and "more"
 * buttons push a stock detail screen or a MarketKeyListScreen.
 */
#include "Classes/Market/MarketPageScreen.h"

#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/MarketKeyListScreen.h"
#include "Classes/Market/MarketListIdentifiers.h"
#include "Classes/Market/MarketQuoteCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace market {

namespace {

const QColor kHeaderGrey(40, 40, 40);
const QColor kTitleGrey(160, 160, 160);
const QColor kIndexBacking(255, 255, 255, 51);
// 100/667 and 45/667 of the screen's height, taken in single precision.
constexpr qreal kTileHeightFactor = 0.14992503821849823;
constexpr qreal kRowHeightFactor = 0.06746626645326614;
constexpr qreal kTileGap = 0.3;

} // namespace

MarketPageScreen::MarketPageScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

MarketPageScreen::MarketPageScreen(const QuotePage &page, QObject *parent)
    : core::baseui::BaseListScreen(parent)
    , _page(page)
{
    // The titles are copied here and numberOfSectionsInTableView counts them, while rows and
    // records go through _page.sections; both come from the same page, so they stay the same
    // length.
    for (const QuoteSection &section : page.sections)
        _sectionTitles.append(section.title);
}

MarketPageScreen::~MarketPageScreen()
{
    // The index, section and market-list subscriptions are ended here, before the members they
    // write to are destroyed.
    _indexSubscription.dispose();
    _listDisposables.dispose();
    _marketRequest.dispose();
}

void MarketPageScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->setBackgroundColor(Qt::black);
    tableView()->setBackgroundColor(Qt::black);
    addHeaderRefreshView();
    _viewModel = std::make_unique<MarketPageViewModel>(this);
    // This must follow the view model's creation, because bindSubscribers uses _viewModel without
    // checking it.
    bindSubscribers();
    // Without index codes there is no table header and _indexCodes stays null, so requestIndexInfo
    // does nothing.
    if (!_page.indexCodes.isEmpty())
        initIndexViewWithCodes(_page.indexCodes, _page.indexNames);
}

void MarketPageScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void MarketPageScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // The page subscribes again on each appearance because viewWillDisappear drops the index
    // subscription; bindIndexSubscribers first disposes any earlier one.
    bindIndexSubscribers();
    loadDataSource();
}

void MarketPageScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    disposeIndexInfo();
}

void MarketPageScreen::loadDataSource()
{
    // When there is no market to fetch, only the index quotes are requested and the refresh view
    // is not ended here.
    if (_page.market.isEmpty()) {
        requestIndexInfo();
        return;
    }
    endRefresh();
    requestIndexInfo();
    // The table reloads once the market's lists arrive, and the lists themselves are not read
    // here.
    requestMarketLists(_page.market, reactive::guard(this, [this](const QVariantMap &) {
        tableView()->reloadData();
    }));
}

void MarketPageScreen::requestIndexInfo()
{
    // The request is skipped before viewDidLoad, when there is no view model, and on pages without
    // tiles.
    if (_viewModel && !_indexCodes.isNull())
        _viewModel->getIndexInfoWithCodes(_indexCodes);
}

void MarketPageScreen::initIndexViewWithCodes(const QStringList &codes, const QStringList &names)
{
    _codes = codes;
    _names = names;
    const qreal w = ui::Screen::width();
    // The tile height is 100/667 of the screen height.
    const qreal h = ui::Screen::height() * kTileHeightFactor;
    const qsizetype n = codes.size();
    auto *header = new core::baseui::BaseView();
    // n / 3 counts only full rows of three; 6 codes give 2 × (h + 0.3) − 0.3 = 2h + 0.3.
    header->setFrame(0, 0, w, qreal(n / 3) * (h + kTileGap) - kTileGap);
    header->setBackgroundColor(kIndexBacking);
    // An empty but non-null string marks the tiles as built and passes requestIndexInfo's isNull
    // check; each code is then appended with a trailing comma, for example "SH000001,SZ399001,".
    _indexCodes = QLatin1String("");
    for (int i = 0; i < n; ++i) {
        auto *tile = new MarketIndexButton(
            QRectF(qreal(i % 3) * w / 3, qreal(i / 3) * (h + kTileGap) - kTileGap, w / 3, h), header);
        tile->setBackgroundColor(Qt::black);
        // Tiles are found again later by the tag kIndexTagBase + i instead of being kept in a
        // list.
        tile->setTag(kIndexTagBase + i);
        const QString code = codes.at(i);
        // value() gives an empty name when names is shorter than codes.
        const QString name = names.value(i);
        tile->setName(name);
        // The code and name are captured by value for the tap, and the subscription is held in
        // _viewDisposables.
        _viewDisposables.add(tile->clickSignal().subscribe(reactive::guard(this, [this, code, name](const reactive::Unit &) {
            indexButtonClick(code, name);
        })));
        // A duplicate code maps only to its last tile.
        _codeIndexMap.insert(code, i);
        _indexCodes += code + QLatin1Char(',');
    }
    _indexView = header;
    tableView()->setTableHeaderView(header);
}

MarketIndexButton *MarketPageScreen::tileAt(int index) const
{
    if (!_indexView)
        return nullptr;
    // qobject_cast returns null when the tagged view is missing or is not a tile.
    return qobject_cast<MarketIndexButton *>(_indexView->viewWithTag(kIndexTagBase + index));
}

QList<MarketIndexButton *> MarketPageScreen::indexButtons() const
{
    QList<MarketIndexButton *> tiles;
    for (int i = 0; i < _codes.size(); ++i)
        tiles.append(tileAt(i));
    return tiles;
}

void MarketPageScreen::bindIndexSubscribers()
{
    _indexSubscription.dispose();
    if (!_viewModel)
        return;
    _indexSubscription.add(_viewModel->getIndexInfoSignal().subscribe(
        reactive::guard(this, [this](const QList<core::realtime::StockQuoteRecord> &list) {
            for (const core::realtime::StockQuoteRecord &record : list) {
                // Records with an empty code are skipped here, and records with unknown codes are
                // dropped in updateIndexItemWithData.
                if (!record.Obj().isEmpty())
                    updateIndexItemWithData(record);
            }
        })));
}

void MarketPageScreen::disposeIndexInfo()
{
    _indexSubscription.dispose();
}

void MarketPageScreen::updateIndexItemWithData(const core::realtime::StockQuoteRecord &record)
{
    const auto index = _codeIndexMap.constFind(record.Obj());
    if (index == _codeIndexMap.cend())
        return;
    if (MarketIndexButton *tile = tileAt(*index))
        tile->configureViewWithStockModel(record, _names.value(*index));
}

void MarketPageScreen::indexButtonClick(const QString &code, const QString &name)
{
    push(core::baseui::ScreenFactory::shared().makeStockDetail(name, code, core::baseui::MarketType::Global));
}

void MarketPageScreen::sectionViewMoreButtonClickAtIndex(int section)
{
    if (section < 0 || section >= _page.sections.size())
        return;
    // The list screen loads only in its viewDidLoad, so its key and title are set here before the
    // push.
    auto *list = new MarketKeyListScreen();
    list->setKey(_page.sections.at(section).key);
    list->setTitle(_page.sections.at(section).title);
    push(list);
}

void MarketPageScreen::bindSubscribers()
{
    for (const QuoteSection &section : _page.sections) {
        // Sections whose key has no signal in the view model stay empty.
        const auto signal = _viewModel->getHangQingSignalByKey(section.key);
        if (!signal)
            continue;
        const QString key = section.key;
        _listDisposables.add(signal->subscribe(
            reactive::guard(this, [this, key](const QList<core::realtime::StockQuoteRecord> &records) {
                // A newer batch replaces the section's rows as a whole.
                _records.insert(key, records);
                tableView()->reloadData();
            })));
    }
}

QList<core::realtime::StockQuoteRecord> MarketPageScreen::recordsForKey(const QString &key) const
{
    return _records.value(key);
}

void MarketPageScreen::requestMarketLists(const QString &market, std::function<void(const QVariantMap &)> onLists)
{
    endRefresh();
    // A newer request replaces the one still under way.
    _marketRequest.set(_viewModel->getMarketWithMarket(market, core::storage::SettingsStore::getGlobalMarketVersion())
                           .subscribe(
                               reactive::guard(this, [this, onLists](const QVariantMap &lists) {
                                   onLists(lists);
                               }),
                               // A failed request changes nothing on screen.
                               [](const reactive::Error &) {}));
}

void MarketPageScreen::push(ui::ViewController *screen)
{
    core::baseui::pushHidingBottomBar(this, screen);
}

int MarketPageScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return int(_sectionTitles.size());
}

int MarketPageScreen::numberOfRowsInSection(ui::TableView *, int section)
{
    // Each section shows a fixed number of rows even before any data arrives; willDisplayCell
    // leaves rows past the end of the records at their reset look.
    return section < _page.sections.size() ? kQuoteRowsPerSection : 0;
}

ui::TableViewCell *MarketPageScreen::cellForRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<MarketQuoteCell>(kMarketCell);
    cell->setBackgroundColor(Qt::black);
    // A reload hands the row's own cell back without showing it again: it is filled
    // here too, from its initial look.
    cell->prepareForReuse();
    willDisplayCell(tableView, cell, indexPath);
    return cell;
}

void MarketPageScreen::willDisplayCell(ui::TableView *, ui::TableViewCell *tableCell, const ui::IndexPath &indexPath)
{
    auto *cell = qobject_cast<MarketQuoteCell *>(tableCell);
    if (!cell || indexPath.section >= _page.sections.size())
        return;
    const QList<core::realtime::StockQuoteRecord> records = _records.value(_page.sections.at(indexPath.section).key);
    if (indexPath.row >= records.size())
        return;
    const core::realtime::StockQuoteRecord &record = records.at(indexPath.row);
    // The decimal style comes from the page; when the view model's name map is present and has the
    // code, its name then replaces the record's name.
    cell->configureCellWithStockModel(record, _page.decimals);
    if (_viewModel->nameCodeMap()) {
        const auto name = _viewModel->nameCodeMap()->constFind(record.Obj());
        if (name != _viewModel->nameCodeMap()->cend())
            cell->setName(*name);
    }
}

void MarketPageScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section >= _page.sections.size())
        return;
    const QList<core::realtime::StockQuoteRecord> records = _records.value(_page.sections.at(indexPath.section).key);
    if (indexPath.row >= records.size())
        return;
    const QString code = records.at(indexPath.row).Obj();
    QString name;
    if (_viewModel->nameCodeMap())
        name = _viewModel->nameCodeMap()->value(code);
    push(core::baseui::ScreenFactory::shared().makeStockDetail(name, code, core::baseui::MarketType::Global));
}

qreal MarketPageScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    // Every row is 45/667 of the screen height.
    return ui::Screen::height() * kRowHeightFactor;
}

qreal MarketPageScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kSectionHeaderHeight;
}

ui::View *MarketPageScreen::viewForHeaderInSection(ui::TableView *tableView, int section)
{
    const QString title = _sectionTitles.value(section);
    // Quote pushes reload the table: the section keeps its header (configured again in
    // place), so a press on "more" that spans a push still taps.
    if (ui::View *header = tableView->dequeueReusableHeaderFooterView(kSectionHeader)) {
        if (auto *label = qobject_cast<ui::Label *>(header->viewWithTag(kSectionTitleTag)))
            label->setText(title);
        return header;
    }
    // A new header, with its button subscription, is built only when the table has no reusable
    // header to hand back.
    return getSectionViewWithSection(section, title, hasMoreButton());
}

ui::View *MarketPageScreen::getSectionViewWithSection(int section, const QString &title, bool withMore)
{
    const qreal w = ui::Screen::width();
    auto *header = new ui::View();
    header->setFrame(0, 0, w, kSectionHeaderHeight);
    header->setBackgroundColor(kHeaderGrey);
    auto *label = new ui::Label(header);
    label->setFrame(10, 0, w - 20, kSectionHeaderHeight);
    label->setTextColor(kTitleGrey);
    label->setFont(core::baseui::adaptiveFont(15));
    label->setText(title);
    label->setTag(kSectionTitleTag);
    if (!withMore)
        return header;
    auto *more = new ui::Button(header);
    more->setFrame(w - 60, 0, 50, kSectionHeaderHeight);
    more->setImage(ui::Image::named(QStringLiteral("more.png")));
    // The tag records the section number on the button, so the button can be found again in the
    // header.
    more->setTag(kMoreTagBase + section);
    // Made once per header: the subscription ends with the button when the table lets the
    // header go (its section out of view at a reload).
    _viewDisposables.add(more->clicks().subscribe(reactive::guard(this, [this, section](const reactive::Unit &) {
        // The section index was captured when the header was built, and
        // sectionViewMoreButtonClickAtIndex checks it against the page's sections before use.
        sectionViewMoreButtonClickAtIndex(section);
    })));
    return header;
}

} // namespace market
