// A new user's first task on the real app, tapped through the window: past the
// welcome pages and the headline guidance to the watch list, a search for "600" on
// the number pad, two matches followed, back; then the first followed stock opened,
// its daily candles, and back to the watch list.
#include "tests/app/AppTestSupport.h"
#include "tests/support/ScopedSubscription.h"

#include "Classes/Account/LoginScreen.h"
#include "Classes/Account/RedEnvelopeView.h"
#include "Classes/Alerts/MessageListScreen.h"
#include "Classes/Alerts/EventMonitorScreen.h"
#include "Classes/Component/GuidanceView.h"
#include "Classes/Component/SegmentButton.h"
#include "Classes/Component/SegmentedBarView.h"
#include "Classes/Component/ShareSheetView.h"
#include "Classes/Core/Models/AlertMessageRecord.h"
#include "Classes/Core/Models/CodeMatchRecord.h"
#include "Classes/Core/Shell/AppDelegate.h"
#include "Classes/Core/Shell/TabShellScreen.h"
#include "Classes/Core/Shell/WelcomeScreen.h"
#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Headlines/HeadlinesTabScreen.h"
#include "Classes/QuoteCharts/CandlestickChartView.h"
#include "Classes/QuoteCharts/ChartContainerView.h"
#include "Classes/QuoteCharts/IntradayChartView.h"
#include "Classes/StockDetail/DocumentReaderScreen.h"
#include "Classes/StockDetail/StockPagerScreen.h"
#include "Classes/StockDetail/StockScreen.h"
#include "Classes/WatchList/LetterKeyboardView.h"
#include "Classes/WatchList/NumberPadView.h"
#include "Classes/WatchList/SearchBar.h"
#include "Classes/WatchList/StockListCell.h"
#include "Classes/WatchList/StockListScreen.h"
#include "Classes/WatchList/StockSearchCell.h"
#include "Classes/WatchList/StockSearchScreen.h"
#include "Classes/WatchList/WatchListTabScreen.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "tests/support/Taps.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

using qmtest::kAppWaitMs;

// Test fixture over the whole-app harness. Its helpers walk from the window's root through the tab
// shell to the selected tab's navigation stack and its top screen. Each one returns nullptr when a
// link in that chain is missing, so the waits below can poll them before the screens exist.
class UserJourneyTest : public qmtest::WholeAppTest {
protected:
    core::shell::TabShellScreen *tabs() const
    {
        // Until the welcome pages give way to the tabs, the root is another screen and the cast
        // yields nullptr; the wait after "skip" polls on exactly that.
        return window() ? qobject_cast<core::shell::TabShellScreen *>(window()->rootViewController()) : nullptr;
    }

    ui::NavigationController *selectedStack() const
    {
        core::shell::TabShellScreen *shell = tabs();
        // The selected tab's controller counts only when it is a navigation controller; otherwise
        // callers get nullptr.
        return shell ? qobject_cast<ui::NavigationController *>(shell->selectedViewController()) : nullptr;
    }

    ui::ViewController *top() const
    {
        ui::NavigationController *stack = selectedStack();
        return stack ? stack->topViewController() : nullptr;
    }

