#include "tests/Classes/Core/Storage/StorageTest.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Subject.h"
#include "tests/support/AppServicesScope.h"
#include "tests/support/ScopedSubscription.h"
#include "tests/support/TestHelpers.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The account layer's profile keeper, as the settings store sees it through the services.
struct FakeProfile {
    core::appservices::AppServices services()
    {
        core::appservices::AppServices services;
        services.userProfile = [this] { return model; };
        services.setUserProfile = [this](const core::models::UserProfileRecord &m) { model = m; };
        services.refreshUserProfile = [this]() -> std::optional<reactive::Signal<core::models::UserProfileRecord>> {
            ++refreshes;
            return refresh.signal();
        };
        return services;
    }

    std::optional<core::models::UserProfileRecord> model;
    reactive::ReplaySubject<core::models::UserProfileRecord> refresh;
    int refreshes = 0;
};

QVariant raw(const char *key)
{
    return foundation::UserDefaults::standard().value(QString::fromLatin1(key));
}

// Reopens the settings store from its file, as a new launch would.
void relaunch()
{
    foundation::UserDefaults::resetStandard();
}

} // namespace

using SettingsStoreTest = StorageTest;

TEST_F(SettingsStoreTest, NumberedKeysAreStoredUnderTheirText)
{
    EXPECT_EQ(core::storage::SettingsStore::getRealKeyForKey(0), QStringLiteral("QM_USER_DEFAULTS_0"));
    EXPECT_EQ(core::storage::SettingsStore::getRealKeyForKey(13), QStringLiteral("QM_USER_DEFAULTS_13"));
    EXPECT_EQ(core::storage::SettingsStore::getRealKeyForKey(-1), QStringLiteral("QM_USER_DEFAULTS_-1"));

    core::storage::SettingsStore::setInteger(42, 13);
    core::storage::SettingsStore::setBool(true, 3);
    core::storage::SettingsStore::setValue(QStringLiteral("gw-token"), 1);
    relaunch();
    EXPECT_EQ(raw("QM_USER_DEFAULTS_13"), QVariant(qint64(42)));
    EXPECT_EQ(raw("QM_USER_DEFAULTS_3"), QVariant(true));
    EXPECT_EQ(raw("QM_USER_DEFAULTS_1"), QVariant(QStringLiteral("gw-token")));
    EXPECT_EQ(core::storage::SettingsStore::getGatewayAccessToken(), QStringLiteral("gw-token"));
}

TEST_F(SettingsStoreTest, UnsetKeysReadAsNothingAndNoneRemoves)
{
    EXPECT_FALSE(core::storage::SettingsStore::valueForKey(5).isValid());
    EXPECT_FALSE(core::storage::SettingsStore::boolForKey(5));
    EXPECT_EQ(core::storage::SettingsStore::integerForKey(5), 0);
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isNull());

    core::storage::SettingsStore::setInteger(-7, 5);
    EXPECT_EQ(core::storage::SettingsStore::integerForKey(5), -7);
    core::storage::SettingsStore::setValue(QVariant(), 5);
    EXPECT_FALSE(core::storage::SettingsStore::valueForKey(5).isValid());

    core::storage::SettingsStore::setBool(false, 4);
    EXPECT_TRUE(core::storage::SettingsStore::valueForKey(4).isValid());
    core::storage::SettingsStore::removeValueForKey(4);
    relaunch();
    EXPECT_FALSE(core::storage::SettingsStore::valueForKey(4).isValid());
}

