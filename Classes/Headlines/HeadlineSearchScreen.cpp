/*
 * Drives the headline search screen. The return key stores the search bar's text as the request's
 * keyword and calls loadDataSource, whose reply fills both the typed `_results` list and the
 * inherited data source before the table reloads. Rows, cell contents and taps all read
 * `_results`. A tap opens the article pager over all results at that row, and a cell's
 * relativeStock button opens the headline's web influence page.
 */
#include "Classes/Headlines/HeadlineSearchScreen.h"

#include "Classes/Core/BaseUI/BaseWebScreen.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Headlines/ArticlePagerScreen.h"
#include "Classes/Headlines/HeadlineRowCell.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"


namespace headlines {

namespace {
const QString kResultCellId = QStringLiteral("cell");
const QColor kResultRowColor(32, 39, 65);
} // namespace

HeadlineSearchScreen::HeadlineSearchScreen(QObject *parent)
    : watchlist::BaseSearchScreen(parent)
{
}

HeadlineSearchScreen::~HeadlineSearchScreen() = default;

void HeadlineSearchScreen::viewDidLoad()
{
    watchlist::BaseSearchScreen::viewDidLoad();
    setTitle(QStringLiteral("头条"));
    setBackNavigationItem();
}

void HeadlineSearchScreen::searchBarSearchButtonClicked(watchlist::SearchBar *searchBar)
{
    showLoadingView();
    // The keyword is set before loadDataSource, which reads it and returns early while it is still
    // null.
    _viewModel.keyWord = searchBar->text();
    loadDataSource();
}

void HeadlineSearchScreen::loadDataSource()
{
    // A new connection reloads the list on view: nothing was searched yet, nothing to repeat.
    if (_viewModel.keyWord.isNull())
        return;
    // An earlier search still running is not cancelled: its answer replaces the list too.
    _disposables += _viewModel.getSearchNewsList().subscribe(
        reactive::guard(this, [this](const QList<HeadlineRecord> &list) {
            // The typed list is replaced before the reload, so numberOfRowsInSection and
            // cellForRowAtIndexPath read the same results the new data source shows.
            _results = list;
            QVariantList rows;
            for (const auto &headline : list)
                rows.append(QVariant::fromValue(headline));
            setDataSource(rows);
            tableView()->reloadData();
            hideLoadingView();
        }),
        reactive::guard(this, [this](const reactive::Error &) {
            hideLoadingView();
        }));
}

int HeadlineSearchScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return int(_results.size());
}

qreal HeadlineSearchScreen::heightForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return kRowHeight;
}

ui::TableViewCell *HeadlineSearchScreen::cellForRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    auto *cell = table->dequeueReusableCell<HeadlineRowCell>(kResultCellId);
    cell->setBackgroundColor(kResultRowColor);
    // value() rather than at(): a row outside the list yields a default-constructed record instead
    // of an out-of-range read.
    const HeadlineRecord headline = _results.value(indexPath.row);
    cell->configureCell(headline);
    // The lambda captures the headline by value, so the button opens the row this cell was
    // configured for, not whatever `_results` holds at tap time.
    cell->reuseDisposables() += cell->relativeStock().subscribe(reactive::guard(this, [this, headline](ui::Button *) {
        openInfluencePage(headline);
    }));
    return cell;
}

void HeadlineSearchScreen::didSelectRowAtIndexPath(ui::TableView *table, const ui::IndexPath &indexPath)
{
    // Deselection comes before the bounds check, so even a row outside the list is left
    // unselected.
    table->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _results.size())
        return;
    const HeadlineRecord &headline = _results.at(indexPath.row);
    auto *pager = new ArticlePagerScreen();
    pager->setTitle(headline.title);
    pager->strNewsId = headline._id;
    // The pager gets every result and the tapped index, so it can page from this headline to its
    // neighbours.
    pager->arrNewsModels = _results;
    pager->curIndex = indexPath.row;
    // Without a navigation controller nothing takes ownership of the pager, so it is deleted here.
    if (ui::NavigationController *navigation = navigationController())
        navigation->pushViewController(pager, true);
    else
        delete pager;
}

void HeadlineSearchScreen::openInfluencePage(const HeadlineRecord &headline)
{
    // The pager shows only headlines of its list, so the page opens in the base web screen.
    ui::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *page = new core::baseui::BaseWebScreen();
    page->setTitle(headline.title);
    navigation->pushViewController(page, true);
    // The URL is the main API base, then "webPower", then the id as a query value: id "abc" gives
    // "<base>/webPower?newsId=abc".
    page->loadRequestWithUrl(QStringLiteral("%1/%2?newsId=%3")
                                 .arg(core::network::UrlTable::at(core::network::UrlTable::MainApiBase), QStringLiteral("webPower"), headline._id));
}

} // namespace headlines
