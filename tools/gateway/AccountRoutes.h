#pragma once

#include "tools/gateway/Rng.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace gateway {

class Gateway;

// The maker's account API and the WeChat open platform's token endpoint:
//   POST /main/sendVerifyCode/V2  mobile=M (11 digits)     {"message":"ok"}; makes a new
//        six-digit code for M (codeFor(M)), handed to the code handler; 400 otherwise
//   POST /main/auth/smsLogin/V2  mobile=M verifyCode=C     with M's latest code (used once):
//        {"message":"ok","payload":{"token","isNewCreated","_id","mobile","createdAt",
//        "updatedAt","alarmDisabled"}}, "isNewCreated" true at M's first login, the token one
//        per account and taken as bearer from then on; a wrong or missing code: 400
//        {"message":"verifyCodeError"}
//   GET  /main/users/me                                    the caller's account profile (the
//        made-up profile of the seed for tokens from issueLoginToken()); 401 without a login
//   POST /main/users/favorStock/bulkSync, /main/users/favorTheme/bulkSync  eCodes[]=C…
//        puts the codes at the top of the caller's list in the order sent; 401 without login
//   POST /main/pushTokens  deviceToken=D                   recorded with the caller's token
//   GET  /wxapi/sns/oauth2/access_token?appid&secret&code&grant_type=authorization_code
//        a code from issueWeChatCode(): {"access_token","expires_in","refresh_token","openid",
//        "scope"}; anything else: {"errcode":40029,"errmsg":"invalid code"}
//   POST /main/auth/weixinLogin  openid=O accesstoken=T    T issued for O: {"message":"ok",
//        "token","isNewCreated"} at the top level; 400 otherwise
class AccountRoutes
{
public:
    static constexpr char kSendCodePath[] = "/main/sendVerifyCode/V2";
    static constexpr char kSmsLoginPath[] = "/main/auth/smsLogin/V2";
    static constexpr char kUserPath[] = "/main/users/me";
    static constexpr char kStockSyncPath[] = "/main/users/favorStock/bulkSync";
    static constexpr char kThemeSyncPath[] = "/main/users/favorTheme/bulkSync";
    static constexpr char kPushTokensPath[] = "/main/pushTokens";
    static constexpr char kWeChatTokenPath[] = "/wxapi/sns/oauth2/access_token";
    static constexpr char kWeChatLoginPath[] = "/main/auth/weixinLogin";

    explicit AccountRoutes(Gateway &gateway);

    // The latest code sent to a number; empty when none is waiting.
    [[nodiscard]] QString codeFor(const QString &mobile) const;
    // Told of every code sent (the gateway program prints them, so a person can log in).
    void setCodeHandler(std::function<void(const QString &mobile, const QString &code)> handler)
    {
        _codeHandler = std::move(handler);
    }
    // The login token of a number's account; empty before its first login.
    [[nodiscard]] QString tokenOf(const QString &mobile) const;
    // Makes the account of a number as if it had logged in before (its next login is not new).
    QString addAccount(const QString &mobile);
    // (login token, device token) of every "pushTokens" call, oldest first.
    [[nodiscard]] QList<QPair<QString, QString>> pushTokenUploads() const { return _pushTokens; }

    // A WeChat authorization code for this openid, good for one token fetch.
    QString issueWeChatCode(const QString &openId);
    // The app id and secret the token endpoint wants; empty takes any.
    void setWeChatApp(const QString &appId, const QString &secret)
    {
        _weChatAppId = appId;
        _weChatSecret = secret;
    }

    // Switches. The login replies (SMS and WeChat) leave out "token"; a status other
    // than 0 answers that upload path with it and {"message":"serverError"}, changing
    // nothing.
    void setLoginWithoutToken(bool without) { _withoutToken = without; }
    void setStockSyncFailStatus(int status) { _stockSyncFailStatus = status; }
    void setThemeSyncFailStatus(int status) { _themeSyncFailStatus = status; }

private:
    struct Account {
        QString id;
        QString mobile;
        QString token;
        QString createdAt;
    };
    // The account of a number, made on its first login; sets `created` then.
    Account &accountOf(const QString &key, bool *created);
    [[nodiscard]] QJsonObject profileOf(const Account &account) const;
    [[nodiscard]] const Account *accountByToken(const QString &token) const;

    Gateway &_gateway;
    Rng _rng;
    QHash<QString, QString> _codes;      // mobile -> latest code
    QHash<QString, Account> _accounts;   // mobile (or "wx:" + openid) -> account
    QHash<QString, QString> _weChatCodes;   // code -> openid
    QHash<QString, QString> _weChatTokens;  // access token -> openid
    QList<QPair<QString, QString>> _pushTokens;
    std::function<void(const QString &, const QString &)> _codeHandler;
    QString _weChatAppId;
    QString _weChatSecret;
    bool _withoutToken = false;
    int _stockSyncFailStatus = 0;
    int _themeSyncFailStatus = 0;
};

} // namespace gateway