TEST_F(SettingsStoreTest, HeadlineDragCountStartsAtTwoAndStopsAtZero)
{
    EXPECT_FALSE(
        core::storage::SettingsStore::valueForKey(core::storage::SettingsStore::kHeadlineDragCountKey).isValid());
    EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), 2);
    EXPECT_EQ(raw("QM_USER_DEFAULTS_9"), QVariant(qint64(2)));

    const qint64 expected[] = {1, 0, 0, 0};
    for (const qint64 want : expected) {
        core::storage::SettingsStore::reduceHeadlineDragCount();
        relaunch();
        EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), want);
    }

    // A count the headlines tab set lower is read as it is, not reset to 2.
    core::storage::SettingsStore::setInteger(1, core::storage::SettingsStore::kHeadlineDragCountKey);
    EXPECT_EQ(core::storage::SettingsStore::getHeadlineDragCount(), 1);
}

TEST_F(SettingsStoreTest, LaunchAndRefreshFlagsHoldAcrossLaunches)
{
    for (int launch = 0; launch < 3; ++launch) {
        relaunch();
        EXPECT_TRUE(core::storage::SettingsStore::isFirstLaunch());
    }
    core::storage::SettingsStore::setHasLaunch();
    relaunch();
    EXPECT_FALSE(core::storage::SettingsStore::isFirstLaunch());

    EXPECT_TRUE(core::storage::SettingsStore::shouldRefreshHeadline());
    core::storage::SettingsStore::setHasRefreshHeadline();
    EXPECT_FALSE(core::storage::SettingsStore::shouldRefreshHeadline());
    // Start-up and entering the background clear it again.
    core::storage::SettingsStore::setBool(false, core::storage::SettingsStore::kHasRefreshHeadlineKey);
    EXPECT_TRUE(core::storage::SettingsStore::shouldRefreshHeadline());
}

TEST_F(SettingsStoreTest, LoginTokenIsNeverLogged)
{
    const QString token = QStringLiteral("eyJsecret.token.value");
    core::storage::SettingsStore::setLoginToken(token);
    EXPECT_EQ(core::storage::SettingsStore::getLoginToken(), token);
    core::storage::SettingsStore::removeLoginToken();
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isNull());
    // Removing again, logged out already, still logs and stays logged out.
    core::storage::SettingsStore::removeLoginToken();
    EXPECT_TRUE(core::storage::SettingsStore::getLoginToken().isNull());

    EXPECT_EQ(logCount(QStringLiteral("remove token")), 2);
    EXPECT_EQ(logCount(token), 0);
}

TEST_F(SettingsStoreTest, DeviceTokenBytesComeBackExactly)
{
    const QByteArray token = QByteArray::fromHex("00ff10a0b1c2d3e4f5060708090a0b0c0d0e0f10ff00ee");
    core::storage::SettingsStore::setValue(token, core::storage::SettingsStore::kDeviceTokenKey);
    relaunch();
    const QVariant stored = core::storage::SettingsStore::valueForKey(2);
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(stored.toByteArray(), token);
}

TEST_F(SettingsStoreTest, GlobalMarketListsShareOneVersion)
{
    const QVariantMap us = {{"DJ", QVariantList{QVariantMap{{"obj", "IXDJIA"}, {"name", "道琼斯"}}}}};
    const QVariantMap hq = {{"HSI", QVariantList{QVariantMap{{"obj", "HKHSI"}}, QVariantMap{{"obj", "HKHSCEI"}}}}};
    core::storage::SettingsStore::updateGlobalMarketInfo(us, core::storage::SettingsStore::kGlobalMarketUSKey);
    core::storage::SettingsStore::updateGlobalMarketInfo(hq, core::storage::SettingsStore::kGlobalMarketHQKey);
    core::storage::SettingsStore::updateGlobalMarketVersion(3);
    relaunch();

    core::storage::SettingsStore::updateGlobalMarketInfo({}, core::storage::SettingsStore::kGlobalMarketOtherKey);
    core::storage::SettingsStore::updateGlobalMarketVersion(4);
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketInfoByMarket(11), us);
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketInfoByMarket(12), hq);
    EXPECT_TRUE(core::storage::SettingsStore::getGlobalMarketInfoByMarket(10).isEmpty());
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketVersion(), 4);
}

