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
#include "Classes/Component/ShareMakers.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/AppKeys.h"
#include "Classes/Core/Shell/PushCentre.h"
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
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"

void installAppScreens()
{
    core::ScreenFactory &screens = core::ScreenFactory::shared();
    account::LoginFlow::setShellServices({[](const QByteArray &device) {
                                        core::PushCentre::shareCenter()
                                            .didRegisterForRemoteNotificationsWithDeviceToken(device);
                                    },
                                    &core::AppKeys::weChatAppId, &core::AppKeys::weChatAppSecret});
    screens.setLoginMaker([] {
        auto *login = new account::LoginScreen();
        return core::ScreenFactory::LoginHandle{login, login->loginSuccessSignal()};
    });
    screens.setAlertMessageListMaker([](int alertMessageType) {
        auto *list = new alerts::MessageListScreen();
        list->setAlertMessageType(alertMessageType);
        return list;
    });
    screens.setStockDetailMaker([](const QString &sName, const QString &sCode, int marketType) {
        auto *stock = new stock::StockScreen();
        stock->setSName(sName);
        stock->setSCode(sCode);
        stock->setMarketType(marketType);
        return stock;
    });
    screens.setStockPagerMaker([](const QVariantList &stockModels, qint64 currentIndex, int stockModelType,
                                  int marketType) {
        auto *pager = new stock::StockPagerScreen();
        pager->setArrStockModels(stockModels);
        pager->setCurrentIndex(currentIndex);
        pager->setStockModelType(stockModelType);
        pager->setMarketType(marketType);
        return pager;
    });
    screens.setIndexDetailMaker([](const QString &sName, const QString &sCode) {
        auto *index = new stock::IndexScreen();
        index->setSName(sName);
        index->setSCode(sCode);
        return index;
    });

    screens.setMessageCenterMaker([] { return new alerts::MessageCentreScreen(); });
    stock::BaseEventMonitorScreen::setMaker([] { return new alerts::EventMonitorScreen(); });
    screens.setThemePageMaker([] { return new themes::FollowedThemesScreen(); });
    screens.setStockSearchMaker([] { return new watchlist::StockSearchScreen(); });
    screens.setThemeSearchMaker([] { return new themes::ThemeSearchScreen(); });
    screens.setThemeDetailMaker([](const QString &sName, const QString &sCode) {
        auto *theme = new themes::ThemeScreen();
        theme->setSName(sName);
        theme->setSCode(sCode);
        return theme;
    });

    screens.setHeadlinePowerMaker([](const core::ScreenFactory::HeadlinePower &power) {
        auto *screen = new themes::HeadlineInfluenceScreen();
        screen->newsId = power.newsId;
        screen->headlineTitle = power.headlineTitle;
        screen->time = power.time;
        screen->effectSum = power.effectSum;
        screen->powerType = power.powerType;
        screen->dataSource = power.dataSource;
        screen->setTitle(power.title);
        return screen;
    });

    component::ShareMakers::shared().setStockShareViewMaker([](const QRectF &frame, const QString &content, const QString &title,
                                                       const QString &shareUrl, const component::ShareImage &shareImage) {
        return new component::ShareSheetView(frame, content, title, shareUrl, shareImage);
    });
    component::ShareMakers::shared().setPopupHBviewMaker([](component::RedEnvelopeViewDelegate *delegate) {
        auto *popup = new account::RedEnvelopeView();
        popup->setPDelegate(delegate);
        return popup;
    });

    using Tab = core::ScreenFactory::TabRoot;
    screens.setTabRootMaker(Tab::HeadLines, [] { return new headlines::HeadlinesTabScreen(); });
    screens.setTabRootMaker(Tab::Portfolio, [] { return new watchlist::WatchListTabScreen(); });
    screens.setTabRootMaker(Tab::Analyst, [] { return new research::ResearchTabScreen(); });
    screens.setTabRootMaker(Tab::Market, [] { return new market::MarketTabScreen(); });
    market::MarketTabScreen::setLoginRequester([] {
        core::AppDelegate *delegate = core::AppDelegate::shareAppDelegate();
        return delegate ? delegate->login() : rx::Signal<rx::Unit>::never();
    });
    screens.setTabRootMaker(Tab::Mine, [] { return new account::AccountTabScreen(); });

    // Called off the main thread at launch: the keyboards queue their building there.
    core::AppDelegate::setSharedKeyboardsMaker([] {
        (void)watchlist::NumberPadView::shareNumberPadView();
        (void)watchlist::LetterKeyboardView::shareABCKeyBoardView();
    });
    // The settings store's profile refresh and collection questions go to the account.
    account::UserProfileStore::shareViewModel();
}
