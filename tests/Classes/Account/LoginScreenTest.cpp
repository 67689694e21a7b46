// The login screen as the shell shows it: presented over a tab, wrapped in a stack, fed
// by the gateway's SMS sender and account API.
#include "tests/Classes/Account/LoginTestSupport.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Network/RequestQueue.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/NumberPad.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/TestHelpers.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/FavorThemes.h"
#include "tests/support/Taps.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using qmtest::kLoginWaitMs;

constexpr char kSendCode[] = "/main/sendVerifyCode/V2";
constexpr char kSmsLogin[] = "/main/auth/smsLogin/V2";
constexpr char kStockSync[] = "/main/users/favorStock/bulkSync";
constexpr char kThemeSync[] = "/main/users/favorTheme/bulkSync";
constexpr char kPushTokens[] = "/main/pushTokens";

class LoginScreenTest : public qmtest::LoginTest {
protected:
    // Every request made so far has been answered.
    static void settle()
    {
        const core::network::RequestQueue &queue = core::network::HttpClient::shareRequest().requestQueue();
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.inFlightCount() == 0 && queue.waitingCount() == 0; },
                                    kLoginWaitMs));
        QCoreApplication::processEvents();
    }
    void tapBack()
    {
        auto *button = qobject_cast<ui::Button *>(_login->navigationItem()->leftBarButtonItem()->customView());
        ASSERT_NE(button, nullptr);
        qmtest::tap(button);
    }
};

TEST_F(LoginScreenTest, ACodeIsAskedOnlyForElevenDigitsAndCountsDownFromFiftyNine)
{
    account::LoginScreen *login = present();
    ui::Button *code = login->getVCodeButton();
    ASSERT_EQ(code->title(), QStringLiteral("点击获取"));

    type(login->userNameField(), QStringLiteral("1380013800"));
    qmtest::tap(code);
    EXPECT_EQ(code->title(), QStringLiteral("点击获取")) << "ten digits start nothing";
    EXPECT_TRUE(code->isEnabled());

    type(login->userNameField(), QStringLiteral("1"));
    qmtest::tap(code);
    EXPECT_EQ(code->title(), QStringLiteral("59S"));
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->backgroundColor(), QColor(128, 128, 128));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(kSendCode).isEmpty(); }, kLoginWaitMs));
    settle();
    const QList<gateway::LoggedRequest> sent = requestsTo(kSendCode);
    ASSERT_EQ(sent.size(), 1) << "the ten-digit tap sent nothing";
    EXPECT_EQ(sent.first().formValue("mobile"), QStringLiteral("13800138001"));
    EXPECT_EQ(gateway().accounts().codeFor("13800138001").size(), 6);

    // The timer's steps: 58 s later the button reads 1S, at 59 s it is idle again.
    for (int second = 1; second <= 58; ++second)
        login->flow()->startCountTime();
    EXPECT_EQ(code->title(), QStringLiteral("1S"));
    EXPECT_FALSE(code->isEnabled());
    login->flow()->startCountTime();
    EXPECT_EQ(code->title(), QStringLiteral("点击获取"));
    EXPECT_TRUE(code->isEnabled());
    EXPECT_EQ(code->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(login->flow()->timeCount(), 59);

    qmtest::tap(code);
    EXPECT_EQ(code->title(), QStringLiteral("59S")) << "a new run starts at 59S";
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kSendCode).size() == 2; }, kLoginWaitMs));
}

TEST_F(LoginScreenTest, TheCountdownRunsOnTheOneSecondTimer)
{
    account::LoginScreen *login = present();
    login->flow()->setTicksAutomatically(true);
    type(login->userNameField(), QStringLiteral("13800138001"));
    qmtest::tap(login->getVCodeButton());
    EXPECT_EQ(login->getVCodeButton()->title(), QStringLiteral("59S"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return login->getVCodeButton()->title() == QStringLiteral("58S"); }, 3000));
    EXPECT_FALSE(login->getVCodeButton()->isEnabled());
}

