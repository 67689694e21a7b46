// The Mine tab on a shown window against the gateway: its rows logged in and out, the
// logged-out overlay and its login button, logout, copying the WeChat id, the footer,
// the message button and the store address.
#include "Classes/Account/AccountInfoCell.h"
#include "Classes/Account/AccountLinkCell.h"
#include "Classes/Account/AccountSettings.h"
#include "Classes/Account/AccountTabScreen.h"
#include "Classes/Account/FeedbackScreen.h"
#include "Classes/Account/UserProfileStore.h"
#include "Classes/Themes/FollowedThemeStore.h"
#include "Classes/WatchList/WatchListStore.h"
#include "Platform/Services/AppUrlOpener.h"
#include "Platform/UI/BottomBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "tests/Classes/Account/AccountScreenTest.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/Settle.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>

namespace {

using qmtest::kAccountWaitMs;

// Fixture with Mine-tab helpers on top of AccountScreenTest. Each test starts with no in-memory
// profile and with empty shared watch-list and theme stores.
class MineScreenTest : public qmtest::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        account::UserProfileStore::shared().setUserModel(core::models::UserProfileRecord());
        _noProfile = true;
        // The shared follow stores are reset here and again in TearDown, so follow maps cannot
        // leak from one test into another.
        watchlist::WatchListStore::resetShared();
        themes::FollowedThemeStore::resetShared();
    }
    void TearDown() override
    {
        // Clears the recorded URLs so the store-page test sees only the URL it opened.
        services::AppUrlOpener::reset();
        watchlist::WatchListStore::resetShared();
        themes::FollowedThemeStore::resetShared();
        AccountScreenTest::TearDown();
    }

    account::AccountTabScreen *openMine()
    {
        auto *mine = new account::AccountTabScreen();
        show(mine);
        // Forces layout so that table cells and frames can be read synchronously right after
        // opening.
        mine->view()->layoutIfNeeded();
        return mine;
    }

    // Reads the title from the tagged label inside the right button. If the button or the label is
    // missing it returns an empty string, so a check fails as a mismatch rather than crashing.
    static QString rightTitle(account::AccountTabScreen *mine)
    {
        ui::Button *control = mine->rightTitleImageButton();
        auto *label = control ? qobject_cast<ui::Label *>(control->viewWithTag(core::baseui::BaseScreen::kTitleImageLabelTag)) : nullptr;
        return label ? label->text() : QString();
    }
    static QString rightImage(account::AccountTabScreen *mine)
    {
        ui::Button *control = mine->rightTitleImageButton();
        auto *image = control ? qobject_cast<ui::ImageView *>(control->viewWithTag(core::baseui::BaseScreen::kTitleImageImageTag)) : nullptr;
        return image ? image->image().name() : QString();
    }
    // The left item's custom view is a Button, and its image name tells the plain message icon
    // from the unread one.
    static QString leftImage(account::AccountTabScreen *mine)
    {
        ui::BarButtonItem *item = mine->navigationItem()->leftBarButtonItem();
        auto *button = item ? qobject_cast<ui::Button *>(item->customView()) : nullptr;
        return button ? button->image().name() : QString();
    }
    // Returns null when the row has no cell or its cell is not a link cell; callers assert on the
    // result or poll for it.
    static account::AccountLinkCell *nextCell(account::AccountTabScreen *mine, int row)
    {
        return qobject_cast<account::AccountLinkCell *>(mine->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    static account::AccountInfoCell *infoCell(account::AccountTabScreen *mine)
    {
        // The WeChat group row is row 2, the only info cell in the section.
        return qobject_cast<account::AccountInfoCell *>(mine->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0)));
    }
    static bool overlayShown(account::AccountTabScreen *mine)
    {
        // The overlay counts as shown only when the background, the login button and the login
        // image are all visible; a missing background counts as not shown.
        return mine->bgImageView() && !mine->bgImageView()->isHidden() && !mine->btnLogin()->isHidden()
            && !mine->loginImage()->isHidden();
    }
    void saveUnreadMessage()
    {
        // An unread price alert stamped with the current time, so the screen has one unread
        // message to count.
        core::models::AlertMessageRecord message;
        message.name = QStringLiteral("青禾电气");
        message.sCode = QStringLiteral("SH600000");
        message.messageType = core::models::AlertMessageRecord::kTypePrice;
        message.insertTime = double(QDateTime::currentSecsSinceEpoch());
        message.hasRead = 0;
        core::storage::DatabaseStore::shareManager().saveAlertMessage(message);
    }
    // The gateway's profile for a login token.
    QString gatewayMobile()
    {
        // A null refresh means no request was made, and the helper then returns an empty string.
        // Otherwise it subscribes, waits for the first profile, and the subscription ends when the
        // helper returns.
        auto refresh = core::storage::SettingsStore::updateUserInfo();
        std::optional<core::models::UserProfileRecord> profile;
        if (!refresh)
            return QString();
        const qmtest::ScopedSubscription subscription = refresh->subscribe([&](const core::models::UserProfileRecord &m) { profile = m; }, [](const reactive::Error &) {});
        // EXPECT rather than ASSERT because the helper returns a value; on a timeout it returns an
        // empty string, which the caller's ASSERT_FALSE catches.
        EXPECT_TRUE(QTest::qWaitFor([&] { return profile.has_value(); }, kAccountWaitMs));
        return profile ? profile->mobile : QString();
    }

    bool _noProfile = false;
};

