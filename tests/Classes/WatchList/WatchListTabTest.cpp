// The watch-list tab's container on a shown window against the gateway: the title
// toggle and its 0.5 s switch, the search and message buttons, and the reload after a
// new market-data connection.
#include "Classes/Core/BaseUI/ButtonSelectedLook.h"
#include "Classes/Core/BaseUI/ScreenFactory.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "tests/support/AppServicesScope.h"
#include "tests/Classes/WatchList/WatchListTestSupport.h"
#include "tests/support/Settle.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/FavorStocks.h"
#include "tests/support/Taps.h"

#include <QDateTime>
#include <QLineF>

namespace {

// A theme page that counts its reloads.
class CountingThemePage : public core::baseui::BaseListScreen {
public:
    int loads = 0;
    void loadDataSource() override { ++loads; }
};

class WatchListTabTest : public qmtest::WatchListTest {
protected:
    void SetUp() override
    {
        WatchListTest::SetUp();
        core::baseui::installButtonSelectedLook();
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setThemePageMaker([this] {
            _themePage = new CountingThemePage();
            return _themePage.data();
        });
        const auto plain = [](const char *name) {
            return [name] {
                auto *screen = new ui::ViewController();
                screen->setObjectName(QString::fromLatin1(name));
                return screen;
            };
        };
        screens.setStockSearchMaker(plain("stockSearch"));
        screens.setThemeSearchMaker(plain("themeSearch"));
        screens.setMessageCenterMaker(plain("messageCenter"));
    }

    void TearDown() override
    {
        ui::Animation::setHoldsTransitions(false);
        core::baseui::ScreenFactory &screens = core::baseui::ScreenFactory::shared();
        screens.setThemePageMaker({});
        screens.setStockSearchMaker({});
        screens.setThemeSearchMaker({});
        screens.setMessageCenterMaker({});
        ui::Button::setSelectedLookHook({});
        WatchListTest::TearDown();
    }

    watchlist::WatchListTabScreen *openContainer(bool loggedIn = true)
    {
        gateway().favorStocks().setCodes({"SH600000", "SZ000001"});
        if (loggedIn)
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
        auto *back = new watchlist::WatchListTabScreen();
        // In a tab bar, as the app shows it: the tab is then the app's visible screen.
        _nav = showInTabBar(back);
        const int rows = loggedIn ? 2 : 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                watchlist::StockListScreen *page = back->portfolioScreen();
                if (rows == 0)
                    return page->addButton() && !page->addButton()->isHidden();
                return page->sortCount() > 0 && page->tableView()->numberOfRowsInSection(0) == rows;
            },
            qmtest::kWatchListWaitMs));
        if (loggedIn) { // the quote request follows the list: let it arrive before a test reads the log
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const QStringList frames = gateway().wsFrames();
                    return std::any_of(frames.begin(), frames.end(),
                                       [](const QString &f) { return f.startsWith("/stkdata"); });
                },
                qmtest::kWatchListWaitMs));
        }
        return back;
    }

    static void tap(ui::Button *button)
    {
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }

    QString topName() const { return _nav->topViewController()->objectName(); }

    QPointer<CountingThemePage> _themePage;
    ui::NavigationController *_nav = nullptr;
};