TEST_F(LoginScreenTest, TheLoginButtonNeedsBothFields)
{
    account::LoginScreen *login = present();
    EXPECT_FALSE(login->loginButton()->isEnabled());
    type(login->userNameField(), QStringLiteral("1"));
    EXPECT_FALSE(login->loginButton()->isEnabled());
    type(login->vCodeField(), QStringLiteral("2"));
    EXPECT_TRUE(login->loginButton()->isEnabled());
    login->userNameField()->becomeFirstResponder();
    login->userNameField()->deleteBackward();
    EXPECT_FALSE(login->loginButton()->isEnabled()) << "re-evaluated on every edit";
    type(login->userNameField(), QStringLiteral("3"));
    EXPECT_TRUE(login->loginButton()->isEnabled());
}

TEST_F(LoginScreenTest, BothFieldsTypeDigitsFromTheNumberPadOnly)
{
    account::LoginScreen *login = present();
    ui::NumberPad *pad = login->numberPad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(login->userNameField()->inputView(), pad);
    EXPECT_EQ(login->vCodeField()->inputView(), pad);
    login->userNameField()->becomeFirstResponder();
    EXPECT_EQ(window().dockedInputView(), pad);
    window().layoutIfNeeded(); // the pad's keys in place, as it is drawn
    qmtest::tap(pad->keyForDigit(1));
    qmtest::tap(pad->keyForDigit(3));
    login->userNameField()->insertText(QStringLiteral("a"));
    login->userNameField()->insertText(QStringLiteral("8 "));
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("13"));
    login->vCodeField()->becomeFirstResponder();
    qmtest::tap(pad->keyForDigit(7));
    EXPECT_EQ(login->vCodeField()->text(), QStringLiteral("7"));
    EXPECT_TRUE(login->loginButton()->isEnabled()) << "pad taps count as edits";
}

TEST_F(LoginScreenTest, TheFormIsLaidOutForTheScreenWidth)
{
    account::LoginScreen *login = present();
    EXPECT_EQ(login->title(), QStringLiteral("登录"));
    EXPECT_EQ(login->hintLabel()->frame(), QRectF(0, 0, 375, 35));
    EXPECT_EQ(login->hintLabel()->text(), QStringLiteral("我们将严格保密您的手机号，不会泄露给任何第三方"));
    EXPECT_EQ(login->bgInputView()->frame(), QRectF(0, 35, 375, 245));
    EXPECT_EQ(login->userNameField()->frame(), QRectF(0, 0, 375, 60));
    EXPECT_EQ(login->vCodeField()->frame(), QRectF(0, 60, 375, 60));
    EXPECT_EQ(login->getVCodeButton()->frame(), QRectF(285, 75, 80, 30));
    EXPECT_EQ(login->loginButton()->frame(), QRectF(10, 195, 355, 45));
    EXPECT_EQ(login->userNameField()->placeholder(), QStringLiteral("请输入您的手机号"));
    EXPECT_EQ(login->vCodeField()->placeholder(), QStringLiteral("短信验证码"));
    EXPECT_TRUE(login->userNameField()->showUnderLine());
    const QRectF picture = login->bottomImageView()->frame();
    EXPECT_NEAR(picture.height(), 375.0 * 500 / 746, 0.01);
    EXPECT_NEAR(picture.bottom(), login->view()->frame().height(), 0.01);
    // The left view: a white box twice the icon's size.
    ui::View *left = login->userNameField()->leftView();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->frame().size(), 2 * ui::Image::named("account.png").size());
    qmtest::saveScreenshot(&window(), QStringLiteral("login_idle"));

    type(login->userNameField(), QStringLiteral("13800138001"));
    qmtest::tap(login->getVCodeButton());
    for (int second = 0; second < 17; ++second)
        login->flow()->startCountTime();
    EXPECT_EQ(login->getVCodeButton()->title(), QStringLiteral("42S"));
    login->numberPad()->layoutIfNeeded();
    qmtest::saveScreenshot(&window(), QStringLiteral("login_counting"));
}

TEST_F(LoginScreenTest, TheUnderLineIsAGreyHairlineAlongTheFieldsBottom)
{
    account::LoginScreen *login = present();
    account::LoginTextField *field = login->userNameField();
    const auto bottomPixel = [field] {
        const QImage image = field->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 1);
    };
    const QColor line = bottomPixel();
    EXPECT_EQ(line.red(), line.green());
    EXPECT_EQ(line.green(), line.blue()) << "in grey";
    field->setShowUnderLine(false);
    field->overlayView()->repaint();
    EXPECT_GT(bottomPixel().red(), line.red()) << "the line is what darkens the bottom edge";
}