TEST_F(MineScreenTest, RowsAndBarItemsFollowTheLoginState)
{
    // One case for each login and unread combination, with the expected left image, right title,
    // right image and whether the overlay shows.
    struct Case {
        const char *name;
        bool loggedIn;
        bool unread;
        const char *left;
        const char *right;
        const char *rightImage;
        bool overlay;
    };
    const Case cases[] = {
        {"logged out, no profile ever loaded", false, false, "message.png", "登入", "login.png", true},
        {"logged out with unread messages: unread counts only logged in", false, true, "message.png", "登入",
         "login.png", true},
        {"logged in", true, false, "message.png", "登出", "logout.png", false},
        {"logged in with unread messages", true, true, "message_unread.png", "登出", "logout.png", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the messages, the token, the stored profile and the in-memory profile,
        // so nothing carries over from the previous case.
        core::storage::DatabaseStore::shareManager().clearAlertMessage();
        core::storage::SettingsStore::removeLoginToken();
        core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kUserInfoKey);
        account::UserProfileStore::shared().setUserModel(core::models::UserProfileRecord());
        QString mobile;
        if (c.loggedIn) {
            core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
            // The gateway's number is fetched first and the profile is then cleared, so the screen
            // must load the number through its own refresh.
            mobile = gatewayMobile();
            ASSERT_FALSE(mobile.isEmpty());
            account::UserProfileStore::shared().setUserModel(core::models::UserProfileRecord());
            core::storage::SettingsStore::removeValueForKey(core::storage::SettingsStore::kUserInfoKey);
        }
        if (c.unread)
            saveUnreadMessage();
        // Clears the log so that only the requests the screen itself makes are counted below.
        gateway().clearLog();
        account::AccountTabScreen *mine = openMine();
        EXPECT_EQ(mine->title(), QStringLiteral("个人中心"));
        EXPECT_EQ(leftImage(mine), QString::fromUtf8(c.left));
        EXPECT_EQ(rightTitle(mine), QString::fromUtf8(c.right));
        EXPECT_EQ(rightImage(mine), QString::fromUtf8(c.rightImage));
        EXPECT_EQ(overlayShown(mine), c.overlay);
        if (c.loggedIn) {
            // The refresh answers and the rows take its phone number.
            ASSERT_TRUE(QTest::qWaitFor([&] { return nextCell(mine, 0) && nextCell(mine, 0)->infoLabel()->text() == mobile; },
                                        kAccountWaitMs));
            // Logged in, the screen makes exactly one profile request; logged out, the else branch
            // requires that it sends nothing.
            EXPECT_EQ(httpLog().count(QStringLiteral("GET /main/users/me")), 1);
        } else {
            EXPECT_TRUE(httpLog().isEmpty()) << httpLog().join(", ").toStdString();
        }

        // The rows are the same either way; only the account's number differs.
        for (int reload = 0; reload < 3; ++reload) {
            mine->tableView()->reloadData();
            mine->tableView()->layoutIfNeeded();
            account::AccountLinkCell *account = nextCell(mine, 0);
            account::AccountLinkCell *feedback = nextCell(mine, 1);
            account::AccountInfoCell *group = infoCell(mine);
            ASSERT_TRUE(account && feedback && group);
            EXPECT_EQ(account->titleLabel()->text(), QStringLiteral("当前账号"));
            EXPECT_EQ(account->infoLabel()->text(), mobile);
            EXPECT_TRUE(account->arrowView()->isHidden());
            EXPECT_EQ(feedback->titleLabel()->text(), QStringLiteral("意见反馈"));
            EXPECT_FALSE(feedback->arrowView()->isHidden());
            EXPECT_EQ(group->titleLabel()->text(), QStringLiteral("添加微信群"));
            EXPECT_EQ(group->infoLabel()->text(), QStringLiteral("复制"));
            EXPECT_EQ(group->contentLabel()->text(), QStringLiteral("qelvor"));
        }
        // The account row is 60 tall and the feedback row is 50 tall.
        EXPECT_EQ(mine->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 60);
        EXPECT_EQ(mine->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(), 50);
        qmtest::saveScreenshot(_window.get(), c.loggedIn ? "account-mine-logged-in" : "account-mine-logged-out");
        // Drops this case's window together with its screen before the next case opens a new one.
        _window.reset();
    }
}

