#include "Classes/Core/BaseUI/BaseListScreen.h"

#include "Classes/Core/RealTime/MarketDataStore.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {

const QColor kTableBackgroundColor{0, 0, 0};

QVNBaseTableViewVC::VisibleViewControllerProvider &installedProvider()
{
    static QVNBaseTableViewVC::VisibleViewControllerProvider provider;
    return provider;
}

// The screen on view while the tab shell is the root; none over the welcome pages.
ui::ViewController *selectedTabScreen()
{
    ui::Window *window = ui::Application::sharedApplication().keyWindow();
    auto *tabs = window ? qobject_cast<ui::TabBarController *>(window->rootViewController()) : nullptr;
    if (!tabs || !tabs->selectedViewController())
        return nullptr;
    return window->visibleViewController();
}

} // namespace

QVNBaseTableViewVC::QVNBaseTableViewVC(QObject *parent)
    : QVNBaseVC(parent)
{
}

QVNBaseTableViewVC::~QVNBaseTableViewVC()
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

ui::TableView *QVNBaseTableViewVC::tableView()
{
    if (_tableView)
        return _tableView;
    const auto style = _tableViewStyle == kTableViewStyleGrouped ? ui::TableView::Style::Grouped
                                                                 : ui::TableView::Style::Plain;
    _tableView = new ui::TableView(style);
    _tableView->setFrame(isViewLoaded() ? view()->bounds() : QRectF());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    _tableView->setBackgroundColor(kTableBackgroundColor);
    return _tableView;
}

qreal QVNBaseTableViewVC::width()
{
    return view()->frame().width();
}

qreal QVNBaseTableViewVC::height()
{
    return view()->frame().height();
}

qreal QVNBaseTableViewVC::originX()
{
    return view()->frame().x();
}

qreal QVNBaseTableViewVC::originY()
{
    return view()->frame().y();
}

void QVNBaseTableViewVC::endRefresh()
{
    if (!_tableView)
        return;
    if (ui::RefreshHeader *header = _tableView->refreshHeader())
        header->endRefreshing();
    if (ui::RefreshFooter *footer = _tableView->refreshFooter())
        footer->endRefreshing();
}

void QVNBaseTableViewVC::addHeaderRefreshView()
{
    if (tableView()->refreshHeader())
        return;
    auto *header = new ui::RefreshHeader(tableView());
    _tableDisposables += header->refreshRequests().subscribe([weak = QPointer<QVNBaseTableViewVC>(this)](const rx::Unit &) {
        if (!weak)
            return;
        weak->_page = 1;
        weak->loadDataSource();
    });
}

void QVNBaseTableViewVC::addFootRefreshView()
{
    if (tableView()->refreshFooter())
        return;
    auto *footer = new ui::RefreshFooter(tableView());
    _tableDisposables += footer->refreshRequests().subscribe([weak = QPointer<QVNBaseTableViewVC>(this)](const rx::Unit &) {
        if (weak)
            weak->loadDataSource();
    });
}

void QVNBaseTableViewVC::reloadDatas()
{
    if (visibleViewController() == this)
        loadDataSource();
}

void QVNBaseTableViewVC::setVisibleViewControllerProvider(VisibleViewControllerProvider provider)
{
    installedProvider() = std::move(provider);
}

ui::ViewController *QVNBaseTableViewVC::visibleViewController()
{
    if (const auto &provider = installedProvider())
        return provider();
    return selectedTabScreen();
}

int QVNBaseTableViewVC::numberOfSectionsInTableView(ui::TableView *)
{
    return 1;
}

int QVNBaseTableViewVC::numberOfRowsInSection(ui::TableView *, int)
{
    return 0;
}

ui::TableViewCell *QVNBaseTableViewVC::cellForRowAtIndexPath(ui::TableView *, const ui::IndexPath &)
{
    return nullptr;
}

void QVNBaseTableViewVC::viewDidLoad()
{
    QVNBaseVC::viewDidLoad();
    view()->addSubview(tableView());
    _tableView->setFrame(view()->bounds());
    _page = 1;

    // The observers belong to this screen: they end with it, so a notice that comes
    // after it is gone reaches nothing.
    auto &center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(QVNWebSocketManager::kNotificationWebSocketFailed), this,
                       [this](const fnd::Notification &) {
                           endRefresh();
                           hideLoadingView();
                       });
    center.addObserver(QString::fromLatin1(QVNWebSocketManager::kNotificationWebSocketConnected), this,
                       [this](const fnd::Notification &) { reloadDatas(); });
}

void QVNBaseTableViewVC::viewWillLayoutSubviews()
{
    QVNBaseVC::viewWillLayoutSubviews();
    if (!_tableView)
        return;
    const QRectF area = view()->bounds();
    _tableView->setFrame(0, kTableTop, area.width(), qMax(0.0, area.height() - kTableTop));
}
