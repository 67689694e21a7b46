#include "Classes/Account/LoginRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

constexpr char kSendCodePath[] = "sendVerifyCode/V2";
constexpr char kSmsLoginPath[] = "auth/smsLogin/V2";
constexpr char kWeixinLoginPath[] = "auth/weixinLogin";
constexpr char kStockSyncPath[] = "users/favorStock/bulkSync";
constexpr char kThemeSyncPath[] = "users/favorTheme/bulkSync";
constexpr char kCodesKey[] = "eCodes";

rx::Signal<QJsonObject> post(const char *path, const QVariantMap &params)
{
    return QVNNetWorkRequest::shareRequest().postWithMethod(QString::fromLatin1(path), params);
}

// The request starts now; the table is cleared once, when the reply arrives, whoever
// subscribes and however often.
rx::Signal<QJsonObject> uploadThenClear(const char *path, const QVariantList &codes, void (SqlManager::*clear)())
{
    const rx::Signal<QJsonObject> request = post(path, {{QString::fromLatin1(kCodesKey), codes}});
    auto cleared = std::make_shared<bool>(false);
    return request.doNext([cleared, clear](const QJsonObject &) {
        if (*cleared)
            return;
        *cleared = true;
        (SqlManager::shareManager().*clear)();
    });
}

} // namespace

rx::Signal<QJsonObject> QVNLoginViewModel::getVerifyCode() const
{
    return post(kSendCodePath, {{QStringLiteral("mobile"), mobile}});
}

rx::Signal<QJsonObject> QVNLoginViewModel::mobileLogin() const
{
    return post(kSmsLoginPath, {{QStringLiteral("mobile"), mobile}, {QStringLiteral("verifyCode"), verifyCode}});
}

rx::Signal<QJsonObject> QVNLoginViewModel::wechatLogin() const
{
    return post(kWeixinLoginPath, {{QStringLiteral("openid"), openId}, {QStringLiteral("accesstoken"), accessToken}});
}

rx::Signal<QJsonObject> QVNLoginViewModel::syncPortifolioStocks(const QList<QVNUserPortifolioModel> &stocks)
{
    QVariantList codes;
    for (const QVNUserPortifolioModel &stock : stocks)
        codes.append(stock.eCode);
    return uploadThenClear(kStockSyncPath, codes, &SqlManager::clearPortifolioStocks);
}

rx::Signal<QJsonObject> QVNLoginViewModel::syncPortifolioThemes(const QList<QVNPortifolioThemeModel> &themes)
{
    QVariantList codes;
    for (const QVNPortifolioThemeModel &entry : themes) {
        if (entry.theme)
            codes.append(entry.theme->eCode);
    }
    return uploadThenClear(kThemeSyncPath, codes, &SqlManager::clearPortifolioThemes);
}

QList<rx::Signal<QJsonObject>> QVNLoginViewModel::syncPortifolios()
{
    QList<rx::Signal<QJsonObject>> uploads;
    SqlManager &sql = SqlManager::shareManager();
    const QList<QVNUserPortifolioModel> stocks = sql.getPortifolioStocksArray();
    const QList<QVNPortifolioThemeModel> themes = sql.getPortifolioThemesArray();
    if (!stocks.isEmpty())
        uploads.append(syncPortifolioStocks(stocks));
    if (!themes.isEmpty())
        uploads.append(syncPortifolioThemes(themes));
    return uploads;
}

void QVNLoginViewModel::clearPoritifolioStocksAndThemes()
{
    SqlManager::shareManager().clearPortifolioStocks();
    SqlManager::shareManager().clearPortifolioThemes();
}
