// The feature screens and services that main() installs into the shell and the
// lower feature folders.
#include "app/AppScreens.h"

#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Alerts/MessageCentreScreen.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Shell/PushCentre.h"
#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/Market/MarketTabScreen.h"
#include "Classes/Research/ResearchTabScreen.h"
#include "Classes/StockDetail/IndexScreen.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Classes/Themes/ThemeSearchScreen.h"
#include "Classes/WatchList/SharedKeyboards.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"

namespace {

// Builds the service table handed to core::appservices::AppServices; each entry is a captureless
// lambda or a function address, so copying the table copies no state.
core::appservices::AppServices appServices()
{
    // None of these captures an object: each looks up what it uses when it is called, so
    // none outlives the delegate, a store or a screen.
    core::appservices::AppServices services;
    services.login = [] {
        // Looked up on every call rather than captured, so a login asked for before or after the
        // delegate exists still works.
        core::shell::AppDelegate *delegate = core::shell::AppDelegate::shareAppDelegate();
        // With no delegate, the caller gets a signal that never emits, so a subscriber just waits
        // instead of receiving a null.
        return delegate ? delegate->login() : reactive::Signal<reactive::Unit>::never();
    };

    // Profile reads, writes and refreshes all go to the one shared store at call time; there is no
    // cached copy here.
    services.userProfile = [] { return account::UserProfileStore::shared().userModel(); };
    services.setUserProfile = [](const core::models::UserProfileRecord &profile) {
        account::UserProfileStore::shared().setUserModel(profile);
    };
    services.refreshUserProfile = [] { return account::UserProfileStore::shared().getUserInfo(); };

    // The raw token bytes are forwarded unchanged to the push centre.
    services.registerDeviceToken = [](const QByteArray &deviceToken) {
        core::shell::PushCentre::shareCenter().didRegisterForRemoteNotificationsWithDeviceToken(deviceToken);
    };
    // Takes the addresses of the AppKeys members, not their values, so the keys are read only when
    // a caller uses them.
    services.weChatAppId = &core::shell::AppKeys::weChatAppId;
    services.weChatAppSecret = &core::shell::AppKeys::weChatAppSecret;

    services.makeShareSheet = [](const QRectF &frame, const QString &content, const QString &title,
                                 const QString &shareUrl, const component::ShareImage &picture) {
        // A new sheet is made on every call; nothing here gives it a parent.
        return new component::ShareSheetView(frame, content, title, shareUrl, picture);
    };
    services.makeRedEnvelopePopup = [](ui::View *sheet) {
        auto *popup = new account::RedEnvelopeView();
        // qobject_cast yields null when the sheet is not a ShareSheetView, so the popup then gets
        // a null delegate.
        popup->setPDelegate(qobject_cast<component::ShareSheetView *>(sheet));
        return popup;
    };

    services.makeEventMonitor = [] { return new alerts::EventMonitorScreen(); };

    // Wrapping the keyboards in shared_ptr<void> hides their watchlist type, so the holder keeps
    // them without linking against watchlist code.
    services.makeSharedKeyboards = [] { return std::shared_ptr<void>(watchlist::SharedKeyboards::hold()); };
    return services;
}

} // namespace

// Registers one maker per ScreenFactory role and tab root, each building a fresh screen on every
// call, then installs the services last.
void installAppScreens()
{
    core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
    screens.setLoginMaker([] {
        auto *login = new account::LoginScreen();
        // The handle pairs the screen with its success signal, taken while the screen is new, so
        // the opener can wait for login without knowing LoginScreen.
        return core::baseui::ScreenFactory::LoginHandle{login, login->loginSuccessSignal()};
    });
    screens.setAlertMessageListMaker([](int alertMessageType) {
        auto *list = new alerts::MessageListScreen();
        // The message type is set before the list is returned, so the caller gets a screen already
        // configured for that category.
        list->setAlertMessageType(alertMessageType);
        return list;
    });
    screens.setStockDetailMaker([](const QString &sName, const QString &sCode, core::baseui::MarketType marketType) {
        auto *stock = new stockdetail::StockScreen();
        stock->setSName(sName);
        stock->setSCode(sCode);
        stock->setMarketType(marketType);
        return stock;
    });
    screens.setStockPagerMaker([](const QVariantList &stockModels, qint64 currentIndex,
                                  core::baseui::StockModelType stockModelType, core::baseui::MarketType marketType) {
        // Models are set before the current index, so the index is applied to the list just handed
        // over.
        auto *pager = new stockdetail::StockPagerScreen();
        pager->setStockModels(stockModels);
        pager->setCurrentIndex(currentIndex);
        pager->setStockModelType(stockModelType);
        pager->setMarketType(marketType);
        return pager;
    });
    screens.setIndexDetailMaker([](const QString &sName, const QString &sCode) {
        auto *index = new stockdetail::IndexScreen();
        index->setSName(sName);
        index->setSCode(sCode);
        return index;
    });

    screens.setMessageCenterMaker([] { return new alerts::MessageCentreScreen(); });
    screens.setThemePageMaker([] { return new themes::FollowedThemesScreen(); });
    screens.setStockSearchMaker([] { return new watchlist::StockSearchScreen(); });
    screens.setThemeSearchMaker([] { return new themes::ThemeSearchScreen(); });
    screens.setThemeDetailMaker([](const QString &sName, const QString &sCode) {
        auto *theme = new themes::ThemeScreen();
        theme->setSName(sName);
        theme->setSCode(sCode);
        return theme;
    });

    screens.setHeadlinePowerMaker([](const core::baseui::ScreenFactory::HeadlinePower &power) {
        auto *screen = new themes::HeadlineInfluenceScreen();
        // Each HeadlinePower field is copied straight onto the screen's public members; only the
        // title goes through a setter.
        screen->newsId = power.newsId;
        screen->headlineTitle = power.headlineTitle;
        screen->time = power.time;
        screen->effectSum = power.effectSum;
        screen->powerType = power.powerType;
        screen->dataSource = power.dataSource;
        screen->setTitle(power.title);
        return screen;
    });

    using Tab = core::baseui::ScreenFactory::TabRoot;
    // Each TabRoot key gets its own maker, so the tab bar builds the root screen for a tab from
    // the factory and never names the feature class.
    screens.setTabRootMaker(Tab::HeadLines, [] { return new headlines::HeadlinesTabScreen(); });
    screens.setTabRootMaker(Tab::Portfolio, [] { return new watchlist::WatchListTabScreen(); });
    screens.setTabRootMaker(Tab::Analyst, [] { return new research::ResearchTabScreen(); });
    screens.setTabRootMaker(Tab::Market, [] { return new market::MarketTabScreen(); });
    screens.setTabRootMaker(Tab::Mine, [] { return new account::AccountTabScreen(); });

    // Installed after the makers, so by the time any service is in place every screen role can
    // already be built.
    core::appservices::AppServices::install(appServices());
}
