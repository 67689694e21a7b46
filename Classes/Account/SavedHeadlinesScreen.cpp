/*
 * Lists the account's saved headlines from UserProfileStore and opens one on a tap. viewDidLoad
 * styles the table and calls loadDataSource. Its subscription stores the latest list in _headlines
 * and reloads the table. The row count, cell setup and selection all read that list with bounds
 * checks, so a table out of step with the list never indexes past its end. A tap pushes an
 * ArticlePagerScreen for the chosen headline.
 */
#include "Classes/Account/SavedHeadlinesScreen.h"

#include "Classes/Account/UserProfileStore.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"


namespace account {

namespace {

const QString kHeadlineCellId = QStringLiteral("cell");
const QColor kSavedHeadlinesBackground(30, 31, 43);
const QColor kCellBackground(32, 39, 65);
constexpr qreal kHeadlineRowHeight = 130;
constexpr qreal kHeaderHeight = 10;

} // namespace

SavedHeadlinesScreen::SavedHeadlinesScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTableViewStyle(kTableViewStyleGrouped);
}

void SavedHeadlinesScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setTitle(QStringLiteral("我的收藏"));
    setBackNavigationItem();
    tableView()->setBackgroundColor(kSavedHeadlinesBackground);
    loadDataSource();
}

void SavedHeadlinesScreen::loadDataSource()
{
    // The subscription is held in the serial disposable, so a repeated load replaces the earlier
    // subscription rather than adding a second. The guard ties the handler to this screen.
    _load.set(UserProfileStore::shared().getMyCollectionNews().subscribe(
        reactive::guard(this, [this](const QList<headlines::HeadlineRecord> &list) {
            _headlines = list;
            tableView()->reloadData();
        }),
        // A failed request leaves the list empty.
        [](const reactive::Error &) {}));
}

int SavedHeadlinesScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_headlines.size());
}

ui::TableViewCell *SavedHeadlinesScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<headlines::HeadlineRowCell>(kHeadlineCellId);
    cell->setBackgroundColor(kCellBackground);
    // For a row outside the list, the dequeued cell is returned with only its background set.
    if (indexPath.row >= 0 && indexPath.row < _headlines.size())
        cell->configureCell(_headlines.at(indexPath.row));
    return cell;
}

qreal SavedHeadlinesScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kHeadlineRowHeight;
}

qreal SavedHeadlinesScreen::heightForHeaderInSection(ui::TableView *, int)
{
    return kHeaderHeight;
}

void SavedHeadlinesScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    // Deselecting comes before the bounds check, so the highlight clears even for a row that no
    // longer has a headline.
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _headlines.size())
        return;
    const headlines::HeadlineRecord &headline = _headlines.at(indexPath.row);
    // Nothing owns the page until it is pushed, so it is deleted when there is no navigation
    // controller.
    auto *page = new headlines::ArticlePagerScreen();
    page->setTitle(headline.title);
    page->strNewsId = headline._id;
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

} // namespace account
