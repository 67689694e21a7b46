/*
 * Runs the login screen's logic behind its widgets. The SMS path goes requestCode, then the
 * timer-driven countdown, then login. The WeChat path goes startWeChatLogin, then
 * getWeChatCodeFinishedWithResp, then getAccessTokenWithCode, then a weixinLogin request. Both
 * paths end in loginSucceeded, which stores the token, may ask the upload question and counts the
 * uploads before finish. The flags _abandoned, _finished and _loggingIn are shared by every entry
 * point and stop late replies or repeated taps from acting twice. Results reach the screen only
 * through the subjects.
 */
#include "Classes/Account/LoginFlow.h"

#include "Classes/Account/ApiReplyKeys.h"
#include "Classes/Account/WeChatTokenReply.h"
#include "Classes/Core/Network/UrlTable.h"
#include "Classes/Core/AppServices/AppServices.h"
#include "Classes/Core/Storage/DatabaseStore.h"
#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Foundation/NetworkAccess.h"
#include "Platform/Foundation/ReplyLimit.h"
#include "Platform/Reactive/Guard.h"
#include "Platform/Services/WeChatApi.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace account {

namespace {

constexpr char kTokenKey[] = "token";
constexpr char kNewAccountKey[] = "isNewCreated";
constexpr char kMessageKey[] = "message";
constexpr char kWeChatScope[] = "snsapi_userinfo";
// The fixed state value sent with every authorization request.
constexpr char kWeChatState[] = "quillmere";
constexpr char kWeChatTokenPath[] = "/sns/oauth2/access_token";
constexpr int kWeChatSuccess = 0;
// The configuration entry name, passed to Config::base together with the local default built
// below.
constexpr char kWeChatApiBaseName[] = "WECHAT_API_BASE";
constexpr char kWeChatApiDefaultPath[] = "/wxapi";

// WeChat's open-platform API; by default played by the local gateway, whose host the
// market-data gateway's entry names.
QString weChatApiBase()
{
    const QString local = QStringLiteral("http://") + core::network::UrlTable::at(core::network::UrlTable::GatewayHost)
        + QLatin1String(kWeChatApiDefaultPath);
    return foundation::Config::base(kWeChatApiBaseName, local);
}

// An unset std::function would throw bad_function_call when called, so an empty slot yields an
// empty string instead.
QString callOrEmpty(const std::function<QString()> &f)
{
    return f ? f() : QString();
}

} // namespace

QString LoginFlow::weChatAppId()
{
    return callOrEmpty(core::appservices::AppServices::shared().weChatAppId);
}

// The timer is parented to the flow, so it is deleted with it; each timeout runs one countdown
// step.
LoginFlow::LoginFlow(QObject *parent)
    : QObject(parent)
    , _timer(new QTimer(this))
    , _network(foundation::NetworkAccess::manager())
{
    _codeButton.title = QString::fromUtf8(kIdleCodeTitle);
    _timer->setInterval(kCountdownStepMs);
    connect(_timer, &QTimer::timeout, this, &LoginFlow::startCountTime);
}

LoginFlow::~LoginFlow() = default;

bool LoginFlow::canLogin() const
{
    return !_viewModel.mobile.isEmpty() && !_viewModel.verifyCode.isEmpty();
}

// The button is disabled exactly while a countdown runs, so its enabled flag doubles as the
// counting state.
bool LoginFlow::isCounting() const
{
    return !_codeButton.enabled;
}

void LoginFlow::requestCode()
{
    if (_abandoned || _viewModel.mobile.size() < kMobileLength || isCounting())
        return;
    // The first step runs at once, so the button reads "59S" immediately and the count drops to 58
    // before the first tick.
    startCountTime();
    // With automatic ticks off, the caller drives the countdown by calling startCountTime itself.
    if (_autoTick)
        _timer->start();
    // The answer only reaches the log; a refused code lets the countdown run on.
    _disposables += _viewModel.getVerifyCode().subscribe(
        [](const QJsonObject &reply) {
            const QString message = reply.value(QLatin1String(kMessageKey)).toString();
            if (message == QLatin1String("ok"))
                qInfo().noquote() << QStringLiteral("发送验证码成功！");
            else
                qInfo().noquote() << QStringLiteral("message: %1").arg(message);
        },
        [](const reactive::Error &error) { qInfo().noquote() << QStringLiteral("message: %1").arg(error.message); });
}