TEST_F(MineScreenTest, TheLoginButtonLogsInAndRebuildsTheRowsBeforeTheProfileRefreshAnswers)
{
    installLogin(QStringLiteral("13912345678"));
    // Delays the profile answer by 3 s, so the checks below run before it arrives and the rows can
    // only come from the profile the login set.
    gateway().setPathDelay(QStringLiteral("/main/users/me"), 3000);
    account::AccountTabScreen *mine = openMine();
    ASSERT_TRUE(overlayShown(mine));
    // The overlay covers the rows: a tap there reaches the login button's picture, not a row.
    EXPECT_EQ(mine->bgImageView()->frame(), QRectF(0, 0, ui::Screen::width(), 280));
    // The point 20,50 inside the table is mapped into window coordinates; hit-testing there must
    // find the background image rather than a cell.
    const QPoint rowPoint = mine->tableView()->mapTo(_window.get(), QPoint(20, 50));
    EXPECT_EQ(_window->childAt(rowPoint), mine->bgImageView());

    ui::Button *login = mine->btnLogin();
    qmtest::tap(login);
    EXPECT_EQ(_loginsAsked, 1);
    EXPECT_FALSE(overlayShown(mine));
    EXPECT_EQ(rightTitle(mine), QStringLiteral("登出"));
    mine->tableView()->layoutIfNeeded();
    ASSERT_NE(nextCell(mine, 0), nullptr);
    EXPECT_EQ(nextCell(mine, 0)->infoLabel()->text(), QStringLiteral("13912345678"))
        << "the rows come from the profile the login set";
    EXPECT_FALSE(httpLog().contains(QStringLiteral("GET /main/users/me")));
}