    // Polls until the selected stack's top screen is a Screen whose view is loaded and visible,
    // then returns it. The wait's own result is dropped: on timeout the last cast is returned.
    // That cast is nullptr unless a Screen was on top but not yet visible, so callers assert on
    // the returned pointer rather than on the wait.
    template <class Screen>
    Screen *waitForTop()
    {
        Screen *screen = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                screen = qobject_cast<Screen *>(top());
                // Being top of the stack is not enough: a screen can be top before its view is
                // shown, and taps on it would miss.
                return screen && screen->isViewLoaded() && screen->view()->isVisible();
            },
            kAppWaitMs);
        return screen;
    }

    // The back chevron of the selected stack, or the top screen's own left button.
    void tapBack()
    {
        ui::NavigationController *stack = selectedStack();
        ASSERT_NE(stack, nullptr);
        // A screen with its own left button (the stock search has one) is left through it;
        // otherwise the bar's back chevron is used. If neither exists, the assert ends only this
        // helper, so the caller's next wait fails in turn.
        ui::BarButtonItem *left = stack->topViewController()->navigationItem()->leftBarButtonItem();
        QWidget *button = left && left->customView() ? left->customView() : stack->navigationBar()->backButton();
        ASSERT_NE(button, nullptr) << "no way back on the bar";
        tap(button);
        // Events the tap queued are handled here, before the caller looks at the stack again.
        flushEvents();
    }

    // With QM_JOURNEY_LOG set, the requests the journey made (the market socket's frames,
    // then the HTTP methods and paths) go to that file, to compare two builds' journeys.
    void writeJourneyLog()
    {
        const QString path = qEnvironmentVariable("QM_JOURNEY_LOG");
        // An unset or empty variable means no log is written.
        if (path.isEmpty())
            return;
        QFile file(path);
        // Truncate, so a rerun replaces the previous journey instead of appending to it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        // All socket frames are written first, then all HTTP requests, so the order between the
        // two kinds is not kept. Each line is prefixed "ws " or "http ".
        for (const QString &frame : gateway().wsFrames())
            out << "ws " << frame << '\n';
        for (const gateway::LoggedRequest &request : gateway().requests())
            out << "http " << request.method << ' ' << request.path << '\n';
    }

    // Collects each row's eCode in row order; used both to compare against the followed set and to
    // count rows.
    static QStringList rowCodes(watchlist::StockListScreen *page)
    {
        QStringList codes;
        for (const core::models::WatchedStockRecord &row : page->rows())
            codes.append(row.eCode);
        return codes;
    }
};