// A successful login: the upload question, the uploads and the local tables after it,
// for new, existing and unsaid accounts with each kind of local list.
TEST_F(LoginScreenTest, ASuccessfulLoginAsksToUploadOnlyForANewAccountWithLocalLists)
{
    enum class Account { Existing, New, Unsaid };
    enum class Answer { None, Sync, Cancel };
    struct Case {
        const char *name;
        Account account;
        bool stocks;
        bool themes;
        Answer answer;
        bool prompt;
        bool stockUpload;
        bool themeUpload;
        bool tablesCleared;
    };
    const Case cases[] = {
        {"existing, none", Account::Existing, false, false, Answer::None, false, false, false, true},
        {"existing, stocks", Account::Existing, true, false, Answer::None, false, false, false, false},
        {"existing, themes", Account::Existing, false, true, Answer::None, false, false, false, false},
        {"existing, both", Account::Existing, true, true, Answer::None, false, false, false, false},
        {"unsaid, both", Account::Unsaid, true, true, Answer::None, false, false, false, false},
        {"unsaid, stocks", Account::Unsaid, true, false, Answer::None, false, false, false, false},
        {"unsaid, none", Account::Unsaid, false, false, Answer::None, false, false, false, true},
        {"unsaid, themes", Account::Unsaid, false, true, Answer::None, false, false, false, false},
        {"new, none", Account::New, false, false, Answer::None, false, false, false, true},
        {"new, stocks, sync", Account::New, true, false, Answer::Sync, true, true, false, true},
        {"new, themes, sync", Account::New, false, true, Answer::Sync, true, false, true, true},
        {"new, both, sync", Account::New, true, true, Answer::Sync, true, true, true, true},
        {"new, stocks, cancel", Account::New, true, false, Answer::Cancel, true, false, false, true},
        {"new, themes, cancel", Account::New, false, true, Answer::Cancel, true, false, false, true},
        {"new, both, cancel", Account::New, true, true, Answer::Cancel, true, false, false, true},
    };
    const QStringList stocks{"SZ000001", "SH600000", "SZ300001"}; // newest first
    const QStringList themes = gatewayThemes(2);
    ASSERT_EQ(themes.size(), 2);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mobile = QStringLiteral("139%1").arg(++n, 8, 10, QLatin1Char('0'));
        core::storage::DatabaseStore::shareManager().clearPortfolioStocks();
        core::storage::DatabaseStore::shareManager().clearPortfolioThemes();
        if (c.stocks)
            saveStocks(stocks);
        if (c.themes)
            saveThemes(themes);
        const QStringList stocksBefore = localStocks();
        const QStringList themesBefore = localThemes();
        QString token;
        if (c.account == Account::Existing)
            token = gateway().accounts().addAccount(mobile);
        gateway().clearLog();

        account::LoginScreen *login = present();
        if (c.account == Account::Unsaid) {
            // A reply that does not say whether the account is new counts as not new.
            token = gateway().issueLoginToken();
            const QJsonObject reply{{"message", "ok"},
                                    {"payload", QJsonObject{{"token", token}, {"mobile", mobile}, {"_id", "u1"}}}};
            gateway().setNextReply(kSmsLogin, 200, "application/json", QJsonDocument(reply).toJson());
            type(login->userNameField(), mobile);
            type(login->vCodeField(), QStringLiteral("123456"));
            qmtest::tap(login->loginButton());
        } else {
            logInWith(mobile);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlert() || screenClosed(); }, kLoginWaitMs));
        EXPECT_TRUE(ui::ProgressHUD::visibleHUDs().isEmpty()) << "the login overlay is gone";
        if (c.account == Account::New)
            token = gateway().accounts().tokenOf(mobile);
        EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), token) << "the token is stored before any question";
        EXPECT_EQ(core::storage::SettingsStore::getUserInfoModel()->mobile, mobile);

        EXPECT_EQ(visibleAlert() != nullptr, c.prompt);
        if (c.prompt) {
            ui::AlertController *alert = visibleAlert();
            EXPECT_EQ(alert->title(), QString());
            EXPECT_EQ(alert->message(), QStringLiteral("是否同步本地自选股?"));
            EXPECT_EQ(alert->actions().at(0).title(), QStringLiteral("同步"));
            EXPECT_EQ(alert->actions().at(1).title(), QStringLiteral("取消"));
            EXPECT_EQ(_values, 0) << "the login is not over while the question is open";
            EXPECT_TRUE(requestsTo(kStockSync).isEmpty() && requestsTo(kThemeSync).isEmpty());
            if (n == 12) {
                qmtest::saveScreenshot(&window(), QStringLiteral("login_upload_prompt"));
            }
            qmtest::tapAlertButton(alert, c.answer == Answer::Sync ? QStringLiteral("同步") : QStringLiteral("取消"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
        }
        settle();
        EXPECT_EQ(_values, 1);
        EXPECT_EQ(_completions, 1);
        EXPECT_TRUE(_valueBeforeCompletion) << "the value comes before the completion";
        EXPECT_TRUE(_login.isNull() || screenClosed());
        EXPECT_EQ(_login ? _login->loadingView() : nullptr, nullptr);

        const QList<gateway::LoggedRequest> stockUploads = requestsTo(kStockSync);
        const QList<gateway::LoggedRequest> themeUploads = requestsTo(kThemeSync);
        ASSERT_EQ(stockUploads.size(), c.stockUpload ? 1 : 0);
        ASSERT_EQ(themeUploads.size(), c.themeUpload ? 1 : 0);
        if (c.stockUpload) {
            EXPECT_EQ(stockUploads.first().formValues("eCodes[]"), stocks);
            EXPECT_EQ(gateway().favorStocks().codesOf(token), stocks) << "the account lists them in that order";
        }
        if (c.themeUpload) {
            EXPECT_EQ(themeUploads.first().formValues("eCodes[]"), themes);
            EXPECT_EQ(gateway().favorThemes().codesOf(token), themes);
        }
        EXPECT_EQ(localStocks(), c.tablesCleared ? QStringList() : stocksBefore);
        EXPECT_EQ(localThemes(), c.tablesCleared ? QStringList() : themesBefore);
        core::storage::SettingsStore::removeLoginToken();
    }
}