TEST_F(MineScreenTest, LogoutDropsTheTokenAndSharedDataButKeepsTheLocalTablesAndSendsNothing)
{
    // Logged-in state with one stored stock row, an entry in each follow map and an in-memory
    // profile.
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    core::models::CodeMatchRecord stock;
    stock.DaiMa = QStringLiteral("SH600000");
    stock.MingCheng = QStringLiteral("青禾电气");
    core::storage::DatabaseStore::shareManager().savePortfolioStocks(stock);
    watchlist::WatchListStore::shared().getFollowedCodeMap()->insert(QStringLiteral("SH600000"), QStringLiteral("1"));
    themes::FollowedThemeStore::shared().getFollowedCodeMap()->insert(QStringLiteral("B$993001"), QString());
    core::models::UserProfileRecord profile;
    profile.mobile = QStringLiteral("13800001111");
    account::UserProfileStore::shared().setUserModel(profile);

    account::AccountTabScreen *mine = openMine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return httpLog().contains(QStringLiteral("GET /main/users/me")); }, kAccountWaitMs));
    ASSERT_EQ(rightTitle(mine), QStringLiteral("登出"));
    // The profile refresh is answered before the user logs out: the profile it brought is the one that stays.
    ASSERT_TRUE(qmtest::settleHttp());
    // The stored profile after the refresh is the reference that must survive the logout.
    const std::optional<core::models::UserProfileRecord> kept = core::storage::SettingsStore::getUserInfoModel();
    ASSERT_TRUE(kept.has_value());
    // The log is cleared so that any request the logout sends shows up in the check below.
    gateway().clearLog();

    // When logged in, the right item logs out.
    tapBarItem(mine->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
    EXPECT_EQ(rightTitle(mine), QStringLiteral("登入"));
    EXPECT_EQ(rightImage(mine), QStringLiteral("login.png"));
    EXPECT_TRUE(overlayShown(mine));
    EXPECT_TRUE(watchlist::WatchListStore::shared().getFollowedCodeMap()->isEmpty());
    EXPECT_TRUE(themes::FollowedThemeStore::shared().getFollowedCodeMap()->isEmpty());
    EXPECT_EQ(core::storage::DatabaseStore::shareManager().getPortfolioStocksArray().size(), 1) << "local tables stay";
    ASSERT_TRUE(core::storage::SettingsStore::getUserInfoModel().has_value());
    EXPECT_EQ(core::storage::SettingsStore::getUserInfoModel()->mobile, kept->mobile) << "the profile stays";
    // Pending HTTP is settled first, so a late request from the logout would still be caught by
    // the empty-log check.
    ASSERT_TRUE(qmtest::settleHttp());
    EXPECT_TRUE(httpLog().isEmpty()) << httpLog().join(", ").toStdString();
    EXPECT_EQ(_loginsAsked, 0);
}

TEST_F(MineScreenTest, TheRightItemLogsInWhenLoggedOut)
{
    installLogin(QStringLiteral("13700000000"));
    account::AccountTabScreen *mine = openMine();
    tapBarItem(mine->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(_loginsAsked, 1);
    EXPECT_EQ(rightTitle(mine), QStringLiteral("登出"));
}

TEST_F(MineScreenTest, CopyingTheWeChatIdShowsANoticeThatFadesAndEndsRemovedAtFullOpacity)
{
    // A manual clock: delays and animations advance only through step().
    qmtest::ManualAnimationClock clock;
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    QApplication::clipboard()->clear();
    account::AccountTabScreen *mine = openMine();
    ui::Label *notice = mine->alertLabel();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("您已成功复制"));
    // The notice sits a third of the view's width from the left, is a third as wide, starts 70
    // down and is 30 tall. For example, a width of 390 gives x 130 and a width of 130.
    const qreal v = mine->view()->bounds().width();
    EXPECT_EQ(notice->frame(), QRectF(v / 3, 70, v / 3, 30));

    ASSERT_TRUE(qmtest::tapRow(mine->tableView(), ui::IndexPath::forRow(2, 0)));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("qelvor"));
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->parentWidget(), mine->view());
    qmtest::saveScreenshot(_window.get(), "account-mine-copied");

    // A second tap 0.4 s later, before the first fade has ended, copies again and shows
    // the same notice.
    clock.step(0.4);
    QApplication::clipboard()->clear();
    ASSERT_TRUE(qmtest::tapRow(mine->tableView(), ui::IndexPath::forRow(2, 0)));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("qelvor"));
    EXPECT_EQ(mine->alertLabel(), notice);
    EXPECT_FALSE(notice->isHidden());

    clock.step(0.6); // 1.0 s: the first tap's wait is over, its fade begins
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(ui::Animation::runningCount(), 1);
    clock.step(0.299);
    EXPECT_FALSE(notice->isHidden()) << "still fading";
    clock.step(0.001); // 1.3 s: the first fade ends
    EXPECT_TRUE(notice->isHidden());
    // When its fade ends the notice is hidden with its alpha back at 1, so it can be shown again
    // without resetting its opacity.
    EXPECT_EQ(notice->alpha(), 1.0);
    // The second tap's wait ends at 1.4 s and its fade at 1.7 s: the notice stays
    // removed at full opacity.
    clock.step(0.2);
    // At 1.5 s the second tap's fade, running from 1.4 s to 1.7 s, is the one running animation;
    // by 1.7 s none remains.
    EXPECT_EQ(ui::Animation::runningCount(), 1);
    clock.step(0.2);
    EXPECT_EQ(ui::Animation::runningCount(), 0);
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(notice->alpha(), 1.0);
}

