/*
 * Serves the account endpoints of the in-process gateway, all registered in the constructor as
 * lambdas that share this object's state. A code sent for a mobile number is stored until an SMS
 * login uses it. Logins create or reuse an account through accountOf, whose token comes from the
 * gateway and is then checked as the bearer token on the user, sync and push routes. WeChat runs
 * in two steps: a code from issueWeChatCode is traded once for an access token, and that token
 * with its openid logs in an account keyed by "wx:" plus the openid.
 */
#include "tools/gateway/AccountRoutes.h"

#include "tools/gateway/AlertRoutes.h"
#include "tools/gateway/FavorStocks.h"
#include "tools/gateway/FavorThemes.h"
#include "tools/gateway/Gateway.h"
#include "tools/gateway/HttpStatus.h"
#include "tools/gateway/MakerRoutes.h"
#include "tools/gateway/Rng.h"

#include <algorithm>

namespace gateway {
namespace {

constexpr int kMobileDigits = 11;
constexpr int kVerifyCodeDigits = 6;
constexpr int kWeChatTokenDigits = 40;
constexpr int kWeChatTokenSeconds = 7200;
constexpr int kInvalidCode = 40029;
// Mixed into the gateway seed by XOR, so this route set's generator gets a seed of its own.
constexpr quint64 kAccountStream = 0x6163636F756E74ull;
constexpr char kWeChatKeyPrefix[] = "wx:";
// Every account gets this same creation time, which is also sent as updatedAt.
constexpr char kAccountTime[] = "2026-01-02T03:04:05.000Z";

bool isMobile(const QString &text)
{
    // Exactly 11 ASCII digits are required; a 10-digit number or one starting with "+86" fails.
    if (text.size() != kMobileDigits)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The "eCodes[]" pairs of a form body, in order.
QStringList uploadedCodes(const Request &request)
{
    // Repeated keys are all kept, so eCodes[]=A&eCodes[]=B gives A then B.
    return request.formValues(QStringLiteral("eCodes[]"));
}

} // namespace

AccountRoutes::AccountRoutes(Gateway &gateway)
    : _gateway(gateway)
    , _rng(quint64(gateway.seed()) ^ kAccountStream)
{
    gateway.route("POST", QString::fromLatin1(kSendCodePath), [this](const Request &request) {
        const QString mobile = request.formValue(QStringLiteral("mobile"));
        if (!isMobile(mobile))
            return Reply::error(kBadRequest, QStringLiteral("mobileInvalid"));
        QString code;
        // Six characters, each '0' plus one draw from the seeded generator.
        for (int i = 0; i < kVerifyCodeDigits; ++i)
            code += QChar(u'0' + _rng.bounded(0, 10));
        // Replaces any earlier code for the number, so only the latest code logs in.
        _codes.insert(mobile, code);
        // The code is stored before the handler runs, so codeFor already returns it inside the
        // handler.
        if (_codeHandler)
            _codeHandler(mobile, code);
        return Reply::ok();
    });
    gateway.route("POST", QString::fromLatin1(kSmsLoginPath), [this](const Request &request) {
        const QString mobile = request.formValue(QStringLiteral("mobile"));
        const QString code = request.formValue(QStringLiteral("verifyCode"));
        // The empty check matters: an unknown number looks up an empty code, which an empty
        // verifyCode would otherwise match.
        if (code.isEmpty() || _codes.value(mobile) != code)
            return Reply::error(kBadRequest, QStringLiteral("verifyCodeError"));
        // Removing the code means a second login with the same code gets verifyCodeError.
        _codes.remove(mobile); // one login per code
        bool created = false;
        const Account &account = accountOf(mobile, &created);
        QJsonObject payload = profileOf(account);
        // The login reply carries the profile fields except validAt.
        payload.remove(QStringLiteral("validAt"));
        payload.insert(QStringLiteral("isNewCreated"), created);
        if (!_withoutToken)
            payload.insert(QStringLiteral("token"), account.token);
        return Reply::envelope(payload);
    });
    gateway.route("GET", QString::fromLatin1(kUserPath), [this](const Request &request) {
        const QString token = request.bearerToken();
        // Any token the gateway issued passes. One that belongs to no account here gets the
        // made-up profile of the gateway seed instead.
        if (!_gateway.isLoginToken(token))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        const Account *account = accountByToken(token);
        QJsonObject profile = account ? profileOf(*account) : makerUserProfile(_gateway.seed());
        // The push switch is kept by the alert routes.
        profile.insert(QStringLiteral("alarmDisabled"), _gateway.alerts().alarmDisabled());
        return Reply::envelope(profile);
    });
    gateway.route("POST", QString::fromLatin1(kStockSyncPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        // A failure status set by a test answers first, before anything is synced.
        if (_stockSyncFailStatus != 0)
            return Reply::error(_stockSyncFailStatus, QStringLiteral("serverError"));
        // The caller's bearer token selects whose list changes.
        _gateway.favorStocks().bulkSync(request.bearerToken(), uploadedCodes(request));
        return Reply::ok();
    });
    gateway.route("POST", QString::fromLatin1(kThemeSyncPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        if (_themeSyncFailStatus != 0)
            return Reply::error(_themeSyncFailStatus, QStringLiteral("serverError"));
        _gateway.favorThemes().bulkSync(request.bearerToken(), uploadedCodes(request));
        return Reply::ok();
    });
    gateway.route("POST", QString::fromLatin1(kPushTokensPath), [this](const Request &request) {
        if (!_gateway.isLoginToken(request.bearerToken()))
            return Reply::error(kUnauthorized, QStringLiteral("unauthorized"));
        const QString device = request.formValue(QStringLiteral("deviceToken"));
        if (device.isEmpty())
            return Reply::error(kBadRequest, QStringLiteral("deviceTokenRequired"));
        // Repeats are kept; each accepted call appends one (login token, device token) pair.
        _pushTokens.append({request.bearerToken(), device});
        return Reply::ok();
    });
    gateway.route("GET", QString::fromLatin1(kWeChatTokenPath), [this](const Request &request) {
        const QString code = request.queryValue(QStringLiteral("code"));
        // appid and secret must both be present, and each must also equal the configured value
        // when one is set.
        const bool appMatches =
            (_weChatAppId.isEmpty() || request.queryValue(QStringLiteral("appid")) == _weChatAppId)
            && (_weChatSecret.isEmpty() || request.queryValue(QStringLiteral("secret")) == _weChatSecret)
            && !request.queryValue(QStringLiteral("appid")).isEmpty()
            && !request.queryValue(QStringLiteral("secret")).isEmpty();
        if (!appMatches || !_weChatCodes.contains(code)
            || request.queryValue(QStringLiteral("grant_type")) != QLatin1String("authorization_code")) {
            return Reply::json(QJsonObject{{QStringLiteral("errcode"), kInvalidCode},
                                           {QStringLiteral("errmsg"), QStringLiteral("invalid code")}});
        }
        // take removes the code, so a second fetch with it gets errcode 40029.
        const QString openId = _weChatCodes.take(code);
        const QString accessToken = _rng.hex(kWeChatTokenDigits);
        // The access token is recorded for the WeChat login route, which checks it against the
        // openid; that route does not remove it.
        _weChatTokens.insert(accessToken, openId);
        return Reply::json(QJsonObject{
            {QStringLiteral("access_token"), accessToken},
            {QStringLiteral("expires_in"), kWeChatTokenSeconds},
            {QStringLiteral("refresh_token"), _rng.hex(kWeChatTokenDigits)},
            {QStringLiteral("openid"), openId},
            {QStringLiteral("scope"), QStringLiteral("snsapi_userinfo")},
        });
    });
    gateway.route("POST", QString::fromLatin1(kWeChatLoginPath), [this](const Request &request) {
        const QString openId = request.formValue(QStringLiteral("openid"));
        const QString accessToken = request.formValue(QStringLiteral("accesstoken"));
        // An unknown access token looks up an empty openid, and the empty check keeps an empty
        // openid from matching that.
        if (openId.isEmpty() || _weChatTokens.value(accessToken) != openId)
            return Reply::error(kBadRequest, QStringLiteral("weixinAuthError"));
        bool created = false;
        // The prefix keeps WeChat accounts apart from mobile numbers in the same map.
        const Account &account = accountOf(QLatin1String(kWeChatKeyPrefix) + openId, &created);
        QJsonObject reply{{QStringLiteral("message"), QStringLiteral("ok")},
                          {QStringLiteral("isNewCreated"), created}};
        if (!_withoutToken)
            reply.insert(QStringLiteral("token"), account.token);
        return Reply::json(reply);
    });
}

QString AccountRoutes::codeFor(const QString &mobile) const
{
    return _codes.value(mobile);
}

QString AccountRoutes::tokenOf(const QString &mobile) const
{
    return _accounts.value(mobile).token;
}

QString AccountRoutes::addAccount(const QString &mobile)
{
    bool created = false;
    // The created flag is ignored here; an existing account keeps its token.
    return accountOf(mobile, &created).token;
}

QString AccountRoutes::issueWeChatCode(const QString &openId)
{
    // Half the access token's length, drawn as hex from the same generator.
    const QString code = _rng.hex(kWeChatTokenDigits / 2);
    _weChatCodes.insert(code, openId);
    return code;
}

AccountRoutes::Account &AccountRoutes::accountOf(const QString &key, bool *created)
{
    auto it = _accounts.find(key);
    *created = it == _accounts.end();
    if (*created) {
        Account account;
        account.id = _rng.hex(kUserIdDigits);
        // WeChat accounts have no mobile number.
        account.mobile = key.startsWith(QLatin1String(kWeChatKeyPrefix)) ? QString() : key;
        account.token = _gateway.issueLoginToken();
        account.createdAt = QString::fromLatin1(kAccountTime);
        it = _accounts.insert(key, account);
    }
    return *it;
}

const AccountRoutes::Account *AccountRoutes::accountByToken(const QString &token) const
{
    // A linear scan over all accounts; nullptr when no account holds the token.
    for (const Account &account : _accounts) {
        if (account.token == token)
            return &account;
    }
    return nullptr;
}

QJsonObject AccountRoutes::profileOf(const Account &account) const
{
    // alarmDisabled is always false here; the user route overwrites it with the alert routes'
    // switch.
    return QJsonObject{
        {QStringLiteral("_id"), account.id},
        {QStringLiteral("mobile"), account.mobile},
        {QStringLiteral("createdAt"), account.createdAt},
        {QStringLiteral("updatedAt"), account.createdAt},
        {QStringLiteral("alarmDisabled"), false},
        {QStringLiteral("validAt"), QStringLiteral("2027-01-01T00:00:00.000Z")},
    };
}

} // namespace gateway
