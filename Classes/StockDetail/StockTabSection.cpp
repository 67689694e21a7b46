/*
 * The part of a stock screen below the charts: a tab bar with monitor, news, announcements,
 * reports and F10 tabs, and the table rows for whichever tab is selected. The screen forwards its
 * table callbacks and its load, refresh, dispose and clear moments here. The three lists are
 * fetched on each load and whenever an empty list tab is selected; news merges two requests and
 * sorts them newest first. Monitor rows are the event monitor's own rows, shifted down by one row
 * that holds its header view. The bar is built once and handed to holder views that the table
 * takes as section headers.
 */
#include "Classes/StockDetail/StockTabSection.h"

#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/StockDetail/BaseEventMonitorScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/EventMonitorRequests.h"
#include "Classes/StockDetail/F10Tab.h"
#include "Classes/StockDetail/NoDataCell.h"
#include "Classes/StockDetail/PdfPagesView.h" // the reader's header needs it whole
#include "Classes/StockDetail/StockDetailRequests.h"
#include "Classes/StockDetail/StockDocumentCell.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/StockDetail/StockScreenStyle.h"
#include "Classes/StockDetail/TextFileContent.h"
#include "Classes/StockDetail/TextReaderScreen.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QJsonArray>

#include <algorithm>

namespace stockdetail {

namespace {

// Heights in points of the 667-point design, scaled to the screen with screen_style::scaled.
constexpr int kBarHeight = 31;    // the tab bar, n/667 of the screen height
constexpr int kHeaderHeight = 30; // its section header slot
constexpr int kTitleFontSize = 15;
// The screen's height less the header slot and the navigation bar, as the stretch counts it.
constexpr float kTopSpace = 30 + 64;

const QColor kBarColor{40, 40, 40};
const QColor kGrey{160, 160, 160};
const QColor kAccent{90, 150, 255};
const QColor kRowColor{68, 68, 68};

// The table deletes a section view it does not get back after a reload, or whose section
// scrolls away. The tab bar lives as long as the screen, so it only visits this holder and
// leaves it before the holder goes.
class TabBarHolderView : public ui::View {
public:
    // Moving the bar into the holder takes it out of any earlier holder.
    TabBarHolderView(component::SegmentedBarView *bar, QObject *owner)
        : _bar(bar)
        , _owner(owner)
    {
        // It does not clip: the bar is a point taller than the slot, and its underline and
        // marker lie on its last row.
        bar->setParent(this);
        bar->show();
    }
    ~TabBarHolderView() override
    {
        // The bar is released only while the section is alive and the bar still sits in this
        // holder; otherwise it stays a child and goes with the holder, as the section's destructor
        // expects.
        if (_owner && _bar && _bar->parent() == this) {
            _bar->hide();
            _bar->setParent(nullptr);
        }
    }

    // A holder whose bar has moved on to a newer holder no longer counts, so viewForHeader makes a
    // new one.
    [[nodiscard]] bool holds(const component::SegmentedBarView *bar) const { return _bar == bar && bar && bar->parent() == this; }

private:
    QPointer<component::SegmentedBarView> _bar;
    QPointer<QObject> _owner;
};

qint64 wholeDate(const core::realtime::StockNewsRecord &item)
{
    bool ok = false;
    // A date that is not a whole number counts as 0, so it sorts after every dated item.
    const qint64 value = item.date.toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// No Qt parent: the screen owns the section through a unique_ptr, and _screen is the only link
// back.
StockTabSection::StockTabSection(StockScreen *screen)
    : QObject(nullptr)
    , _screen(screen)
    , _dynMonitorViewModel(std::make_unique<EventMonitorRequests>())
    , _f10Tab(std::make_unique<F10Tab>())
{
    // F10 data that arrives reloads the screen's table; the handler is cleared in the destructor.
    _f10Tab->setReloadHandler([this] { reloadTable(); });
}

StockTabSection::~StockTabSection()
{
    // Subscriptions are dropped first, so no reply reaches the section while it is being torn
    // down.
    _disposables.dispose();
    _newsDisposable.dispose();
    _postsDisposable.dispose();
    _announcementDisposable.dispose();
    _reportDisposable.dispose();
    _f10Tab->setReloadHandler({});
    // Away from any holder the bar is ours; inside one, the table deletes it with the holder.
    if (_segmentView && !_segmentView->parent())
        delete _segmentView.data();
    // The monitor QPointer is null if the monitor is already gone, and deleting null does nothing.
    delete _monitor.data();
}

void StockTabSection::reloadTable()
{
    // Does nothing once the screen is gone or while its view is unloaded.
    if (_screen && _screen->isViewLoaded())
        _screen->tableView()->reloadData();
}

// The tab bar -------------------------------------------------------------------

component::SegmentedBarView *StockTabSection::segmentView()
{
    // Built on first use and kept for the section's lifetime.
    if (_segmentView)
        return _segmentView;
    const qreal height = ui::Screen::height();
    _segmentView = component::SegmentedBarView::initUnderLineWithFrame(
        QRectF(0, 0, ui::Screen::width(), screen_style::scaled(kBarHeight, height)), 0, kTitles, nullptr);
    _segmentView->setBackgroundColor(kBarColor);
    _segmentView->setUnderlineColor(kGrey);
    _segmentView->setIndicatorColor(kAccent);
    _segmentView->setTextColor(kGrey);
    // Tab 0 starts highlighted: accent colour and bold font.
    _segmentView->setTextColor(kAccent, 0);
    _segmentView->setTextFont(core::baseui::adaptiveBoldFont(kTitleFontSize), 0);
    // A screen that chose a tab before its bar was made shows that tab.
    if (_selectedIndex != 0) {
        _segmentView->setTextColor(kGrey, 0);
        _segmentView->setTextFont(core::baseui::adaptiveFont(kTitleFontSize), 0);
        _segmentView->setTextColor(kAccent, _selectedIndex);
        _segmentView->setTextFont(core::baseui::adaptiveBoldFont(kTitleFontSize), _selectedIndex);
        _segmentView->setIndicatorPosition(_selectedIndex);
    }
    _segmentView->setSelectedIndex(_selectedIndex);
    // A tap passes the button's tag, which is the tab number, to selectTab.
    _disposables += _segmentView->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *item) {
        if (item)
            selectTab(item->tag());
    }));
    return _segmentView;
}