TEST_F(WatchListTabTest, TheToggleShowsTheStockHalfSelectedInTheAppsColours)
{
    watchlist::WatchListTabScreen *back = openContainer();
    ASSERT_NE(back->titleToggle(), nullptr);
    EXPECT_EQ(back->titleToggle()->frame().size(), QSizeF(160, 30));
    ui::Button *stocks = back->segmentButton(watchlist::WatchListTabScreen::kStockTag);
    ui::Button *themes = back->segmentButton(watchlist::WatchListTabScreen::kThemeTag);
    ASSERT_TRUE(stocks && themes);
    EXPECT_EQ(stocks->currentTitle(), QStringLiteral("股票"));
    EXPECT_EQ(themes->currentTitle(), QStringLiteral("题材"));
    EXPECT_EQ(stocks->frame(), QRectF(0, 0, 79, 28));
    EXPECT_EQ(themes->frame(), QRectF(79, 0, 79, 28));
    EXPECT_EQ(back->preSegmentButton(), stocks);
    EXPECT_EQ(stocks->backgroundColor(), QColor(90, 150, 255));
    EXPECT_EQ(stocks->titleColor(), QColor(36, 36, 36));
    EXPECT_EQ(themes->backgroundColor(), QColor(36, 36, 36));
    EXPECT_EQ(themes->titleColor(), QColor(Qt::white));
    EXPECT_EQ(back->currentViewController(), back->portfolioScreen());
    EXPECT_EQ(back->portfolioScreen()->view()->frame(), back->view()->bounds());
}

TEST_F(WatchListTabTest, TheEmptyListsAddButtonSitsInTheMiddleOfThePageAndStaysThereWhenThePageChangesSize)
{
    watchlist::WatchListTabScreen *back = openContainer(/*loggedIn=*/false);
    watchlist::StockListScreen *page = back->portfolioScreen();
    const component::DashedBorderButton *add = page->addButton();
    ASSERT_TRUE(add && !add->isHidden());
    // How far the button's centre lies from the page's, in the window (half a point at
    // most: the button stands on whole pixels).
    const auto offCentre = [this, add, page] {
        const auto centre = [this](const QWidget *widget) {
            return QRectF(widget->mapTo(_window.get(), QPoint(0, 0)), QSizeF(widget->size())).center();
        };
        return QLineF(centre(add), centre(page->view())).length();
    };
    _window->layoutIfNeeded();
    ASSERT_LT(page->view()->height(), ui::Screen::height()) << "the bars above and below take their part";
    EXPECT_LE(offCentre(), 0.5);

    _window->resize(_window->width(), _window->height() - 100);
    _window->layoutIfNeeded();
    ASSERT_EQ(page->view()->height(), back->view()->height());
    EXPECT_LE(offCentre(), 0.5) << "centred again at the new size";
}

TEST_F(WatchListTabTest, ATapOnTheShownHalfDoesNothing)
{
    watchlist::WatchListTabScreen *back = openContainer();
    gateway().clearLog();
    tap(back->segmentButton(watchlist::WatchListTabScreen::kStockTag));
    EXPECT_TRUE(back->isFinished());
    EXPECT_EQ(back->currentViewController(), back->portfolioScreen());
    ASSERT_TRUE(qmtest::settleHttp()); // a reload's list would have been answered
    EXPECT_TRUE(framesBeforeMarker().isEmpty()) << "no reload, no cancel";
}

TEST_F(WatchListTabTest, TapsDuringTheSwitchAreDroppedAndSearchFollowsTheTap)
{
    watchlist::WatchListTabScreen *back = openContainer();
    ui::Button *stocks = back->segmentButton(watchlist::WatchListTabScreen::kStockTag);
    ui::Button *themes = back->segmentButton(watchlist::WatchListTabScreen::kThemeTag);
    gateway().clearLog();
    ui::Animation::setHoldsTransitions(true);
    tap(themes);
    EXPECT_FALSE(back->isFinished());
    EXPECT_EQ(back->preSegmentButton(), themes) << "the selected button changes at the tap";
    EXPECT_EQ(back->currentViewController(), back->portfolioScreen()) << "the page changes at the end";
    EXPECT_EQ(themes->backgroundColor(), QColor(90, 150, 255));
    EXPECT_EQ(stocks->backgroundColor(), QColor(36, 36, 36));

    tap(stocks); // within the 0.5 s: dropped
    EXPECT_EQ(back->preSegmentButton(), themes);
    EXPECT_EQ(ui::Animation::heldTransitionCount(), 1);

    qmtest::tap(back->navigationItem()->rightBarButtonItem()->customView());
    EXPECT_EQ(topName(), "themeSearch") << "the search already follows the tap";
    _nav->popViewControllerAnimated(false);

    ui::Animation::setHoldsTransitions(false);
    EXPECT_TRUE(back->isFinished());
    EXPECT_EQ(back->currentViewController(), _themePage.data());
    EXPECT_TRUE(back->portfolioScreen()->view()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway().wsFrames().size() >= 2; }, qmtest::kWatchListWaitMs));
    EXPECT_EQ(gateway().wsFrames().mid(0, 2), (QStringList{"/cancel?qid=0", "/cancel?qid=24"}))
        << "the stock page leaves and ends its requests";
    qmtest::saveScreenshot(_window.get(), "watchlist_container_themes");

    tap(stocks);
    EXPECT_EQ(back->currentViewController(), back->portfolioScreen());
    qmtest::tap(back->navigationItem()->rightBarButtonItem()->customView());
    EXPECT_EQ(topName(), "stockSearch");
    EXPECT_TRUE(ui::hidesBottomBarWhenPushed(_nav->topViewController()));
}