TEST_F(SettingsStoreTest, DatabaseVersionIsKeySeven)
{
    EXPECT_EQ(core::storage::SettingsStore::getOldDBVersion(), 0);
    core::storage::SettingsStore::setNewDBVersion(1);
    EXPECT_EQ(raw("QM_USER_DEFAULTS_7"), QVariant(qint64(1)));
    EXPECT_EQ(core::storage::SettingsStore::getOldDBVersion(), 1);
}

TEST(SettingsStoreFormat, LargeNumberTextInSinglePrecision)
{
    struct Case {
        qint64 value;
        const char *want;
    };
    const Case cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "10000"},
        {10001, "1.00万"},
        {123456, "12.35万"},
        {1005000, "100.5万"},
        {12345678, "1234万"},
        {99999999, "10000万"},
        {100000000, "10000万"},
        {100000001, "1.00亿"},
        {1000000000000, "10000亿"},
        {1000000000001, "10000亿"},
        {1000000065537, "1.00万亿"},
        {2500000000000, "2.50万亿"},
        {-1, "-1"},
        {-10000, "-10000"},
        {-10001, "-1.00万"},
        {-15000, "-1.50万"},
        {-100000001, "-1.00亿"},
        {-2500000000000, "-2.50万亿"},
        {std::numeric_limits<qint64>::max(), "9223372万亿"},
        {std::numeric_limits<qint64>::min(), "-9223372万亿"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::storage::SettingsStore::getFormatStringByValue(c.value), QString::fromUtf8(c.want));
    }
}

TEST(SettingsStoreFormat, NumberPartKeepsFourFigures)
{
    struct Case {
        float value;
        const char *want;
    };
    const Case cases[] = {
        {1.0f, "1.00"},    {99.999f, "100.00"}, {100.0f, "100.0"}, {999.99f, "1000.0"},
        {1000.0f, "1000"}, {1234.9f, "1234"},   {-5.5f, "-5.50"},  {0.004f, "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(core::storage::SettingsStore::format4LengthStringByValue(c.value),
                  QString::fromUtf8(c.want));
    }
}

TEST_F(SettingsStoreTest, ProfilePrefersMemoryThenTheCachedCopy)
{
    // No profile anywhere.
    EXPECT_FALSE(core::storage::SettingsStore::getUserInfoModel().has_value());

    // The cached "users/me" payload.
    core::storage::SettingsStore::setValue(
        QVariantMap{{"mobile", "13800000000"}, {"alarmDisabled", true}, {"unknown", 1}},
        core::storage::SettingsStore::kUserInfoKey);
    auto cached = core::storage::SettingsStore::getUserInfoModel();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->mobile, QStringLiteral("13800000000"));
    EXPECT_EQ(cached->alarmDisabled, true);

    // A cached copy that does not map, or is no dictionary, gives no profile.
    core::storage::SettingsStore::setValue(QVariantMap{{"mobile", QVariantList{1, 2}}},
                                core::storage::SettingsStore::kUserInfoKey);
    EXPECT_FALSE(core::storage::SettingsStore::getUserInfoModel().has_value());
    core::storage::SettingsStore::setValue(QStringLiteral("13800000000"), core::storage::SettingsStore::kUserInfoKey);
    EXPECT_FALSE(core::storage::SettingsStore::getUserInfoModel().has_value());

    // The in-memory profile wins once there is one.
    FakeProfile source;
    const qmtest::AppServicesScope installed(source.services());
    core::storage::SettingsStore::setValue(QVariantMap{{"mobile", "13800000000"}},
                                core::storage::SettingsStore::kUserInfoKey);
    EXPECT_EQ(core::storage::SettingsStore::getUserInfoModel()->mobile, QStringLiteral("13800000000"));
    core::storage::SettingsStore::updateUserInfoWithInfo(
        QJsonObject{{"mobile", "13911112222"}, {"_id", "u1"}});
    ASSERT_TRUE(source.model.has_value());
    EXPECT_EQ(core::storage::SettingsStore::getUserInfoModel()->mobile, QStringLiteral("13911112222"));
    // The login payload does not touch the cached copy.
    EXPECT_EQ(core::storage::SettingsStore::valueForKey(8).toMap().value("mobile").toString(),
              QStringLiteral("13800000000"));
}

