#include "tests/Classes/Core/Storage/StorageTest.h"

#include "Classes/Core/Storage/SettingsStore.h"
#include "Classes/Core/Storage/UserProfileSource.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Reactive/Subject.h"
#include "tests/support/TestHelpers.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The account layer's profile keeper, as the settings store sees it.
class FakeProfileSource : public UserProfileSource {
public:
    std::optional<QVNUserInfoModel> userModel() const override { return model; }
    void setUserModel(const QVNUserInfoModel &m) override { model = m; }
    std::optional<rx::Signal<QVNUserInfoModel>> getUserInfo() override
    {
        ++refreshes;
        return refresh.signal();
    }

    std::optional<QVNUserInfoModel> model;
    rx::ReplaySubject<QVNUserInfoModel> refresh;
    int refreshes = 0;
};

QVariant raw(const char *key)
{
    return fnd::UserDefaults::standard().value(QString::fromLatin1(key));
}

// Reopens the settings store from its file, as a new launch would.
void relaunch()
{
    fnd::UserDefaults::resetStandard();
}

} // namespace

using CustomUserDefaultTest = StorageTest;

TEST_F(CustomUserDefaultTest, NumberedKeysAreStoredUnderTheirText)
{
    EXPECT_EQ(CustomUserDefault::getRealKeyForKey(0), QStringLiteral("QM_USER_DEFAULTS_0"));
    EXPECT_EQ(CustomUserDefault::getRealKeyForKey(13), QStringLiteral("QM_USER_DEFAULTS_13"));
    EXPECT_EQ(CustomUserDefault::getRealKeyForKey(-1), QStringLiteral("QM_USER_DEFAULTS_-1"));

    CustomUserDefault::setInteger(42, 13);
    CustomUserDefault::setBool(true, 3);
    CustomUserDefault::setValue(QStringLiteral("gw-token"), 1);
    relaunch();
    EXPECT_EQ(raw("QM_USER_DEFAULTS_13"), QVariant(qint64(42)));
    EXPECT_EQ(raw("QM_USER_DEFAULTS_3"), QVariant(true));
    EXPECT_EQ(raw("QM_USER_DEFAULTS_1"), QVariant(QStringLiteral("gw-token")));
    EXPECT_EQ(CustomUserDefault::getGatewayAccessToken(), QStringLiteral("gw-token"));
}

TEST_F(CustomUserDefaultTest, UnsetKeysReadAsNothingAndNoneRemoves)
{
    EXPECT_FALSE(CustomUserDefault::valueForKey(5).isValid());
    EXPECT_FALSE(CustomUserDefault::boolForKey(5));
    EXPECT_EQ(CustomUserDefault::integerForKey(5), 0);
    EXPECT_TRUE(CustomUserDefault::getLoginToken().isNull());

    CustomUserDefault::setInteger(-7, 5);
    EXPECT_EQ(CustomUserDefault::integerForKey(5), -7);
    CustomUserDefault::setValue(QVariant(), 5);
    EXPECT_FALSE(CustomUserDefault::valueForKey(5).isValid());

    CustomUserDefault::setBool(false, 4);
    EXPECT_TRUE(CustomUserDefault::valueForKey(4).isValid());
    CustomUserDefault::removeValueForKey(4);
    relaunch();
    EXPECT_FALSE(CustomUserDefault::valueForKey(4).isValid());
}

TEST_F(CustomUserDefaultTest, HeadlineDragCountStartsAtTwoAndStopsAtZero)
{
    EXPECT_FALSE(
        CustomUserDefault::valueForKey(CustomUserDefault::kHeadlineDragCountKey).isValid());
    EXPECT_EQ(CustomUserDefault::getHeadlineDragCount(), 2);
    EXPECT_EQ(raw("QM_USER_DEFAULTS_9"), QVariant(qint64(2)));

    const qint64 expected[] = {1, 0, 0, 0};
    for (const qint64 want : expected) {
        CustomUserDefault::reduceHeadlineDragCount();
        relaunch();
        EXPECT_EQ(CustomUserDefault::getHeadlineDragCount(), want);
    }

    // A count the headlines tab set lower is read as it is, not reset to 2.
    CustomUserDefault::setInteger(1, CustomUserDefault::kHeadlineDragCountKey);
    EXPECT_EQ(CustomUserDefault::getHeadlineDragCount(), 1);
}

