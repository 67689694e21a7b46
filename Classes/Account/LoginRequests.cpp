#include "Classes/Account/LoginRequests.h"

#include "Classes/Core/Network/HttpClient.h"
#include "Classes/Core/Storage/DatabaseStore.h"

#include <QDebug>
#include <QVariantList>
#include <QVariantMap>

namespace account {

namespace {

constexpr char kSendCodePath[] = "sendVerifyCode/V2";
constexpr char kSmsLoginPath[] = "auth/smsLogin/V2";
constexpr char kWeChatLoginPath[] = "auth/weixinLogin";
constexpr char kStockSyncPath[] = "users/favorStock/bulkSync";
constexpr char kThemeSyncPath[] = "users/favorTheme/bulkSync";
constexpr char kCodesKey[] = "eCodes";

reactive::Signal<QJsonObject> post(const char *path, const QVariantMap &params)
{
    return core::network::HttpClient::shareRequest().postWithMethod(QString::fromLatin1(path), params);
}

// The request starts now; the table is cleared once, when the reply arrives, whoever
// subscribes and however often.
// A clear that the disk refuses is logged and leaves the local list, which the server
// already holds: a later login uploads it again and the server keeps one of each.
reactive::Signal<QJsonObject> uploadThenClear(const char *path, const QVariantList &codes, bool (core::storage::DatabaseStore::*clear)())
{
    const reactive::Signal<QJsonObject> request = post(path, {{QString::fromLatin1(kCodesKey), codes}});
    auto cleared = std::make_shared<bool>(false);
    return request.doNext([cleared, clear](const QJsonObject &) {
        if (*cleared)
            return;
        *cleared = true;
        if (!(core::storage::DatabaseStore::shareManager().*clear)())
            qWarning("login: a local list could not be cleared after its upload; it stays for the next login");
    });
}

} // namespace

reactive::Signal<QJsonObject> LoginRequests::getVerifyCode() const
{
    return post(kSendCodePath, {{QStringLiteral("mobile"), mobile}});
}

reactive::Signal<QJsonObject> LoginRequests::mobileLogin() const
{
    return post(kSmsLoginPath, {{QStringLiteral("mobile"), mobile}, {QStringLiteral("verifyCode"), verifyCode}});
}

reactive::Signal<QJsonObject> LoginRequests::wechatLogin() const
{
    return post(kWeChatLoginPath, {{QStringLiteral("openid"), openId}, {QStringLiteral("accesstoken"), accessToken}});
}

reactive::Signal<QJsonObject> LoginRequests::syncPortfolioStocks(const QList<core::models::WatchedStockRecord> &stocks)
{
    QVariantList codes;
    for (const core::models::WatchedStockRecord &stock : stocks)
        codes.append(stock.eCode);
    return uploadThenClear(kStockSyncPath, codes, &core::storage::DatabaseStore::clearPortfolioStocks);
}

reactive::Signal<QJsonObject> LoginRequests::syncPortfolioThemes(const QList<core::models::FollowedThemeRecord> &themes)
{
    QVariantList codes;
    for (const core::models::FollowedThemeRecord &entry : themes) {
        if (entry.theme)
            codes.append(entry.theme->eCode);
    }
    return uploadThenClear(kThemeSyncPath, codes, &core::storage::DatabaseStore::clearPortfolioThemes);
}

QList<reactive::Signal<QJsonObject>> LoginRequests::syncPortfolios()
{
    QList<reactive::Signal<QJsonObject>> uploads;
    core::storage::DatabaseStore &sql = core::storage::DatabaseStore::shareManager();
    const QList<core::models::WatchedStockRecord> stocks = sql.getPortfolioStocksArray();
    const QList<core::models::FollowedThemeRecord> themes = sql.getPortfolioThemesArray();
    if (!stocks.isEmpty())
        uploads.append(syncPortfolioStocks(stocks));
    if (!themes.isEmpty())
        uploads.append(syncPortfolioThemes(themes));
    return uploads;
}

void LoginRequests::clearPortfolioStocksAndThemes()
{
    // As after an upload: a clear the disk refuses leaves the local lists, which a logged-in
    // user does not see; nothing is lost, and the next login offers them again.
    core::storage::DatabaseStore &database = core::storage::DatabaseStore::shareManager();
    const bool stocksCleared = database.clearPortfolioStocks();
    const bool themesCleared = database.clearPortfolioThemes();
    if (!stocksCleared || !themesCleared)
        qWarning("login: the local lists could not be cleared; they stay for the next login");
}

} // namespace account