void StockTabSection::selectTab(int tag)
{
    // Taps on the current tab, tags outside Monitor..F10 and taps after the screen is gone are
    // ignored.
    if (tag == _selectedIndex || tag < Monitor || tag > F10 || !_screen)
        return;
    component::SegmentedBarView *bar = segmentView();
    // The new tab turns accent and bold, the old one grey and regular, before _selectedIndex
    // changes.
    bar->setTextColor(kAccent, tag);
    bar->setTextFont(core::baseui::adaptiveBoldFont(kTitleFontSize), tag);
    bar->setTextColor(kGrey, _selectedIndex);
    bar->setTextFont(core::baseui::adaptiveFont(kTitleFontSize), _selectedIndex);
    bar->setSelectedIndex(tag);
    _selectedIndex = tag;

    switch (tag) {
    case Monitor: {
        // The monitor takes the current code and name each time its tab is chosen.
        BaseEventMonitorScreen *monitor = eventMonitorScreen();
        monitor->setECode(_screen->sCode());
        monitor->setSName(_screen->sName());
        monitor->refreshView();
        reloadTable();
        break;
    }
    case News:
    case Announcements:
    case Reports:
        // A list already held is shown at once; an empty one is fetched, and the table reloads
        // only when the reply arrives.
        if (listCount(tag) > 0) {
            reloadTable();
        } else if (tag == News) {
            getNews();
        } else if (tag == Announcements) {
            getGongGao();
        } else {
            getYanBao();
        }
        break;
    case F10:
        // F10 gets the current code before JudgmentF10 runs; its rows reload through the reload
        // handler.
        _f10Tab->setSCode(_screen->sCode());
        _f10Tab->JudgmentF10();
        break;
    default:
        break;
    }
}

qsizetype StockTabSection::listCount(int tab) const
{
    // The monitor and F10 tabs have no list here, so they count 0.
    switch (tab) {
    case News:
        return _news.size();
    case Announcements:
        return _gonggao.size();
    case Reports:
        return _yanbao.size();
    default:
        return 0;
    }
}

// The monitor --------------------------------------------------------------------

BaseEventMonitorScreen *StockTabSection::eventMonitorScreen()
{
    // Made on first use, and made again if the QPointer was cleared, with the screen's code, name
    // and parent.
    if (!_monitor) {
        _monitor = BaseEventMonitorScreen::make();
        if (_screen) {
            _monitor->setECode(_screen->sCode());
            _monitor->setSName(_screen->sName());
            _monitor->setParentScreen(_screen);
        }
        _monitor->refreshView();
    }
    return _monitor;
}

bool StockTabSection::hasMonitor() const
{
    return !_monitor.isNull();
}

// Lists --------------------------------------------------------------------------

