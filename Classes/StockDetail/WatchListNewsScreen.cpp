#include "Classes/StockDetail/WatchListNewsScreen.h"

#include "Classes/Core/RealTime/MarketReplyRecord.h"
#include "Classes/StockDetail/StockNewsCell.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/TableView.h"

namespace stockdetail {

namespace {
const QColor kRowBackground(32, 39, 65);
} // namespace

WatchListNewsScreen::WatchListNewsScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

WatchListNewsScreen::~WatchListNewsScreen() = default;

void WatchListNewsScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("自选新闻"));
    setBackNavigationItem();
    tableView()->setAllowsSelection(false);
}

void WatchListNewsScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void WatchListNewsScreen::viewDidAppear(bool animated)
{
    core::baseui::BaseListScreen::viewDidAppear(animated);
    loadDataSource();
}

void WatchListNewsScreen::viewWillDisappear(bool animated)
{
    core::baseui::BaseListScreen::viewWillDisappear(animated);
    _newsSubscription.dispose();
    watchlist::WatchListStore::cancelOwnedSubscribes(this);
}

void WatchListNewsScreen::loadDataSource()
{
    watchlist::WatchListStore &store = watchlist::WatchListStore::shared();
    watchlist::WatchListStore::cancelAllSubscribe();
    // One subscription at a time: the subject is shared, so a second one would draw twice.
    _newsSubscription.dispose();
    _newsSubscription.set(store.getPortfolioNewsByCodes(this).subscribe(
        reactive::guard(this, [this](const core::realtime::MarketReplyRecord &message) {
            if (message.Err.value_or(0) != 0)
                return;
            const auto &groups = message.data().RepDataXinWenXinXiOutput;
            _news = groups.isEmpty() ? QList<core::realtime::StockNewsRecord>() : groups.first().Data;
            ++_replyCount;
            tableView()->reloadData();
        })));
}

int WatchListNewsScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_news.size());
}

ui::TableViewCell *WatchListNewsScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                              const ui::IndexPath &indexPath)
{
    const QString id = QString::fromLatin1(StockNewsCell::kReuseIdentifier);
    auto *cell = tableView->dequeueReusableCell<StockNewsCell>(id);
    cell->setBackgroundColor(kRowBackground);
    if (indexPath.row >= 0 && indexPath.row < _news.size())
        cell->configureCell(_news.at(indexPath.row));
    return cell;
}

qreal WatchListNewsScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

} // namespace stockdetail