TEST_F(MineScreenTest, TheFooterShowsTheVersionAndTheServiceNumber)
{
    account::AccountTabScreen *mine = openMine();
    ASSERT_NE(mine->versionLabel(), nullptr);
    // The version label prefixes the app version held in settings.
    EXPECT_EQ(mine->versionLabel()->text(), QStringLiteral("青榕盯盘 V") + core::storage::SettingsStore::getAppVersion());
    EXPECT_EQ(mine->phoneLabel()->text(), QStringLiteral("客服电话：") + account::AccountSettings::serviceNumber());
    EXPECT_FALSE(account::AccountSettings::serviceNumber().isEmpty());
    const qreal w = ui::Screen::width();
    // The footer is as wide as the screen and is half that width plus 80 tall; e.g. a width of 390
    // gives 275.
    EXPECT_EQ(mine->tableView()->tableFooterView()->frame().size(), QSizeF(w, w / 2 + 80));
}

TEST_F(MineScreenTest, TheMessageButtonLogsInFirstWhenLoggedOut)
{
    installLogin(QStringLiteral("13600000000"));
    account::AccountTabScreen *mine = openMine();
    // When logged out, the message button asks for a login first and then opens the messages
    // screen.
    tapBarItem(mine->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(_loginsAsked, 1);
    EXPECT_EQ(_opened, QStringList{QStringLiteral("messages")});

    // Logged in now, back on the tab: the next tap opens the centre at once.
    mine->navigationController()->popToRootViewControllerAnimated(false);
    ASSERT_EQ(mine->navigationController()->topViewController(), mine);
    _opened.clear();
    tapBarItem(mine->navigationItem()->leftBarButtonItem());
    // The count stays at 1: now logged in, the tap opens messages without a second login request.
    EXPECT_EQ(_loginsAsked, 1);
    EXPECT_EQ(_opened, QStringList{QStringLiteral("messages")});
}

TEST_F(MineScreenTest, TheFeedbackRowPushesTheFormWithTheTabBarHidden)
{
    core::storage::SettingsStore::setLoginToken(gateway().issueLoginToken());
    account::AccountTabScreen *mine = openMine();
    ASSERT_TRUE(qmtest::tapRow(mine->tableView(), ui::IndexPath::forRow(1, 0)));
    ui::NavigationController *nav = mine->navigationController();
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<account::FeedbackScreen *>(nav->topViewController()); }, kAccountWaitMs));
    EXPECT_TRUE(ui::hidesBottomBarWhenPushed(nav->topViewController()));
    // The account row does nothing.
    const int depth = int(nav->viewControllers().size());
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(qmtest::tapRow(mine->tableView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(int(nav->viewControllers().size()), depth - 1);
}

TEST_F(MineScreenTest, TheStorePageIsOpenedThroughTheStoreScheme)
{
    // The screen is built on the stack and never shown; goToAppStore needs no view in order to
    // open the URL.
    account::AccountTabScreen mine;
    mine.goToAppStore();
    ASSERT_EQ(services::AppUrlOpener::openedUrls().size(), 1);
    const QUrl url = services::AppUrlOpener::openedUrls().first();
    // The URL uses the itms-apps scheme and ends in "/id" followed by the store id from
    // AccountSettings.
    EXPECT_EQ(url.scheme(), QStringLiteral("itms-apps"));
    EXPECT_TRUE(url.toString().endsWith(QStringLiteral("/id") + account::AccountSettings::appStoreId()));
}

} // namespace