void StockTabSection::getNews()
{
    if (!_screen)
        return;
    // Two requests fill the news list: the stock's news and the event monitor's posts from
    // kSourceNews.
    const QString code = _screen->sCode();
    // Shared by the two replies of this request only.
    auto firstReply = std::make_shared<bool>(true);

    // Earlier requests are cancelled first, so their replies cannot mix with this call's.
    _newsDisposable.dispose();
    _newsDisposable.set(StockDetailRequests().getStockNewsSignalByCode(code).subscribe(
        reactive::guard(this, [this, firstReply](const std::optional<core::realtime::MarketReplyRecord> &message) {
            QList<core::realtime::StockNewsRecord> items;
            // A missing message or empty output still counts as the first reply and empties the
            // list.
            if (message && !message->data().RepDataXinWenXinXiOutput.isEmpty())
                items = message->data().RepDataXinWenXinXiOutput.first().Data;
            takeNews(firstReply, items);
        }),
        [](const reactive::Error &) {}));

    _postsDisposable.dispose();
    _postsDisposable.set(
        _dynMonitorViewModel->getAbnormalDptWithEcode(code, EventMonitorRequests::kSourceNews)
            .subscribe(
                reactive::guard(this, [this, firstReply](const QJsonObject &reply) {
                    const QJsonValue payload = reply.value(QStringLiteral("payload"));
                    // A reply without an array payload is dropped entirely and does not count as
                    // the first reply.
                    if (!payload.isArray())
                        return;
                    QList<core::realtime::StockNewsRecord> items;
                    for (const QJsonValue &post : payload.toArray()) {
                        // A post that is not a news item is left out, not the whole list.
                        if (std::optional<core::realtime::StockNewsRecord> item = foundation::mapModel<core::realtime::StockNewsRecord>(post))
                            items.append(std::move(*item));
                    }
                    takeNews(firstReply, items);
                }),
                [](const reactive::Error &) {}));
}

void StockTabSection::takeNews(const std::shared_ptr<bool> &firstReply,
                                        const QList<core::realtime::StockNewsRecord> &items)
{
    // The flag belongs to one getNews call, so each fetch starts with a replacement.
    if (*firstReply) {
        *firstReply = false;
        _news = items;
        reloadTable();
        return;
    }
    _news += items;
    sortNews();
}

void StockTabSection::sortNews()
{
    // Stable, so items with equal dates keep their arrival order.
    std::stable_sort(_news.begin(), _news.end(),
                     [](const core::realtime::StockNewsRecord &a, const core::realtime::StockNewsRecord &b) {
                         return wholeDate(a) > wholeDate(b);
                     });
    reloadTable();
}

void StockTabSection::getGongGao()
{
    if (!_screen)
        return;
    _announcementDisposable.dispose();
    _announcementDisposable.set(StockDetailRequests().getStockGongGaoSignalByCode(_screen->sCode()).subscribe(
        reactive::guard(this, [this](const std::optional<core::realtime::MarketReplyRecord> &message) {
            QList<core::realtime::AnnouncementRecord> items;
            // Each reply replaces the list; missing data leaves it empty, and the tab then shows
            // one "no data" row.
            if (message && !message->data().RepDataGongGaoXinXiOutput.isEmpty())
                items = message->data().RepDataGongGaoXinXiOutput.first().Data;
            _gonggao = items;
            reloadTable();
        }),
        [](const reactive::Error &) {}));
}

void StockTabSection::getYanBao()
{
    if (!_screen)
        return;
    _reportDisposable.dispose();
    _reportDisposable.set(StockDetailRequests().getStockYanBaoSignalByCode(_screen->sCode()).subscribe(
        reactive::guard(this, [this](const std::optional<core::realtime::MarketReplyRecord> &message) {
            QList<core::realtime::ResearchReportRecord> items;
            // Same as announcements: each reply replaces the report list.
            if (message && !message->data().RepDataGeGuTouZiYanBaoOutPut.isEmpty())
                items = message->data().RepDataGeGuTouZiYanBaoOutPut.first().Data;
            _yanbao = items;
            reloadTable();
        }),
        [](const reactive::Error &) {}));
}

// The screen's moments --------------------------------------------------------------

void StockTabSection::loadDataSource()
{
    if (!_screen)
        return;
    // All three lists are fetched on every load, whichever tab is shown, so switching tabs
    // afterwards needs no request.
    getNews();
    getGongGao();
    getYanBao();
    if (_selectedIndex == F10) {
        _f10Tab->setSCode(_screen->sCode());
        _f10Tab->getF10();
    }
    // The monitor loads only when its tab is selected and it already exists.
    if (_selectedIndex == Monitor && _monitor)
        _monitor->loadDataSource();
}