TEST_F(UserJourneyTest, SearchFollowTwoBackThenTheFirstStocksDailyCandlesAndBack)
{
    // firstLaunch true starts on the welcome pages; the third test passes false and waits for the
    // tabs directly.
    startApp(/*firstLaunch=*/true);

    // The welcome pages: "skip" on the first one.
    auto *welcome = qobject_cast<core::shell::WelcomeScreen *>(window()->rootViewController());
    ASSERT_NE(welcome, nullptr) << "a new user first sees the welcome pages";
    // The welcome scroll view's first subview must be an image view holding the skip button;
    // value(0) gives nullptr instead of failing when there are no subviews.
    auto *firstPage = qobject_cast<ui::ImageView *>(welcome->contentScrollView()->subviews().value(0));
    ASSERT_NE(firstPage, nullptr);
    // The first Button child of that page is the one tapped as "skip".
    tap(firstPage->findChild<ui::Button *>());
    flushEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs() != nullptr; }, kAppWaitMs)) << "skip leads into the tabs";
    // The tabs open on index 0, where the headlines and their guidance appear.
    EXPECT_EQ(tabs()->selectedIndex(), 0);

    // The headlines come, and over them the guidance, which a tap closes.
    QPointer<component::GuidanceView> guidance;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The guidance is searched for anywhere under the window. It is held by a QPointer so
            // that if the tap deletes it, the pointer reads null instead of dangling.
            guidance = window()->findChild<component::GuidanceView *>();
            return guidance && guidance->isVisible();
        },
        kAppWaitMs))
        << "the first headlines bring the guidance";
    tap(guidance);
    flushEvents();
    // Either outcome counts as closed: the view deleted or merely hidden.
    EXPECT_TRUE(guidance.isNull() || !guidance->isVisible()) << "a tap closes the guidance";

    // 自选.
    ui::TabBar *bar = tabs()->tabBar();
    // Checking the title pins index 1 to 自选 before tapping by position.
    ASSERT_EQ(bar->item(1)->title(), QStringLiteral("自选"));
    // The tap lands at the item's centre, mapped into the window, so it goes through the tab bar's
    // own hit testing.
    tapAt(inWindow(bar, bar->itemRect(1).center()));
    ASSERT_EQ(tabs()->selectedIndex(), 1);
    auto *watchList = waitForTop<watchlist::WatchListTabScreen>();
    ASSERT_NE(watchList, nullptr);
    ASSERT_NE(watchList->portfolioScreen(), nullptr);
    // A first launch starts with an empty watch list; the later equality with the followed codes
    // rests on this.
    EXPECT_TRUE(watchList->portfolioScreen()->rows().isEmpty()) << "a new user follows nothing";

    // The search button, then 6 0 0 on the number pad.
    ui::BarButtonItem *searchItem = watchList->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(searchItem && searchItem->customView());
    tap(searchItem->customView());
    // Held by a QPointer so the wait after going back can observe the screen being deleted.
    QPointer<watchlist::StockSearchScreen> search = waitForTop<watchlist::StockSearchScreen>();
    ASSERT_TRUE(search) << "the search button opens the stock search";
    watchlist::NumberPadView *pad = search->numberPadView();
    ASSERT_NE(pad, nullptr);
    // The window's docked input is the search's own number pad, not the letter keyboard.
    ASSERT_EQ(window()->dockedInputView(), pad) << "the number pad comes up with the search";
    for (const char *digit : {"6", "0", "0"})
        tap(pad->digitKey(QString::fromLatin1(digit)));
    EXPECT_EQ(search->searchBar()->text(), QStringLiteral("600"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<core::models::CodeMatchRecord> rows = search->rows();
            // Two matches are needed for the two follows below. Every match's code must start with
            // 600 after its first two characters; for example "SH600000" gives "600000".
            return rows.size() >= 2 && std::all_of(rows.begin(), rows.end(), [](const core::models::CodeMatchRecord &row) {
                       return row.DaiMa.mid(2).startsWith(QStringLiteral("600"));
                   });
        },
        kAppWaitMs))
        << "the matches of 600";

    // ⊕ on the first two.
    QStringList followed;
    for (int row = 0; row < 2; ++row) {
        // The table is laid out before a cell is asked for, so the row's cell has been placed.
        search->tableView()->layoutIfNeeded();
        auto *cell = qobject_cast<watchlist::StockSearchCell *>(
            search->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        // The code is read before the tap, so the wait checks the very stock that was tapped.
        const QString code = search->rows().at(row).DaiMa;
        tap(cell->addButton());
        flushEvents();
        // The map pointer is checked before contains, since it may be null.
        ASSERT_TRUE(QTest::qWaitFor([&] { return search->followedCodeMap() && search->followedCodeMap()->contains(code); },
                                    kAppWaitMs))
            << code.toStdString() << " is followed";
        followed.append(code);
    }
    QStringList stored;
    // Reads what the database store keeps for the portfolio; it is compared as a set because
    // stored order is not asserted.
    for (const core::models::WatchedStockRecord &entry : core::storage::DatabaseStore::shareManager().getPortfolioStocksArray())
        stored.append(entry.eCode);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()), QSet<QString>(followed.begin(), followed.end()))
        << "logged out, the watch list is kept on the device";

    // Back: the search goes, the watch list shows the two.
    tapBack();
    // Back from the search must return to the same watch-list instance, not a new one.
    ASSERT_EQ(waitForTop<watchlist::WatchListTabScreen>(), watchList);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.isNull(); }, kAppWaitMs)) << "the search is deleted";
    watchlist::StockListScreen *page = watchList->portfolioScreen();
    // The watch list refreshes asynchronously, so its codes are polled and compared as a set,
    // ignoring order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList codes = rowCodes(page);
            return QSet<QString>(codes.begin(), codes.end()) == QSet<QString>(followed.begin(), followed.end());
        },
        kAppWaitMs))
        << "the watch list shows the followed stocks";

    // The first row opens the stock pages.
    page->tableView()->layoutIfNeeded();
    auto *firstRow = qobject_cast<watchlist::StockListCell *>(page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(firstRow, nullptr);
    // Row 0's code is taken before the tap, to check that the pager opened that stock.
    const QString firstCode = page->rows().first().eCode;
    tap(firstRow);
    auto *pager = waitForTop<stockdetail::StockPagerScreen>();
    ASSERT_NE(pager, nullptr) << "a row opens the stock pages";
    stockdetail::StockScreen *stock = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stock = pager->currentStockScreen();
            // The intraday chart counts as drawn once its price line has points; the screen and
            // its container may still be null while the pager sets up.
            return stock && stock->chartContainerView() && !stock->chartContainerView()->intradayChartView()->drawing().priceLine.points.isEmpty();
        },
        kAppWaitMs))
        << "the intraday chart of the first stock";
    EXPECT_EQ(stock->sCode(), firstCode);

    // Daily candles.
    quotecharts::ChartContainerView *chart = stock->chartContainerView();
    QWidget *daily = nullptr;
    // The daily segment is found by its title 日K. If several buttons match, the last one wins; if
    // none match, the assert fails.
    for (component::SegmentButton *button : chart->segmentView()->buttons()) {
        if (button->getTitle() == QStringLiteral("日K"))
            daily = button;
    }
    ASSERT_NE(daily, nullptr);
    tap(daily);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Visibility and drawn candles are required together, so a hidden candlestick view
            // holding data does not pass.
            return chart->candlestickChartView() && chart->candlestickChartView()->isVisible()
                && !chart->candlestickChartView()->drawing().candles.isEmpty();
        },
        kAppWaitMs))
        << "the daily candles";
    letPushesFlow();

    // Back twice: the first to the watch list, the second finds nothing to go back to.
    tapBack();
    ASSERT_EQ(waitForTop<watchlist::WatchListTabScreen>(), watchList) << "back leads to the watch list";
    // After going back, only the watch list is left on the stack.
    EXPECT_EQ(selectedStack()->viewControllers().size(), 1);
    ui::NavigationBar *navigationBar = selectedStack()->navigationBar();
    EXPECT_EQ(navigationBar->backButton(), nullptr) << "the watch list is the root of its tab";
    letPushesFlow();
    // Once more events have run, the watch list is still on top and still lists the two followed
    // stocks.
    EXPECT_EQ(top(), watchList);
    EXPECT_EQ(rowCodes(page).size(), 2);
    // Written last, so the log holds every request of the whole journey.
    writeJourneyLog();
}

