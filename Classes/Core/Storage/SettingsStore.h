#pragma once

#include "Classes/Core/Models/UserProfileRecord.h"
#include "Platform/Reactive/Signal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace core::storage {

// The app's small persistent settings, each under a numbered key stored as
// "QM_USER_DEFAULTS_<n>" in the standard settings store. A write is read back at
// once; the tokens (keys 0, 1 and 2) are on disk before the setter returns, the
// other keys with the store's next write at the end of the event-loop pass. Class methods
// only; the profile questions go to the account's services (AppServices).
class SettingsStore {
public:
    SettingsStore() = delete;

    // The numbered keys.
    static constexpr int kLoginTokenKey = 0;
    static constexpr int kGatewayAccessTokenKey = 1;
    static constexpr int kDeviceTokenKey = 2;
    static constexpr int kHasLaunchKey = 3;
    static constexpr int kAlertPushEnabledKey = 4;
    static constexpr int kHasRefreshHeadlineKey = 6;
    static constexpr int kDBVersionKey = 7;
    static constexpr int kUserInfoKey = 8;
    static constexpr int kHeadlineDragCountKey = 9;
    static constexpr int kGlobalMarketOtherKey = 10;
    static constexpr int kGlobalMarketUSKey = 11;
    static constexpr int kGlobalMarketHQKey = 12;
    static constexpr int kGlobalMarketVersionKey = 13;

    // Generic access by numbered key.
    [[nodiscard]] static QString getRealKeyForKey(int key);
    // Invalid when unset.
    [[nodiscard]] static QVariant valueForKey(int key);
    // An invalid or null value removes the entry.
    static void setValue(const QVariant &value, int key);
    [[nodiscard]] static bool boolForKey(int key);
    static void setBool(bool value, int key);
    [[nodiscard]] static qint64 integerForKey(int key);
    static void setInteger(qint64 value, int key);
    static void removeValueForKey(int key);

    // Logged in means a login token is stored. Tokens are never logged.
    [[nodiscard]] static QString getLoginToken();
    static void setLoginToken(const QString &token);
    static void removeLoginToken();
    // Sends each time a stored login token goes away, however it was removed.
    [[nodiscard]] static reactive::Signal<reactive::Unit> logoutRequests();
    [[nodiscard]] static QString getGatewayAccessToken();

    [[nodiscard]] static bool isFirstLaunch();
    static void setHasLaunch();
    [[nodiscard]] static bool shouldRefreshHeadline();
    static void setHasRefreshHeadline();

    [[nodiscard]] static qint64 getOldDBVersion();
    static void setNewDBVersion(qint64 version);

    // Starts at 2 (stored on first read) and counts down to 0.
    [[nodiscard]] static qint64 getHeadlineDragCount();
    static void reduceHeadlineDragCount();

    [[nodiscard]] static qint64 getGlobalMarketVersion();
    static void updateGlobalMarketVersion(qint64 version);
    // `key` is the list's numbered key: 11 "US", 12 "HQ", 10 any other market.
    // Keys 10 to 12: a dictionary from list key ("HSI", "DJ", ...) to the list's
    // entries, each {"obj", "name"}. Empty when nothing is stored.
    [[nodiscard]] static QVariantMap getGlobalMarketInfoByMarket(int key);
    static void updateGlobalMarketInfo(const QVariantMap &lists, int key);

    // The user's profile: the one the account keeps in memory when it holds one
    // (AppServices::userProfile), else the copy cached under key 8; none when
    // neither gives a profile.
    [[nodiscard]] static std::optional<core::models::UserProfileRecord> getUserInfoModel();
    // The account's profile refresh (AppServices::refreshUserProfile); none while
    // logged out or while the service is unset.
    [[nodiscard]] static std::optional<reactive::Signal<core::models::UserProfileRecord>> updateUserInfo();
    // Sets the in-memory profile from a login reply's payload (AppServices::setUserProfile);
    // key 8 is not written.
    static void updateUserInfoWithInfo(const QJsonObject &info);
    // The account keeps no saved headlines and none of these lists on the device: no
    // headline is collected, adding or removing one changes nothing, the lists are none.
    [[nodiscard]] static bool isCollectionNews(const QString &newsId);
    static void addNewsToCollection(const QJsonObject &news);
    static void deleteNewsFromCollection(const QJsonObject &news);
    [[nodiscard]] static std::optional<QJsonArray> getPortfolioNews();
    [[nodiscard]] static std::optional<QJsonArray> getPortfolioStocks();
    [[nodiscard]] static std::optional<QJsonArray> getPortfolioTopics();

    [[nodiscard]] static QString getAppVersion();

    // Large-number text with the units "万", "亿" and "万亿", computed in single
    // precision: 10001 -> "1.00万", 100000001 -> "1.00亿", -15000 -> "-1.50万".
    [[nodiscard]] static QString getFormatStringByValue(qint64 value);
    // The number part of that text: no decimals from 1000 up, one from 100, else two.
    [[nodiscard]] static QString format4LengthStringByValue(float value);
};

} // namespace core::storage