void StockTabSection::refreshMonitor()
{
    // Does nothing unless the monitor tab is selected and the monitor exists.
    if (_selectedIndex != Monitor || !_monitor || !_screen)
        return;
    _monitor->setECode(_screen->sCode());
    _monitor->setSName(_screen->sName());
    _monitor->refreshView();
}

void StockTabSection::dispose()
{
    // Cancels the four list requests and resets the monitor's sources; the lists keep what they
    // hold and the bar's tap subscription stays.
    _newsDisposable.dispose();
    _postsDisposable.dispose();
    _announcementDisposable.dispose();
    _reportDisposable.dispose();
    if (_monitor)
        _monitor->resetDataSources();
}

void StockTabSection::clearAllData()
{
    // No reload here; StockScreen::clearAllData reloads the table after calling this.
    _news.clear();
    _gonggao.clear();
    _yanbao.clear();
    _f10Tab->clearAllData();
}

// The table ------------------------------------------------------------------------

int StockTabSection::numberOfSections() const
{
    // Markets other than A-share get no section, so no tab bar and no rows.
    return _screen && _screen->marketType() == core::baseui::MarketType::AShare ? 1 : 0;
}

int StockTabSection::numberOfRows()
{
    switch (_selectedIndex) {
    case Monitor: {
        BaseEventMonitorScreen *monitor = eventMonitorScreen();
        // One extra row at the top for the monitor's header view, above the monitor's own rows.
        return 1 + (_screen ? monitor->numberOfRowsInSection(*_screen->tableView(), 0) : 0);
    }
    case F10:
        return _f10Tab->numberOfRows();
    default:
        // At least one row, so an empty list shows its "no data" row: 0 news items give 1 row, 12
        // give 12.
        return int(std::max<qsizetype>(listCount(_selectedIndex), 1));
    }
}

qreal StockTabSection::listRowHeight(qsizetype count, int row, qreal screenHeight, float threshold)
{
    // Lists of more than 9 rows, and every row above the last, get the fixed height.
    if (count > 9 || (count > 0 && row < count - 1))
        return kListRowHeight;
    // The last row stretches to fill the screen when the space left is above the threshold.
    // Example: with count 0, free = H − 94, so the only row is H − 94 + kListRowHeight high once
    // that space passes the threshold.
    const float free = float(screenHeight) - kTopSpace - kListRowHeight * float(count);
    return free > threshold ? qreal(free + kListRowHeight) : qreal(kListRowHeight);
}

qreal StockTabSection::heightForRow(ui::TableView &tableView, const ui::IndexPath &indexPath)
{
    const qreal height = ui::Screen::height();
    switch (_selectedIndex) {
    case Monitor:
        if (indexPath.row == 0)
            return eventMonitorScreen()->heightForHeadView();
        return eventMonitorScreen()->heightForRowAtIndexPath(tableView,
                                                           ui::IndexPath::forRow(indexPath.row - 1, indexPath.section));
    case News:
        // An empty news tab gives its single "no data" row the full screen height.
        return _news.isEmpty() ? height : StockNewsCell::rowHeight(height);
    case Announcements:
        return listRowHeight(_gonggao.size(), indexPath.row, height, kGongGaoStretchThreshold);
    case Reports:
        return listRowHeight(_yanbao.size(), indexPath.row, height, kYanBaoStretchThreshold);
    default:
        // The F10 tab and any other value fall through to F10's row heights.
        return _f10Tab->heightForRow(indexPath.row);
    }
}

qreal StockTabSection::heightForHeader() const
{
    // 30 points on a 667-point screen, scaled with the height; 0 when there is no section.
    return numberOfSections() > 0 ? screen_style::scaled(kHeaderHeight, ui::Screen::height()) : 0;
}

ui::View *StockTabSection::viewForHeader(ui::TableView &tableView)
{
    // The holder the table kept from before a reload, so a press on the bar survives it.
    const QString identifier = QStringLiteral("StockDetailTabBar");
    // The holder kept from before a reload is reused only if it still holds the bar; segmentView
    // builds the bar on the first call.
    if (auto *kept = dynamic_cast<TabBarHolderView *>(tableView.dequeueReusableHeaderFooterView(identifier));
        kept && kept->holds(segmentView()))
        return kept;
    // A new holder takes the bar away from any older holder.
    return new TabBarHolderView(segmentView(), this);
}