// The program's services reach the folders that answer them.
TEST_F(UserJourneyTest, TheProgramInstallsEveryService)
{
    // Each service of the shared AppServices is tested by converting it to bool. The table keeps
    // each name beside its flag, so a failure names the missing service.
    const core::appservices::AppServices &services = core::appservices::AppServices::shared();
    const struct {
        const char *name;
        bool set;
    } fields[] = {
        {"login", bool(services.login)},
        {"userProfile", bool(services.userProfile)},
        {"setUserProfile", bool(services.setUserProfile)},
        {"refreshUserProfile", bool(services.refreshUserProfile)},
        {"registerDeviceToken", bool(services.registerDeviceToken)},
        {"weChatAppId", bool(services.weChatAppId)},
        {"weChatAppSecret", bool(services.weChatAppSecret)},
        {"makeShareSheet", bool(services.makeShareSheet)},
        {"makeRedEnvelopePopup", bool(services.makeRedEnvelopePopup)},
        {"makeEventMonitor", bool(services.makeEventMonitor)},
        {"makeSharedKeyboards", bool(services.makeSharedKeyboards)},
    };
    for (const auto &field : fields)
        EXPECT_TRUE(field.set) << field.name;

    // The settings store's profile is the account's.
    core::storage::SettingsStore::updateUserInfoWithInfo(QJsonObject{{"mobile", "13500000001"}, {"_id", "u9"}});
    const auto profile = core::storage::SettingsStore::getUserInfoModel();
    // Updating the settings store with a JSON object and reading it back gives a model whose
    // mobile is the one written.
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->mobile, QStringLiteral("13500000001"));
    EXPECT_FALSE(core::storage::SettingsStore::updateUserInfo().has_value()) << "logged out: no refresh";

    // The views come from the folders that own them.
    std::unique_ptr<ui::ViewController> monitor(services.makeEventMonitor());
    // The factory's screen is owned by a unique_ptr and deleted at the end of the test; the cast
    // checks its concrete type.
    EXPECT_NE(qobject_cast<alerts::EventMonitorScreen *>(monitor.get()), nullptr);
    // The share sheet is built from a frame, content, title, page link and image link; only the
    // content is read back.
    std::unique_ptr<ui::View> sheet(services.makeShareSheet(QRectF(0, 0, 375, 230), QStringLiteral("正文"),
                                                            QStringLiteral("标题"), QStringLiteral("http://127.0.0.1/m/"),
                                                            QStringLiteral("http://127.0.0.1/img/p1")));
    auto *shareSheet = qobject_cast<component::ShareSheetView *>(sheet.get());
    ASSERT_NE(shareSheet, nullptr);
    EXPECT_EQ(shareSheet->content(), QStringLiteral("正文"));
    // The popup is built over the sheet. The unique_ptrs are destroyed in reverse order, so the
    // popup goes before the sheet it was given.
    std::unique_ptr<ui::View> popup(services.makeRedEnvelopePopup(sheet.get()));
    EXPECT_NE(qobject_cast<account::RedEnvelopeView *>(popup.get()), nullptr);

    // Without an application delegate a login shows nothing and never sends.
    bool sent = false;
    // The callback would set sent. That sent stays false shows the login stream emits nothing on
    // subscribing.
    qmtest::ScopedSubscription login = services.login().subscribe([&](const reactive::Unit &) { sent = true; });
    EXPECT_FALSE(sent);
    // Disposing ends the subscription before the captured local leaves scope.
    login.dispose();
}

