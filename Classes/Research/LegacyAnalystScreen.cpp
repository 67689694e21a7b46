/*
 * Lists analysts page by page, each as a section with a single row. loadDataSource asks for the
 * current page through loadPage: page 1 replaces the list and later pages append to it. Cells bind
 * their best-stock button when dequeued. Selecting a row opens the analyst page on a converted
 * copy of the record and copies the returned summary back into the list. The left bar button opens
 * an explanation document, and the right one opens the hot-stock list.
 */
#include "Classes/Research/LegacyAnalystScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Research/AnalystScreen.h"
#include "Classes/Research/LegacyAnalystCell.h"
#include "Classes/Research/LegacyHotStockScreen.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Button.h"

namespace research {

namespace {
const QColor kHotTitle(65, 111, 216);
} // namespace

LegacyAnalystScreen::LegacyAnalystScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

LegacyAnalystScreen::~LegacyAnalystScreen() = default;

void LegacyAnalystScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(LegacyAnalystCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    // Set before the first load, so the initial request asks for page 1 and replaces the list.
    setPage(1);
    setTitle(QStringLiteral("研究员"));
    setRightNavigationItemBarTitle(QStringLiteral("最热个股"), kHotTitle);
    setLeftNavigationItemBarImage(ui::Image::named(QStringLiteral("analyst_leftBtn")));
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    addFootRefreshView();
}

void LegacyAnalystScreen::viewWillLayoutSubviews()
{
    tableView()->setFrame(view()->bounds());
}

void LegacyAnalystScreen::loadDataSource()
{
    const int requested = page();
    // The page number is captured at request time so the reply is handled for the page it answers,
    // and setting _request replaces any request still pending.
    _request.set(loadPage(requested, _client.getAnalystList(requested), [this, requested](const QJsonObject &reply) {
        // A missing or malformed payload becomes an empty list, which on page 1 clears the
        // ranking.
        const QList<LegacyAnalystRecord> list =
            foundation::mapArray<LegacyAnalystRecord>(reply.value(QStringLiteral("payload"))).value_or(QList<LegacyAnalystRecord>());
        // For example, page 1 with 20 rows gives 20 analysts, and page 2 with 20 more gives 40.
        if (requested == 1)
            _analysts = list;
        else
            _analysts += list;
    }));
}

void LegacyAnalystScreen::refreshView()
{
    tableView()->reloadData();
}

void LegacyAnalystScreen::leftButtonClick(ui::View *)
{
    auto *reader = new stockdetail::DocumentReaderScreen();
    reader->setTitle(QStringLiteral("研究员功能说明"));
    reader->loadRequestWithUrl(core::network::UrlTable::at(core::network::UrlTable::ExplainExpertPage));
    core::baseui::pushHidingBottomBar(this, reader);
}

void LegacyAnalystScreen::rightButtonClick(ui::View *)
{
    core::baseui::pushHidingBottomBar(this, new LegacyHotStockScreen());
}

void LegacyAnalystScreen::openBestStock(int section)
{
    // An out-of-range section does nothing.
    if (section >= 0 && section < _analysts.size())
        openBestStock(_analysts.at(section).maxRateStock);
}

void LegacyAnalystScreen::openBestStock(const QJsonObject &best)
{
    // Missing keys give empty strings; the code gets its market prefix from marketCode before the
    // detail screen is made.
    ui::ViewController *screen = core::baseui::ScreenFactory::shared().makeStockDetail(
        best.value(QStringLiteral("sName")).toString(),
        ResearchRequests::marketCode(best.value(QStringLiteral("sCode")).toString()));
    core::baseui::pushHidingBottomBar(this, screen);
}

int LegacyAnalystScreen::numberOfSectionsInTableView(ui::TableView *)
{
    // One section per analyst; numberOfRowsInSection gives each section exactly one row.
    return int(_analysts.size());
}

int LegacyAnalystScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return 1;
}

ui::TableViewCell *LegacyAnalystScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    // Dequeued before the bounds check, so a stale index still gets a cell, just unconfigured.
    auto *cell = tableView->dequeueReusableCell<LegacyAnalystCell>(LegacyAnalystCell::kIdentifier);
    if (indexPath.section >= _analysts.size())
        return cell;
    const LegacyAnalystRecord &analyst = _analysts.at(indexPath.section);
    cell->configureCell(analyst);
    // Copied into the closure, so a later reload of the list cannot change what this tap opens.
    const QJsonObject best = analyst.maxRateStock;
    // The subscription is kept in the cell's reuse disposables rather than the screen's, tying it
    // to this use of the cell.
    cell->reuseDisposables() += cell->stockBtn()->clicks().subscribe(reactive::guard(this, [this, best](const reactive::Unit &) {
        openBestStock(best);
    }));
    return cell;
}

void LegacyAnalystScreen::didSelectRowAtIndexPath(ui::TableView *tableView, const ui::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section >= _analysts.size())
        return;
    // The analyst page reads the ranking record through its own type (the same keys) and
    // writes its summary into it; the figures are copied back into this row's record, so
    // the row carries them afterwards, as the research tab's rows do.
    const int section = indexPath.section;
    // Converts through JSON because both types share the same keys; if mapping fails, the page
    // gets a default AnalystRecord.
    const auto analyst = std::make_shared<AnalystRecord>(
        foundation::mapModel<AnalystRecord>(foundation::toJson(_analysts.at(section))).value_or(AnalystRecord()));
    auto *detail = new AnalystScreen();
    detail->setAnalystModel(analyst);
    connect(detail, &AnalystScreen::analystModelWritten, this, [this, section, analyst] {
        // The analyst's _id must still match; if section 3 now holds someone else after a reload,
        // nothing is copied.
        if (section >= _analysts.size() || _analysts.at(section)._id != analyst->_id)
            return; // the list was loaded again meanwhile
        LegacyAnalystRecord &row = _analysts[section];
        row.rank = analyst->rank;
        row.total = analyst->total;
        row.winRate = analyst->winRate;
        row.win = analyst->win;
        row.lose = analyst->lose;
    });
    core::baseui::pushHidingBottomBar(this, detail);
}

} // namespace research