TEST_F(CustomUserDefaultTest, LaunchAndRefreshFlagsHoldAcrossLaunches)
{
    for (int launch = 0; launch < 3; ++launch) {
        relaunch();
        EXPECT_TRUE(CustomUserDefault::isFirstLaunch());
    }
    CustomUserDefault::setHasLaunch();
    relaunch();
    EXPECT_FALSE(CustomUserDefault::isFirstLaunch());

    EXPECT_TRUE(CustomUserDefault::shouldRefreshHeadline());
    CustomUserDefault::setHasRefreshHeadline();
    EXPECT_FALSE(CustomUserDefault::shouldRefreshHeadline());
    // Start-up and entering the background clear it again.
    CustomUserDefault::setBool(false, CustomUserDefault::kHasRefreshHeadlineKey);
    EXPECT_TRUE(CustomUserDefault::shouldRefreshHeadline());
}

TEST_F(CustomUserDefaultTest, LoginTokenIsNeverLogged)
{
    const QString token = QStringLiteral("eyJsecret.token.value");
    CustomUserDefault::setLoginToken(token);
    EXPECT_EQ(CustomUserDefault::getLoginToken(), token);
    CustomUserDefault::removeLoginToken();
    EXPECT_TRUE(CustomUserDefault::getLoginToken().isNull());
    // Removing again, logged out already, still logs and stays logged out.
    CustomUserDefault::removeLoginToken();
    EXPECT_TRUE(CustomUserDefault::getLoginToken().isNull());

    EXPECT_EQ(logCount(QStringLiteral("remove token")), 2);
    EXPECT_EQ(logCount(token), 0);
}

TEST_F(CustomUserDefaultTest, DeviceTokenBytesComeBackExactly)
{
    const QByteArray token = QByteArray::fromHex("00ff10a0b1c2d3e4f5060708090a0b0c0d0e0f10ff00ee");
    CustomUserDefault::setValue(token, CustomUserDefault::kDeviceTokenKey);
    relaunch();
    const QVariant stored = CustomUserDefault::valueForKey(2);
    EXPECT_EQ(stored.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(stored.toByteArray(), token);
}

TEST_F(CustomUserDefaultTest, GlobalMarketListsShareOneVersion)
{
    const QVariantMap us = {{"DJ", QVariantList{QVariantMap{{"obj", "IXDJIA"}, {"name", "道琼斯"}}}}};
    const QVariantMap hq = {{"HSI", QVariantList{QVariantMap{{"obj", "HKHSI"}}, QVariantMap{{"obj", "HKHSCEI"}}}}};
    CustomUserDefault::updateGlobalMarketInfo(us, CustomUserDefault::kGlobalMarketUSKey);
    CustomUserDefault::updateGlobalMarketInfo(hq, CustomUserDefault::kGlobalMarketHQKey);
    CustomUserDefault::updateGlobalMarketVersion(3);
    relaunch();

    CustomUserDefault::updateGlobalMarketInfo({}, CustomUserDefault::kGlobalMarketOtherKey);
    CustomUserDefault::updateGlobalMarketVersion(4);
    EXPECT_EQ(CustomUserDefault::getGlobalMarketInfoByMarket(11), us);
    EXPECT_EQ(CustomUserDefault::getGlobalMarketInfoByMarket(12), hq);
    EXPECT_TRUE(CustomUserDefault::getGlobalMarketInfoByMarket(10).isEmpty());
    EXPECT_EQ(CustomUserDefault::getGlobalMarketVersion(), 4);
}

TEST_F(CustomUserDefaultTest, DatabaseVersionIsKeySeven)
{
    EXPECT_EQ(CustomUserDefault::getOldDBVersion(), 0);
    CustomUserDefault::setNewDBVersion(1);
    EXPECT_EQ(raw("QM_USER_DEFAULTS_7"), QVariant(qint64(1)));
    EXPECT_EQ(CustomUserDefault::getOldDBVersion(), 1);
}

TEST(CustomUserDefaultFormat, LargeNumberTextInSinglePrecision)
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
        EXPECT_EQ(CustomUserDefault::getFormateStringByValue(c.value), QString::fromUtf8(c.want));
    }
}

TEST(CustomUserDefaultFormat, NumberPartKeepsFourFigures)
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
        EXPECT_EQ(CustomUserDefault::formate4lengthStringByValue(c.value),
                  QString::fromUtf8(c.want));
    }
}

