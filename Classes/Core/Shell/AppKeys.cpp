/*
 * Each method returns one outside-service id, key or secret. It passes a setting name and a
 * built-in default to foundation::Config::secret through the shared helper, and returns what that
 * call gives. No value is cached in this file, so every call asks Config again.
 */
#include "Classes/Core/Shell/AppKeys.h"

#include "Platform/Foundation/Config.h"

namespace core::shell {

namespace {

// Defaults for local runs against the test gateway; deployments set the variables.
constexpr char kAnalyticsAppKey[] = "e9d4f097d980732e6a835961";
constexpr char kShareKitAppKey[] = "54e7fb303c699";
constexpr char kWeChatAppId[] = "wx84c9c59177fdfab6";
constexpr char kWeChatAppSecret[] = "e0cb406c93aad167b48ec75f8e7e1d69";
constexpr char kQQAppId[] = "1148841416";
constexpr char kQQAppKey[] = "54ee5d23face9589ceccecf8712e7be1";
constexpr char kWeiboAppKey[] = "3843107690";
constexpr char kWeiboAppSecret[] = "58c336f994adba65eb636b8b0ab488a6";

// The default is converted with fromLatin1, so a default must be plain Latin-1 text. The name and
// the default are the only inputs to the lookup.
QString setting(const char *variable, const char *defaultValue)
{
    return foundation::Config::secret(variable, QString::fromLatin1(defaultValue));
}

} // namespace

// Each setting name is used only in its own accessor. Renaming one changes which variable a
// deployment must set.
QString AppKeys::analyticsAppKey()
{
    return setting("QUILLMERE_ANALYTICS_APP_KEY", kAnalyticsAppKey);
}

QString AppKeys::shareKitAppKey()
{
    return setting("QUILLMERE_SHARE_KIT_APP_KEY", kShareKitAppKey);
}

QString AppKeys::weChatAppId()
{
    return setting("QUILLMERE_WECHAT_APP_ID", kWeChatAppId);
}

QString AppKeys::weChatAppSecret()
{
    return setting("QUILLMERE_WECHAT_APP_SECRET", kWeChatAppSecret);
}

QString AppKeys::qqAppId()
{
    return setting("QUILLMERE_QQ_APP_ID", kQQAppId);
}

QString AppKeys::qqAppKey()
{
    return setting("QUILLMERE_QQ_APP_KEY", kQQAppKey);
}

QString AppKeys::weiboAppKey()
{
    return setting("QUILLMERE_WEIBO_APP_KEY", kWeiboAppKey);
}

QString AppKeys::weiboAppSecret()
{
    return setting("QUILLMERE_WEIBO_APP_SECRET", kWeiboAppSecret);
}

} // namespace core::shell