TEST_F(LoginScreenTest, IsNewCreatedIsReadAsATruthValue)
{
    struct Case {
        const char *name;
        QJsonValue isNew;
        bool prompt;
    };
    const Case cases[] = {
        {"true", true, true},         {"1", 1, true},           {"\"true\"", "true", true},
        {"\"1\"", "1", true},         {"false", false, false},  {"0", 0, false},
        {"\"false\"", "false", false}, {"\"0\"", "0", false},   {"null", QJsonValue(), false},
        {"\"yes\"", "yes", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mobile = QStringLiteral("138%1").arg(++n, 8, 10, QLatin1Char('0'));
        core::storage::DatabaseStore::shareManager().clearPortfolioStocks();
        saveStocks({QStringLiteral("SZ000001")});
        const QString token = gateway().issueLoginToken();
        const QJsonObject reply{
            {"message", "ok"},
            {"payload", QJsonObject{{"token", token}, {"isNewCreated", c.isNew}, {"mobile", mobile}, {"_id", "u1"}}}};
        gateway().setNextReply(kSmsLogin, 200, "application/json", QJsonDocument(reply).toJson());

        account::LoginScreen *login = present();
        type(login->userNameField(), mobile);
        type(login->vCodeField(), QStringLiteral("123456"));
        qmtest::tap(login->loginButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlert() || screenClosed(); }, kLoginWaitMs));
        EXPECT_EQ(visibleAlert() != nullptr, c.prompt);
        if (ui::AlertController *alert = visibleAlert()) {
            EXPECT_EQ(alert->message(), QStringLiteral("是否同步本地自选股?"));
            qmtest::tapAlertButton(alert, QStringLiteral("取消"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
        }
        settle();
        EXPECT_EQ(_values, 1);
        // A new account's local list goes either way; an existing account keeps it.
        EXPECT_EQ(localStocks().isEmpty(), c.prompt);
        core::storage::SettingsStore::removeLoginToken();
    }
}

TEST_F(LoginScreenTest, AFailedLoginShowsLoginFailedKeepsTheScreenAndStoresNothing)
{
    account::LoginScreen *login = present();
    type(login->userNameField(), QStringLiteral("13800138002"));
    qmtest::tap(login->getVCodeButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway().accounts().codeFor("13800138002").isEmpty(); }, kLoginWaitMs));
    type(login->vCodeField(), QStringLiteral("000000") == gateway().accounts().codeFor("13800138002")
                                  ? QStringLiteral("111111")
                                  : QStringLiteral("000000"));
    qmtest::tap(login->loginButton());
    ASSERT_EQ(ui::ProgressHUD::visibleHUDs().size(), 1);
    EXPECT_EQ(ui::ProgressHUD::visibleHUDs().first()->labelText(), QStringLiteral("正在登录..."));
    qmtest::tap(login->loginButton()); // a second tap while the first is under way
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::Toast::visibleTexts().contains(QStringLiteral("登录失败")); },
                                kLoginWaitMs));
    settle();
    EXPECT_EQ(requestsTo(kSmsLogin).size(), 1) << "one request per login";
    EXPECT_TRUE(ui::ProgressHUD::visibleHUDs().isEmpty());
    EXPECT_FALSE(screenClosed());
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("13800138002"));
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty());
    EXPECT_EQ(_values, 0);

    // The user corrects the code and tries again.
    login->vCodeField()->setText(QString());
    type(login->vCodeField(), gateway().accounts().codeFor("13800138002"));
    qmtest::tap(login->loginButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
    EXPECT_EQ(requestsTo(kSmsLogin).size(), 2);
    EXPECT_EQ(_values, 1);
}