TEST_F(SettingsStoreTest, ProfileRefreshGoesThroughTheInstalledServices)
{
    EXPECT_FALSE(core::storage::SettingsStore::updateUserInfo().has_value());
    core::storage::SettingsStore::updateUserInfoWithInfo(QJsonObject{{"mobile", "1"}});

    FakeProfile source;
    const qmtest::AppServicesScope installed(source.services());
    const auto refresh = core::storage::SettingsStore::updateUserInfo();
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(source.refreshes, 1);
    QString mobile;
    const qmtest::ScopedSubscription subscription =
        refresh->subscribe([&](const core::models::UserProfileRecord &m) { mobile = m.mobile; });
    core::models::UserProfileRecord answer;
    answer.mobile = QStringLiteral("13800000000");
    source.refresh.sendNext(answer);
    EXPECT_EQ(mobile, QStringLiteral("13800000000"));
}

TEST(SettingsStoreVersion, AppVersionIsTheApplicationsElseTheBuilds)
{
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(core::storage::SettingsStore::getAppVersion(), QStringLiteral(QM_TEST_PROJECT_VERSION));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    EXPECT_EQ(core::storage::SettingsStore::getAppVersion(), QStringLiteral("9.8.7"));
    QCoreApplication::setApplicationVersion(before);
}

TEST_F(SettingsStoreTest, TokensAreOnDiskBeforeTheSetterReturnsOtherSettingsAtTheEndOfThePass)
{
    const QString file = foundation::UserDefaults::standard().filePath();
    // What a crash right now would leave: the file as it is on disk.
    const auto onDisk = [&file](int key) {
        return foundation::UserDefaults(file).value(core::storage::SettingsStore::getRealKeyForKey(key));
    };
    struct Case {
        const char *name;
        int key;
        std::function<void()> write;
        QVariant want;
    };
    const Case tokens[] = {
        {"login token", core::storage::SettingsStore::kLoginTokenKey,
         [] { core::storage::SettingsStore::setLoginToken(QStringLiteral("login-1")); }, QStringLiteral("login-1")},
        {"login token removed", core::storage::SettingsStore::kLoginTokenKey, [] { core::storage::SettingsStore::removeLoginToken(); },
         QVariant()},
        {"gateway token", core::storage::SettingsStore::kGatewayAccessTokenKey,
         [] { core::storage::SettingsStore::setValue(QStringLiteral("gw-1"), core::storage::SettingsStore::kGatewayAccessTokenKey); },
         QStringLiteral("gw-1")},
        {"device token", core::storage::SettingsStore::kDeviceTokenKey,
         [] { core::storage::SettingsStore::setValue(QByteArray("\x01\x02", 2), core::storage::SettingsStore::kDeviceTokenKey); },
         QByteArray("\x01\x02", 2)},
    };
    for (const Case &c : tokens) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(onDisk(c.key), c.want);
    }

    core::storage::SettingsStore::setInteger(7, core::storage::SettingsStore::kGlobalMarketVersionKey);
    EXPECT_EQ(core::storage::SettingsStore::getGlobalMarketVersion(), 7) << "read back at once";
    EXPECT_FALSE(onDisk(core::storage::SettingsStore::kGlobalMarketVersionKey).isValid()) << "written with the pass";
    ASSERT_TRUE(qmtest::waitFor([] { return !foundation::UserDefaults::standard().hasPendingChanges(); }));
    EXPECT_EQ(onDisk(core::storage::SettingsStore::kGlobalMarketVersionKey), QVariant(qint64(7)));
}
