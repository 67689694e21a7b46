#include "Classes/WatchList/BaseSearchScreen.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace {
const QColor kBarColor(68, 68, 68);
const QColor kPlaceholderColor(160, 160, 160);
} // namespace

QVNBaseSearchVC::QVNBaseSearchVC(QObject *parent)
    : QVNBaseTableViewVC(parent)
{
}

QVNBaseSearchVC::~QVNBaseSearchVC()
{
    if (_searchBar)
        _searchBar->setDelegate(nullptr);
}

CustomSearchBar *QVNBaseSearchVC::searchBar()
{
    if (!_searchBar) {
        _searchBar = new CustomSearchBar();
        _searchBar->setFrame(0, 0, ui::Screen::width(), kSearchBarHeight);
        _searchBar->setDelegate(this);
        _searchBar->setBackgroundColor(kBarColor);
        _searchBar->searchTextField()->setBackgroundColor(Qt::black);
        _searchBar->searchTextField()->setPlaceholderColor(kPlaceholderColor);
    }
    return _searchBar;
}

void QVNBaseSearchVC::viewDidLoad()
{
    QVNBaseTableViewVC::viewDidLoad();
    view()->addSubview(searchBar());
    // Added again so that the list lies above the bar.
    view()->addSubview(tableView());
    _searchDisposables += tableView()->didScroll().subscribe([this](const QPointF &) { scrollViewDidScroll(); });
}

void QVNBaseSearchVC::viewWillAppear(bool animated)
{
    QVNBaseTableViewVC::viewWillAppear(animated);
    tableView()->setBackgroundColor(Qt::black);
    tableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

void QVNBaseSearchVC::viewWillLayoutSubviews()
{
    QVNBaseTableViewVC::viewWillLayoutSubviews();
    const QRectF area = view()->bounds();
    tableView()->setFrame(0, kSearchBarHeight, area.width(), qMax(0.0, area.height() - kSearchBarHeight));
}

void QVNBaseSearchVC::leftButtonClick(ui::View *)
{
    if (ui::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
}

void QVNBaseSearchVC::searchBarTextDidChange(CustomSearchBar *, const QString &)
{
}

void QVNBaseSearchVC::searchBarSearchButtonClicked(CustomSearchBar *)
{
}

void QVNBaseSearchVC::scrollViewDidScroll()
{
    // Offsets set by code (a reload) are no move of the list by the user.
    ui::TableView *table = tableView();
    if (_searchBar && (table->isDragging() || table->isDecelerating()))
        _searchBar->resignFirstResponder();
}
