/*
 * Hosts two list pages, the watch-list stocks and a theme page, under a two-button toggle in the
 * navigation bar, with a message button on the left and a search button on the right. viewDidLoad
 * builds the toggle and both pages. A toggle tap runs an animated transition, and _bFinish blocks
 * further taps until the transition completes and sets the new current page. loadDataSource
 * follows the current page, and the search button follows the selected toggle button.
 */
#include "Classes/WatchList/WatchListTabScreen.h"

#include "Classes/Core/BaseUI/PushScreen.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"

namespace watchlist {

namespace {

// Posting this notification switches the message icon to its unread image.
const QString kReloadAlertMessage = QStringLiteral("NotificationReloadAlertMessage");
const QString kMessageImage = QStringLiteral("message.png");
const QString kMessageUnreadImage = QStringLiteral("message_unread.png");
const QString kSearchImage = QStringLiteral("search.png");

const QColor kToggleBlue(90, 150, 255);
// The inner frame is inset by 1 on each side (158 wide), which two 79-wide buttons fill exactly,
// so the blue outer view shows only as a border.
constexpr QRectF kToggleFrame(80, 0, 160, 30);
constexpr QRectF kToggleInnerFrame(1, 1, 158, 28);
constexpr qreal kToggleRadius = 8;
constexpr qreal kToggleInnerRadius = 6;
constexpr qreal kToggleButtonWidth = 79;
constexpr qreal kToggleButtonHeight = 28;
constexpr qreal kToggleFontSize = 14;

} // namespace

WatchListTabScreen::WatchListTabScreen(QObject *parent)
    : core::baseui::BaseListScreen(parent)
{
    setTitle(QStringLiteral("自选"));
}

WatchListTabScreen::~WatchListTabScreen() = default;

void WatchListTabScreen::viewDidLoad()
{
    core::baseui::BaseListScreen::viewDidLoad();
    setRightNavigationItemBarImage(ui::Image::named(kSearchImage));
    setMessageImage(false);
    makeToggle();

    _portfolioScreen = new StockListScreen();
    _themeScreen = core::baseui::ScreenFactory::shared().makeThemePage();
    if (!_themeScreen) // no theme page installed: an empty list stands in
        _themeScreen = new core::baseui::BaseListScreen();
    addChildViewController(_portfolioScreen);
    addChildViewController(_themeScreen);
    // The theme page is added first, so the stock page lies on top and is the one seen at start.
    view()->addSubview(_themeScreen->view());
    view()->addSubview(_portfolioScreen->view());
    _themeScreen->view()->setFrame(view()->bounds());
    _portfolioScreen->view()->setFrame(view()->bounds());
    _currentViewController = _portfolioScreen.data();
    // Toggle taps are honoured only from here on; before this, segmentButtonDidClick returns
    // early.
    _bFinish = true;

    foundation::NotificationCenter::defaultCenter().addObserver(
        kReloadAlertMessage, this, [this](const foundation::Notification &) { setMessageImage(true); });
}

void WatchListTabScreen::makeToggle()
{
    auto *outer = new ui::View();
    outer->setFrame(kToggleFrame);
    outer->setCornerRadius(kToggleRadius);
    outer->setClipsToBounds(true);
    outer->setBackgroundColor(kToggleBlue);
    auto *inner = new ui::View(outer);
    inner->setFrame(kToggleInnerFrame);
    inner->setCornerRadius(kToggleInnerRadius);
    inner->setClipsToBounds(true);

    const struct {
        const char *title;
        int tag;
        qreal x;
    } items[] = {{"股票", kStockTag, 0}, {"题材", kThemeTag, kToggleButtonWidth}};
    for (const auto &item : items) {
        auto *button = new ui::Button(inner);
        button->setFrame(item.x, 0, kToggleButtonWidth, kToggleButtonHeight);
        button->setTitle(QString::fromUtf8(item.title));
        button->setTitleFont(ui::Font::boldSystemFontOfSize(kToggleFontSize));
        button->setTag(item.tag);
        button->setSelected(false);
        // The subscription is kept in _toggleTaps, and the button is captured as a raw pointer and
        // passed on as the tapped one.
        _toggleTaps.add(button->clicks().subscribe([this, button](reactive::Unit) { segmentButtonDidClick(button); }));
    }
    _toggle = outer;
    // The stocks button starts selected, matching the stock page set as current in viewDidLoad.
    _preSegmentButton = segmentButton(kStockTag);
    _preSegmentButton->setSelected(true);
    navigationItem()->setTitleView(outer);
}

ui::Button *WatchListTabScreen::segmentButton(int tag) const
{
    return _toggle ? qobject_cast<ui::Button *>(_toggle->viewWithTag(tag)) : nullptr;
}

ui::Button *WatchListTabScreen::messageButton() const
{
    // navigationItem is non-const, hence the cast. A missing item, or a custom view that is not a
    // Button, gives null.
    ui::BarButtonItem *item = const_cast<WatchListTabScreen *>(this)->navigationItem()->leftBarButtonItem();
    return item ? qobject_cast<ui::Button *>(item->customView()) : nullptr;
}

void WatchListTabScreen::viewWillAppear(bool animated)
{
    core::baseui::BaseListScreen::viewWillAppear(animated);
    // Logged out, the icon always shows as read, whatever the table's count.
    const bool unread =
        !core::storage::SettingsStore::getLoginToken().isEmpty() && core::storage::DatabaseStore::shareManager().getUnreadMessageCount() > 0;
    setMessageImage(unread);
}

void WatchListTabScreen::setMessageImage(bool unread)
{
    setLeftNavigationItemBarImage(ui::Image::named(unread ? kMessageUnreadImage : kMessageImage));
}

void WatchListTabScreen::viewWillLayoutSubviews()
{
    core::baseui::BaseListScreen::viewWillLayoutSubviews();
    // Both pages take the full bounds whether shown or not, so a switch needs no resize; a page
    // whose view is not loaded is skipped.
    for (core::baseui::BaseListScreen *page : {static_cast<core::baseui::BaseListScreen *>(_portfolioScreen.data()), _themeScreen.data()}) {
        if (page && page->isViewLoaded())
            page->view()->setFrame(view()->bounds());
    }
}

void WatchListTabScreen::loadDataSource()
{
    if (_currentViewController)
        _currentViewController->loadDataSource();
}

void WatchListTabScreen::segmentButtonDidClick(ui::Button *button)
{
    // A tap on the already selected button changes nothing.
    if (!button || button == _preSegmentButton)
        return;
    if (!_bFinish)
        return; // a switch is under way: the tap is dropped, not queued
    core::baseui::BaseListScreen *target = button->tag() == kThemeTag ? _themeScreen.data()
                                                             : static_cast<core::baseui::BaseListScreen *>(_portfolioScreen.data());
    if (!target || !_currentViewController || target == _currentViewController)
        return;
    // The selection moves at once, but the current page changes only in the completion, so a
    // loadDataSource during the animation still reaches the old page.
    _bFinish = false;
    if (_preSegmentButton)
        _preSegmentButton->setSelected(false);
    button->setSelected(true);
    _preSegmentButton = button;
    ui::Animation::transitionFromViewController(_currentViewController, target, kSwitchDuration,
                                                [this, target = QPointer<core::baseui::BaseListScreen>(target)] {
                                                    _bFinish = true;
                                                    _currentViewController = target;
                                                });
}

void WatchListTabScreen::rightButtonClick(ui::View *)
{
    // With no selected button, the stock search is the default.
    const bool stocks = !_preSegmentButton || _preSegmentButton->tag() == kStockTag;
    push(stocks ? core::baseui::ScreenFactory::shared().makeStockSearch() : core::baseui::ScreenFactory::shared().makeThemeSearch());
}

void WatchListTabScreen::leftButtonClick(ui::View *)
{
    core::baseui::openMessageCentre(this, _loginRequest);
}

void WatchListTabScreen::push(ui::ViewController *screen)
{
    core::baseui::pushHidingBottomBar(this, screen);
}

} // namespace watchlist