// Trace: the count starts at 59, and each step shows the count and then decrements it. The step
// that finds 1 shows "1S" and leaves 0. The next step stops the timer, resets the count to 59 and
// re-enables the button with its idle title, so there are 60 steps in all.
void LoginFlow::startCountTime()
{
    if (_timeCount >= 1) {
        setCodeButton({false, QStringLiteral("%1S").arg(_timeCount)});
        --_timeCount;
        return;
    }
    _timer->stop();
    _timeCount = kCountdownStart;
    setCodeButton({true, QString::fromUtf8(kIdleCodeTitle)});
}

// Stores the state before emitting, so subscribers that read codeButton() see the new value.
void LoginFlow::setCodeButton(const CodeButton &button)
{
    _codeButton = button;
    _codeButtons.sendNext(button);
}

void LoginFlow::login()
{
    // Taps during a request, after the flow has finished or after the screen has left are ignored.
    if (_loggingIn || _finished || _abandoned)
        return;
    _loggingIn = true;
    _disposables += _viewModel.mobileLogin().subscribe(
        [this](const QJsonObject &reply) {
            _loggingIn = false;
            const QJsonObject payload = reply.value(QLatin1String(kPayloadKey)).toObject();
            // The SMS reply's payload serves both as the token source and as the profile to store.
            loginSucceeded(payload, payload);
        },
        [this](const reactive::Error &) {
            _loggingIn = false;
            _failures.sendNext(QString::fromUtf8(kLoginFailedText));
        });
}

// Disposing the subscriptions drops pending code and login replies. An unfinished WeChat token
// fetch sits outside _disposables and is stopped instead by its own _abandoned check.
void LoginFlow::abandon()
{
    if (_abandoned)
        return;
    _abandoned = true;
    _loggingIn = false;
    _timer->stop();
    _disposables.dispose();
}

void LoginFlow::loginSucceeded(const QJsonObject &body, const QJsonObject &profile)
{
    if (_abandoned)
        return;
    // A reply without a token is no login: storing nothing keeps the user logged out
    // instead of reporting a login that has no token behind it.
    const QString token = body.value(QLatin1String(kTokenKey)).toString();
    if (token.isEmpty()) {
        _failures.sendNext(QString::fromUtf8(kLoginFailedText));
        return;
    }
    // The WeChat path passes an empty profile, so the stored profile is left as it was.
    if (!profile.isEmpty())
        core::storage::SettingsStore::updateUserInfoWithInfo(profile);
    core::storage::SettingsStore::setLoginToken(token);
    // The push token is handed over only when one has been stored and the app installed a handler
    // for it.
    const QByteArray deviceToken = core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kDeviceTokenKey).toByteArray();
    if (const auto &registerDeviceToken = core::appservices::AppServices::shared().registerDeviceToken;
        !deviceToken.isEmpty() && registerDeviceToken)
        registerDeviceToken(deviceToken);

    // A truth value as the model mapper reads one: true, a non-zero number, "true" or "1".
    // Missing, or anything else, means an existing account.
    bool newAccount = false;
    foundation::detail::readBool(body.value(QLatin1String(kNewAccountKey)), newAccount);
    if (newAccount) {
        core::storage::DatabaseStore &sql = core::storage::DatabaseStore::shareManager();
        // A new account that still has local watch lists must answer the upload question first;
        // finishing waits for answerUploadPrompt.
        if (!sql.getPortfolioStocksArray().isEmpty() || !sql.getPortfolioThemesArray().isEmpty()) {
            _prompts.sendNext({});
            return;
        }
        LoginRequests::clearPortfolioStocksAndThemes();
    }
    finish();
}

void LoginFlow::answerUploadPrompt(bool sync)
{
    // Further answers are ignored while uploads are pending or after the flow has finished.
    if (_finished || _pendingUploads > 0)
        return;
    if (!sync) {
        LoginRequests::clearPortfolioStocksAndThemes();
        finish();
        return;
    }
    // syncPortfolios sends its requests when called, and returns one signal per non-empty table.
    const QList<reactive::Signal<QJsonObject>> uploads = LoginRequests::syncPortfolios();
    // Both tables turned out empty, so there is nothing to upload and the login ends at once.
    if (uploads.isEmpty()) {
        LoginRequests::clearPortfolioStocksAndThemes();
        finish();
        return;
    }
    // For example, stocks and themes both present gives 2; each reply counts down once.
    _pendingUploads = int(uploads.size());
    _uploadFailed = false;
    _uploading.sendNext(true);
    for (const reactive::Signal<QJsonObject> &upload : uploads) {
        // take(1) ensures each upload counts down once, even if its signal sends more than one
        // event.
        _disposables += upload.take(1).subscribe([this](const QJsonObject &) { uploadReplied(true); },
                                                 [this](const reactive::Error &) { uploadReplied(false); });
    }
}

