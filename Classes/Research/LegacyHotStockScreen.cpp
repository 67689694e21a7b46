/*
 * Hands the table's data source and delegate to the HotStockList member, which holds the rows,
 * their codes and their live quotes. Each loaded page goes into that list, after which quotes are
 * requested for its codes. Each quote push is merged into the list and reloads the table.
 * Selecting a row opens the first-version judgment page through the list's onSelect.
 */
#include "Classes/Research/LegacyHotStockScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Research/HotStockCell.h"
#include "Classes/Research/LegacyJudgmentScreen.h"

namespace research {

LegacyHotStockScreen::LegacyHotStockScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    // Set in the constructor, so it is in place before the table can report any selection.
    _hot.onSelect = [this](const HotStockRecord &hot) {
        auto *read = new LegacyJudgmentScreen();
        read->setHotModel(hot);
        core::baseui::pushHidingBottomBar(this, read);
    };
}

LegacyHotStockScreen::~LegacyHotStockScreen()
{
    // The table outlives the list, a member: it must not ask it for rows meanwhile.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void LegacyHotStockScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    // Data source and delegate point at a member, which is why the destructor clears them.
    tableView()->setDataSource(&_hot);
    tableView()->setDelegate(&_hot);
    // Every row is one height: the table need not ask each row.
    tableView()->setRowHeight(HotStockCell::kRowHeight);
    tableView()->setUniformRowHeights(true);
    setTitle(QStringLiteral("最热个股"));
    setBackNavigationItem();
    // Kept in _disposables for the screen's lifetime; every push triggers a full table reload.
    _disposables += _client.getRealStockInfoSignal().subscribe([this](const core::realtime::MarketReplyRecord &message) {
        _hot.takeQuotes(message);
        tableView()->reloadData();
    });
    loadDataSource();
    showLoadingView();
    addHeaderRefreshView();
    addFootRefreshView();
}

void LegacyHotStockScreen::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    // The table starts kTableTop (45) below the top and fills the rest of the height.
    tableView()->setFrame(0, kTableTop, bounds.width(), bounds.height() - kTableTop);
}

void LegacyHotStockScreen::loadDataSource()
{
    const int requested = page();
    _request.set(loadPage(requested, _client.getHotStocks(requested), [this, requested](const QJsonObject &reply) {
        _hot.takePage(requested, reply);
        // Quotes are requested again for every code the list now holds, after each page.
        _client.getRealStockInfoWithObjects(_hot.codes);
    }));
}

} // namespace research
