/*
 * Shows the login form and wires it to a LoginFlow created in viewDidLoad. Field edits and button
 * taps go into the flow, and the flow's signals come back as the progress overlay, a toast, the
 * upload alert, the loading view and the final close. finishLogin sends one value on
 * _loginSuccess, completes it and closes. Leaving through the back item abandons the flow first,
 * so a late reply neither stores nor reports anything. The WeChat callbacks are forwarded to the
 * flow once it exists.
 */
#include "Classes/Account/LoginScreen.h"

#include "Classes/Account/AccountStyle.h"
#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginTextField.h"
#include "Classes/Core/BaseUI/AdaptFont.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NumberPad.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Toast.h"

namespace account {

namespace {

constexpr char kTitle[] = "登录";
constexpr char kHint[] = "我们将严格保密您的手机号，不会泄露给任何第三方";
constexpr char kLoggingIn[] = "正在登录...";
constexpr char kSyncing[] = "正在同步自选股...";
constexpr int kLoginFontSize = 15;
constexpr qreal kHintHeight = 35;
constexpr qreal kPanelHeight = 245;
constexpr qreal kFieldHeight = 60;
constexpr qreal kCodeButtonWidth = 80;
constexpr qreal kCodeButtonHeight = 30;
// The longest one-time code the SMS sends.
constexpr int kVerifyCodeLength = 6;
constexpr qreal kCodeButtonRightInset = 10;
constexpr qreal kButtonCornerRadius = 4;
constexpr qreal kCodeButtonBorder = 0.5;
constexpr qreal kLoginButtonInset = 10;
constexpr qreal kLoginButtonHeight = 45;
constexpr qreal kLoginButtonBottomInset = 40;
// The bottom picture's aspect ratio, 746 wide by 500 high, used to size it from the screen width.
constexpr qreal kPictureWidthRatio = 746;
constexpr qreal kPictureHeightRatio = 500;
constexpr double kToastSeconds = 1.5;
const QColor kHintBackground(234, 234, 234);
const QColor kHintText(160, 160, 160);
const QColor kLoginBlue(30, 136, 229);

} // namespace

LoginScreen::LoginScreen(QObject *parent)
    : core::baseui::BaseScreen(parent)
{
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::viewDidLoad()
{
    core::baseui::BaseScreen::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    // Presented over a tab, the back item dismisses the screen.
    setBackNavigationItem();
    // The flow must exist before bindFlow subscribes to it; as a child of the screen, it is
    // deleted with it.
    _flow = new LoginFlow(this);
    buildViews();
    bindFlow();
}

void LoginScreen::buildViews()
{
    const qreal w = ui::Screen::width();
    ui::View *root = view();
    root->setBackgroundColor(Qt::white);

    _hintLabel = new ui::Label(QString::fromUtf8(kHint), root);
    _hintLabel->setFrame(0, 0, w, kHintHeight);
    _hintLabel->setBackgroundColor(kHintBackground);
    _hintLabel->setTextAlignment(Qt::AlignCenter);
    _hintLabel->setTextColor(kHintText);
    _hintLabel->setFont(core::baseui::adaptiveFont(kLoginFontSize));

    _bgInputView = new ui::View(root);
    _bgInputView->setBackgroundColor(Qt::white);
    _bgInputView->setFrame(0, kHintHeight, w, kPanelHeight);

    // Both fields share one number pad, owned by the screen.
    _numberPad = std::make_unique<ui::NumberPad>();
    const auto makeField = [this, w](const QString &image, const QString &placeholder, qreal top) {
        auto *field = new LoginTextField(image, _bgInputView);
        field->setFrame(0, top, w, kFieldHeight);
        field->setPlaceholder(placeholder);
        field->setTextColor(kSystemGrey);
        field->setFont(core::baseui::adaptiveFont(kLoginFontSize));
        field->setInputView(_numberPad.get());
        field->setDigitsOnly(true);
        field->setShowUnderLine(true);
        return field;
    };
    _userNameField = makeField(QStringLiteral("account.png"), QStringLiteral("请输入您的手机号"), 0);
    // The limit matches the 11-character minimum that requestCode requires.
    _userNameField->setMaxLength(LoginFlow::kMobileLength);
    _vCodeField = makeField(QStringLiteral("vcode.png"), QStringLiteral("短信验证码"), kFieldHeight);
    _vCodeField->setMaxLength(kVerifyCodeLength);

    _getVCodeButton = new ui::Button(_bgInputView);
    // Right-aligned with a 10-point inset and centred in the second row: y = 60 + (60 - 30) / 2 =
    // 75.
    _getVCodeButton->setFrame(w - kCodeButtonRightInset - kCodeButtonWidth,
                              kFieldHeight + (kFieldHeight - kCodeButtonHeight) / 2, kCodeButtonWidth,
                              kCodeButtonHeight);
    _getVCodeButton->setBackgroundColor(Qt::white);
    _getVCodeButton->setCornerRadius(kButtonCornerRadius);
    _getVCodeButton->setBorderWidth(kCodeButtonBorder);
    _getVCodeButton->setBorderColor(kAccentBlue);
    _getVCodeButton->setTitle(QString::fromUtf8(LoginFlow::kIdleCodeTitle));
    _getVCodeButton->setTitleColor(kAccentBlue);
    _getVCodeButton->setTitleFont(core::baseui::adaptiveFont(kLoginFontSize));

    _loginButton = new ui::Button(root);
    // It sits inside the panel's span: y = 35 + 245 - 40 - 45 = 195.
    _loginButton->setFrame(kLoginButtonInset, kHintHeight + kPanelHeight - kLoginButtonBottomInset - kLoginButtonHeight,
                           w - 2 * kLoginButtonInset, kLoginButtonHeight);
    _loginButton->setBackgroundColor(kLoginBlue);
    _loginButton->setCornerRadius(kButtonCornerRadius);
    _loginButton->setTitle(QString::fromUtf8(kTitle));
    _loginButton->setTitleColor(Qt::white);
    _loginButton->setTitleFont(core::baseui::adaptiveFont(kLoginFontSize));
    // It stays disabled until both fields hold text, as canLogin() reports on each edit.
    _loginButton->setEnabled(false);

    _bottomImage = new ui::ImageView(ui::Image::named(QStringLiteral("loginBotton.png")), root);
    _bottomImage->setContentMode(ui::ImageView::ContentMode::ScaleToFill);
    // Sent to the back so the picture never covers the form.
    _bottomImage->lower();
}

void LoginScreen::viewDidLayoutSubviews()
{
    core::baseui::BaseScreen::viewDidLayoutSubviews();
    // Layout can run before buildViews has made the image.
    if (!_bottomImage)
        return;
    const qreal w = ui::Screen::width();
    // For example, a 375-point width gives h = 375 × 500 / 746 ≈ 251, anchored to the view's
    // bottom edge.
    const qreal h = w * kPictureHeightRatio / kPictureWidthRatio;
    _bottomImage->setFrame(0, view()->frame().height() - h, w, h);
}

void LoginScreen::bindFlow()
{
    const auto bindField = [this](LoginTextField *field, bool isMobile) {
        _disposables += field->editingEvents().subscribe([this, field, isMobile](ui::TextField::Event event) {
            // Only text changes are forwarded; focus and other editing events are ignored.
            if (event != ui::TextField::Event::EditingChanged)
                return;
            if (isMobile)
                _flow->setMobile(field->text());
            else
                _flow->setVerifyCode(field->text());
            _loginButton->setEnabled(_flow->canLogin());
        });
    };
    bindField(_userNameField, true);
    bindField(_vCodeField, false);

    _disposables += _getVCodeButton->clicks().subscribe([this](const reactive::Unit &) { _flow->requestCode(); });
    _disposables += _flow->codeButtonChanges().subscribe([this](const LoginFlow::CodeButton &state) {
        _getVCodeButton->setEnabled(state.enabled);
        _getVCodeButton->setTitle(state.title);
        // The button turns grey while the countdown disables it.
        _getVCodeButton->setBackgroundColor(state.enabled ? QColor(Qt::white) : kSystemGrey);
    });
    _disposables += _loginButton->clicks().subscribe([this](const reactive::Unit &) {
        // A second tap during a request would stack another progress overlay, so it is ignored.
        if (_flow->isLoggingIn())
            return;
        ui::ProgressHUD *hud = ui::ProgressHUD::showHUDAddedTo(view());
        hud->setLabelText(QString::fromUtf8(kLoggingIn));
        _flow->login();
    });
    _disposables += _flow->failures().subscribe([this](const QString &text) {
        ui::ProgressHUD::hideHUDForView(view());
        ui::NavigationController *navigation = navigationController();
        // The toast goes on the navigation controller's view when there is one, otherwise on this
        // view.
        ui::Toast::show(navigation ? navigation->view() : view(), text, kToastSeconds);
    });
    _disposables += _flow->uploadPrompts().subscribe([this](const reactive::Unit &) {
        ui::ProgressHUD::hideHUDForView(view());
        showUploadPrompt();
    });
    _disposables += _flow->uploadingChanges().subscribe([this](bool uploading) {
        if (uploading)
            showLoadingViewWithMessage(QString::fromUtf8(kSyncing));
        else
            hideLoadingView();
    });
    _disposables += _flow->finishes().subscribe([this](const reactive::Unit &) { finishLogin(); });
}

void LoginScreen::showUploadPrompt()
{
    auto *alert = new ui::AlertController(QString(), QString::fromUtf8(kUploadPromptMessage));
    // Held as a QPointer, which Qt sets to null if the flow is deleted before the alert is
    // answered.
    QPointer<LoginFlow> flow = _flow;
    // "同步" holds the cancel position of the prompt.
    alert->addAction(ui::AlertAction(QString::fromUtf8(kUploadPromptSync), ui::AlertAction::Style::Cancel,
                                     reactive::guard(flow, [flow] { flow->answerUploadPrompt(true); })));
    alert->addAction(ui::AlertAction(QString::fromUtf8(kUploadPromptCancel), ui::AlertAction::Style::Default,
                                     reactive::guard(flow, [flow] { flow->answerUploadPrompt(false); })));
    presentViewController(alert, true);
}

void LoginScreen::finishLogin()
{
    // Overlays may be stacked, so they are hidden until hideHUDForView reports there are none
    // left.
    while (ui::ProgressHUD::hideHUDForView(view())) {
    }
    // Subscribers receive exactly one value, then completion.
    _loginSuccess.sendNext({});
    _loginSuccess.sendCompleted();
    close();
}

void LoginScreen::leftButtonClick(ui::View *)
{
    // Leaving is no login: a reply that comes while the screen slides away is dropped.
    if (_flow)
        _flow->abandon();
    close();
}

void LoginScreen::close()
{
    // Goes straight to the base class's back action, so closing after a finished login does not
    // run abandon.
    core::baseui::BaseScreen::leftButtonClick(nullptr);
}

void LoginScreen::getWeChatCodeFinishedWithResp(const QVariantMap &response)
{
    // _flow is created in viewDidLoad, so callbacks that arrive before then are dropped.
    if (_flow)
        _flow->getWeChatCodeFinishedWithResp(response);
}

void LoginScreen::getAccessTokenWithCode(const QString &code)
{
    if (_flow)
        _flow->getAccessTokenWithCode(code);
}

} // namespace account