ui::TableViewCell *StockTabSection::cellForRow(ui::TableView &tableView, const ui::IndexPath &indexPath)
{
    const int row = indexPath.row;
    // F10 rows come from the F10 tab.
    if (_selectedIndex == F10)
        return _f10Tab->cellForRow(tableView, row);

    if (_selectedIndex == Monitor) {
        BaseEventMonitorScreen *monitor = eventMonitorScreen();
        if (row > 0) {
            // Monitor rows after the first are the monitor's rows shifted up by one; a null cell
            // from the monitor becomes a blank cell.
            if (ui::TableViewCell *cell = monitor->cellForRowAtIndexPath(
                    tableView, ui::IndexPath::forRow(row - 1, indexPath.section)))
                return cell;
            return new ui::TableViewCell();
        }
        const QString identifier = QString::fromLatin1(kMonitorCellIdentifier);
        // The header view is added only to a newly made cell; a reused cell already holds it.
        if (ui::TableViewCell *cell = tableView.dequeueReusableCell(identifier))
            return cell;
        auto *cell = new ui::TableViewCell(identifier);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->contentView()->addSubview(monitor->getHeaderView());
        return cell;
    }

    // An empty list shows one "no data" row.
    if (listCount(_selectedIndex) == 0) {
        auto *cell = tableView.dequeueReusableCell<NoDataCell>(QString::fromLatin1(NoDataCell::kReuseIdentifier));
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(kRowColor);
        return cell;
    }

    if (_selectedIndex == News) {
        auto *cell = tableView.dequeueReusableCell<StockNewsCell>(QString::fromLatin1(StockNewsCell::kReuseIdentifier));
        cell->setBackgroundColor(kRowColor);
        cell->configureCell(_news.at(row));
        return cell;
    }

    auto *cell = tableView.dequeueReusableCell<StockDocumentCell>(QString::fromLatin1(StockDocumentCell::kReuseIdentifier));
    cell->setBackgroundColor(kRowColor);
    // Announcements and reports share the document cell and differ only in the record they show.
    if (_selectedIndex == Announcements)
        cell->configureCell(_gonggao.at(row));
    else
        cell->configureCell(_yanbao.at(row));
    return cell;
}

void StockTabSection::willDisplayCell(ui::TableView &tableView, ui::TableViewCell *cell,
                                               const ui::IndexPath &indexPath)
{
    // Only the monitor's own rows are passed on, shifted by the header row.
    if (_selectedIndex == Monitor && indexPath.row >= 1 && _monitor)
        _monitor->willDisplayCell(tableView, cell, ui::IndexPath::forRow(indexPath.row - 1, indexPath.section));
}

void StockTabSection::didSelectRow(ui::TableView &tableView, const ui::IndexPath &indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    switch (_selectedIndex) {
    case Monitor:
        if (row >= 1 && _monitor)
            _monitor->didSelectRowAtIndexPath(tableView, ui::IndexPath::forRow(row - 1, indexPath.section));
        break;
    case News:
        // The bounds check covers the "no data" row: for an empty list, row 0 is not below size 0,
        // so nothing opens.
        if (row >= 0 && row < _news.size())
            openNews(_news.at(row));
        break;
    case Announcements:
        if (row >= 0 && row < _gonggao.size())
            openDocument(_gonggao.at(row).context, _gonggao.at(row).title);
        break;
    case Reports:
        if (row >= 0 && row < _yanbao.size())
            openDocument(_yanbao.at(row).yanBaoNeiRong, _yanbao.at(row).yanBaoBiaoTi);
        break;
    default:
        break;
    }
}

void StockTabSection::openNews(const core::realtime::StockNewsRecord &item)
{
    if (!_screen)
        return;
    // A text-file address opens the text reader; any other address opens the document reader with
    // the stock's name as keyword and the tab's tag.
    if (isTextFileAddress(item.context)) {
        auto *reader = new TextReaderScreen();
        reader->setTitle(item.title);
        reader->setLoadUrl(item.context);
        reader->setNewsModel(item);
        // Pushed through the screen, so a hosted page lands on the pager's stack, and the reader
        // is deleted if there is no stack.
        _screen->pushViewController(reader);
        return;
    }
    auto *reader = new DocumentReaderScreen();
    reader->loadRequestWithUrl(item.context);
    reader->setTitle(item.title);
    reader->setKeyWordStr(_screen->sName());
    reader->setModel(item);
    reader->setIndexTag(_selectedIndex);
    _screen->pushViewController(reader);
}

void StockTabSection::openDocument(const QString &address, const QString &title)
{
    if (!_screen)
        return;
    // Announcements and reports open with the stock's name as keyword, without a record or tab
    // tag.
    auto *reader = new DocumentReaderScreen();
    reader->loadRequestWithUrl(address);
    reader->setTitle(title);
    reader->setKeyWordStr(_screen->sName());
    _screen->pushViewController(reader);
}

} // namespace stockdetail
