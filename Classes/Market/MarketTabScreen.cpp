/*
 * A container screen with a four-title segmented bar on top and one child page per title below it,
 * only the selected page attached and shown. A segment tap goes through segmentTapped, which
 * recolours the titles and calls setSelectedIndex, which hands child status and appearance calls
 * from the old page to the new one in a single pass. The navigation bar opens the message centre
 * on the left, with an unread icon when messages are waiting, and stock search on the right.
 * Reloads reach only the selected page.
 */
#include "Classes/Market/MarketTabScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Market/AShareMarketScreen.h"
#include "Classes/Market/GlobalMarketScreen.h"
#include "Classes/Market/HongKongMarketScreen.h"
#include "Classes/Market/MarketStyle.h"
#include "Classes/Market/UsMarketScreen.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace market {

MarketTabScreen::MarketTabScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTitle(QStringLiteral("行情"));
}

MarketTabScreen::~MarketTabScreen()
{
    // Ends the segment bar's subscription together with the screen.
    _disposables.dispose();
}

QString MarketTabScreen::messageImageName()
{
    // Unread only with a login token and a nonzero count; when logged out the plain icon shows
    // whatever the database holds.
    const bool unread = !core::storage::SettingsStore::getLoginToken().isEmpty()
        && core::storage::DatabaseStore::shareManager().getUnreadMessageCount() != 0;
    return unread ? QStringLiteral("message_unread.png") : QStringLiteral("message.png");
}

void MarketTabScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    // segmentView() creates the bar on its first call, so it exists before the pages are framed
    // below it.
    view()->addSubview(segmentView());
    setRightNavigationItemBarImage(ui::Image::named(QStringLiteral("search.png")));
    // The order of the pages must match the order of the bar's titles, since a segment's tag is
    // used as the page index.
    setViewControllers({new AShareMarketScreen(), new HongKongMarketScreen(), new UsMarketScreen(),
                        new GlobalMarketScreen()});
}

component::SegmentedBarView *MarketTabScreen::segmentView()
{
    // Created once; later calls return the same bar.
    if (_segmentView)
        return _segmentView;
    const QStringList titles = {QStringLiteral("沪深"), QStringLiteral("港股"), QStringLiteral("美股"),
                                QStringLiteral("环球")};
    _segmentView = component::SegmentedBarView::initUnderLineWithFrame(QRectF(0, 0, ui::Screen::width(), kSegmentHeight), 0,
                                                          titles, view());
    _segmentView->setUnderlinePadding(0);
    _segmentView->setUnderlineColor(kAccentBlue);
    _segmentView->setTextColor(kTextGrey);
    _segmentView->setTextColor(kAccentBlue, 0);
    _segmentView->setBackgroundColor(QColor(40, 40, 40));
    _segmentView->setIndicatorImage(ui::Image::named(QStringLiteral("market_triangle.png")));
    // guard ties the handler to the screen's lifetime; a null item is ignored and the button's tag
    // is taken as the page index.
    _disposables.add(_segmentView->selectedSignal().subscribe(reactive::guard(this, [this](component::SegmentButton *item) {
        if (item)
            segmentTapped(item->tag());
    })));
    return _segmentView;
}

void MarketTabScreen::segmentTapped(int index)
{
    // Tapping the current segment again does nothing.
    if (index == _segmentView->selectedIndex())
        return;
    // The bar's selected index is updated last, so this still reads the old one to grey its title.
    _segmentView->setTextColor(kTextGrey, _segmentView->selectedIndex());
    _segmentView->setTextColor(kAccentBlue, index);
    segmentButtonClickAtIndex(index);
    _segmentView->setSelectedIndex(index);
}

void MarketTabScreen::segmentButtonClickAtIndex(int index)
{
    setSelectedIndex(index);
}

QList<ui::ViewController *> MarketTabScreen::viewControllers() const
{
    QList<ui::ViewController *> list;
    for (const auto &page : _viewControllers)
        list.append(page);
    return list;
}

