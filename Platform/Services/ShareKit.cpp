/*
 * Builds, for each sharing platform, the list of outside libraries to load and the app settings
 * they need, by letting caller callbacks fill a Connector and an AppInfo. registerApp first clears
 * any earlier setup, then runs both callbacks per platform in the order given. It stores only
 * non-empty results and registers the Weibo and QQ libraries with ids taken from those settings. A
 * single shared instance holds this state for the whole process.
 */
#include "Platform/Services/ShareKit.h"

#include "Platform/Services/QQApi.h"
#include "Platform/Services/TencentOAuth.h"
#include "Platform/Services/WeiboApi.h"

#include <QDebug>

namespace services {
namespace {

constexpr char kWeiboLibrary[] = "WeiboApi";
constexpr char kWeChatLibrary[] = "WeChatApi";
constexpr char kQQLibrary[] = "QQApi";
constexpr char kQQSignInLibrary[] = "TencentOAuth";
constexpr char kCallbackHost[] = "http://sharekit.invalid";

// Turns the auth type into the string stored in the settings; Both and any value outside the enum
// fall through to "both".
QString authTypeName(ShareKit::AuthType type)
{
    switch (type) {
    case ShareKit::AuthType::SSO:
        return QStringLiteral("sso");
    case ShareKit::AuthType::Web:
        return QStringLiteral("web");
    case ShareKit::AuthType::Both:
        break;
    }
    return QStringLiteral("both");
}

} // namespace

void ShareKit::Connector::connectWeibo()
{
    _libraries << QString::fromLatin1(kWeiboLibrary);
}

void ShareKit::Connector::connectWeChat()
{
    _libraries << QString::fromLatin1(kWeChatLibrary);
}

void ShareKit::Connector::connectQQ()
{
    // QQ needs both a sharing and a sign-in library, so one connect adds both names.
    _libraries << QString::fromLatin1(kQQLibrary) << QString::fromLatin1(kQQSignInLibrary);
}

void ShareKit::AppInfo::setupSinaWeibo(const QString &appKey, const QString &appSecret,
                                       const QString &redirectUri, AuthType authType)
{
    // Each setup replaces the whole map, so calling two setups on one AppInfo keeps only the last.
    _values = {{kAppKeyKey, appKey},
               {kAppSecretKey, appSecret},
               {kRedirectUriKey, redirectUri},
               {kAuthTypeKey, authTypeName(authType)}};
}

void ShareKit::AppInfo::setupWeChat(const QString &appId, const QString &appSecret)
{
    _values = {{kAppIdKey, appId}, {kAppSecretKey, appSecret}};
}

void ShareKit::AppInfo::setupQQ(const QString &appId, const QString &appKey, AuthType authType)
{
    _values = {{kAppIdKey, appId}, {kAppKeyKey, appKey}, {kAuthTypeKey, authTypeName(authType)}};
}

ShareKit &ShareKit::shared()
{
    static ShareKit instance;
    return instance;
}

QString ShareKit::callbackHost()
{
    return QString::fromLatin1(kCallbackHost);
}

void ShareKit::registerApp(const QString &appKey, const QList<int> &platforms,
                           const ConnectHandler &connect, const ConfigureHandler &configure)
{
    // Starts from nothing, so platforms left out of this call lose their earlier libraries and
    // settings.
    reset();
    _appKey = appKey;
    _platforms = platforms;
    for (const int platform : platforms) {
        Connector connector;
        if (connect)
            connect(platform, connector);
        AppInfo info;
        if (configure)
            configure(platform, info);
        if (!connector._libraries.isEmpty())
            _libraries.insert(platform, connector._libraries);
        if (!info._values.isEmpty())
            _configurations.insert(platform, info._values);

        // A Weibo library with no app key setting passes an empty key, which registerApp rejects,
        // so Weibo stays unregistered.
        if (connector._libraries.contains(QString::fromLatin1(kWeiboLibrary)))
            WeiboApi::registerApp(info._values.value(kAppKeyKey).toString());
        if (connector._libraries.contains(QString::fromLatin1(kQQLibrary))) {
            // One QQ app id serves both sharing and sign-in; a later platform naming QQ with a
            // non-empty id overwrites it.
            const QString qqId = info._values.value(kAppIdKey).toString();
            QQApi::registerApp(qqId);
            TencentOAuth::registerApp(qqId);
        }
    }
    qInfo().noquote() << "sharekit: registered" << platforms.size() << "platforms";
}

void ShareKit::reset()
{
    _appKey.clear();
    _platforms.clear();
    _libraries.clear();
    _configurations.clear();
}

} // namespace services
