#pragma once

#include "Classes/Account/LoginFlow.h"
#include "Classes/Account/LoginTextField.h"
#include "Classes/Core/BaseUI/BaseScreen.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class NumberPad;
class View;
}

namespace account { // namespace ui

// The login screen: phone number and SMS code. Presented by the shell's login entry
// inside its own navigation stack; the login flow does the work, this screen shows it.
class LoginScreen : public core::baseui::BaseScreen {
    Q_OBJECT

public:
    static constexpr char kUploadPromptMessage[] = "是否同步本地自选股?";
    static constexpr char kUploadPromptSync[] = "同步";
    static constexpr char kUploadPromptCancel[] = "取消";

    explicit LoginScreen(QObject *parent = nullptr);
    ~LoginScreen() override;

    // One empty value and completion after a successful login, before the screen
    // closes; never an error; silent when the user leaves without logging in.
    [[nodiscard]] reactive::Signal<reactive::Unit> loginSuccessSignal() const { return _loginSuccess.signal(); }

    // Closes the screen without a value.
    void leftButtonClick(ui::View *sender) override;

    // The WeChat path's steps (no control of the app starts it).
    void getWeChatCodeFinishedWithResp(const QVariantMap &response);
    void getAccessTokenWithCode(const QString &code);

    // The parts, once the view is loaded (tests).
    [[nodiscard]] LoginFlow *flow() const { return _flow; }
    [[nodiscard]] LoginTextField *userNameField() const { return _userNameField; }
    [[nodiscard]] LoginTextField *vCodeField() const { return _vCodeField; }
    [[nodiscard]] ui::Button *loginButton() const { return _loginButton; }
    [[nodiscard]] ui::Button *getVCodeButton() const { return _getVCodeButton; }
    [[nodiscard]] ui::View *bgInputView() const { return _bgInputView; }
    [[nodiscard]] ui::Label *hintLabel() const { return _hintLabel; }
    [[nodiscard]] ui::ImageView *bottomImageView() const { return _bottomImage; }
    [[nodiscard]] ui::NumberPad *numberPad() const { return _numberPad.get(); }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void buildViews();
    void bindFlow();
    void showUploadPrompt();
    void finishLogin();
    void close();

    reactive::Subject<reactive::Unit> _loginSuccess;
    QPointer<LoginFlow> _flow;
    QPointer<ui::Label> _hintLabel;
    QPointer<ui::View> _bgInputView;
    QPointer<LoginTextField> _userNameField;
    QPointer<LoginTextField> _vCodeField;
    QPointer<ui::Button> _getVCodeButton;
    QPointer<ui::Button> _loginButton;
    QPointer<ui::ImageView> _bottomImage;
    // Shared by both fields and docked by the window, which never owns it.
    std::unique_ptr<ui::NumberPad> _numberPad;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace account
