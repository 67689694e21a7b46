#include "Classes/Core/Storage/SettingsStore.h"

#include "Classes/Core/AppServices/AppServices.h"
#include "Platform/Foundation/ModelMapper.h"
#include "Platform/Reactive/Subject.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>
#include <cstdio>

namespace core::storage {

namespace {

reactive::Subject<reactive::Unit> &logoutSubject()
{
    static reactive::Subject<reactive::Unit> subject;
    return subject;
}

Q_LOGGING_CATEGORY(lcSettings, "qm.storage.settings")

constexpr char kKeyFormat[] = "QM_USER_DEFAULTS_%1";
constexpr qint64 kInitialHeadlineDragCount = 2;

#ifndef QM_APP_VERSION
#define QM_APP_VERSION "0"
#endif

// Thresholds of the large-number text. 10^12 is compared as a float, whose value
// is 999999995904.
constexpr float kTrillion = 1e12f;
constexpr float kHundredMillion = 1e8f;
constexpr float kTenThousand = 1e4f;
constexpr quint64 kHundredMillionUnitFrom = 100000001;
constexpr quint64 kTenThousandUnitFrom = 10001;
constexpr long kWholeNumberFrom = 1000;
constexpr long kOneDecimalFrom = 100;
constexpr float kLongLimit = 9.2e18f;

foundation::UserDefaults &store()
{
    return foundation::UserDefaults::standard();
}

QString printf1(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

QString SettingsStore::getRealKeyForKey(int key)
{
    return QString::fromLatin1(kKeyFormat).arg(key);
}

QVariant SettingsStore::valueForKey(int key)
{
    return store().value(getRealKeyForKey(key));
}

void SettingsStore::setValue(const QVariant &value, int key)
{
    const bool wasLoggedIn = key == kLoginTokenKey && !getLoginToken().isEmpty();
    store().setValue(getRealKeyForKey(key), value);
    // Other settings reach the disk with the rest of this pass's changes; a token
    // must survive a crash right after it arrived or went.
    if (key == kLoginTokenKey || key == kGatewayAccessTokenKey || key == kDeviceTokenKey)
        store().synchronize();
    if (wasLoggedIn && getLoginToken().isEmpty())
        logoutSubject().sendNext({});
}

bool SettingsStore::boolForKey(int key)
{
    return valueForKey(key).toBool();
}

void SettingsStore::setBool(bool value, int key)
{
    setValue(value, key);
}

qint64 SettingsStore::integerForKey(int key)
{
    return valueForKey(key).toLongLong();
}

void SettingsStore::setInteger(qint64 value, int key)
{
    setValue(value, key);
}

void SettingsStore::removeValueForKey(int key)
{
    setValue(QVariant(), key);
}

reactive::Signal<reactive::Unit> SettingsStore::logoutRequests()
{
    return logoutSubject().signal();
}

QString SettingsStore::getLoginToken()
{
    return valueForKey(kLoginTokenKey).toString();
}

void SettingsStore::setLoginToken(const QString &token)
{
    setValue(token, kLoginTokenKey);
    // The token itself is a credential and stays out of the log.
    qCInfo(lcSettings) << "login token stored";
}

void SettingsStore::removeLoginToken()
{
    removeValueForKey(kLoginTokenKey);
    qCInfo(lcSettings) << "remove token";
}

QString SettingsStore::getGatewayAccessToken()
{
    return valueForKey(kGatewayAccessTokenKey).toString();
}

bool SettingsStore::isFirstLaunch()
{
    return !boolForKey(kHasLaunchKey);
}

void SettingsStore::setHasLaunch()
{
    setBool(true, kHasLaunchKey);
}

bool SettingsStore::shouldRefreshHeadline()
{
    return !boolForKey(kHasRefreshHeadlineKey);
}

void SettingsStore::setHasRefreshHeadline()
{
    setBool(true, kHasRefreshHeadlineKey);
}

qint64 SettingsStore::getOldDBVersion()
{
    return integerForKey(kDBVersionKey);
}

void SettingsStore::setNewDBVersion(qint64 version)
{
    setInteger(version, kDBVersionKey);
}

qint64 SettingsStore::getHeadlineDragCount()
{
    if (!valueForKey(kHeadlineDragCountKey).isValid()) {
        setInteger(kInitialHeadlineDragCount, kHeadlineDragCountKey);
        return kInitialHeadlineDragCount;
    }
    return integerForKey(kHeadlineDragCountKey);
}

void SettingsStore::reduceHeadlineDragCount()
{
    const qint64 count = integerForKey(kHeadlineDragCountKey);
    if (count != 0)
        setInteger(count - 1, kHeadlineDragCountKey);
}

qint64 SettingsStore::getGlobalMarketVersion()
{
    return integerForKey(kGlobalMarketVersionKey);
}

void SettingsStore::updateGlobalMarketVersion(qint64 version)
{
    setInteger(version, kGlobalMarketVersionKey);
}

QVariantMap SettingsStore::getGlobalMarketInfoByMarket(int key)
{
    return valueForKey(key).toMap();
}

void SettingsStore::updateGlobalMarketInfo(const QVariantMap &lists, int key)
{
    setValue(lists, key);
}

std::optional<core::models::UserProfileRecord> SettingsStore::getUserInfoModel()
{
    if (const auto &userProfile = core::appservices::AppServices::shared().userProfile) {
        if (auto model = userProfile())
            return model;
    }
    const QVariant cached = valueForKey(kUserInfoKey);
    if (cached.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return foundation::mapModel<core::models::UserProfileRecord>(QJsonObject::fromVariantMap(cached.toMap()));
}

std::optional<reactive::Signal<core::models::UserProfileRecord>> SettingsStore::updateUserInfo()
{
    const auto &refresh = core::appservices::AppServices::shared().refreshUserProfile;
    if (!refresh) {
        qCWarning(lcSettings) << "profile refresh asked for before the account layer is set up";
        return std::nullopt;
    }
    return refresh();
}

void SettingsStore::updateUserInfoWithInfo(const QJsonObject &info)
{
    const auto &setUserProfile = core::appservices::AppServices::shared().setUserProfile;
    if (!setUserProfile) {
        qCWarning(lcSettings) << "profile set before the account layer is set up";
        return;
    }
    if (auto model = foundation::mapModel<core::models::UserProfileRecord>(info))
        setUserProfile(*model);
}

// The account keeps no saved headlines and none of these lists on the device.
bool SettingsStore::isCollectionNews(const QString &)
{
    return false;
}

void SettingsStore::addNewsToCollection(const QJsonObject &)
{
}

void SettingsStore::deleteNewsFromCollection(const QJsonObject &)
{
}

std::optional<QJsonArray> SettingsStore::getPortfolioNews()
{
    return std::nullopt;
}

std::optional<QJsonArray> SettingsStore::getPortfolioStocks()
{
    return std::nullopt;
}

std::optional<QJsonArray> SettingsStore::getPortfolioTopics()
{
    return std::nullopt;
}

QString SettingsStore::getAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(QM_APP_VERSION) : version;
}

QString SettingsStore::getFormatStringByValue(qint64 value)
{
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Unsigned, so that the most negative value has a magnitude too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    const float x = float(magnitude);
    if (x > kTrillion)
        return sign + format4LengthStringByValue(x / kTrillion) + QStringLiteral("万亿");
    if (magnitude >= kHundredMillionUnitFrom)
        return sign + format4LengthStringByValue(x / kHundredMillion) + QStringLiteral("亿");
    if (magnitude >= kTenThousandUnitFrom)
        return sign + format4LengthStringByValue(x / kTenThousand) + QStringLiteral("万");
    return sign + QString::number(magnitude);
}

QString SettingsStore::format4LengthStringByValue(float value)
{
    // Beyond what a long holds only the whole number can be shown.
    if (!std::isfinite(value) || std::fabs(value) >= kLongLimit)
        return printf1("%.0f", std::trunc(double(value)));
    const long whole = long(std::trunc(double(value)));
    if (whole >= kWholeNumberFrom)
        return QString::number(whole);
    if (whole >= kOneDecimalFrom)
        return printf1("%0.1f", double(value));
    return printf1("%0.2f", double(value));
}

} // namespace core::storage