void LoginFlow::uploadReplied(bool succeeded)
{
    // Replies that arrive when no uploads are pending are ignored, so the counter never goes below
    // zero.
    if (_pendingUploads <= 0)
        return;
    // Failure is sticky: if the first of two uploads fails and the second succeeds, the flag stays
    // set and the combined clear is skipped.
    _uploadFailed = _uploadFailed || !succeeded;
    if (--_pendingUploads > 0)
        return;
    // A failed upload keeps its table's rows for a later login; the login itself stands.
    if (!_uploadFailed)
        LoginRequests::clearPortfolioStocksAndThemes();
    _uploading.sendNext(false);
    finish();
}

void LoginFlow::finish()
{
    // Guarantees that finishes() fires at most once per flow.
    if (_finished)
        return;
    _finished = true;
    _finishes.sendNext({});
}

void LoginFlow::startWeChatLogin()
{
    services::WeChatApi::sendAuthRequest({QString::fromLatin1(kWeChatScope), QString::fromLatin1(kWeChatState)});
}

void LoginFlow::getWeChatCodeFinishedWithResp(const QVariantMap &response)
{
    if (_abandoned)
        return;
    bool ok = false;
    // A missing or non-numeric "errCode" leaves ok false and is treated as a failure.
    const int errorCode = response.value(QStringLiteral("errCode")).toInt(&ok);
    if (!ok || errorCode != kWeChatSuccess)
        return; // refused by the user (-4) or failed: the path ends quietly
    const QString code = response.value(QStringLiteral("code")).toString();
    if (!code.isEmpty())
        getAccessTokenWithCode(code);
}

void LoginFlow::getAccessTokenWithCode(const QString &code)
{
    // The address carries the app secret: it is built here, fetched without blocking and
    // never written to the log.
    QUrl url(weChatApiBase() + QLatin1String(kWeChatTokenPath));
    QUrlQuery query;
    // Each value is percent-encoded before being added, so reserved characters in the id, the
    // secret or the code cannot split the query.
    query.addQueryItem(QStringLiteral("appid"), QString::fromLatin1(QUrl::toPercentEncoding(callOrEmpty(core::appservices::AppServices::shared().weChatAppId))));
    query.addQueryItem(QStringLiteral("secret"),
                       QString::fromLatin1(QUrl::toPercentEncoding(callOrEmpty(core::appservices::AppServices::shared().weChatAppSecret))));
    query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    url.setQuery(query);
    QNetworkReply *reply = _network->get(QNetworkRequest(url));
    // Caps the body at WeChatTokenReply::kMaxBytes; going over is checked through exceeded() once
    // the reply finishes.
    foundation::ReplyLimit::apply(reply, WeChatTokenReply::kMaxBytes);
    // Counts fetches in flight for isFetchingToken(); it is decremented first thing in the
    // callback, so an early return keeps it balanced.
    ++_fetchingToken;
    // The reply is its own context, so that it is deleted even when this flow has gone.
    const auto fetched = reactive::guard(this, [this, reply] {
        --_fetchingToken;
        const bool read = reply->error() == QNetworkReply::NoError && !foundation::ReplyLimit::exceeded(reply);
        // A network error or an oversized body passes an empty array to read(), and the path stops
        // whenever read() gives no value.
        const QByteArray content = read ? foundation::ReplyLimit::takeBody(reply) : QByteArray();
        const std::optional<WeChatTokenReply> token = WeChatTokenReply::read(content);
        if (!token || _abandoned)
            return;
        _viewModel.accessToken = token->accessToken;
        _viewModel.openId = token->openId;
        _disposables += _viewModel.wechatLogin().subscribe(
            [this](const QJsonObject &login) { loginSucceeded(login, QJsonObject()); }, [](const reactive::Error &) {});
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, fetched] {
        // deleteLater only queues the deletion, so the reply is still valid while fetched reads
        // it.
        reply->deleteLater();
        fetched();
    });
}

} // namespace account