TEST_F(LoginScreenTest, AReplyWithoutATokenIsAFailedLogin)
{
    gateway().accounts().setLoginWithoutToken(true);
    account::LoginScreen *login = present();
    logInWith(QStringLiteral("13800138003"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::Toast::visibleTexts().contains(QStringLiteral("登录失败")); },
                                kLoginWaitMs));
    settle();
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty()) << "logged out, as before";
    EXPECT_TRUE(account::UserProfileStore::shared().userModel()->mobile.isEmpty()) << "no profile from it";
    EXPECT_EQ(_values, 0);
    EXPECT_FALSE(screenClosed());
    EXPECT_TRUE(ui::ProgressHUD::visibleHUDs().isEmpty());
    EXPECT_EQ(login->loadingView(), nullptr);
}

TEST_F(LoginScreenTest, AFailedUploadKeepsItsRowsAndStillEndsTheLogin)
{
    saveStocks({"SH600000", "SZ000001"});
    saveThemes(gatewayThemes(1));
    gateway().accounts().setStockSyncFailStatus(500);
    account::LoginScreen *login = present();
    logInWith(QStringLiteral("13800138004"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleAlert() != nullptr; }, kLoginWaitMs));
    gateway().setPathDelay(kThemeSync, 200);
    qmtest::tapAlertButton(visibleAlert(), QStringLiteral("同步"));
    ASSERT_NE(login->loadingView(), nullptr);
    EXPECT_EQ(login->loadingView()->text(), QStringLiteral("正在同步自选股..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
    EXPECT_EQ(_values, 1);
    EXPECT_EQ(_completions, 1);
    EXPECT_EQ(localStocks(), (QStringList{"SH600000", "SZ000001"})) << "the failed upload's rows stay";
    EXPECT_TRUE(localThemes().isEmpty()) << "the upload that went through cleared its table";
    EXPECT_FALSE(core::storage::SettingsStore::getLoginToken().isEmpty()) << "the login itself stands";
}

TEST_F(LoginScreenTest, ThePushTokenIsUploadedForTheNewLoginOnlyWhenOneIsStored)
{
    const QByteArray device = QByteArray::fromHex("0a1b2c3d4e5f");
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        core::storage::SettingsStore::setValue(stored ? QVariant(device) : QVariant(), core::storage::SettingsStore::kDeviceTokenKey);
        gateway().clearLog();
        present();
        logInWith(stored ? QStringLiteral("13800138005") : QStringLiteral("13800138006"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
        settle();
        const QList<gateway::LoggedRequest> uploads = requestsTo(kPushTokens);
        ASSERT_EQ(uploads.size(), stored ? 1 : 0);
        if (stored) {
            EXPECT_EQ(uploads.first().formValue("deviceToken"), QStringLiteral("0a1b2c3d4e5f"));
            EXPECT_EQ(uploads.first().bearerToken(), core::storage::SettingsStore::getLoginToken()) << "for the new login";
        }
        core::storage::SettingsStore::removeLoginToken();
    }
}

TEST_F(LoginScreenTest, LeavingBeforeTheLoginAnswersStaysSilentAndStoresNothing)
{
    present();
    gateway().setPathDelay(kSmsLogin, 300);
    logInWith(QStringLiteral("13800138007"));
    {
        // The screen slides away on a clock that stands still: the answer comes while
        // the screen is still there.
        qmtest::ManualAnimationClock clock;
        tapBack();
        ASSERT_TRUE(screenClosed());
        settle();
        EXPECT_FALSE(_login.isNull()) << "still sliding away when the answer came";
        clock.step(1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return _login.isNull(); }, kLoginWaitMs));
    settle();
    EXPECT_EQ(requestsTo(kSmsLogin).size(), 1);
    EXPECT_EQ(_values, 0) << "leaving is not a login";
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isEmpty()) << "a late answer stores nothing";
}