TEST_F(WatchListTabTest, AReconnectionReloadsOnlyTheShownPage)
{
    watchlist::WatchListTabScreen *back = openContainer();
    tap(back->segmentButton(watchlist::WatchListTabScreen::kThemeTag));
    ASSERT_EQ(back->currentViewController(), _themePage.data());
    const int themeLoads = _themePage->loads;
    gateway().clearLog();
    foundation::NotificationCenter::defaultCenter().post(QStringLiteral("NotificationWebSocketConnected"));
    EXPECT_EQ(_themePage->loads, themeLoads + 1);
    ASSERT_TRUE(qmtest::settleHttp()); // a reload's list would have been answered
    for (const QString &frame : framesBeforeMarker())
        EXPECT_FALSE(frame.startsWith("/stkdata")) << "the hidden stock page stays quiet: " << frame.toStdString();
}

TEST_F(WatchListTabTest, TheMessageImageFollowsLoginAndUnreadMessages)
{
    const auto imageName = [](watchlist::WatchListTabScreen *back) {
        return back->messageButton() ? back->messageButton()->image().name() : QString();
    };
    core::models::AlertMessageRecord message;
    message.name = QStringLiteral("青禾电气");
    message.sCode = QStringLiteral("SH600000");
    message.messageType = core::models::AlertMessageRecord::kTypePrice;
    message.insertTime = double(QDateTime::currentSecsSinceEpoch());
    message.hasRead = 0;
    core::storage::DatabaseStore::shareManager().saveAlertMessage(message);

    watchlist::WatchListTabScreen *loggedOut = openContainer(false);
    EXPECT_EQ(imageName(loggedOut), "message.png") << "unread messages count only when logged in";
    foundation::NotificationCenter::defaultCenter().post(QStringLiteral("NotificationReloadAlertMessage"));
    EXPECT_EQ(imageName(loggedOut), "message_unread.png");

    watchlist::WatchListTabScreen *loggedIn = openContainer(true);
    EXPECT_EQ(imageName(loggedIn), "message_unread.png");
}

TEST_F(WatchListTabTest, LoggedOutTheMessageCentreOpensOnlyAfterALogin)
{
    reactive::Subject<reactive::Unit> login;
    int asked = 0;
    core::appservices::AppServices services;
    services.login = [&] {
        ++asked;
        return login.signal();
    };
    const qmtest::AppServicesScope installed(std::move(services));
    watchlist::WatchListTabScreen *back = openContainer(false);
    tap(back->messageButton());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(_nav->topViewController(), back);
    login.sendNext(reactive::Unit{});
    login.sendCompleted();
    EXPECT_EQ(topName(), "messageCenter");

    _nav->popViewControllerAnimated(false);
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    tap(back->messageButton());
    EXPECT_EQ(asked, 1) << "logged in, no login is asked";
    EXPECT_EQ(topName(), "messageCenter");
}

} // namespace
