/*
 * Builds the shared list-screen behaviour around one lazily made table. tableView() creates the
 * table with this screen as data source and delegate, viewDidLoad() puts it in the view and hooks
 * the market-data notices, and viewWillLayoutSubviews() keeps it 40 points below the top.
 * Pull-to-refresh controls and loadPage() feed replies back through loadDataSource(), the table
 * reload, endRefresh() and hideLoadingView(). The refresh subscriptions live in _tableDisposables,
 * which the destructor disposes before cutting the table's links back to the screen.
 */
#include "Classes/Core/BaseUI/BaseListScreen.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace core::baseui {

namespace {

const QColor kTableBackgroundColor{0, 0, 0};

} // namespace

BaseListScreen::BaseListScreen(QObject *parent)
    : BaseScreen(parent)
{
}

BaseListScreen::~BaseListScreen()
{
    // The table lives on in the view until the base class deletes it; it must not ask
    // this half-destroyed screen for anything meanwhile.
    _tableDisposables.dispose();
    if (_tableView) {
        _tableView->setDelegate(nullptr);
        _tableView->setDataSource(nullptr);
        // Made before the view was and never placed in it: nothing else owns it.
        if (!_tableView->parent())
            delete _tableView.data();
    }
}

ui::TableView *BaseListScreen::tableView()
{
    if (_tableView)
        return _tableView;
    // Any style value other than kTableViewStyleGrouped, 2 or -1 included, gives a plain table.
    const auto style = _tableViewStyle == kTableViewStyleGrouped ? ui::TableView::Style::Grouped
                                                                 : ui::TableView::Style::Plain;
    _tableView = new ui::TableView(style);
    // Before the view loads, the frame is empty; viewDidLoad() sets it to the bounds once the
    // table is placed.
    _tableView->setFrame(isViewLoaded() ? view()->bounds() : QRectF());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    _tableView->setBackgroundColor(kTableBackgroundColor);
    return _tableView;
}

qreal BaseListScreen::width()
{
    return view()->frame().width();
}

qreal BaseListScreen::height()
{
    return view()->frame().height();
}

qreal BaseListScreen::originX()
{
    return view()->frame().x();
}

qreal BaseListScreen::originY()
{
    return view()->frame().y();
}

void BaseListScreen::endRefresh()
{
    // Checks the pointer rather than calling tableView(), so stopping the indicators never makes a
    // table.
    if (!_tableView)
        return;
    if (ui::RefreshHeader *header = _tableView->refreshHeader())
        header->endRefreshing();
    if (ui::RefreshFooter *footer = _tableView->refreshFooter())
        footer->endRefreshing();
}

void BaseListScreen::addHeaderRefreshView()
{
    // tableView() makes the table if needed; a second call finds the header and adds no second
    // subscription.
    if (tableView()->refreshHeader())
        return;
    auto *header = new ui::RefreshHeader(tableView());
    _tableDisposables += header->refreshRequests().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        // A pull-down starts the list again from the first page.
        _page = 1;
        loadDataSource();
    }));
}

void BaseListScreen::addFootRefreshView()
{
    if (tableView()->refreshFooter())
        return;
    auto *footer = new ui::RefreshFooter(tableView());
    _tableDisposables += footer->refreshRequests().subscribe(reactive::guard(this, [this](const reactive::Unit &) {
        loadDataSource();
    }));
}

reactive::Disposable BaseListScreen::loadPage(int page, const reactive::Signal<QJsonObject> &request,
                                              std::function<void(const QJsonObject &)> take,
                                              std::function<void(int)> advance)
{
    // Example: a reply to page 3 calls advance(4), or sets page() to 4 when advance is empty.
    return request.subscribe(
        [this, page, take = std::move(take), advance = std::move(advance)](const QJsonObject &reply) {
            take(reply);
            tableView()->reloadData();
            hideLoadingView();
            endRefresh();
            if (advance)
                advance(page + 1);
            else
                _page = page + 1;
        },
        [this](const reactive::Error &) {
            // A failure leaves the rows and page() as they were.
            hideLoadingView();
            endRefresh();
        });
}

void BaseListScreen::reloadData()
{
    // Only the screen on view fetches again; the others keep their rows until next asked.
    if (visibleViewController() == this)
        loadDataSource();
}

ui::ViewController *BaseListScreen::visibleViewController()
{
    ui::Window *window = ui::Application::sharedApplication().keyWindow();
    auto *tabs = window ? qobject_cast<ui::TabBarController *>(window->rootViewController()) : nullptr;
    // No key window, a root that is not a tab bar, or a tab bar with nothing selected each give
    // null.
    if (!tabs || !tabs->selectedViewController())
        return nullptr;
    return window->visibleViewController();
}

int BaseListScreen::numberOfSectionsInTableView(ui::TableView *)
{
    return 1;
}

int BaseListScreen::numberOfRowsInSection(ui::TableView *, int)
{
    return 0;
}

ui::TableViewCell *BaseListScreen::cellForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return nullptr;
}

void BaseListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // tableView() makes the table here if nothing asked for it earlier.
    view()->addSubview(tableView());
    // Needed when the table was made before the view loaded, with an empty frame.
    _tableView->setFrame(view()->bounds());
    _page = 1;

    // The observers belong to this screen: they end with it, so a notice that comes
    // after it is gone reaches nothing.
    auto &center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketFailed), this,
                       [this](const foundation::Notification &) {
                           endRefresh();
                           hideLoadingView();
                       });
    // reloadData() is virtual, so a screen that overrides it gets this notice instead of a plain
    // loadDataSource().
    center.addObserver(QString::fromLatin1(core::realtime::MarketDataStore::kNotificationWebSocketConnected), this,
                       [this](const foundation::Notification &) { reloadData(); });
}

void BaseListScreen::viewWillLayoutSubviews()
{
    BaseScreen::viewWillLayoutSubviews();
    if (!_tableView)
        return;
    const QRectF area = view()->bounds();
    // A 667-point-high view gives a table at y 40 that is 627 high; a view under 40 points gives
    // height 0, not a negative one.
    _tableView->setFrame(0, kTableTop, area.width(), qMax(0.0, area.height() - kTableTop));
}

} // namespace core::baseui