TEST_F(LoginScreenTest, APresentedLoginScreenCanBeLeftByItsBackItem)
{
    present();
    ASSERT_NE(_login->navigationItem()->leftBarButtonItem(), nullptr) << "a user sent here is not stranded";
    tapBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screenClosed(); }, kLoginWaitMs));
    // Gone once it has slid away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return _login.isNull(); }, kLoginWaitMs));
    EXPECT_EQ(_values, 0);
}

} // namespace

// Whatever way text comes in, the two fields take digits only, up to their lengths.
TEST_F(LoginScreenTest, TheFieldsTakeDigitsOnlyUpToTheirLengthsHoweverTheTextComes)
{
    account::LoginScreen *login = present();
    enum class Way { Insert, Key, InputMethod, Paste };
    struct Case {
        const char *name;
        bool codeField;
        QString before;
        Way way;
        QString input;
        QString after;
    };
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString keycapOne = QString::fromUcs4(U"1\uFE0F\u20E3");
    const QString eleven = QStringLiteral("13800138000");
    const Case cases[] = {
        {"a digit key", false, "", Way::Key, "1", "1"},
        {"a letter key", false, "1", Way::Key, "a", "1"},
        {"an emoji key", false, "1", Way::Key, emoji, "1"},
        {"an emoji inserted", false, "1", Way::Insert, emoji, "1"},
        {"a key-cap digit emoji", false, "", Way::Insert, keycapOne, ""},
        {"full-width digits", false, "", Way::Insert, QStringLiteral("１２"), ""},
        {"Arabic-Indic digit", false, "", Way::Insert, QStringLiteral("٣"), ""},
        {"digits from an input method", false, "1", Way::InputMethod, "38", "138"},
        {"words from an input method", false, "1", Way::InputMethod, QStringLiteral("一二"), "1"},
        {"a pasted phone number", false, "", Way::Paste, eleven, eleven},
        {"a pasted number with a space", false, "", Way::Paste, "138 0013 8000", ""},
        {"300 pasted digits", false, "", Way::Paste, QString(300, u'1'), ""},
        {"a twelfth digit typed", false, eleven, Way::Key, "9", eleven},
        {"a twelfth digit inserted", false, eleven, Way::Insert, "9", eleven},
        {"six code digits", true, "12345", Way::Key, "6", "123456"},
        {"a seventh code digit", true, "123456", Way::Key, "7", "123456"},
        {"a code pasted too long", true, "", Way::Paste, "1234567", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        account::LoginTextField *field = c.codeField ? login->vCodeField() : login->userNameField();
        field->setText(c.before);
        field->becomeFirstResponder();
        field->lineEdit()->end(false);
        switch (c.way) {
        case Way::Insert:
            field->insertText(c.input);
            break;
        case Way::Key: {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.input);
            QCoreApplication::sendEvent(field->lineEdit(), &press);
            break;
        }
        case Way::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(c.input);
            QCoreApplication::sendEvent(field->lineEdit(), &commit);
            break;
        }
        case Way::Paste:
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
            break;
        }
        EXPECT_EQ(field->text(), c.after);
    }
}