QRectF MarketTabScreen::pageFrame()
{
    const QRectF bounds = view()->bounds();
    // Everything below the bar: with a 600-high view and a bar 40 high, the page starts at y 40
    // and is 560 high.
    return {bounds.x(), bounds.y() + kSegmentHeight, bounds.width(), bounds.height() - kSegmentHeight};
}

void MarketTabScreen::setViewControllers(const QList<ui::ViewController *> &pages)
{
    // Earlier pages are not detached here; each new page becomes a child, gets the page frame and
    // starts hidden.
    _viewControllers.clear();
    for (ui::ViewController *page : pages) {
        _viewControllers.append(page);
        page->willMoveToParentViewController(this);
        addChildViewController(page);
        page->view()->setFrame(pageFrame());
        page->view()->hide();
    }
    // Only a valid, non-null selected page is attached and shown; otherwise none is until
    // setSelectedIndex picks one.
    if (_selectedIndex < 0 || _selectedIndex >= _viewControllers.size() || !_viewControllers.at(_selectedIndex))
        return;
    ui::ViewController *selected = _viewControllers.at(_selectedIndex);
    view()->addSubview(selected->view());
    selected->view()->show();
    selected->didMoveToParentViewController(this);
}

void MarketTabScreen::setSelectedIndex(int index)
{
    // Reselecting, an out-of-range index and a null target page are all no-ops.
    if (index == _selectedIndex || index < 0 || index >= _viewControllers.size())
        return;
    ui::ViewController *from = _selectedIndex >= 0 && _selectedIndex < _viewControllers.size()
        ? _viewControllers.at(_selectedIndex).data()
        : nullptr;
    ui::ViewController *to = _viewControllers.at(index);
    if (!to)
        return;
    to->view()->setFrame(pageFrame());
    addChildViewController(to);
    to->willMoveToParentViewController(this);

    // The switch runs to its end in this pass: there is nothing to animate, and a tap
    // must never find one page half gone.
    const AppearanceState state = appearanceState();
    // Appearance calls go out only while the container is on screen or coming on; otherwise none
    // are sent here.
    const bool appeared = state == AppearanceState::Appeared || state == AppearanceState::Appearing;
    if (appeared) {
        if (from)
            from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    view()->addSubview(to->view());
    to->view()->show();
    // An unloaded page's view is not touched, so hiding it never forces it to load.
    if (from && from->isViewLoaded())
        from->view()->hide();
    if (appeared) {
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    _selectedIndex = index;
    to->didMoveToParentViewController(this);
    if (from) {
        from->willMoveToParentViewController(nullptr);
        from->removeFromParentViewController();
        // Still the container's to keep: it rejoins the children when switched back.
        from->setParent(this);
    }
}

void MarketTabScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // Refreshed on each appearance so the icon follows messages read elsewhere.
    setLeftNavigationItemBarImage(ui::Image::named(messageImageName()));
}

void MarketTabScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // Unloaded pages are skipped so layout does not force their views to load; setSelectedIndex
    // frames a page when it is shown.
    for (const auto &page : std::as_const(_viewControllers)) {
        if (page && page->isViewLoaded())
            page->view()->setFrame(pageFrame());
    }
}

void MarketTabScreen::loadDataSource()
{
    if (_selectedIndex >= 0 && _selectedIndex < _viewControllers.size()) {
        // Only a selected page that is a BaseListScreen reloads; the cast gives null for any
        // other, which is skipped.
        if (auto *page = qobject_cast<core::baseui::BaseListScreen *>(_viewControllers.at(_selectedIndex).data()))
            page->loadDataSource();
    }
}

void MarketTabScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _loginRequest);
}

void MarketTabScreen::rightButtonClick(ui::View *)
{
    // Stock search is pushed with the bottom bar hidden.
    core::baseui::pushHidingBottomBar(this, core::baseui::ScreenFactory::shared().makeStockSearch());
}

} // namespace market
