#pragma once

#include "Classes/Core/Models/FollowedThemeRecord.h"
#include "Classes/Core/Models/WatchedStockRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace account {

// The login requests of the main API. Each operation sends its POST at once and
// returns the request's signal (one reply or one error).
class LoginRequests {
public:
    QString mobile;      // follows the phone field
    QString verifyCode;  // follows the code field
    QString openId;      // set by the WeChat path
    QString accessToken; // set by the WeChat path; never logged

    // "sendVerifyCode/V2" with "mobile"; "message" is "ok" when the code went out.
    [[nodiscard]] reactive::Signal<QJsonObject> getVerifyCode() const;
    // "auth/smsLogin/V2" with "mobile" and "verifyCode"; the reply unchanged.
    [[nodiscard]] reactive::Signal<QJsonObject> mobileLogin() const;
    // "auth/weixinLogin" with "openid" and "accesstoken"; the reply unchanged.
    [[nodiscard]] reactive::Signal<QJsonObject> wechatLogin() const;
    // The bulk uploads ("eCodes[]" pairs in list order); the reply, after the upload's
    // local table is cleared. A failed upload leaves its table as it was.
    [[nodiscard]] static reactive::Signal<QJsonObject> syncPortfolioStocks(const QList<core::models::WatchedStockRecord> &stocks);
    [[nodiscard]] static reactive::Signal<QJsonObject> syncPortfolioThemes(const QList<core::models::FollowedThemeRecord> &themes);
    // The uploads of the non-empty local tables, stocks first; made (so sent) here.
    [[nodiscard]] static QList<reactive::Signal<QJsonObject>> syncPortfolios();
    static void clearPortfolioStocksAndThemes();
};

} // namespace account