// The shell recognises the program's own screens by the roles they declare, and acts on
// them: a document reader on view turns with the device; with a message list on view a
// message of its type arrives read and "查看消息" opens no second list over it; the
// research tab asks a logged-out user to log in before it opens.
TEST_F(UserJourneyTest, TheShellActsOnTheRolesOfTheProgramsOwnScreens)
{
    // startApp returns the delegate, which this test uses to read the orientation mask and to
    // deliver pushes directly.
    core::shell::AppDelegate *app = startApp(/*firstLaunch=*/false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs() != nullptr && selectedStack() != nullptr; }, kAppWaitMs));
    // The rest of the test relies on a logged-out start, meaning an empty login token.
    ASSERT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
    // With an ordinary screen on top, the mask is portrait only.
    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskPortrait);

    // The reader is pushed without animation. The mask widens to all while the reader is on view
    // and returns to portrait after the pop.
    auto *reader = new stockdetail::DocumentReaderScreen();
    selectedStack()->pushViewController(reader, false);
    ASSERT_EQ(waitForTop<stockdetail::DocumentReaderScreen>(), reader);
    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskAll);
    selectedStack()->popViewControllerAnimated(false);
    flushEvents();
    EXPECT_EQ(app->supportedInterfaceOrientationsForWindow(), core::shell::AppDelegate::kOrientationMaskPortrait);

    // A push alert's "查看消息" opens the list of the message's type.
    using core::models::AlertMessageRecord;
    // Builds a notification payload: aps.alert holds the name, and pushData holds the record as
    // compact JSON text, whose messageType picks the list.
    const auto message = [](qint64 type, const QString &name) {
        const QJsonObject record{{"name", name},           {"sCode", "SH600000"}, {"price", "12.34"},
                                 {"time", 1500000000},     {"messageType", type}, {"policyType", 1}};
        return QVariantMap{{"aps", QVariantMap{{"alert", name}}},
                           {"pushData", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))}};
    };
    // The alert a push shows while the app is active, by the text it shows.
    const auto pushAlertSaying = [](const QString &text) -> ui::AlertController * {
        // Only alerts that are presented count, so a dismissed alert with the same text is not
        // matched.
        for (ui::AlertController *alert : ui::AlertController::visibleAlerts()) {
            if (alert->message() == text && alert->presentingViewController())
                return alert;
        }
        return nullptr;
    };
    const QString viewButton = QString::fromUtf8(core::shell::AppDelegate::kPushAlertViewButton);
    // The first price push; its alert's view button is what opens the price message list.
    app->didReceiveRemoteNotification(message(AlertMessageRecord::kTypePrice, QStringLiteral("青禾电气")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushAlertSaying(QStringLiteral("青禾电气")) != nullptr; }, kAppWaitMs));
    ASSERT_TRUE(qmtest::tapAlertButton(pushAlertSaying(QStringLiteral("青禾电气")), viewButton));
    QPointer<ui::ViewController> list;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // visibleViewController is the screen on view, here the presented message list.
            list = qobject_cast<alerts::MessageListScreen *>(app->visibleViewController());
            return list != nullptr;
        },
        kAppWaitMs));
    core::storage::DatabaseStore &store = core::storage::DatabaseStore::shareManager();
    // The unread count is read while the price list is on view; it is the baseline for the two
    // pushes below.
    const qint64 unread = store.getUnreadMessageCount();
    app->didReceiveRemoteNotification(message(AlertMessageRecord::kTypePrice, QStringLiteral("股价提醒")));
    EXPECT_EQ(store.getAlertMessageArrayByType(AlertMessageRecord::kTypePrice).size(), 2) << "the first push's and this";
    EXPECT_EQ(store.getUnreadMessageCount(), unread) << "the type of the list on view arrives read";
    // A strategy push arriving while the price list shows is stored once and counted unread, and
    // its alert is still shown.
    app->didReceiveRemoteNotification(message(AlertMessageRecord::kTypeStrategy, QStringLiteral("策略提醒")));
    EXPECT_EQ(store.getAlertMessageArrayByType(AlertMessageRecord::kTypeStrategy).size(), 1);
    EXPECT_EQ(store.getUnreadMessageCount(), unread + 1) << "another type arrives unread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return pushAlertSaying(QStringLiteral("策略提醒")) != nullptr; }, kAppWaitMs));
    ASSERT_TRUE(qmtest::tapAlertButton(pushAlertSaying(QStringLiteral("策略提醒")), viewButton));
    flushEvents();
    EXPECT_EQ(app->visibleViewController(), list.data()) << "no second list over the one on view";
    // Leftover alerts are dismissed first, then the list, so presentedViewControllers empties
    // before the tab check.
    for (ui::AlertController *alert : ui::AlertController::visibleAlerts())
        alert->dismissViewControllerAnimated(false);
    // The list must still exist to be dismissed.
    ASSERT_TRUE(list);
    list->dismissViewControllerAnimated(false);
    flushEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->presentedViewControllers().isEmpty(); }, kAppWaitMs));

    // 投研, logged out.
    const int before = tabs()->selectedIndex();
    // The starting tab must not be research, so that an unchanged index proves the tap was held
    // back.
    ASSERT_NE(before, core::shell::TabShellScreen::kAnalystTabIndex);
    ui::TabBar *bar = tabs()->tabBar();
    // The research tab is tapped at the centre of its rect, through the bar, as a user would tap
    // it.
    tapAt(inWindow(bar, bar->itemRect(core::shell::TabShellScreen::kAnalystTabIndex).center()));
    flushEvents();
    EXPECT_EQ(tabs()->selectedIndex(), before) << "the research tab waits for a login";
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<account::LoginScreen *>(app->visibleViewController()) != nullptr; },
                                kAppWaitMs))
        << "the login screen is on view";
}

} // namespace
