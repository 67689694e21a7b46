// The feature screens and services that main() installs into the shell and the
// lower feature folders.
#include "app/AppScreens.h"

#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginScreen.h"
#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Alerts/MessageCentreScreen.h"
#include "Classes/Alerts/EventMonitorScreen.h"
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
#include "Classes/Themes/HeadlineInfluenceScreen.h"
#include "Classes/Themes/ThemeScreen.h"
#include "Classes/Themes/ThemeSearchScreen.h"
#include "Classes/Themes/FollowedThemesScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Classes/WatchList/StockSearchScreen.h"

void installAppScreens()
{
    ScreenFactory &screens = ScreenFactory::shared();
    QVNLoginFlow::setShellServices({[](const QByteArray &device) {
                                        QVNRemoteNotificationCenter::shareCenter()
                                            .didRegisterForRemoteNotificationsWithDeviceToken(device);
                                    },
                                    &AppKeys::weChatAppId, &AppKeys::weChatAppSecret});
    screens.setLoginMaker([] {
        auto *login = new QVNLoginVC();
        return ScreenFactory::LoginScreen{login, login->loginSuccessSignal()};
    });
    screens.setAlertMessageListMaker([](int alertMessageType) {
        auto *list = new QVNAlertMessageListVC();
        list->setAlertMessageType(alertMessageType);
        return list;
    });
    screens.setStockDetailMaker([](const QString &sName, const QString &sCode, int marketType) {
        auto *stock = new QVNStockDetailViewController();
        stock->setSName(sName);
        stock->setSCode(sCode);
        stock->setMarketType(marketType);
        return stock;
    });
    screens.setStockPagerMaker([](const QVariantList &stockModels, qint64 currentIndex, int stockModelType,
                                  int marketType) {
        auto *pager = new QVNScrollStocksDetailVC();
        pager->setArrStockModels(stockModels);
        pager->setCurrentIndex(currentIndex);
        pager->setStockModelType(stockModelType);
        pager->setMarketType(marketType);
        return pager;
    });
    screens.setIndexDetailMaker([](const QString &sName, const QString &sCode) {
        auto *index = new QVNIndexDetailVC();
        index->setSName(sName);
        index->setSCode(sCode);
        return index;
    });

    screens.setMessageCenterMaker([] { return new QVNAlertMessgeVC(); });
    QVNDynamicMonitorBase::setMaker([] { return new QVNDynamicMonitorVC(); });
    screens.setThemePageMaker([] { return new QVNThemeVC(); });
    screens.setStockSearchMaker([] { return new QVNPortifolioSearchVC(); });
    screens.setThemeSearchMaker([] { return new QVNThemeSearchVC(); });
    screens.setThemeDetailMaker([](const QString &sName, const QString &sCode) {
        auto *theme = new QVNThemeDetailVC();
        theme->setSName(sName);
        theme->setSCode(sCode);
        return theme;
    });

    screens.setHeadlinePowerMaker([](const ScreenFactory::HeadlinePower &power) {
        auto *screen = new QVNHeadLinePowerVC();
        screen->newsId = power.newsId;
        screen->headlineTitle = power.headlineTitle;
        screen->time = power.time;
        screen->effectSum = power.effectSum;
        screen->powerType = power.powerType;
        screen->dataSource = power.dataSource;
        screen->setTitle(power.title);
        return screen;
    });

    QVNShareMakers::shared().setStockShareViewMaker([](const QRectF &frame, const QString &content, const QString &title,
                                                       const QString &shareUrl, const QVNShareImage &shareImage) {
        return new QVNStockShareView(frame, content, title, shareUrl, shareImage);
    });
    QVNShareMakers::shared().setPopupHBviewMaker([](QVNPopupHBviewDelgate *delegate) {
        auto *popup = new QVNPopupHBview();
        popup->setPDelegate(delegate);
        return popup;
    });

    using Tab = ScreenFactory::TabRoot;
    screens.setTabRootMaker(Tab::HeadLines, [] { return new QVNHeadLinesVC(); });
    screens.setTabRootMaker(Tab::Portifolio, [] { return new QVNPortifolioBackVC(); });
    screens.setTabRootMaker(Tab::Analyst, [] { return new QVNAnalyst2ViewController(); });
    screens.setTabRootMaker(Tab::Market, [] { return new QVNMarketBackVC(); });
    QVNMarketBackVC::setLoginRequester([] {
        AppDelegate *delegate = AppDelegate::shareAppDelegate();
        return delegate ? delegate->login() : rx::Signal<rx::Unit>::never();
    });
    screens.setTabRootMaker(Tab::Mine, [] { return new QVNMineVC(); });

    // Called off the main thread at launch: the keyboards queue their building there.
    AppDelegate::setSharedKeyboardsMaker([] {
        (void)CustomNumberPadView::shareNumberPadView();
        (void)CustomABCKeyBoardView::shareABCKeyBoardView();
    });
    // The settings store's profile refresh and collection questions go to the account.
    QVNMineViewModel::shareViewModel();
}
