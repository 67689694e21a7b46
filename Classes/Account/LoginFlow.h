#pragma once

#include "Classes/Account/LoginRequests.h"
#include "Platform/Reactive/Disposable.h"
#include "Platform/Reactive/Signal.h"
#include "Platform/Reactive/Subject.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>


class QNetworkAccessManager;
class QTimer;

namespace account {

// What the login screen does, apart from its widgets: the code countdown, the login
// request, the handling of a successful login (profile, token, push token, the upload
// question and the uploads) and the WeChat path. The screen feeds it the field texts
// and the taps and shows what it reports.
class LoginFlow : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCountdownStart = 59;
    static constexpr int kCountdownStepMs = 1000;
    static constexpr char kIdleCodeTitle[] = "点击获取";
    static constexpr char kLoginFailedText[] = "登录失败";
    static constexpr int kMobileLength = 11;

    // The code button as the countdown wants it.
    struct CodeButton {
        bool enabled = true;
        QString title;
        friend bool operator==(const CodeButton &, const CodeButton &) = default;
    };

    // What the flow needs of the app shell, which this layer cannot link (the push
    // centre's device-token hand-over, the WeChat application id and secret), comes
    // from the services the app installs at start-up (core::appservices::AppServices).
    // The WeChat application id the app installed; empty before.
    [[nodiscard]] static QString weChatAppId();

    explicit LoginFlow(QObject *parent = nullptr);
    ~LoginFlow() override;

    [[nodiscard]] LoginRequests &viewModel() { return _viewModel; }
    void setMobile(const QString &mobile) { _viewModel.mobile = mobile; }
    void setVerifyCode(const QString &code) { _viewModel.verifyCode = code; }
    // The login button's condition: both texts hold a character.
    [[nodiscard]] bool canLogin() const;

    // The code button's tap: ignored below 11 characters (and while counting);
    // otherwise the first countdown step, the 1 s timer, then "sendVerifyCode/V2".
    void requestCode();
    // One countdown step (what the timer runs each second).
    void startCountTime();
    [[nodiscard]] qint64 timeCount() const { return _timeCount; }
    [[nodiscard]] bool isCounting() const;
    [[nodiscard]] CodeButton codeButton() const { return _codeButton; }
    // Every change of the code button.
    [[nodiscard]] reactive::Signal<CodeButton> codeButtonChanges() const { return _codeButtons.signal(); }
    // Off: the timer does not run by itself and tests call startCountTime() as its ticks.
    void setTicksAutomatically(bool automatic) { _autoTick = automatic; }

    // The login button's tap: one "auth/smsLogin/V2" with the current texts.
    void login();
    [[nodiscard]] bool isLoggingIn() const { return _loggingIn; }

    // The user left the screen: what is under way (a login, a code request, the WeChat
    // path) ends without a word, the countdown stops, and nothing starts again. A login
    // answered while the screen slides away stores nothing and reports nothing.
    void abandon();

    // The upload question's answer: true "同步", false "取消".
    void answerUploadPrompt(bool sync);
    [[nodiscard]] bool isUploading() const { return _pendingUploads > 0; }

    // The WeChat path: the authorization request, its answer ("errCode", "code") and the
    // token fetch on WeChat's API, then "auth/weixinLogin".
    void startWeChatLogin();
    void getWeChatCodeFinishedWithResp(const QVariantMap &response);
    void getAccessTokenWithCode(const QString &code);
    // A token fetch on WeChat's API is under way.
    [[nodiscard]] bool isFetchingToken() const { return _fetchingToken > 0; }

    // A login that failed (the text to show); the overlay goes.
    [[nodiscard]] reactive::Signal<QString> failures() const { return _failures.signal(); }
    // The upload question is to be asked; the login overlay goes.
    [[nodiscard]] reactive::Signal<reactive::Unit> uploadPrompts() const { return _prompts.signal(); }
    // The uploads began (true) or all replied (false).
    [[nodiscard]] reactive::Signal<bool> uploadingChanges() const { return _uploading.signal(); }
    // The login is over: send the value, complete and close. Once per flow.
    [[nodiscard]] reactive::Signal<reactive::Unit> finishes() const { return _finishes.signal(); }

private:
    void setCodeButton(const CodeButton &button);
    // Success handling of a login reply: `body` holds "token" and "isNewCreated";
    // `profile` is set as the in-memory profile unless empty.
    void loginSucceeded(const QJsonObject &body, const QJsonObject &profile);
    void uploadReplied(bool succeeded);
    void finish();

    LoginRequests _viewModel;
    qint64 _timeCount = kCountdownStart;
    QTimer *_timer = nullptr;
    bool _autoTick = true;
    bool _loggingIn = false;
    bool _finished = false;
    bool _abandoned = false;
    int _pendingUploads = 0;
    int _fetchingToken = 0;
    bool _uploadFailed = false;
    CodeButton _codeButton;
    QNetworkAccessManager *_network = nullptr;
    reactive::Subject<CodeButton> _codeButtons;
    reactive::Subject<QString> _failures;
    reactive::Subject<reactive::Unit> _prompts;
    reactive::Subject<bool> _uploading;
    reactive::Subject<reactive::Unit> _finishes;
    reactive::CompositeDisposable _disposables; // keep last
};

} // namespace account