TEST_F(CustomUserDefaultTest, ProfilePrefersMemoryThenTheCachedCopy)
{
    // No profile anywhere.
    EXPECT_FALSE(CustomUserDefault::getUserInfoModel().has_value());

    // The cached "users/me" payload.
    CustomUserDefault::setValue(
        QVariantMap{{"mobile", "13800000000"}, {"alarmDisabled", true}, {"unknown", 1}},
        CustomUserDefault::kUserInfoKey);
    auto cached = CustomUserDefault::getUserInfoModel();
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->mobile, QStringLiteral("13800000000"));
    EXPECT_EQ(cached->alarmDisabled, true);

    // A cached copy that does not map, or is no dictionary, gives no profile.
    CustomUserDefault::setValue(QVariantMap{{"mobile", QVariantList{1, 2}}},
                                CustomUserDefault::kUserInfoKey);
    EXPECT_FALSE(CustomUserDefault::getUserInfoModel().has_value());
    CustomUserDefault::setValue(QStringLiteral("13800000000"), CustomUserDefault::kUserInfoKey);
    EXPECT_FALSE(CustomUserDefault::getUserInfoModel().has_value());

    // The in-memory profile wins once there is one.
    FakeProfileSource source;
    CustomUserDefault::setUserProfileSource(&source);
    CustomUserDefault::setValue(QVariantMap{{"mobile", "13800000000"}},
                                CustomUserDefault::kUserInfoKey);
    EXPECT_EQ(CustomUserDefault::getUserInfoModel()->mobile, QStringLiteral("13800000000"));
    CustomUserDefault::updateUserInfoWithInfo(
        QJsonObject{{"mobile", "13911112222"}, {"_id", "u1"}});
    ASSERT_TRUE(source.model.has_value());
    EXPECT_EQ(CustomUserDefault::getUserInfoModel()->mobile, QStringLiteral("13911112222"));
    // The login payload does not touch the cached copy.
    EXPECT_EQ(CustomUserDefault::valueForKey(8).toMap().value("mobile").toString(),
              QStringLiteral("13800000000"));
}

TEST_F(CustomUserDefaultTest, ProfileRefreshGoesThroughTheInstalledSource)
{
    EXPECT_FALSE(CustomUserDefault::updateUserInfo().has_value());
    CustomUserDefault::updateUserInfoWithInfo(QJsonObject{{"mobile", "1"}});

    FakeProfileSource source;
    CustomUserDefault::setUserProfileSource(&source);
    const auto refresh = CustomUserDefault::updateUserInfo();
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(source.refreshes, 1);
    QString mobile;
    refresh->subscribe([&](const QVNUserInfoModel &m) { mobile = m.mobile; });
    QVNUserInfoModel answer;
    answer.mobile = QStringLiteral("13800000000");
    source.refresh.sendNext(answer);
    EXPECT_EQ(mobile, QStringLiteral("13800000000"));
}

TEST(CustomUserDefaultVersion, AppVersionIsTheApplicationsElseTheBuilds)
{
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(CustomUserDefault::getAppVersion(), QStringLiteral(QM_TEST_PROJECT_VERSION));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    EXPECT_EQ(CustomUserDefault::getAppVersion(), QStringLiteral("9.8.7"));
    QCoreApplication::setApplicationVersion(before);
}

TEST_F(CustomUserDefaultTest, TokensAreOnDiskBeforeTheSetterReturnsOtherSettingsAtTheEndOfThePass)
{
    const QString file = fnd::UserDefaults::standard().filePath();
    // What a crash right now would leave: the file as it is on disk.
    const auto onDisk = [&file](int key) {
        return fnd::UserDefaults(file).value(CustomUserDefault::getRealKeyForKey(key));
    };
    struct Case {
        const char *name;
        int key;
        std::function<void()> write;
        QVariant want;
    };
    const Case tokens[] = {
        {"login token", CustomUserDefault::kLoginTokenKey,
         [] { CustomUserDefault::setLoginToken(QStringLiteral("login-1")); }, QStringLiteral("login-1")},
        {"login token removed", CustomUserDefault::kLoginTokenKey, [] { CustomUserDefault::removeLoginToken(); },
         QVariant()},
        {"gateway token", CustomUserDefault::kGatewayAccessTokenKey,
         [] { CustomUserDefault::setValue(QStringLiteral("gw-1"), CustomUserDefault::kGatewayAccessTokenKey); },
         QStringLiteral("gw-1")},
        {"device token", CustomUserDefault::kDeviceTokenKey,
         [] { CustomUserDefault::setValue(QByteArray("\x01\x02", 2), CustomUserDefault::kDeviceTokenKey); },
         QByteArray("\x01\x02", 2)},
    };
    for (const Case &c : tokens) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(onDisk(c.key), c.want);
    }

    CustomUserDefault::setInteger(7, CustomUserDefault::kGlobalMarketVersionKey);
    EXPECT_EQ(CustomUserDefault::getGlobalMarketVersion(), 7) << "read back at once";
    EXPECT_FALSE(onDisk(CustomUserDefault::kGlobalMarketVersionKey).isValid()) << "written with the pass";
    ASSERT_TRUE(qmtest::waitFor([] { return !fnd::UserDefaults::standard().hasPendingChanges(); }));
    EXPECT_EQ(onDisk(CustomUserDefault::kGlobalMarketVersionKey), QVariant(qint64(7)));
}
