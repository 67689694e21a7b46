/*
 * Shows the watch-list headlines in a plain, non-selectable table. viewDidLoad sets the title and
 * back item and starts the first load. Each reply replaces the whole list, bumps the reply count
 * and reloads the table, while errors are dropped so the old rows stay.
 */
#include "Classes/Headlines/WatchListHeadlinesScreen.h"

#include "Classes/Headlines/HeadlineRowCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/TableView.h"

namespace headlines {

namespace {
const QColor kRowBackground(32, 39, 65);
const QString kCellId = QStringLiteral("cell");
} // namespace

WatchListHeadlinesScreen::WatchListHeadlinesScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

WatchListHeadlinesScreen::~WatchListHeadlinesScreen() = default;

void WatchListHeadlinesScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("自选头条"));
    setBackNavigationItem();
    tableView()->setAllowsSelection(false);
    loadDataSource();
}

void WatchListHeadlinesScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    tableView()->setFrame(view()->bounds());
}

void WatchListHeadlinesScreen::loadDataSource()
{
    // The handler runs through reactive::guard with this screen, and the failure handler is empty,
    // so an error changes neither the rows nor the reply count.
    _request.set(_viewModel.getPortfolioNewsList().subscribe(
        reactive::guard(this, [this](const QList<HeadlineRecord> &headlines) {
            _headlines = headlines;
            ++_replyCount;
            tableView()->reloadData();
        }),
        [](const reactive::Error &) {}));
}

int WatchListHeadlinesScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_headlines.size());
}

ui::TableViewCell *WatchListHeadlinesScreen::cellForRowAtIndexPath(ui::TableView *tableView,
                                                                  const ui::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCell<HeadlineRowCell>(kCellId);
    cell->setBackgroundColor(kRowBackground);
    // A row outside the list gets a reused cell that is only recoloured, not configured.
    if (indexPath.row >= 0 && indexPath.row < _headlines.size())
        cell->configureCell(_headlines.at(indexPath.row));
    return cell;
}

qreal WatchListHeadlinesScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

} // namespace headlines
