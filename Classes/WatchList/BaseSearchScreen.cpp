/*
 * Makes the search bar on first use and places it above the result list. Scrolls of the list made
 * by the user drop the keyboard. The two search-bar hooks are left empty for subclasses.
 */
#include "Classes/WatchList/BaseSearchScreen.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace watchlist {

namespace {
const QColor kBarColor(68, 68, 68);
const QColor kPlaceholderColor(160, 160, 160);
} // namespace

BaseSearchScreen::BaseSearchScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
}

BaseSearchScreen::~BaseSearchScreen()
{
    // Clears the bar's pointer back to this screen in case the bar is still alive.
    if (_searchBar)
        _searchBar->setDelegate(nullptr);
}

SearchBar *BaseSearchScreen::searchBar()
{
    if (!_searchBar) {
        _searchBar = new SearchBar();
        _searchBar->setFrame(0, 0, ui::Screen::width(), kSearchBarHeight);
        // With the screen as delegate, text changes and the search button reach the two hooks
        // below.
        _searchBar->setDelegate(this);
        _searchBar->setBackgroundColor(kBarColor);
        _searchBar->searchTextField()->setBackgroundColor(Qt::black);
        _searchBar->searchTextField()->setPlaceholderColor(kPlaceholderColor);
    }
    return _searchBar;
}

void BaseSearchScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    view()->addSubview(searchBar());
    // Added again so that the list lies above the bar.
    view()->addSubview(tableView());
    // The subscription sits in _searchDisposables, the last member, so it is destroyed before the
    // members its callback uses.
    _searchDisposables += tableView()->didScroll().subscribe([this](const QPointF &) { scrollViewDidScroll(); });
}

void BaseSearchScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    tableView()->setBackgroundColor(Qt::black);
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

void BaseSearchScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    const QRectF area = view()->bounds();
    // The list fills the view below the 40-point bar. qMax keeps its height at zero when the view
    // is shorter than the bar: a 30-point view gives 0, not -10.
    tableView()->setFrame(0, kSearchBarHeight, area.width(), qMax(0.0, area.height() - kSearchBarHeight));
}

void BaseSearchScreen::leftButtonClick(ui::View *)
{
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
}

void BaseSearchScreen::searchBarTextDidChange(SearchBar *, const QString &)
{
}

void BaseSearchScreen::searchBarSearchButtonClicked(SearchBar *)
{
}

void BaseSearchScreen::scrollViewDidScroll()
{
    // Offsets set by code (a reload) are no move of the list by the user; the wheel's are.
    if (_searchBar && tableView()->isMovedByUser())
        _searchBar->resignFirstResponder();
}

} // namespace watchlist
